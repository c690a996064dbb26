/*
 * Test fixtures for the document editor. RecordingViewer keeps rendered report HTML instead of
 * displaying it. DocumentData builds on HotelData: it points the run context at a temporary
 * directory, the source tree's layouts folder and its own viewer, then seeds VAT codes, document
 * types, payments, two customer accounts, dish categories and dishes. Its helpers add settings,
 * bills, bill lines and bill documents, and open an editor. OtherWorkstation takes a finished
 * DocumentData and works on the same database, so tests can drive two editors side by side.
 */
#pragma once

#include "documents/document_editor_screen.h"
#include "frame/report/report_engine.h"
#include "hotel/hotel_fixture.h"
#include "restaurant/bill_store.h"
#include "support/workstation.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmora::test {

// Stands in for the report viewer so that rendering can be checked without any window.
class RecordingViewer : public ReportViewer {
public:
    // Always reports success, so the code that renders the report carries on as if the user had
    // seen the preview.
    bool preview(const RenderedReport& report) override {
        shown.append(report.html);
        return true;
    }
    // One entry per preview call, in call order, so a test can check how many reports were shown
    // and what each contained.
    QStringList shown;
};

// A restaurant and hotel with what documents need: VAT codes, document types
// with the shipped layouts, payments, a customer, dish categories and dishes.
class DocumentData : public HotelData {
public:
    DocumentData() {
        // The temporary database lives under home, which is a member and so already exists when
        // the constructor body runs.
        run.TempDatabasePath = home.path() + QStringLiteral("/temp_risto.db");
        run.InstallDir = QStringLiteral(VELMORA_SOURCE_DIR) + QStringLiteral("/layouts/");
        run.DatabasePath = tdb.location();
        run.reportViewer = &viewer;
        run.parameters.PARDescrizione1 = QStringLiteral("10");
        Database& d = db();
        // Rates are stored as money values. E and N both have rate 0 but stay separate codes, so
        // exempt and non-taxable lines can be told apart.
        for (const auto& [code, rate, text] :
             {std::tuple{"04", "4", "IVA 4%"}, std::tuple{"10", "10", "IVA 10%"},
              std::tuple{"22", "22", "IVA 22%"}, std::tuple{"05", "5", "IVA 5%"},
              std::tuple{"E", "0", "ESENTE"}, std::tuple{"N", "0", "NON IMPONIBILE"}}) {
            d.insertRecord(QStringLiteral("Codiva"),
                           {{QStringLiteral("Codice"), QLatin1String(code)},
                            {QStringLiteral("Aliquota"), money(rate).toVariant()},
                            {QStringLiteral("Descrizione"), QLatin1String(text)}});
        }
        // Every document type names a layout. The two receipt types use ricevuta.rpt and the other
        // five share fattura.rpt.
        for (const auto& [code, text, report] :
             {std::tuple{"R1", "RICEVUTA RISTORANTE", "ricevuta.rpt"},
              std::tuple{"F1", "FATTURA RISTORANTE", "fattura.rpt"},
              std::tuple{"O1", "PRESTAZIONE RIST.", "fattura.rpt"},
              std::tuple{"R2", "RICEVUTA ALBERGO", "ricevuta.rpt"},
              std::tuple{"F2", "FATTURA ALBERGO", "fattura.rpt"},
              std::tuple{"O2", "PRESTAZIONE ALBERGO", "fattura.rpt"},
              std::tuple{"FD", "FATTURA DIFFERITA", "fattura.rpt"}}) {
            d.insertRecord(QStringLiteral("Tipodoc"),
                           {{QStringLiteral("Codice"), QLatin1String(code)},
                            {QStringLiteral("Descrizione"), QLatin1String(text)},
                            {QStringLiteral("Nomereport"), QLatin1String(report)}});
        }
        // All three payments are marked active for the restaurant, each with a different
        // TipoPagamento kind.
        for (const auto& [code, text, kind] :
             {std::tuple{"BAN", "BANCOMAT", "P"}, std::tuple{"CONT", "CONTANTI", "C"},
              std::tuple{"RIB", "RIBA 30 GG", "R"}}) {
            d.insertRecord(QStringLiteral("Pagamenti"),
                           {{QStringLiteral("codice"), QLatin1String(code)},
                            {QStringLiteral("descrizione"), QLatin1String(text)},
                            {QStringLiteral("TipoPagamento"), QLatin1String(kind)},
                            {QStringLiteral("ChkAttivoRistorante"), true}});
        }
        // A customer with a full address and a VAT number.
        d.insertRecord(QStringLiteral("piacon"),
                       {{QStringLiteral("rifconto"), QStringLiteral("02010001")},
                        {QStringLiteral("RagSoc"), QStringLiteral("BIANCHI SRL")},
                        {QStringLiteral("Indirizzo"), QStringLiteral("VIA DANTE 3")},
                        {QStringLiteral("Cap"), QStringLiteral("38100")},
                        {QStringLiteral("Citta"), QStringLiteral("TRENTO")},
                        {QStringLiteral("Provincia"), QStringLiteral("TN")},
                        {QStringLiteral("partitaIva"), QStringLiteral("01234567890")}});
        // A second customer with only a company name, for cases where the address and VAT details
        // are missing.
        d.insertRecord(QStringLiteral("piacon"),
                       {{QStringLiteral("rifconto"), QStringLiteral("02010002")},
                        {QStringLiteral("RagSoc"), QStringLiteral("SENZA DATI")}});
        for (const auto& [code, text] :
             {std::pair{"PRIMI", "PRIMI PIATTI"}, std::pair{"SECON", "SECONDI PIATTI"},
              std::pair{"VINI", "VINI"}}) {
            d.insertRecord(QStringLiteral("risto_categ"),
                           {{QStringLiteral("codice"), QLatin1String(code)},
                            {QStringLiteral("descrizione"), QLatin1String(text)}});
        }
        dish("CARB", "SPAGHETTI CARBONARA", "PRIMI", "10", "9.50", "5.00");
        dish("AMAT", "BUCATINI AMATRICIANA", "PRIMI", "10", "10.00", "5.50");
        dish("TAGL", "TAGLIATA", "SECON", "10", "18.00");
        dish("CHIA", "CHIANTI CLASSICO", "VINI", "22", "24.00");
        // The hotel items have no category and a price of 0. PASTI also uses the unit FO instead
        // of the default NR.
        dish("PENS-M2", "MEZZA PENSIONE DOPPIA", "", "10", "0");
        dish("PERN02", "PERNOTTAMENTO", "", "10", "0");
        dish("PASTI", "PASTI", "", "10", "0", "0", "FO");
        dish("MENUF", "MENU FISSO DEL GIORNO", "PRIMI", "10", "25.00");
    }

