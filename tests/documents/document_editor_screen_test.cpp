/*
 * Drives DocumentEditorScreen through the test::DocumentData and test::FiscalData fixtures, which
 * hold the database, scripted dialogs, report viewer and RunContext. A test builds bills, bookings
 * or manual lines and opens an editor with a DocumentEditorRequest whose mode picks the source: N
 * for a bill or manual entry, NF fixed menu, NA booking, LOAD stored document. It then edits the
 * screen's public fields, calls fieldLeft to apply a field, and saves. Answers are queued before
 * the call that asks; texts and questions are drained after it. test::OtherWorkstation and a
 * thread stand for concurrent workstations.
 */
#include "documents/document_fixture.h"
#include "documents/document_search_store.h"
#include "documents/fiscal_fixture.h"
#include "frame/sql_dialect.h"
#include "hotel/duties/tourist_tax_store.h"
#include "hotel/hotel_store.h"
#include "shared_windows/document_editor_request.h"

#include <QRegularExpression>
#include <functional>
#include <thread>

namespace velmora {
namespace {

using Field = DocumentEditorScreen::Field;

// gtest builds a fresh fixture for each test, so every test starts without documents and each
// series' first number is 1.
class DocumentEditor : public ::testing::Test {
protected:
    // Reads one value of a query as text, which is why counts are compared with strings such as
    // "0".
    QString value(const QString& sql, const QVariantList& params = {}) {
        return data.value(sql, params);
    }
    // A dinner bill: two primi (one half portion), a tagliata and a wine.
    int dinner(const QString& customer = {}, const char* discount = "0") {
        // The last argument of data.line is the line's amount, not a unit price: 19.00 + 5.50 +
        // 18.00 + 24.00 = 66.50 of lines, the figure every total below starts from.
        const int id = data.bill(customer, discount);
        data.line(id, "CARB", "2", "19.00");
        data.line(id, "AMAT", "0.5", "5.50");
        data.line(id, "TAGL", "1", "18.00");
        data.line(id, "CHIA", "1", "24.00");
        return id;
    }

    test::DocumentData data;
};

TEST_F(DocumentEditor, AClosedBillBecomesReceiptOneWithItsBreakdown) {
    // A dinner with a 1.50 discount and no customer, opened as a new R1 receipt.
    const int billId = dinner({}, "1.50");
    auto screen = data.editor(DocumentEditorRequest{
        .mode = QStringLiteral("N"), .id = billId, .type = QStringLiteral("R1")});
    EXPECT_EQ(screen->types(), QStringList{QStringLiteral("R1")}); // no customer: receipts only
    EXPECT_EQ(screen->head.number, QStringLiteral("1"));
    EXPECT_EQ(screen->typeCaption(), QStringLiteral("Inserimento - RICEVUTA RISTORANTE"));
    // One line per category in code order, the unit price the quotient.
    ASSERT_EQ(screen->lines().size(), 3);
    EXPECT_EQ(screen->lines()[0].codart, QStringLiteral("PRIMI"));
    EXPECT_EQ(screen->lines()[0].quantita, data.money("2.5"));
    EXPECT_EQ(screen->lines()[0].totale, data.money("24.50"));
    // 9.80 = 24.50 ÷ 2.5: the primi line gathers 19.00 and 5.50 over quantities 2 and 0.5.
    EXPECT_EQ(screen->lines()[0].prezzoUn, data.money("9.80"));
    const auto& t = screen->totals();
    EXPECT_EQ(t.lines, data.money("66.50"));
    // Two covers at 2.00 each, the price a reopened document shows in coverPrice.
    EXPECT_EQ(t.covers, data.money("4.00"));
    // 66.50 of lines + 4.00 of covers − 1.50 of discount = 69.00.
    EXPECT_EQ(t.toPay, data.money("69.00"));
    ASSERT_EQ(t.breakdown.size(), 2);
    // Slot 1 (10 %): 42.50 of food + 4.00 covers − 1.50 discount = 45.00.
    EXPECT_EQ(t.breakdown[0].vat, data.money("4.09"));
    EXPECT_EQ(t.breakdown[1].vat, data.money("4.33")); // 24.00 at 22 %
    // Entries read code|description; with no payment in the request, cash is proposed.
    EXPECT_EQ(screen->paymentEntries().value(screen->paymentIndex),
              QStringLiteral("CONT|CONTANTI"));

    // On a refused save the drained dialog texts are printed to show why; the same pattern recurs
    // throughout.
    ASSERT_TRUE(screen->save()) << data.dialogs.takeTexts().join(QLatin1Char('|')).toStdString();
    // The reference is the year, then the type R1, then the number padded to eight digits.
    const QString ref = QStringLiteral("2026R100000001");
    EXPECT_EQ(screen->reference(), ref);
    // After the save the screen edits the stored document, so its caption turns from insertion to
    // variation.
    EXPECT_EQ(screen->typeCaption(), QStringLiteral("Variazione "));
    // Header, lines and the bill's link, all from one save.
    EXPECT_EQ(value(QStringLiteral("SELECT rifdoc FROM risto_contitesta WHERE id = ?"), {billId}),
              ref);
    // The indexes read below follow this column list.
    const auto head = data.db().selectRow(
        QStringLiteral("SELECT webid, numbol, totaledoc, totimp, totiva, tot004, speseTrasporto, "
                       "codiva1, imponibileiva1, impostaiva1, codiva2, codiva3, annotazione1, "
                       "descrtipodoc, colli, peso FROM tabfat01 WHERE rifdoc = ?"),
        {ref});
    ASSERT_TRUE(head);
    EXPECT_EQ(head->value(0).toInt(), billId);
    // numbol stays 0 for a document made from a bill; for a stay the booking's id goes there, as
    // the service-note test shows.
    EXPECT_EQ(head->value(1).toInt(), 0);
    EXPECT_EQ(Decimal::fromVariant(head->value(2)), data.money("69.00"));
    // 40.91 + 4.09 + 19.67 + 4.33 = 69.00: the rounded slots still add up to the stored total.
    EXPECT_EQ(Decimal::fromVariant(head->value(3)) + Decimal::fromVariant(head->value(4)),
              data.money("69.00"));
    // The 1.50 discount is stored in tot004 and the 4.00 of covers in speseTrasporto.
    EXPECT_EQ(Decimal::fromVariant(head->value(5)), data.money("1.50"));
    EXPECT_EQ(Decimal::fromVariant(head->value(6)), data.money("4.00"));
    EXPECT_EQ(head->value(7).toString(), QStringLiteral("10"));
    EXPECT_EQ(Decimal::fromVariant(head->value(8)), data.money("40.91"));
    EXPECT_EQ(Decimal::fromVariant(head->value(9)), data.money("4.09"));
    EXPECT_EQ(head->value(10).toString(), QStringLiteral("22"));
    EXPECT_EQ(head->value(11).toString(), QString()); // slots 3 to 5 cleared
    EXPECT_EQ(head->value(12).toString(), QStringLiteral("CORRISPETTIVO PAGATO"));
    EXPECT_EQ(head->value(13).toString(), QStringLiteral("RICEVUTA RISTORANTE"));
    // 2 and 2.00 match the two covers at 2.00 each that make the 4.00 of covers.
    EXPECT_EQ(head->value(14).toInt(), 2);
    EXPECT_EQ(Decimal::fromVariant(head->value(15)), data.money("2.00"));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM tabfat02 WHERE rifdoc = ?"), {ref}),
              QStringLiteral("3"));
    // Printed with the receipt's layout once stored.
    ASSERT_EQ(data.viewer.shown.size(), 1);
    // The report is shown once, and its amount uses a decimal comma.
    EXPECT_TRUE(data.viewer.shown[0].contains(QStringLiteral("69,00")));
}

TEST_F(DocumentEditor, TheSaveChecksRunInOrderAndTheLastFailingOneDecides) {
    const int billId = dinner(QStringLiteral("02010001"));
    // Each case makes one or more save checks fail; texts lists every message in the order shown,
    // and focus is the field the screen moves to after the last failing check.
    const struct {
        const char* name;
        const char* type;
        const char* customer;
        bool noPayment;
        const char* date;
        // When set, it is queued as the answer to the prompt that a receipt with a customer
        // raises.
        std::optional<QString> password;
        QStringList texts;
        Field focus;
    } cases[] = {
        {"no payment",
         "F1",
         "02010001",
         true,
         "12/12/2026",
         {},
         {QStringLiteral("Pagamento non selezionato")},
         Field::Payment},
        {"invoice without customer",
         "F1",
         "",
         true,
         "12/12/2026",
         {},
         {QStringLiteral("Per i documenti di tipo fattura/prestazione occorre indicare un "
                         "cliente. Assegnarlo al conto")},
         Field::Customer},
        {"invoice to a customer without tax data",
         "O1",
         "02010002",
         false,
         "12/12/2026",
         {},
         {QStringLiteral("Il cliente 02010002 non ha né partita IVA né codice fiscale: "
                         "completarne l'anagrafica prima di emettere il documento.")},
         Field::Customer},
        {"receipt with a customer, wrong word",
         "R1",
         "02010001",
         false,
         "12/12/2026",
         QStringLiteral("varlox"),
         {QStringLiteral("Se indicata una ditta si può selezionare solo documento tipo "
                         "fattura/prestazione")},
         Field::Customer},
        {"no lines",
         "R1",
         "",
         false,
         "12/12/2026",
         {},
         {QStringLiteral("Il totale delle righe è zero o negativo: il documento non si "
                         "registra.")},
         Field::None},
        {"date of another year after a missing payment",
         "R1",
         "",
         true,
         "30/12/2025",
         {},
         {QStringLiteral("Data non appartentente all'esercizio"),
          QStringLiteral("Dato inserito mancante o non valido: Data")},
         Field::Date},
    };
    // Each case opens a new editor on the same bill, which stays free because a refused save
    // stores nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = data.editor(DocumentEditorRequest{
            .mode = QStringLiteral("N"), .id = billId, .type = QLatin1String(c.type)});
        // For the empty case every line is deleted from the last row up, so the rows still to
        // delete keep their indexes; each deletion asks and is confirmed.
        if (QLatin1String(c.name) == QLatin1String("no lines")) {
            for (int row = int(screen->lines().size()) - 1; row >= 0; --row) {
                screen->moveTo(row);
                data.dialogs.answerAsk(true);
                screen->deleteLine();
            }
        }
        screen->head.customer = QLatin1String(c.customer);
        // fieldLeft applies the typed customer as leaving the field would, before the save checks
        // it.
        screen->fieldLeft(Field::Customer);
        if (c.noPayment) {
            // -1 leaves no payment selected.
            screen->paymentIndex = -1;
        }
        screen->head.date = QLatin1String(c.date);
        // Queued now because the prompt is raised inside save.
        if (c.password) {
            data.dialogs.answerPrompt(*c.password);
        }
        EXPECT_FALSE(screen->save());
        EXPECT_EQ(data.dialogs.takeTexts(), c.texts);
        EXPECT_EQ(screen->focus(), c.focus);
        // A refused save writes no header and advances no numerator, so no number is used up.
        EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM tabfat01")), QStringLiteral("0"));
        EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM doc_numeratori WHERE ultimo > 0")),
                  QStringLiteral("0"));
    }
    // The word is compared upper-cased: typed in lower case it is accepted.
    auto screen = data.editor(DocumentEditorRequest{
        .mode = QStringLiteral("N"), .id = billId, .type = QStringLiteral("R1")});
    data.dialogs.answerPrompt(QStringLiteral("varlo"));
    EXPECT_TRUE(screen->save());
    // Once the word is accepted, the receipt is stored with the bill's customer in codcf.
    EXPECT_EQ(value(QStringLiteral("SELECT codcf FROM tabfat01")), QStringLiteral("02010001"));
}

