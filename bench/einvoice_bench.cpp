// The electronic invoice of a posted 40-line invoice: the document read, its
// lines net of VAT and its summaries composed, the XML written, checked
// against the official schema and saved atomically with its record.
#include "data_generator.h"
#include "documents/document_posting_store.h"
#include "documents/einvoice/einvoice.h"
#include "frame/database.h"
#include "silent_dialogs.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace velmora {
namespace {

// Posts one invoice before the timed loop, then times only einvoice::writeFile, which rewrites
// that same posted invoice into the same temporary folder on every iteration; state.range(0) is
// the invoice's line count, 40 through Arg below.
void EInvoiceWritten(benchmark::State& state) {
    bench::BenchDatabase database;
    Database& db = database.db();
    bench::addDocumentSetup(db);
    // Registers the type F1, which the invoice and its numbering series name below.
    db.insertRecord(QStringLiteral("Tipodoc"),
                    {{QStringLiteral("Codice"), QStringLiteral("F1")},
                     {QStringLiteral("Descrizione"), QStringLiteral("FATTURA RISTORANTE")}});
    // The customer account 02010001, with the address, VAT number and recipient code an electronic
    // invoice carries; invoice.document.customer points at it.
    db.insertRecord(QStringLiteral("piacon"),
                    {{QStringLiteral("rifconto"), QStringLiteral("02010001")},
                     {QStringLiteral("RagSoc"), QStringLiteral("BIANCHI SRL")},
                     {QStringLiteral("Indirizzo"), QStringLiteral("VIA DANTE 3")},
                     {QStringLiteral("Cap"), QStringLiteral("38100")},
                     {QStringLiteral("Citta"), QStringLiteral("TRENTO")},
                     {QStringLiteral("Provincia"), QStringLiteral("TN")},
                     {QStringLiteral("partitaIva"), QStringLiteral("09876543210")},
                     {QStringLiteral("CodiceDestinatario"), QStringLiteral("ABC1234")}});
    // Gives every payment row the same payment-mode code, whichever payment the generated receipt
    // uses.
    db.execute(QStringLiteral("UPDATE pagamenti SET fatturapamodalita = 'MP01'"));
    // The company's own data, stored as COMANDO/PARAMETRO rows of Configurazione; the literals are
    // ASCII, so QLatin1String converts them as written.
    for (const auto& [key, value] :
         {std::pair{"DITTA_RAGSOC", "LOCANDA DEL BORGO S.R.L."},
          std::pair{"DITTA_INDIRIZZO", "VIA ROMA 12"}, std::pair{"DITTA_CITTA", "53100 SIENA (SI)"},
          std::pair{"DITTA_PIVA", "01234567890"}}) {
        db.insertRecord(QStringLiteral("Configurazione"),
                        {{QStringLiteral("COMANDO"), QLatin1String(key)},
                         {QStringLiteral("PARAMETRO"), QLatin1String(value)}});
    }
    // A failed post skips the whole benchmark, since there would be no reference for writeFile.
    bench::ReceiptToSave invoice = bench::receipt(static_cast<int>(state.range(0)));
    invoice.document.type = QStringLiteral("F1");
    invoice.document.customer = QStringLiteral("02010001");
    invoice.numbering.series = {QStringLiteral("F1"), false};
    const auto posted = documents::post(db, invoice.document, invoice.lines, invoice.numbering);
    if (posted.outcome != documents::PostOutcome::Posted) {
        state.SkipWithError("invoice not posted");
        return;
    }
    // The schema is loaded once from the source tree and held by reference for every iteration.
    const SchemaValidator& schema = einvoice::schemaAt(
        QStringLiteral(VELMORA_SOURCE_DIR "/tests/data/fatturapa/") + einvoice::kSchemaFile);
    QTemporaryDir folder;
    bench::SilentDialogs dialogs;
    // Stops at the first error, so a failing write is reported once and not timed.
    for (auto _ : state) {
        const auto outcome =
            einvoice::writeFile(db, dialogs, schema, posted.reference, folder.path());
        if (!outcome.error.isEmpty()) {
            state.SkipWithError(outcome.error.toStdString().c_str());
            break;
        }
    }
}

BENCHMARK(EInvoiceWritten)->Arg(40)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora
