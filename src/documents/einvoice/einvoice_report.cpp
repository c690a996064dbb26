/*
 * Prints the courtesy copy of a posted invoice. It loads the document and composes it with the
 * sender's fiscal settings, then stops at the first refusal found. Otherwise it writes the
 * composed data into the temporary database's work tables and runs the courtesy layout over them.
 * Each failure is told in a dialog and returns false.
 */
#include "documents/einvoice/einvoice_report.h"

#include "documents/einvoice/einvoice.h"
#include "frame/database.h"
#include "frame/dialogs.h"
#include "frame/report/print_report.h"
#include "frame/run_context.h"
#include "frame/schema.h"

namespace velmora::einvoice {

bool printCourtesyCopy(RunContext& run, const QString& reference) {
    const QString title = QStringLiteral("Attenzione!");
    const auto posted = postedDocument(*run.db, *run.dialogs, reference);
    if (!posted) {
        run.dialogs->tell(QStringLiteral("Documento non trovato: ") + reference, title);
        return false;
    }
    CourtesyCopy copy;
    copy.sender = fiscalSettings(*run.db, *run.dialogs).sender;
    Composed composed = compose(*posted);
    // The sender's own refusal wins, and the composed invoice's refusal is shown only when the
    // sender passes.
    QString refusal = senderRefusal(copy.sender);
    if (refusal.isEmpty()) {
        refusal = composed.refusal;
    }
    if (!refusal.isEmpty()) {
        run.dialogs->tell(refusal, title, MessageIcon::Warning);
        return false;
    }
    copy.customer = composed.customer;
    copy.invoice = composed.invoice;
    // A document with no written file keeps the name empty, and the copy is still printed.
    if (const auto file = writtenFile(*run.db, reference)) {
        copy.fileName = file->fileName;
    }
    try {
        const auto temp = schema::openTemp(run.TempDatabasePath);
        writeCourtesyCopy(*temp, copy);
    } catch (const DbError& error) {
        run.dialogs->tell(QStringLiteral("Impossibile preparare la stampa: l'archivio "
                                         "temporaneo ") +
                              Database::displayLocation(run.TempDatabasePath) +
                              QStringLiteral(" non può essere scritto.\n") + error.description(),
                          title, MessageIcon::Warning);
        return false;
    }
    ReportRequest request = layoutRequest(run, kCourtesyLayout);
    // True only when the report run says it is done.
    return printReport(run, request).done;
}

} // namespace velmora::einvoice