    // Price strings go through money(). Without the optional arguments, the half price is 0 and
    // the unit is NR.
    void dish(const char* code, const char* text, const char* category, const char* vat,
              const char* price, const char* half = "0", const char* unit = "NR") {
        db().insertRecord(QStringLiteral("Articoli"),
                          {{QStringLiteral("CODART"), QLatin1String(code)},
                           {QStringLiteral("DESART"), QLatin1String(text)},
                           {QStringLiteral("CATMERCE"), QLatin1String(category)},
                           {QStringLiteral("ALIVA"), QLatin1String(vat)},
                           {QStringLiteral("UNMIS"), QLatin1String(unit)},
                           {QStringLiteral("PREZZO1"), money(price).toVariant()},
                           {QStringLiteral("PREZZO2"), money(half).toVariant()}});
    }
    // Adds one Configurazione row, with the key in COMANDO and the value in PARAMETRO.
    void setting(const QString& key, const QString& value) {
        db().insertRecord(QStringLiteral("Configurazione"),
                          {{QStringLiteral("COMANDO"), key}, {QStringLiteral("PARAMETRO"), value}});
    }
    // An open bill of the working date at 20:15 with two covers at 2,00.
    int bill(const QString& customer = {}, const char* discount = "0") {
        BillHeader h;
        h.data = run.workingDate();
        h.orario = QStringLiteral("20:15");
        h.tavolo = QStringLiteral("007");
        h.sala = QStringLiteral("1");
        h.coperti = 2;
        h.prezzocoperti = money("2.00");
        h.riferimento = QStringLiteral("TAVOLO DI ROSSI");
        h.codconto = customer;
        // The header is written first because the discount is stored against the id it returns.
        const int id = bills::writeHeader(db(), h);
        // Only the exact text "0" skips the discount. For example, bill(QString(), "5.00") writes
        // the header and then a discount of 5.00.
        if (QLatin1String(discount) != QLatin1String("0")) {
            bills::storeDiscount(db(), id, money(discount));
        }
        return id;
    }
    // A document issued for the bill, written directly.
    void billDocument(int billId, const QString& reference) {
        // WebId ties the document reference to the bill.
        db().insertRecord(QStringLiteral("TABFAT01"), {{QStringLiteral("Rifdoc"), reference},
                                                       {QStringLiteral("WebId"), billId}});
    }
    // The description repeats the code, and the unit price is set to the line total whatever the
    // quantity. For example, quantity 2 with total 19.00 stores a unit price of 19.00. ASSERT_EQ
    // in a void helper only ends this helper when the save fails.
    void line(int billId, const char* code, const char* quantity, const char* total) {
        BillLine l;
        l.idtesta = billId;
        l.codart = QLatin1String(code);
        l.desart = QLatin1String(code);
        l.quantita = money(quantity);
        l.totale = money(total);
        l.prezzoun = money(total);
        ASSERT_EQ(bills::saveLine(db(), l).outcome, bills::LineWrite::Saved);
    }
    // The editor opened on the parameters; fails the test when it does not open.
    std::unique_ptr<DocumentEditorScreen> editor(const DocumentEditorRequest& params) {
        auto screen = std::make_unique<DocumentEditorScreen>(run);
        // EXPECT rather than ASSERT, so the screen is still returned after a failed open. The
        // failure message joins the dialog texts with '|'.
        EXPECT_TRUE(screen->open(params))
            << dialogs.takeTexts().join(QLatin1Char('|')).toStdString();
        return screen;
    }
    // QStringList::indexOf with a regular expression needs the whole entry to match, so the entry
    // must begin with the code followed by '|'. The result is -1 when no entry matches. The code
    // is not escaped.
    int paymentIndex(DocumentEditorScreen& screen, const char* code) {
        return int(screen.paymentEntries().indexOf(
            QRegularExpression(QLatin1String(code) + QStringLiteral("\\|.*"))));
    }

    // Holds the temporary database for as long as the fixture lives.
    QTemporaryDir home;
    RecordingViewer viewer;
};

// Another workstation on the same database: its own connection, run context,
// operator and temporary database.
class OtherWorkstation : public Workstation {
public:
    // Takes the first fixture's database location and run context. The first fixture must be fully
    // constructed before this one is built.
    explicit OtherWorkstation(DocumentData& first) : Workstation(first.tdb.location(), first.run) {
        // Sends this workstation's previews to its own viewer, so they are kept apart from the
        // first fixture's list.
        run.reportViewer = &viewer;
    }
    // Same as DocumentData::editor, but built on this workstation's run context.
    std::unique_ptr<DocumentEditorScreen> editor(const DocumentEditorRequest& params) {
        auto screen = std::make_unique<DocumentEditorScreen>(run);
        EXPECT_TRUE(screen->open(params))
            << dialogs.takeTexts().join(QLatin1Char('|')).toStdString();
        return screen;
    }

    // Records only the reports previewed from this workstation.
    RecordingViewer viewer;
};

} // namespace velmora::test
