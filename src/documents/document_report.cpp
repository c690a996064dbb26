/*
 * Prints one saved document with the layout file named in its type's printing settings. print()
 * takes the type from the reference and reads that type's settings once. layoutOf() then picks the
 * main or the secondary layout name, request() builds the report request, and the request goes
 * straight to the printer when the type asks for it. layoutName() makes the same name choice
 * without printing.
 */
#include "documents/document_report.h"

#include "documents/document_store.h"
#include "frame/dialogs.h"
#include "frame/report/print_report.h"
#include "frame/run_context.h"

namespace velmora::document_report {

namespace {

// Absent settings and a blank or whitespace-only name both give "", which callers treat as no
// layout.
QString layoutOf(const std::optional<DocumentTypePrinting>& printing, bool secondary) {
    if (!printing) {
        return {};
    }
    return (secondary ? printing->secondaryLayout : printing->layout).trimmed();
}

} // namespace

QString layoutName(Database& db, const QString& type, bool secondary) {
    return layoutOf(documents::typePrinting(db, type), secondary);
}

ReportRequest request(const RunContext& run, const QString& layout, const QString& rifdoc) {
    ReportRequest r;
    r.reportFile = layouts::file(run, layout);
    // The selection limits the report to the TABFAT01 rows whose Rifdoc equals the reference.
    r.selection = {{QStringLiteral("TABFAT01"), QStringLiteral("Rifdoc"), rifdoc}};
    r.dataFile = run.DatabasePath;
    r.settingsDb = run.db;
    return r;
}

bool print(RunContext& run, const QString& rifdoc, bool secondary, ReportViewer* viewer) {
    // A reference this short cannot hold year, type and number, so nothing is looked up.
    if (rifdoc.size() <= 10) {
        return false;
    }
    // The two characters after the first four, which are the type following the four-character
    // year.
    const QString type = rifdoc.mid(4, 2);
    const std::optional<DocumentTypePrinting> printing = documents::typePrinting(*run.db, type);
    const QString layout = layoutOf(printing, secondary);
    if (layout.isEmpty()) {
        run.dialogs->tell(QStringLiteral("Nome report inconsistente "),
                          QStringLiteral("Attenzione!"), MessageIcon::Information);
        return false;
    }
    ReportRequest r = request(run, layout, rifdoc);
    // printing is always set here, because without it the layout would be empty and the function
    // would have returned above.
    if (printing->direct) {
        r.destination = ReportDestination::Printer;
    }
    return report::run(r, *run.dialogs, viewer).done;
}

} // namespace velmora::document_report