TEST_F(DocumentEditor, ASavedDocumentKeepsItsNumberAndHasItsLinesReplaced) {
    const int billId = dinner(QStringLiteral("02010001"));
    auto screen = data.editor(DocumentEditorRequest{
        .mode = QStringLiteral("N"), .id = billId, .type = QStringLiteral("F1")});
    // A new F1 for the bill's customer takes the first number of its series.
    ASSERT_TRUE(screen->save());
    const QString ref = screen->reference();
    EXPECT_EQ(ref, QStringLiteral("2026F100000001"));

    // LOAD reads the stored document back, so the screen is no longer inserting and shows the same
    // total.
    auto again =
        data.editor(DocumentEditorRequest{.mode = QStringLiteral("LOAD"), .reference = ref});
    EXPECT_FALSE(again->inserting);
    ASSERT_EQ(again->lines().size(), 3);
    EXPECT_EQ(again->totals().toPay, screen->totals().toPay);
    EXPECT_EQ(again->head.coverPrice, QStringLiteral("2,00")); // the price, not the covers' total
    // Selects the third line; the deletion asks and is confirmed.
    again->moveTo(2);
    data.dialogs.answerAsk(true);
    again->deleteLine();
    ASSERT_EQ(again->lines().size(), 2);
    again->head.heading[0] = QStringLiteral("L'OSTERIA DI BIANCHI"); // stored as typed
    // Saving over a stored document keeps its reference and number and writes a single header.
    ASSERT_TRUE(again->save());
    EXPECT_EQ(again->reference(), ref);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM tabfat01")), QStringLiteral("1"));
    // max(numrig) 2 with two rows in the whole table shows the three earlier lines were replaced,
    // not added to.
    EXPECT_EQ(value(QStringLiteral("SELECT max(numrig) FROM tabfat02 WHERE rifdoc = ?"), {ref}),
              QStringLiteral("2"));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM tabfat02")), QStringLiteral("2"));
    // heading[0] ends up in destinatario.
    EXPECT_EQ(value(QStringLiteral("SELECT destinatario FROM tabfat01")),
              QStringLiteral("L'OSTERIA DI BIANCHI"));
    // The stored total follows the edited lines.
    EXPECT_EQ(Decimal::fromVariant(value(QStringLiteral("SELECT totaledoc FROM tabfat01"))),
              again->totals().toPay);
}

TEST_F(DocumentEditor, ANumberTakenMeanwhileMovesOnAndATypedOneIsChecked) {
    const int first = dinner();
    const int second = dinner();
    // Both editors open before either saves, so both propose number 1.
    auto a = data.editor(DocumentEditorRequest{.mode = QStringLiteral("N"), .id = first});
    auto b = data.editor(DocumentEditorRequest{.mode = QStringLiteral("N"), .id = second});
    EXPECT_EQ(a->head.number, QStringLiteral("1"));
    EXPECT_EQ(b->head.number, QStringLiteral("1"));
    ASSERT_TRUE(a->save());
    data.viewer.shown.clear();
    // b finds 1 taken at save time, saves with 2 and says so in a message.
    ASSERT_TRUE(b->save());
    EXPECT_EQ(b->head.number, QStringLiteral("2"));
    EXPECT_EQ(data.dialogs.takeTexts().value(0),
              QStringLiteral("Il numero 1 è stato preso da un'altra postazione: il documento è "
                             "registrato con il numero 2."));

    // A number typed by hand is checked, and the series' counter stays where it was.
    const int third = dinner();
    auto c = data.editor(DocumentEditorRequest{.mode = QStringLiteral("N"), .id = third});
    // After numbers 1 and 2 are used, the next proposal is 3.
    EXPECT_EQ(c->head.number, QStringLiteral("3"));
    c->head.number = QStringLiteral("2");
    // 2 already belongs to b's document, so the typed number is refused and focus returns to the
    // number field.
    EXPECT_FALSE(c->save());
    EXPECT_EQ(data.dialogs.takeTexts(), QStringList{QStringLiteral("Documento già esistente")});
    EXPECT_EQ(c->focus(), Field::Number);
    c->head.number = QStringLiteral("7");
    // A free number typed by hand is kept: 7 gives a reference ending in 00000007.
    ASSERT_TRUE(c->save());
    EXPECT_EQ(c->reference(), QStringLiteral("2026R100000007"));
}

TEST_F(DocumentEditor, ABillDeletedMeanwhilePostsNothingAndGivesItsNumberBack) {
    const int billId = dinner();
    auto screen = data.editor(DocumentEditorRequest{.mode = QStringLiteral("N"), .id = billId});
    // The bill is deleted after the editor opened it, as another workstation might do.
    data.db().execute(QStringLiteral("DELETE FROM risto_contitesta WHERE id = ?"), {billId});
    // The save notices the bill is gone and stores neither header nor lines; no numerator moves.
    EXPECT_FALSE(screen->save());
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList{QStringLiteral("Il conto %1 è stato eliminato da un'altra postazione: "
                                         "il documento non è stato registrato.")
                              .arg(billId)});
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM tabfat01")), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM tabfat02")), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM doc_numeratori WHERE ultimo > 0")),
              QStringLiteral("0"));
}

TEST_F(DocumentEditor, OpeningRefusesWhatCannotBecomeADocument) {
    const int issued = dinner();
    // billDocument links this bill to a document already issued, so opening a new one for it must
    // be refused; the message shows that reference without its year.
    data.billDocument(issued, QStringLiteral("2026R100000004"));
    const int fixed = dinner();
    // Each case is a request open must refuse and the one message it must show; NF fails here
    // because RISTO_CODMENUFISSO has not been written.
    const struct {
        const char* name;
        DocumentEditorRequest params;
        QString text;
    } cases[] = {
        {"already issued", DocumentEditorRequest{.mode = QStringLiteral("N"), .id = issued},
         QStringLiteral("Per questo conto è già stato emesso il documento R100000004")},
        {"no bill", DocumentEditorRequest{.mode = QStringLiteral("N"), .id = 999},
         QStringLiteral("Errore nel caricamento del conto 999")},
        {"no fixed menu setting", DocumentEditorRequest{.mode = QStringLiteral("NF"), .id = fixed},
         QStringLiteral("Il codice articolo per il menù fisso non è definito")},
        {"no saved document",
         DocumentEditorRequest{.mode = QStringLiteral("LOAD"),
                               .reference = QStringLiteral("2026R100000009")},
         QStringLiteral("Impossibile leggere documento 2026R100000009")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A screen built directly on data.run, so open's result can be checked.
        DocumentEditorScreen screen(data.run);
        EXPECT_FALSE(screen.open(c.params));
        EXPECT_EQ(data.dialogs.takeTexts(), QStringList{c.text});
    }
}

// The bill's total holds its covers: the menu line is what the customer pays,
// and the covers are not charged a second time beside it.
TEST_F(DocumentEditor, AFixedMenuBillIsOneLineOfItsTotalLessTheDiscount) {
    // MENUF becomes the code of the single menu line; without this setting an NF request is
    // refused at opening.
    data.setting(QStringLiteral("RISTO_CODMENUFISSO"), QStringLiteral("MENUF"));
    // A 6.50 discount on the 66.50 dinner.
    const int billId = dinner({}, "6.50");
    auto screen = data.editor(DocumentEditorRequest{.mode = QStringLiteral("NF"), .id = billId});
    ASSERT_EQ(screen->lines().size(), 1);
    EXPECT_EQ(screen->lines()[0].codart, QStringLiteral("MENUF"));
    // Quantity 2, the number of covers.
    EXPECT_EQ(screen->lines()[0].quantita, Decimal(2));
    EXPECT_EQ(screen->lines()[0].totale, data.money("64.00")); // 66.50 + 4.00 − 6.50
    // The head's discount stays empty because the 6.50 is already taken off the line, while
    // head.covers still shows 2.
    EXPECT_EQ(screen->head.discount, QString());
    EXPECT_EQ(screen->head.covers, QStringLiteral("2"));
    EXPECT_EQ(screen->totals().covers, Decimal());
    // The amount to pay is the single line's 64.00.
    EXPECT_EQ(screen->totals().toPay, data.money("64.00"));
}

TEST_F(DocumentEditor, ABookingBecomesAServiceNoteLinkedToIt) {
    // A room with a price, a guest tied to account 02010001, and a booking of three days at 80.
    data.pricedRoom(QStringLiteral("101"));
    const int guest =
        data.bandedGuest(QStringLiteral("ROSSI MARIO"), 0, QStringLiteral("02010001"));
    const int booking = data.booking(QStringLiteral("101"), "10/12/2026", "12/12/2026", "80");
    // Written straight to the booking: idpensione 1, the guest and the account to charge.
    data.db().execute(QStringLiteral("UPDATE alb_prenotazioni SET idpensione = 1, idospite = ?, "
                                     "codconto = ? WHERE id = ?"),
                      {guest, QStringLiteral("02010001"), booking});
    // A 24.00 wine charged to the booking becomes the second line.
    data.charge(booking, QStringLiteral("CHIA"), "1", "24.00");
    auto screen = data.editor(DocumentEditorRequest{.mode = QStringLiteral("NA"), .id = booking});
    // With an account on the booking the three hotel types are offered, and F2 is chosen by
    // default.
    EXPECT_EQ(screen->types(),
              (QStringList{QStringLiteral("F2"), QStringLiteral("O2"), QStringLiteral("R2")}));
    EXPECT_EQ(screen->type(), QStringLiteral("F2"));
    // On a booking the covers field counts days; arrival day, the day between and departure day
    // give 3.
    EXPECT_EQ(screen->coversCaption(), QStringLiteral("Giorni"));
    EXPECT_EQ(screen->head.covers, QStringLiteral("3"));
    EXPECT_EQ(screen->head.heading[0], QStringLiteral("ROSSI MARIO"));
    ASSERT_EQ(screen->lines().size(), 2);
    EXPECT_EQ(screen->lines()[0].codart, QStringLiteral("PENS-M2"));
    // 3 days × 80 = 240.00; with the 24.00 wine the amount to pay is 264.00.
    EXPECT_EQ(screen->lines()[0].totale, data.money("240.00"));
    EXPECT_EQ(screen->totals().toPay, data.money("264.00"));
    // fieldLeft(Type) applies the new index, as leaving the type list would.
    screen->typeIndex = 1; // O2
    screen->fieldLeft(Field::Type);
    ASSERT_TRUE(screen->save()) << data.dialogs.takeTexts().join(QLatin1Char('|')).toStdString();
    // The booking's id goes into numbol and webid stays 0, since no bill is behind this document.
    EXPECT_EQ(value(QStringLiteral("SELECT numbol FROM tabfat01 WHERE rifdoc = ?"),
                    {QStringLiteral("2026O200000001")}),
              QString::number(booking));
    EXPECT_EQ(value(QStringLiteral("SELECT webid FROM tabfat01")).toInt(), 0);
    // hotel::bookingDocument reads the booking's link back to the new reference.
    EXPECT_EQ(hotel::bookingDocument(data.db(), booking), QStringLiteral("2026O200000001"));
}

// The tourist tax is collected with the stay: a line excluded from VAT, paid
// with the document and posted with its code, but in no slot of the breakdown.
TEST_F(DocumentEditor, AStaysTouristTaxIsALineOutsideTheVatBreakdown) {
    data.pricedRoom(QStringLiteral("101"));
    hotel::tax::ensureVatCode(data.db(), data.dialogs);
    const SqlDialect& d = data.db().dialect();
    // A single tariff of 1.50 over the whole year.
    data.db().insertRecord(QStringLiteral("Tassa_Soggiorno_Tariffe"),
                           {{QStringLiteral("DataInizio"), d.date(QDate(2026, 1, 1))},
                            {QStringLiteral("DataFine"), d.date(QDate(2026, 12, 31))},
                            {QStringLiteral("Importo"), data.money("1.50").toVariant()}},
                           QStringLiteral("id"));
    const int guest =
        data.bandedGuest(QStringLiteral("ROSSI MARIO"), 0, QStringLiteral("02010001"));
    const int booking = data.booking(QStringLiteral("101"), "10/12/2026", "12/12/2026", "80");
    data.db().execute(QStringLiteral("UPDATE alb_prenotazioni SET idpensione = 1, idospite = ?, "
                                     "codconto = ? WHERE id = ?"),
                      {guest, QStringLiteral("02010001"), booking});
    auto screen = data.editor(DocumentEditorRequest{.mode = QStringLiteral("NA"), .id = booking});
    ASSERT_EQ(screen->lines().size(), 2);
    const auto& tax = screen->lines()[1];
    // 4.50 = 3 × 1.50, the count the description gives.
    EXPECT_EQ(tax.desart, QStringLiteral("Imposta di soggiorno (3 pernottamenti)"));
    EXPECT_EQ(tax.codiva, QStringLiteral("N1"));
    EXPECT_EQ(tax.totale, data.money("4.50"));
    const auto& totals = screen->totals();
    // 240.00 of stay plus 4.50 of tax; only the 240.00 is split into taxable and VAT.
    EXPECT_EQ(totals.toPay, data.money("244.50"));
    EXPECT_EQ(totals.outsideVat, data.money("4.50"));
    ASSERT_EQ(totals.breakdown.size(), 1);
    EXPECT_EQ(totals.taxable + totals.vat, data.money("240.00"));
    screen->typeIndex = 1; // O2
    screen->fieldLeft(Field::Type);
    ASSERT_TRUE(screen->save()) << data.dialogs.takeTexts().join(QLatin1Char('|')).toStdString();
    const auto posted = data.db().selectRow(
        QStringLiteral("SELECT totaledoc, totimp, totiva, codiva1, codiva2 FROM tabfat01 WHERE "
                       "numbol = ?"),
        {booking});
    ASSERT_TRUE(posted);
    EXPECT_EQ(Decimal::fromVariant(posted->value(0)), data.money("244.50"));
    EXPECT_EQ(Decimal::fromVariant(posted->value(1)) + Decimal::fromVariant(posted->value(2)),
              data.money("240.00"));
    // The stored header's only slot holds the stay's VAT code, not N1, and slot 2 is empty; N1
    // stays on the tax's own line.
    EXPECT_NE(posted->value(3).toString().trimmed(), QStringLiteral("N1"));
    EXPECT_EQ(posted->value(4).toString().trimmed(), QString());
    EXPECT_EQ(value(QStringLiteral("SELECT aliva FROM tabfat02 WHERE desart LIKE 'Imposta%'")),
              QStringLiteral("N1"));
}

TEST_F(DocumentEditor, ADeferredInvoiceGathersTheServiceNotesOfThePeriod) {
    data.setting(QStringLiteral("ALB_CODPASTI"), QStringLiteral("PASTI"));
    const QString customer = QStringLiteral("02010001");
    // Two restaurant notes, a lunch at 17:30 and a dinner at 18:00.
    for (const char* time : {"17:30", "18:00"}) {
        const int billId = dinner(customer);
        // Each bill's time is set before its O1 note is saved; 17:30 yields the PRANZO line and
        // 18:00 the CENA line below.
        data.db().execute(QStringLiteral("UPDATE risto_contitesta SET orario = ? WHERE id = ?"),
                          {QLatin1String(time), billId});
        auto note = data.editor(DocumentEditorRequest{
            .mode = QStringLiteral("N"), .id = billId, .type = QStringLiteral("O1")});
        ASSERT_TRUE(note->save());
    }
    // And a hotel note.
    data.pricedRoom(QStringLiteral("101"));
    const int booking = data.booking(QStringLiteral("101"), "10/12/2026", "11/12/2026", "80");
    data.db().execute(QStringLiteral("UPDATE alb_prenotazioni SET codconto = ? WHERE id = ?"),
                      {customer, booking});
    auto stay = data.editor(DocumentEditorRequest{.mode = QStringLiteral("NA"), .id = booking});
    // The type is picked by its code rather than a fixed index, then applied through fieldLeft.
    stay->typeIndex = int(stay->types().indexOf(QStringLiteral("O2")));
    stay->fieldLeft(Field::Type);
    ASSERT_TRUE(stay->save()) << data.dialogs.takeTexts().join(QLatin1Char('|')).toStdString();

    // A manual FD document with no bill or booking behind it.
    auto invoice = data.editor(DocumentEditorRequest{
        .mode = QStringLiteral("N"), .type = QStringLiteral("FD"), .manual = true});
    EXPECT_TRUE(invoice->deferredInvoice());
    // Without a customer and a period, generating only shows a message.
    invoice->generateFromServiceNotes();
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList{QStringLiteral("Cliente o Data non indicata ")});
    // The customer is applied through fieldLeft; the period spans all three notes.
    invoice->head.customer = customer;
    invoice->fieldLeft(Field::Customer);
    invoice->head.fromDate = QStringLiteral("01/12/2026");
    invoice->head.toDate = QStringLiteral("12/12/2026");
    invoice->generateFromServiceNotes();
    QStringList texts;
    for (const auto& l : invoice->lines()) {
        texts.append(l.desart);
    }
    // Each note gives three lines, in note order.
    EXPECT_EQ(texts, (QStringList{
                         QStringLiteral("*** PRESTAZIONE RIST. del 12/12/2026"),
                         QStringLiteral("Rif.: TAVOLO DI ROSSI"),
                         QStringLiteral("PRANZO  2 COPERTI"),
                         QStringLiteral("*** PRESTAZIONE RIST. del 12/12/2026"),
                         QStringLiteral("Rif.: TAVOLO DI ROSSI"),
                         QStringLiteral("CENA  2 COPERTI"),
                         QStringLiteral("*** PRESTAZIONE ALBERGO del 12/12/2026"),
                         QStringLiteral("Arrivo: 10/12/2026 Partenza: 12/12/2026"),
                         QStringLiteral("PERNOTTAMENTO"),
                     }));
    // Each meal is the note's total; the stay is its nights.
    EXPECT_EQ(invoice->totals().lines,
              data.money("70.50") + data.money("70.50") + data.money("160.00"));
    // 70.50 is one dinner's 66.50 of lines plus 4.00 of covers, with no discount; the six lines
    // counted after the save are the first two of each note.
    ASSERT_TRUE(invoice->save()) << data.dialogs.takeTexts().join(QLatin1Char('|')).toStdString();
    // Heading lines go with the code ".".
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM tabfat02 WHERE rifdoc = ? AND codart = "
                                   "'.'"),
                    {QStringLiteral("2026FD00000001")}),
              QStringLiteral("6"));
}

TEST_F(DocumentEditor, LinesAreEnteredByHand) {
    auto screen = data.editor(DocumentEditorRequest{
        .mode = QStringLiteral("N"), .type = QStringLiteral("R1"), .manual = true});
    EXPECT_TRUE(screen->manual);
    EXPECT_TRUE(screen->lines().isEmpty());
    // Deleting from an empty table only shows a message.
    screen->deleteLine();
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList{QStringLiteral("Tabella vuota.Aggiungete un record o uscire")});
    // add opens a new line; while it is open, the add button reads as cancel.
    screen->add();
    EXPECT_EQ(screen->addCaption(), QStringLiteral("&Annulla"));
    screen->lineHalfPortion = true;
    // Typed in lower case, the code is still found when the field is left, and its description and
    // price are filled in.
    screen->lineCode = QStringLiteral("carb");
    screen->fieldLeft(Field::LineCode);
    EXPECT_EQ(screen->lineDescription, QStringLiteral("SPAGHETTI CARBONARA"));
    // 3 × 5,00 = 15,00.
    EXPECT_EQ(screen->linePrice, QStringLiteral("5,00"));
    screen->lineQuantity = QStringLiteral("3");
    EXPECT_EQ(screen->lineTotalText(), QStringLiteral("15,00"));
    ASSERT_TRUE(screen->saveLine());
    // A lump sum is its price whatever the quantity; a zero price asks first.
    screen->add();
    // PASTI is the code ALB_CODPASTI names in the service-note test.
    screen->lineCode = QStringLiteral("PASTI");
    screen->fieldLeft(Field::LineCode);
    screen->lineQuantity = QStringLiteral("4");
    screen->linePrice = QStringLiteral("0");
    // The zero-price question is answered no, so the line is not saved and stays open for a price.
    data.dialogs.answerAsk(false);
    EXPECT_FALSE(screen->saveLine());
    EXPECT_EQ(data.dialogs.takeQuestions(),
              QStringList{QStringLiteral("Prezzo non indicato. Confermi lo stesso la riga ?")});
    screen->linePrice = QStringLiteral("40,00");
    // 40,00 stands as the line's total although the quantity is 4, as the second line's check
    // shows.
    ASSERT_TRUE(screen->saveLine());
    // Letters in a price and a date of another year are refused.
    screen->add();
    screen->lineDescription = QStringLiteral("COPERTO EXTRA");
    // Letters in the price refuse the line and move focus to the price.
    screen->linePrice = QStringLiteral("dieci");
    EXPECT_FALSE(screen->saveLine());
    EXPECT_EQ(screen->focus(), Field::LinePrice);
    screen->linePrice = QStringLiteral("3");
    // The head's date is outside the working year, which also refuses the line.
    screen->head.date = QStringLiteral("01/01/2025");
    EXPECT_FALSE(screen->saveLine());
    // Both refusals are collected in order: the price's, then the date's.
    EXPECT_EQ(data.dialogs.takeTexts(),
              (QStringList{QStringLiteral("Dato non valido o non inserito"),
                           QStringLiteral("Data non appartentente all'esercizio")}));
    screen->head.date = QStringLiteral("12/12/2026");
    ASSERT_TRUE(screen->saveLine());
    ASSERT_EQ(screen->lines().size(), 3);
    EXPECT_EQ(screen->lines()[1].totale, data.money("40.00"));
    EXPECT_EQ(screen->lines()[2].codiva, QStringLiteral("10")); // the default VAT code
    // 15.00 + 40.00 + 3.00 = 58.00.
    EXPECT_EQ(screen->totals().lines, data.money("58.00"));
    // Leaving asks first and empties the work table.
    data.dialogs.answerAsk(true);
    EXPECT_TRUE(screen->exit());
    // The work lines live in the temporary database, and exit emptied that table.
    auto temp = Database::open(data.run.TempDatabasePath);
    EXPECT_EQ(temp->selectValue(QStringLiteral("SELECT count(*) FROM risto_docrighe")),
              QStringLiteral("0"));
}

TEST_F(DocumentEditor, ASixthVatRateIsRefusedAtTheSave) {
    auto screen = data.editor(DocumentEditorRequest{
        .mode = QStringLiteral("N"), .type = QStringLiteral("R1"), .manual = true});
    int n = 0;
    // Six different VAT codes, one article at 1.00 each; every line is accepted.
    for (const char* vat : {"04", "05", "10", "22", "E", "N"}) {
        const QString code = QStringLiteral("ART%1").arg(++n);
        // toLatin1 because the dish helper takes a C string.
        data.dish(code.toLatin1().constData(), "ARTICOLO", "", vat, "1.00");
        screen->add();
        screen->lineCode = code;
        screen->fieldLeft(Field::LineCode);
        ASSERT_TRUE(screen->saveLine());
    }
    // The header has five VAT slots, so a sixth code refuses the save and nothing is stored; the
    // message names the sixth code.
    EXPECT_FALSE(screen->save());
    EXPECT_TRUE(data.dialogs.takeTexts().value(0).contains(QStringLiteral("il sesto è N")));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM tabfat01")), QStringLiteral("0"));
}

TEST_F(DocumentEditor, AFiscalisedReceiptOpensLocked) {
    const int billId = dinner();
    auto screen = data.editor(DocumentEditorRequest{.mode = QStringLiteral("N"), .id = billId});
    // One R1 receipt is stored first; its vsord is then overwritten with each value in turn.
    ASSERT_TRUE(screen->save());
    // Whatever number is stored, the receipt was printed.
    for (const char* number : {"12", "0", "A-17", "99999999999999999999"}) {
        SCOPED_TRACE(number);
        // Each value is written into vsord of the one stored header before a new LOAD.
        data.db().execute(QStringLiteral("UPDATE tabfat01 SET vsord = ?"), {QLatin1String(number)});
        auto again = data.editor(DocumentEditorRequest{.mode = QStringLiteral("LOAD"),
                                                       .reference = screen->reference()});
        EXPECT_EQ(data.dialogs.takeTexts(),
                  QStringList{QStringLiteral("Emesso scontrino fiscale per questo documento")});
        // Locked means no adding and no saving, and save itself refuses as well.
        EXPECT_TRUE(again->locked());
        EXPECT_FALSE(again->canAdd());
        EXPECT_FALSE(again->canSave());
        EXPECT_FALSE(again->save());
    }
    data.viewer.shown.clear();
}

// ---- Several workstations, and the bill behind the document

std::unique_ptr<DocumentEditorScreen> forBill(test::DocumentData& data, int billId,
                                              const char* type = "R1") {
    // Opens a new editor for a bill, as an R1 receipt unless another type is given.
    return data.editor(DocumentEditorRequest{
        .mode = QStringLiteral("N"), .id = billId, .type = QLatin1String(type)});
}

TEST_F(DocumentEditor, TwoWorkstationsClosingOneBillMakeOneDocument) {
    const int billId = dinner();
    // A second workstation with its own database connection and dialogs, on the same database.
    test::OtherWorkstation second(data);
    auto first = forBill(data, billId);
    // Both editors open the bill before either saves.
    auto other = second.editor(DocumentEditorRequest{
        .mode = QStringLiteral("N"), .id = billId, .type = QStringLiteral("R1")});
    ASSERT_TRUE(first->save());
    // At save time the bill already holds the first document, so the second is refused with a
    // message naming it.
    EXPECT_FALSE(other->save());
    EXPECT_EQ(second.dialogs.takeTexts(),
              QStringList{QStringLiteral("Per questo conto è già stato emesso il documento "
                                         "R100000001: questo documento non è stato registrato.")});
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM tabfat01")), QStringLiteral("1"));
    // The refused save left no stray lines, used no number, and the bill points to the first
    // document.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM tabfat02 WHERE rifdoc <> ?"),
                    {first->reference()}),
              QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("SELECT ultimo FROM doc_numeratori")), QStringLiteral("1"));
    EXPECT_EQ(value(QStringLiteral("SELECT rifdoc FROM risto_contitesta WHERE id = ?"), {billId}),
              first->reference());
    // The refused screen still allows a save.
    EXPECT_TRUE(other->canSave());
}

// Two workstations closing one stay make one document too.
TEST_F(DocumentEditor, TwoWorkstationsClosingOneStayMakeOneDocument) {
    data.pricedRoom(QStringLiteral("101"));
    const int guest =
        data.bandedGuest(QStringLiteral("ROSSI MARIO"), 0, QStringLiteral("02010001"));
    const int booking = data.booking(QStringLiteral("101"), "10/12/2026", "11/12/2026", "80");
    data.db().execute(
        QStringLiteral("UPDATE alb_prenotazioni SET idospite = ?, codconto = ? WHERE id = ?"),
        {guest, QStringLiteral("02010001"), booking});
    test::OtherWorkstation second(data);
    const DocumentEditorRequest stay{.mode = QStringLiteral("NA"), .id = booking};
    auto first = data.editor(stay);
    auto other = second.editor(stay);
    // The first workstation's save must succeed before the second tries.
    ASSERT_TRUE(first->save()) << data.dialogs.takeTexts().join(QLatin1Char('|')).toStdString();
    // Drains any texts the first save showed.
    data.dialogs.takeTexts();
    EXPECT_FALSE(other->save());
    const QStringList told = second.dialogs.takeTexts();
    ASSERT_FALSE(told.isEmpty());
    // Several messages may come; the refusal is the last one.
    EXPECT_TRUE(
        told.last().startsWith(QStringLiteral("Per questo conto è già stato emesso il documento ")))
        << told.join(QLatin1Char('|')).toStdString();
    // One document for the booking, found through numbol.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM tabfat01 WHERE numbol = ?"), {booking}),
              QStringLiteral("1"));
}

// The second save waits while the first one's posting holds the bill, and
// then reads the bill as the first one left it.
TEST_F(DocumentEditor, ASaveWaitsForAnotherPostingOfTheSameBill) {
    // On SQLite the write-ahead log lets the other connection read while this one holds a write
    // transaction; on Postgres no setting is needed.
    if (!test::TestDatabase::onPostgres()) {
        data.db().useWriteAheadLog();
    }
    const int billId = dinner();
    auto first = forBill(data, billId);
    // The transaction opened here wraps the first save, so its posting stays uncommitted until
    // holding.commit().
    Transaction holding(data.db()); // the first posting, not committed yet
    ASSERT_TRUE(first->save());
    // Starts true, so the check below fails if the thread never reaches its save.
    bool saved = true;
    QStringList told;
    // A connection belongs to its thread: the second workstation lives in its own.
    std::thread waiting([&] {
        test::OtherWorkstation second(data);
        auto other = second.editor(DocumentEditorRequest{
            .mode = QStringLiteral("N"), .id = billId, .type = QStringLiteral("R1")});
        saved = other->save();
        told = second.dialogs.takeTexts();
    });
    // Waits until the other connection is blocked on the held posting, then commits to release it.
    test::waitUntilHeldUp(data.tdb.location());
    holding.commit();
    waiting.join();
    // Once released, it reads the bill as committed, finds the first document and refuses.
    EXPECT_FALSE(saved);
    EXPECT_EQ(told,
              QStringList{QStringLiteral("Per questo conto è già stato emesso il documento "
                                         "R100000001: questo documento non è stato registrato.")});
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM tabfat01")), QStringLiteral("1"));
    data.viewer.shown.clear();
}

TEST_F(DocumentEditor, AnEditorLeftOpenSavesOnlyOverTheDocumentItRead) {
    // One receipt, number 1, saved through an editor dropped at once.
    ASSERT_TRUE(forBill(data, dinner())->save());
    const QString ref = QStringLiteral("2026R100000001");
    const DocumentEditorRequest load{.mode = QStringLiteral("LOAD"), .reference = ref};
    // Opened here and left open while another workstation works.
    auto stale = data.editor(load);
    // Elsewhere the document is deleted and the number given to another bill's receipt.
    test::OtherWorkstation second(data);
    // Removes year, type R1, number 1 from the other workstation.
    ASSERT_EQ(document_search::deleteDocument(second.db(), QStringLiteral("2026"),
                                              QStringLiteral("R1"), 1, {}),
              document_search::Deletion::Deleted);
    // A new bill with one 18.00 line; its receipt takes the freed number, so the same reference
    // now names another document.
    const int otherBill = data.bill();
    data.line(otherBill, "TAGL", "1", "18.00");
    auto replacing = second.editor(DocumentEditorRequest{
        .mode = QStringLiteral("N"), .id = otherBill, .type = QStringLiteral("R1")});
    ASSERT_TRUE(replacing->save());
    ASSERT_EQ(replacing->reference(), ref);

    stale->head.description = QStringLiteral("VECCHIO");
    // The stale editor finds that the reference now belongs to a different document and refuses;
    // that document keeps its bill and single line.
    EXPECT_FALSE(stale->save());
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList{QStringLiteral("Il documento 2026R100000001 aperto qui è stato "
                                         "eliminato da un'altra postazione e il suo numero è ora "
                                         "di un altro documento: le modifiche non sono state "
                                         "registrate.")});
    EXPECT_EQ(value(QStringLiteral("SELECT webid FROM tabfat01 WHERE rifdoc = ?"), {ref}),
              QString::number(otherBill));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM tabfat02 WHERE rifdoc = ?"), {ref}),
              QStringLiteral("1"));

    // Saved elsewhere after it was opened here: this save is refused.
    auto here = data.editor(load);
    // Both editors read the same stored document; the one that saves first wins.
    auto there = second.editor(load);
    there->head.description = QStringLiteral("DI LA");
    ASSERT_TRUE(there->save());
    here->head.description = QStringLiteral("DI QUA");
    // here read the document before there's save, so it refuses, and the stored description stays
    // DI LA.
    EXPECT_FALSE(here->save());
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList{QStringLiteral("Il documento 2026R100000001 è stato modificato da "
                                         "un'altra postazione dopo che è stato aperto qui: le "
                                         "modifiche non sono state registrate. Uscire e "
                                         "riaprire il documento.")});
    EXPECT_EQ(value(QStringLiteral("SELECT desdoc FROM tabfat01 WHERE rifdoc = ?"), {ref}),
              QStringLiteral("DI LA"));
    // Its own saves follow one another.
    there->head.description = QStringLiteral("ANCORA");
    // there wrote the stored version itself, so its next save goes through.
    EXPECT_TRUE(there->save());
    EXPECT_EQ(value(QStringLiteral("SELECT desdoc FROM tabfat01 WHERE rifdoc = ?"), {ref}),
              QStringLiteral("ANCORA"));
    data.viewer.shown.clear();
}

