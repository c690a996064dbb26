/*
 * Builds the data that the electronic-invoice tests share: the business's fiscal settings,
 * payments mapped to their electronic codes, a customer with a delivery code and VAT number, and a
 * tourist tax on a code excluded from VAT. Helpers save invoices through the document editor, from
 * a bill, a stay or gathered service notes. Others write an invoice's file into a temporary folder
 * against the official schema, and read back the posted VAT slots to compare with a written file.
 */
#pragma once

#include "documents/document_fixture.h"
#include "documents/einvoice/einvoice.h"
#include "shared_windows/document_editor_request.h"

#include <QTemporaryDir>

namespace velmora::test {

// The schema is loaded from the tests' data folder rather than from an installation.
inline const SchemaValidator& officialSchema() {
    return einvoice::schemaAt(QStringLiteral(VELMORA_SOURCE_DIR) +
                              QStringLiteral("/tests/data/fatturapa/") + einvoice::kSchemaFile);
}

// The documents' data with the business's fiscal data, the payments' and the
// customer's electronic-invoice codes, and the tourist tax excluded from VAT.
class EInvoiceData {
public:
    EInvoiceData() {
        data.setting(QStringLiteral("DITTA_RAGSOC"), QStringLiteral("LOCANDA DEL BORGO S.R.L."));
        data.setting(QStringLiteral("DITTA_INDIRIZZO"), QStringLiteral("VIA ROMA 12"));
        data.setting(QStringLiteral("DITTA_CITTA"), QStringLiteral("53100 SIENA (SI)"));
        data.setting(QStringLiteral("DITTA_PIVA"), QStringLiteral("01234567890"));
        // Payment CONT becomes MP01, BAN becomes MP08, and any other becomes MP05, so every
        // payment has the code an invoice needs. Blanking the column is how a refusal case is
        // provoked.
        data.db().execute(QStringLiteral("UPDATE pagamenti SET fatturapamodalita = CASE codice "
                                         "WHEN 'CONT' THEN 'MP01' WHEN 'BAN' THEN 'MP08' ELSE "
                                         "'MP05' END"));
        // Only customer 02010001, the one every helper bills, gets the delivery code and VAT
        // number. Clearing them yields the customer refusals.
        data.db().execute(QStringLiteral("UPDATE piacon SET codicedestinatario = 'ABC1234', "
                                         "partitaiva = '09876543210' WHERE rifconto = "
                                         "'02010001'"));
        // The tourist tax: a charge excluded from VAT.
        data.db().insertRecord(QStringLiteral("Codiva"),
                               {{QStringLiteral("Codice"), QStringLiteral("N1")},
                                {QStringLiteral("Aliquota"), Decimal().toVariant()},
                                {QStringLiteral("Descrizione"), QStringLiteral("ESCLUSO ART.15")},
                                {QStringLiteral("Natura"), QStringLiteral("N1")}});
        // The zero-rate code with Natura N1 lets the TASSA dish, at 2.50, land outside every VAT
        // slot and under the key 0.00N1 in the read-back file.
        data.dish("TASSA", "IMPOSTA DI SOGGIORNO", "", "N1", "2.50");
    }

    QString value(const QString& sql, const QVariantList& params = {}) {
        return data.value(sql, params);
    }
    einvoice::WriteOutcome write(const QString& reference) {
        // Every write goes into the same temporary folder, so a document written again gets the
        // same path.
        return einvoice::writeFile(data.db(), data.dialogs, officialSchema(), reference,
                                   folder.path());
    }
    // A dinner for the customer with covers and a discount, saved as an invoice.
    QString dinnerInvoice(const char* discount = "1.50") {
        // The customer and discount go on the bill. Each line then carries code, quantity and
        // price, with AMAT at a quantity of 0.5.
        const int id = data.bill(QStringLiteral("02010001"), discount);
        data.line(id, "CARB", "2", "19.00");
        data.line(id, "AMAT", "0.5", "5.50");
        data.line(id, "TAGL", "1", "18.00");
        data.line(id, "CHIA", "3", "72.01");
        // Mode N with type F1 turns the bill into an invoice. If the save fails, the expectation
        // fails with the dialog texts, and the reference is still returned.
        auto screen = data.editor(DocumentEditorRequest{
            .mode = QStringLiteral("N"), .id = id, .type = QStringLiteral("F1")});
        EXPECT_TRUE(screen->save())
            << data.dialogs.takeTexts().join(QLatin1Char('|')).toStdString();
        return screen->reference();
    }
    // Three nights from `first` with a wine and the tourist tax, saved as the given type.
    QString stay(const QString& type, const char* first, const char* last) {
        // The room is created only when none exists, so stay can run again in the same database
        // without a second room 101.
        if (value(QStringLiteral("SELECT count(*) FROM alb_camere")) == QLatin1String("0")) {
            data.pricedRoom(QStringLiteral("101"));
        }
        const int booking = data.booking(QStringLiteral("101"), first, last, "83.33");
        data.db().execute(QStringLiteral("UPDATE alb_prenotazioni SET idpensione = 1, codconto = "
                                         "? WHERE id = ?"),
                          {QStringLiteral("02010001"), booking});
        data.charge(booking, QStringLiteral("CHIA"), "1", "24.00");
        // Six tourist-tax units at 2.50 give the 15.00 outside VAT, beside the ordinary wine
        // charge of 24.00.
        data.charge(booking, QStringLiteral("TASSA"), "6", "2.50");
        auto screen =
            data.editor(DocumentEditorRequest{.mode = QStringLiteral("NA"), .id = booking});
        // The type is picked by its index in the editor's list, and fieldLeft applies it as
        // leaving the field would, before the save.
        screen->typeIndex = int(screen->types().indexOf(type));
        screen->fieldLeft(DocumentEditorScreen::Field::Type);
        EXPECT_TRUE(screen->save())
            << data.dialogs.takeTexts().join(QLatin1Char('|')).toStdString();
        return screen->reference();
    }
    // Two restaurant notes and the stay's note, gathered into a deferred invoice.
    QString deferredInvoice() {
        data.setting(QStringLiteral("ALB_CODPASTI"), QStringLiteral("PASTI"));
        for (int i = 0; i < 2; ++i) {
            const int id = data.bill(QStringLiteral("02010001"));
            data.line(id, "CARB", "2", "19.00");
            data.line(id, "CHIA", "1", "24.00");
            // Each bill is saved as an O1 service note. The stay below becomes an O2, giving the
            // three notes the FD invoice gathers.
            serviceNote(id);
        }
        stay(QStringLiteral("O2"), "05/12/2026", "07/12/2026");
        auto invoice = data.editor(DocumentEditorRequest{
            .mode = QStringLiteral("N"), .type = QStringLiteral("FD"), .manual = true});
        // Customer and date range are set before generateFromServiceNotes, and the range encloses
        // the stay's nights. fieldLeft on the customer applies it as leaving the field would.
        invoice->head.customer = QStringLiteral("02010001");
        invoice->fieldLeft(DocumentEditorScreen::Field::Customer);
        invoice->head.fromDate = QStringLiteral("01/12/2026");
        invoice->head.toDate = QStringLiteral("12/12/2026");
        invoice->generateFromServiceNotes();
        EXPECT_TRUE(invoice->save())
            << data.dialogs.takeTexts().join(QLatin1Char('|')).toStdString();
        return invoice->reference();
    }
    void serviceNote(int billId) {
        auto note = data.editor(DocumentEditorRequest{
            .mode = QStringLiteral("N"), .id = billId, .type = QStringLiteral("O1")});
        EXPECT_TRUE(note->save()) << data.dialogs.takeTexts().join(QLatin1Char('|')).toStdString();
    }
    // The posted breakdown: the taxable amount of each rate ("10.00").
    QMap<QString, Decimal> postedSlots(const QString& reference) {
        // Keys are rates printed with two decimals, as AliquotaIVA reads in the XML. Slots sharing
        // a rate add their taxable amounts together.
        QMap<QString, Decimal> out;
        // Checks the five numbered column triples, skipping a slot when the row is missing or its
        // VAT code is blank.
        for (int slot = 1; slot <= 5; ++slot) {
            const auto row = data.db().selectRow(
                QStringLiteral("SELECT aliquotaiva%1, imponibileiva%1, codiva%1 FROM tabfat01 "
                               "WHERE rifdoc = ?")
                    .arg(slot),
                {reference});
            if (row && !row->value(2).toString().trimmed().isEmpty()) {
                const Decimal rate = Decimal::fromVariant(row->value(0));
                out[QString::number(rate.toDouble(), 'f', 2)] +=
                    Decimal::fromVariant(row->value(1));
            }
        }
        return out;
    }

    // The shared database, settings and scripted dialogs that every helper works through.
    test::DocumentData data;
    // Removed with the fixture, so each test starts with an empty folder, which the refusal tests
    // check stays empty.
    QTemporaryDir folder;
};

} // namespace velmora::test