// A failed save (here the lines' table is gone for a moment) says so, leaves
// the composed document as it was, and the save can be tried again.
TEST_F(DocumentEditor, AFailedSaveCanBeTriedAgain) {
    auto screen = forBill(data, dinner());
    // Renaming tabfat02 away makes the save fail partway.
    data.db().execute(QStringLiteral("ALTER TABLE tabfat02 RENAME TO tabfat02_altrove"));
    EXPECT_FALSE(screen->save());
    // The failure is shown as exactly one message.
    const auto messages = data.dialogs.takeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("Documento non generato. Risultato = ")))
        << messages[0].text.toStdString();
    EXPECT_EQ(messages[0].title, QStringLiteral("Attenzione!"));
    // The screen stays fully editable with its three lines, and no header is left behind.
    EXPECT_TRUE(screen->canSave());
    EXPECT_TRUE(screen->canAdd());
    EXPECT_TRUE(screen->canModify());
    EXPECT_TRUE(screen->canDelete());
    EXPECT_EQ(screen->lines().size(), 3);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM tabfat01")), QStringLiteral("0"));
    // With the table back, the same screen saves and writes all three lines.
    data.db().execute(QStringLiteral("ALTER TABLE tabfat02_altrove RENAME TO tabfat02"));
    ASSERT_TRUE(screen->save()) << data.dialogs.takeTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM tabfat02")), QStringLiteral("3"));
}

// The discount and the service go back to the bill when they change, on
// every document made from a bill: a fixed menu's discount (in its line's
// price) stays, and a reopened document writes back too.
TEST_F(DocumentEditor, DiscountAndServiceGoBackToTheBillOnlyWhenChanged) {
    data.setting(QStringLiteral("RISTO_CODMENUFISSO"), QStringLiteral("MENUF"));
    // Reads the discount stored on the bill.
    const auto billDiscount = [&](int id) {
        return Decimal::fromVariant(data.db().selectValue(
            QStringLiteral("SELECT totsconto FROM risto_contitesta WHERE id = ?"), {id}));
    };
    const int fixed = dinner({}, "1.50");
    // Stores the bill's totals first, so its discount reads 1.50 before the menu is opened.
    bills::storeTotals(data.db(), fixed);
    auto menu = data.editor(DocumentEditorRequest{.mode = QStringLiteral("NF"), .id = fixed});
    EXPECT_EQ(menu->head.discount, QString());
    // Leaving the discount unchanged leaves the bill's discount at 1.50.
    menu->fieldLeft(Field::Discount); // passed through
    EXPECT_EQ(billDiscount(fixed), data.money("1.50"));
    menu->head.discount = QStringLiteral("1,00");
    menu->fieldLeft(Field::Discount);
    // The typed 1,00 is added to the 1.50 already inside the menu line's price: 2.50 on the bill.
    EXPECT_EQ(billDiscount(fixed), data.money("2.50"));
    menu->head.discount.clear();
    menu->fieldLeft(Field::Discount);
    // Clearing the field gives the bill back the menu's own 1.50.
    EXPECT_EQ(billDiscount(fixed), data.money("1.50"));

    const int billId = dinner({}, "1.50");
    ASSERT_TRUE(forBill(data, billId)->save());
    data.viewer.shown.clear();
    auto reopened = data.editor(DocumentEditorRequest{
        .mode = QStringLiteral("LOAD"), .reference = QStringLiteral("2026R100000001")});
    // Leaving both fields unchanged on a reopened document writes nothing to the bill.
    reopened->fieldLeft(Field::Discount);
    reopened->fieldLeft(Field::ServicePercent);
    EXPECT_EQ(billDiscount(billId), data.money("1.50"));
    reopened->head.discount = QStringLiteral("3,00");
    reopened->fieldLeft(Field::Discount);
    // On an ordinary document the typed discount replaces the bill's: 3.00, not 4.50.
    EXPECT_EQ(billDiscount(billId), data.money("3.00"));
    reopened->head.servicePercent = QStringLiteral("10");
    reopened->fieldLeft(Field::ServicePercent);
    // The bill's header now carries the percentage and the service amount computed from it.
    const auto bill = bills::header(data.db(), billId);
    ASSERT_TRUE(bill);
    EXPECT_EQ(bill->percserv, Decimal(10));
    EXPECT_EQ(bill->totservizio, Decimal(7)); // 10 % of 66,50, rounded up
}

TEST_F(DocumentEditor, AnInvoiceForABillWithoutCustomerIsNotOpenedAsAReceipt) {
    const int billId = dinner();
    // Both invoice-like types are refused at opening for a bill with no customer, and the message
    // suggests R1.
    for (const char* type : {"F1", "O1"}) {
        SCOPED_TRACE(type);
        DocumentEditorScreen screen(data.run);
        EXPECT_FALSE(screen.open(DocumentEditorRequest{
            .mode = QStringLiteral("N"), .id = billId, .type = QLatin1String(type)}));
        EXPECT_EQ(data.dialogs.takeTexts(),
                  QStringList{QStringLiteral("Per i documenti di tipo fattura/prestazione occorre "
                                             "indicare un cliente. Assegnarlo al conto, oppure "
                                             "scegliere la ricevuta R1.")});
    }
    // R1 opens for the same bill, and F1 opens once the bill has a customer.
    EXPECT_EQ(forBill(data, billId, "R1")->type(), QStringLiteral("R1"));
    EXPECT_EQ(forBill(data, dinner(QStringLiteral("02010001")), "F1")->type(),
              QStringLiteral("F1"));
}

TEST_F(DocumentEditor, ALineEditedKeepsTheDecimalsItWasNotChangedIn) {
    auto screen = data.editor(DocumentEditorRequest{
        .mode = QStringLiteral("N"), .type = QStringLiteral("R1"), .manual = true});
    screen->add();
    screen->lineDescription = QStringLiteral("ACQUA");
    // Four decimals in both fields.
    screen->lineQuantity = QStringLiteral("3,3333");
    screen->linePrice = QStringLiteral("3,3333");
    ASSERT_TRUE(screen->saveLine());
    screen->modify();
    // The field shows two decimals once modify fills it in.
    EXPECT_EQ(screen->lineQuantity, QStringLiteral("3,33"));
    // The field was not edited, so the four-decimal values stay: 3.3333 × 3.3333 = 11.1108… gives
    // 11.11.
    ASSERT_TRUE(screen->saveLine()); // unchanged
    EXPECT_EQ(screen->lines()[0].quantita, data.money("3.3333"));
    EXPECT_EQ(screen->lines()[0].prezzoUn, data.money("3.3333"));
    EXPECT_EQ(screen->lines()[0].totale, data.money("11.11"));
    screen->modify();
    screen->lineQuantity = QStringLiteral("2");
    // Only the quantity changes; the price keeps its four decimals.
    ASSERT_TRUE(screen->saveLine());
    EXPECT_EQ(screen->lines()[0].quantita, Decimal(2));
    EXPECT_EQ(screen->lines()[0].prezzoUn, data.money("3.3333"));
    screen->modify();
    screen->linePrice = QStringLiteral("3,50");
    ASSERT_TRUE(screen->saveLine());
    EXPECT_EQ(screen->lines()[0].prezzoUn, data.money("3.50"));
    // 2 × 3.50 = 7.00.
    EXPECT_EQ(screen->lines()[0].totale, data.money("7.00"));
}

// A date still being typed (the field not left) is read as it stands; a
// refusal names its field.
TEST_F(DocumentEditor, TheDateIsReadAsTypedWhenSaving) {
    ASSERT_TRUE(forBill(data, dinner())->save());
    data.viewer.shown.clear();
    const QString ref = QStringLiteral("2026R100000001");
    auto screen =
        data.editor(DocumentEditorRequest{.mode = QStringLiteral("LOAD"), .reference = ref});
    // Typed without separators and not yet left; day 31 of month 02 does not exist, so the save
    // refuses on Date.
    screen->head.date = QStringLiteral("31022026");
    EXPECT_FALSE(screen->save());
    EXPECT_EQ(data.dialogs.takeMessages().value(0).text,
              QStringLiteral("Dato inserito mancante o non valido: Data"));
    EXPECT_EQ(screen->focus(), Field::Date);
    // A valid date typed the same way is accepted and shown with slashes after the save.
    screen->head.date = QStringLiteral("13122026");
    ASSERT_TRUE(screen->save()) << data.dialogs.takeTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(screen->head.date, QStringLiteral("13/12/2026"));
    EXPECT_EQ(
        SqlDialect::toDate(
            data.db()
                .selectRow(QStringLiteral("SELECT datdoc FROM tabfat01 WHERE rifdoc = ?"), {ref})
                ->value(0)),
        QDate(2026, 12, 13));
    // An empty covers field refuses the save, with a message naming Coperti.
    screen->head.covers.clear();
    EXPECT_FALSE(screen->save());
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList{QStringLiteral("Dato non valido o non inserito: Coperti")});
    data.viewer.shown.clear();
}

// The bill's payment button chooses the document's payment; without one, or
// with one the list does not hold, cash is proposed.
TEST_F(DocumentEditor, ThePaymentChosenOnTheBillIsPreselected) {
    const struct {
        const char* given; // nullptr: no payment passed
        const char* selected;
    } cases[] = {{nullptr, "CONT|CONTANTI"},
                 {"BAN", "BAN|BANCOMAT"},
                 {"rib", "RIB|RIBA 30 GG"},
                 {"POS1", "CONT|CONTANTI"}};
    // Lower-case rib still selects RIB; POS1 is not in the list and falls back to cash, as no
    // payment does.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given ? c.given : "none");
        // Each case uses its own new bill.
        DocumentEditorRequest params{.mode = QStringLiteral("N"), .id = dinner()};
        if (c.given != nullptr) {
            params.payment = QLatin1String(c.given);
        }
        auto screen = data.editor(params);
        EXPECT_EQ(screen->paymentEntries().value(screen->paymentIndex), QLatin1String(c.selected));
    }
}

// The type list shows each code with its description; the type is the code.
TEST_F(DocumentEditor, TheTypesAreShownWithTheirDescriptions) {
    auto screen = data.editor(DocumentEditorRequest{.mode = QStringLiteral("N"),
                                                    .id = dinner(QStringLiteral("02010001"))});
    // With a customer on the bill the three restaurant types are offered, and F1 is chosen by
    // default.
    EXPECT_EQ(screen->types(),
              (QStringList{QStringLiteral("F1"), QStringLiteral("O1"), QStringLiteral("R1")}));
    EXPECT_EQ(screen->typeChoices(), (QStringList{QStringLiteral("F1 - FATTURA RISTORANTE"),
                                                  QStringLiteral("O1 - PRESTAZIONE RIST."),
                                                  QStringLiteral("R1 - RICEVUTA RISTORANTE")}));
    EXPECT_EQ(screen->type(), QStringLiteral("F1"));
    // A type without a description shows its code alone.
    EXPECT_EQ(documents::typeLabels(data.db(), {QStringLiteral("FD"), QStringLiteral("ZZ")}),
              (QStringList{QStringLiteral("FD - FATTURA DIFFERITA"), QStringLiteral("ZZ")}));
}

// Leaving is asked about only when something would be lost: right after a
// save it is not, after a change since, or before any save, it is.
TEST_F(DocumentEditor, LeavingRightAfterASaveAsksNothing) {
    const struct {
        const char* name;
        bool save;
        // Applied after the optional save to leave something unsaved.
        std::function<void(DocumentEditorScreen&)> change;
        bool asked;
    } cases[] = {
        {"never saved", false, {}, true},
        {"just saved", true, {}, false},
        {"description changed after the save", true,
         [](DocumentEditorScreen& s) { s.head.description = QStringLiteral("ALTRO"); }, true},
        {"payment changed after the save", true,
         [](DocumentEditorScreen& s) { s.paymentIndex = 0; }, true},
        {"line deleted after the save", true,
         [this](DocumentEditorScreen& s) {
             // Deleting asks first; that question is drained so only the exit question is checked.
             data.dialogs.answerAsk(true);
             s.deleteLine();
             data.dialogs.takeQuestions();
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen =
            data.editor(DocumentEditorRequest{.mode = QStringLiteral("N"), .id = dinner()});
        if (c.save) {
            ASSERT_TRUE(screen->save())
                << data.dialogs.takeTexts().join(QLatin1Char('|')).toStdString();
            data.viewer.shown.clear();
        }
        if (c.change) {
            c.change(*screen);
        }
        // The confirmation is queued only where the exit is expected to ask.
        if (c.asked) {
            data.dialogs.answerAsk(true);
        }
        EXPECT_TRUE(screen->exit());
        EXPECT_EQ(data.dialogs.takeQuestions(),
                  c.asked ? QStringList{QStringLiteral("Confermi uscita dal documento? ")}
                          : QStringList());
        // Asked or not, leaving empties the work table.
        auto temp = Database::open(data.run.TempDatabasePath);
        EXPECT_EQ(temp->selectValue(QStringLiteral("SELECT count(*) FROM risto_docrighe")),
                  QStringLiteral("0"));
    }
}

// ---- The fiscal register

class DocumentEditorFiscal : public ::testing::Test {
protected:
    // Writes RISTO_DRIVER_ATTESA 2 before every fiscal test; the timeout message later reads "dopo
    // 2 secondi".
    DocumentEditorFiscal() {
        SettingsStore(data.db(), data.dialogs)
            .WriteShopSetting(QStringLiteral("RISTO_DRIVER_ATTESA"), QStringLiteral("2"), {});
    }
    // A bill with a 1.50 discount and lines of 19.00 and 24.00, opened as a new document; with no
    // customer this is an R1 receipt.
    std::unique_ptr<DocumentEditorScreen> dinnerReceipt() {
        const int id = data.bill({}, "1.50");
        data.line(id, "CARB", "2", "19.00");
        data.line(id, "CHIA", "1", "24.00");
        return data.editor(DocumentEditorRequest{.mode = QStringLiteral("N"), .id = id});
    }
    std::unique_ptr<DocumentEditorScreen> manualReceipt() {
        return data.editor(DocumentEditorRequest{
            .mode = QStringLiteral("N"), .type = QStringLiteral("R1"), .manual = true});
    }
    // A failing ASSERT in this void helper returns only from the helper; the calling test goes on.
    void addLine(DocumentEditorScreen& screen, const char* code, const char* quantity,
                 const char* price) {
        screen.add();
        screen.lineCode = QLatin1String(code);
        screen.fieldLeft(Field::LineCode);
        screen.lineQuantity = QLatin1String(quantity);
        screen.linePrice = QLatin1String(price);
        ASSERT_TRUE(screen.saveLine());
    }
    std::unique_ptr<DocumentEditorScreen> reopen(const QString& reference) {
        return data.editor(
            DocumentEditorRequest{.mode = QStringLiteral("LOAD"), .reference = reference});
    }
    // The question asked before the receipt is sent to the register.
    const QString confirm = QStringLiteral("Confermi stampa su registratore PRINT-F ? ");
    test::FiscalData data;
};

TEST_F(DocumentEditorFiscal, AReceiptSavedGoesToTheRegisterAndLocks) {
    auto screen = dinnerReceipt();
    // A receipt offers the register and ticks it by default.
    EXPECT_TRUE(screen->fiscalOffered());
    EXPECT_TRUE(screen->fiscalPrint);
    // Confirms the register question.
    data.dialogs.answerAsk(true);
    ASSERT_TRUE(screen->save()) << data.dialogs.takeTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(data.dialogs.takeQuestions(), QStringList{confirm});
    // Once printed, the screen asks to be closed, keeps the register's number 1 and locks.
    EXPECT_TRUE(screen->closeRequested());
    EXPECT_EQ(screen->fiscalReceipt(), QStringLiteral("1"));
    EXPECT_TRUE(screen->locked());
    // 43,00 of lines, 4,00 of covers, 1,50 off: what the register printed.
    EXPECT_EQ(data.printed(), QStringList{QStringLiteral("STAMPATO|1|R1 1|4550")});
    EXPECT_TRUE(data.viewer.shown.isEmpty()); // the register's receipt instead of the report
    // Drains the waits the send showed.
    data.dialogs.takeWaits();
    // The screen closes: its work lines are gone.
    EXPECT_EQ(Database::open(data.run.TempDatabasePath)
                  ->selectValue(QStringLiteral("SELECT count(*) FROM risto_docrighe")),
              QStringLiteral("0"));

    auto again = reopen(screen->reference());
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList{QStringLiteral("Emesso scontrino fiscale per questo documento")});
    EXPECT_TRUE(again->locked());
    EXPECT_FALSE(again->canSave());
    // Reopened, it is locked and the register can no longer be chosen.
    EXPECT_FALSE(again->fiscalEnabled());
}

TEST_F(DocumentEditorFiscal, TheBoxIsOfferedOnlyForReceiptsWithTheDriverFileOnDisk) {
    const int id = data.bill(QStringLiteral("02010001"));
    data.line(id, "CARB", "2", "19.00");
    auto invoice = data.editor(DocumentEditorRequest{.mode = QStringLiteral("N"), .id = id});
    ASSERT_EQ(invoice->type(), QStringLiteral("F1"));
    EXPECT_FALSE(invoice->fiscalOffered());
    // Switching the type to R1 and applying it brings the offer.
    invoice->typeIndex = int(invoice->types().indexOf(QStringLiteral("R1")));
    invoice->fieldLeft(Field::Type);
    EXPECT_TRUE(invoice->fiscalOffered());

    // Without the driver file on disk, not even a receipt is offered.
    QFile::remove(data.driverFile);
    EXPECT_FALSE(dinnerReceipt()->fiscalOffered());
}

TEST_F(DocumentEditorFiscal, ReceiptsBeforeTheRegisterStartArePrintedAsReports) {
    // Runs once with an empty register start and once with a set one; both end as reports.
    for (const char* start : {"", "12/12/2026"}) {
        SCOPED_TRACE(start);
        SettingsStore(data.db(), data.dialogs)
            .WriteShopSetting(QStringLiteral("DATAIN_ECR"), QLatin1String(start), {});
        auto screen = dinnerReceipt();
        ASSERT_TRUE(screen->fiscalPrint);
        ASSERT_TRUE(screen->save())
            << data.dialogs.takeTexts().join(QLatin1Char('|')).toStdString();
        // The save clears the tick, keeps the screen open and shows one report; the register
        // printed nothing in either run.
        EXPECT_FALSE(screen->fiscalPrint);
        EXPECT_FALSE(screen->fiscalEnabled());
        EXPECT_FALSE(screen->closeRequested());
        EXPECT_EQ(data.viewer.shown.size(), 1);
        data.viewer.shown.clear();
    }
    EXPECT_EQ(data.printed(), QStringList());
}

TEST_F(DocumentEditorFiscal, AfterTheDriverCrashedThePrintedReceiptIsNotPrintedAgain) {
    // In this mode the driver prints and then gives no answer.
    data.driverMode(QStringLiteral("crash-after"));
    auto screen = dinnerReceipt();
    data.dialogs.answerAsk(true);
    // The document is stored anyway; with no answer no receipt number is saved, and one message
    // reports the wait.
    ASSERT_TRUE(screen->save());
    EXPECT_TRUE(screen->closeRequested());
    EXPECT_EQ(screen->fiscalReceipt(), QString());
    const QStringList told = data.dialogs.takeTexts();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(QLatin1String(
        "Nessuna risposta dal registratore per lo scontrino R1 num. 1 dopo 2 secondi.")));
    const QString ref = screen->reference();
    ASSERT_EQ(data.printed().size(), 1);

    // Opened and saved again: the operator checks the register first, and
    // the number it printed is stored without printing again.
    data.driverMode(QStringLiteral("ok"));
    auto again = reopen(ref);
    EXPECT_FALSE(again->locked());
    // The check is answered yes, and the prompt gets the number the register printed.
    data.dialogs.answerAsk(true);
    data.dialogs.answerPrompt(QStringLiteral("1"));
    // This save returns false, yet the number is stored, the screen locked, and nothing printed a
    // second time.
    EXPECT_FALSE(again->save());
    const QStringList asked = data.dialogs.takeQuestions();
    ASSERT_EQ(asked.size(), 3); // the first save's confirmation, then the check
    EXPECT_TRUE(asked[1].contains(
        QStringLiteral("Verificare sul registratore se lo scontrino R1 num. 1 è stato emesso.")));
    EXPECT_TRUE(again->locked());
    EXPECT_EQ(again->fiscalReceipt(), QStringLiteral("1"));
    EXPECT_EQ(data.receiptNumber(ref), QStringLiteral("1"));
    EXPECT_EQ(data.printed().size(), 1);
    data.dialogs.takeWaits();
}

// A half-cent line is rounded as the register rounds it: the receipt goes.
TEST_F(DocumentEditorFiscal, AHalfCentLineIsRoundedAsTheRegisterDoes) {
    auto screen = manualReceipt();
    addLine(*screen, "CARB", "0,5", "2,25");
    // 0.5 × 2.25 = 1.125, rounded up to 1.13.
    EXPECT_EQ(screen->lines()[0].totale, data.money("1.13"));
    data.dialogs.answerAsk(true);
    ASSERT_TRUE(screen->save()) << data.dialogs.takeTexts().join(QLatin1Char('|')).toStdString();
    // No message: the register accepts the rounded amount.
    EXPECT_EQ(data.dialogs.takeTexts(), QStringList());
    EXPECT_EQ(data.printed(), QStringList{QStringLiteral("STAMPATO|1|R1 1|113")});
    EXPECT_EQ(screen->fiscalReceipt(), QStringLiteral("1"));
    EXPECT_EQ(Decimal::fromVariant(
                  data.db()
                      .selectRow(QStringLiteral("SELECT totaledoc FROM tabfat01 WHERE rifdoc = ?"),
                                 {screen->reference()})
                      ->value(0)),
              data.money("1.13"));
    // Drains the questions and waits of the send.
    data.dialogs.takeQuestions();
    data.dialogs.takeWaits();
}

// The register sells no negative amount: such a receipt is refused before
// it is stored, never once stored; printed as a report it is fine.
TEST_F(DocumentEditorFiscal, ANegativeLineIsRefusedBeforeTheReceiptIsStored) {
    auto screen = manualReceipt();
    addLine(*screen, "CARB", "1", "9,50");
    screen->add();
    screen->lineDescription = QStringLiteral("BUONO SCONTO");
    screen->lineQuantity = QStringLiteral("1");
    screen->linePrice = QStringLiteral("-2,00");
    // The negative line itself is accepted; only a save with the register refuses it.
    ASSERT_TRUE(screen->saveLine());
    EXPECT_FALSE(screen->save());
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList{QStringLiteral("La riga BUONO SCONTO ha un importo negativo, che il "
                                         "registratore non accetta: indicare la riduzione nel "
                                         "campo Sconto. Il documento non è stato registrato.")});
    // Focus goes to Discount, where the message says the reduction belongs.
    EXPECT_EQ(screen->focus(), Field::Discount);
    EXPECT_EQ(data.value(QStringLiteral("SELECT count(*) FROM tabfat01")), QStringLiteral("0"));
    EXPECT_EQ(data.printed(), QStringList());
    // Without the register the same lines save and print as a report.
    screen->fiscalPrint = false;
    ASSERT_TRUE(screen->save()) << data.dialogs.takeTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(data.viewer.shown.size(), 1);
}

// The mark of a receipt in flight goes only with a stored answer or a new
// send: a refused save, or a send the operator does not confirm, keep it.
TEST_F(DocumentEditorFiscal, AReceiptInFlightStaysMarkedUntilItIsSentAgain) {
    // The driver fails before printing, so the receipt stays marked as in flight.
    data.driverMode(QStringLiteral("crash-before"));
    auto screen = dinnerReceipt();
    data.dialogs.answerAsk(true);
    ASSERT_TRUE(screen->save());
    const QString ref = screen->reference();
    data.dialogs.takeTexts();
    data.dialogs.takeQuestions();
    ASSERT_TRUE(data.inFlight(ref));

    auto again = reopen(ref);
    // An invalid date refuses the save before any register question, and the mark stays.
    again->head.date = QStringLiteral("31/02/2026");
    EXPECT_FALSE(again->save());
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList{QStringLiteral("Dato inserito mancante o non valido: Data")});
    EXPECT_EQ(data.dialogs.takeQuestions(), QStringList()); // nothing asked about the register
    EXPECT_TRUE(data.inFlight(ref));

    // Not printed, says the operator; then the send is not confirmed.
    again->head.date = QStringLiteral("12/12/2026");
    // First answer: not printed; second: do not send. The document saves and the mark stays.
    data.dialogs.answerAsk(false);
    data.dialogs.answerAsk(false);
    EXPECT_TRUE(again->save());
    EXPECT_EQ(data.dialogs.takeQuestions().size(), 2);
    EXPECT_TRUE(data.inFlight(ref));

    // Not printed, and sent: printed once, the mark gone.
    data.driverMode(QStringLiteral("ok"));
    auto last = reopen(ref);
    // Not printed, then sending confirmed: the register prints once and the mark is cleared.
    data.dialogs.answerAsk(false);
    data.dialogs.answerAsk(true);
    ASSERT_TRUE(last->save());
    EXPECT_EQ(data.dialogs.takeQuestions().size(), 2); // asked once about the register
    EXPECT_EQ(last->fiscalReceipt(), QStringLiteral("1"));
    EXPECT_FALSE(data.inFlight(ref));
    EXPECT_EQ(data.printed().size(), 1);
    data.dialogs.takeWaits();
}

} // namespace
} // namespace velmora
