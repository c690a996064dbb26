// The bill screen's header edit, totals, discount and service, and the
// document command that closes the bill.
#include "frame/schema.h"
#include "hotel/room_charge_store.h"
#include "restaurant/bill_print_store.h"
#include "restaurant/bill_room_charge_store.h"
#include "restaurant/bill_screen.h"
#include "restaurant/booking_picker_screen.h"
#include "restaurant/restaurant_fixture.h"
#include "shared_windows/document_editor_request.h"
#include "support/workstation.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace velmora {
namespace {

using Field = BillScreen::Field;
using test::RestaurantData;

// Shorthand for RestaurantData::money, turning a dotted text such as 84.50 into a Decimal.
Decimal money(const char* text) {
    return RestaurantData::money(text);
}

// Each test starts with room 104 on file and one open bill, billId, with one CARB line of 84.50.
// The temporary database lives in the test's own folder.
class BillClosingTest : public ::testing::Test {
protected:
    BillClosingTest() {
        data.run.TempDatabasePath = home.path() + QStringLiteral("/temp_risto.db");
        data.db().insertRecord(QStringLiteral("Alb_Camere"),
                               {{QStringLiteral("codice"), QStringLiteral("104")}});
        billId = newBill();
    }
    // An open bill of 84.50 of dishes and 2 covers at 2.00.
    int newBill() {
        const int id = data.bill();
        data.line(id, QStringLiteral("CARB"), 1, "84.50");
        return id;
    }
    // Opens a fresh BillScreen on the given bill, or on billId when id is 0. If open refuses, a
    // test failure is recorded, but the screen is returned anyway.
    std::unique_ptr<BillScreen> open(int id = 0) {
        auto s = std::make_unique<BillScreen>(data.run);
        EXPECT_TRUE(s->open(QString::number(id == 0 ? billId : id)));
        return s;
    }
    // Reads the header straight from the database, so checks see what was stored rather than what
    // the screen holds. The result is dereferenced unchecked, so the bill must exist.
    BillHeader stored(int id = 0) { return *bills::header(data.db(), id == 0 ? billId : id); }
    // Creates a bare, undated booking for room 104 and sets the bill's idprenotazione to it, tying
    // the bill without writing any charge row.
    void tieToBooking(int id) {
        const int booking = data.db()
                                .insertRecord(QStringLiteral("Alb_Prenotazioni"),
                                              {{QStringLiteral("camera"), QStringLiteral("104")}},
                                              QStringLiteral("id"))
                                .toInt();
        data.db().execute(
            QStringLiteral("UPDATE risto_contitesta SET idprenotazione = ? WHERE id = ?"),
            {booking, id});
    }
    // A booking of room 104 whose nights cover the working date.
    int stayInRoom104() {
        // The stay runs from the day before the working date to the day after, so that date falls
        // inside it.
        const QDate day = data.run.workingDate();
        return data.db()
            .insertRecord(
                QStringLiteral("Alb_Prenotazioni"),
                {{QStringLiteral("camera"), QStringLiteral("104")},
                 {QStringLiteral("datainizio"), data.db().dialect().date(day.addDays(-1))},
                 {QStringLiteral("datafine"), data.db().dialect().date(day.addDays(1))}},
                QStringLiteral("id"))
            .toInt();
    }
    // Writes the charge row linking the bill to its stored booking; call it after the bill is
    // tied, otherwise the booking id written is 0.
    void chargeToRoom(int id) {
        data.db().insertRecord(QStringLiteral("Alb_PrenotazioniADD"),
                               {{QStringLiteral("IdConto"), id},
                                {QStringLiteral("IdPrenotazione"), stored(id).idprenotazione}});
    }

    QTemporaryDir home;
    RestaurantData data;
    int billId = 0;
};

TEST_F(BillClosingTest, TheHeaderEditStoresEveryFieldAndTheTotalsTogether) {
    auto s = open();
    EXPECT_TRUE(s->canModifyHeader());
    EXPECT_FALSE(s->canSave());
    s->modifyHeader();
    EXPECT_TRUE(s->headerEditable());
    // Opening the header edit asks for focus on the covers field.
    EXPECT_EQ(s->takeFocusRequest(), Field::Covers);
    // While the header is open the lines, the document and the exit wait.
    EXPECT_FALSE(s->canAdd());
    EXPECT_FALSE(s->canIssueDocument());
    EXPECT_FALSE(s->canExit());

    // The covers count in the totals as soon as they are typed, stored on "Salva".
    s->head.covers = QStringLiteral("3");
    // 3 covers at 2.00 make 6.00, and with 84.50 of dishes the total is 90.50. The stored header
    // keeps 2 covers until save.
    s->fieldLeft(Field::Covers);
    EXPECT_EQ(s->totals().covers, money("6.00"));
    EXPECT_EQ(s->totals().toPay, money("90.50"));
    EXPECT_EQ(stored().coperti, 2);

    s->head.hours = QStringLiteral("13");
    s->head.minutes = QStringLiteral("5");
    s->head.reference = QStringLiteral("rossi");
    s->head.notes = QStringLiteral("tavolo vicino alla finestra");
    s->head.room = QStringLiteral("104");
    s->head.coverPrice = QStringLiteral("2");
    s->head.discount = QStringLiteral("10");
    // Save checks and stores every header field at once and normalises the texts on the way:
    // reference and notes are upper-cased, and 13 and 5 become 13:05.
    ASSERT_TRUE(s->save());
    EXPECT_FALSE(s->headerEditable());
    EXPECT_TRUE(s->canAdd());
    EXPECT_TRUE(s->canIssueDocument());

    const BillHeader h = stored();
    EXPECT_EQ(h.coperti, 3);
    EXPECT_EQ(h.orario, QStringLiteral("13:05"));
    EXPECT_EQ(h.poc, QStringLiteral("P"));
    EXPECT_EQ(h.riferimento, QStringLiteral("ROSSI"));
    EXPECT_EQ(h.note, QStringLiteral("TAVOLO VICINO ALLA FINESTRA"));
    EXPECT_EQ(h.camera, QStringLiteral("104"));
    EXPECT_EQ(h.prezzocoperti, money("2.00"));
    // Dishes 84.50, 3 covers at 2.00, discount 10.00.
    EXPECT_EQ(h.totsconto, money("10.00"));
    // 90.50 is 84.50 plus 6.00 of covers; 80.50 is that total less the discount.
    EXPECT_EQ(h.totale, money("90.50"));
    EXPECT_EQ(h.apagare, money("80.50"));
    EXPECT_EQ(s->mealCaption(), QStringLiteral("Pranzo"));
    // After save the screen rewrites its texts: minutes padded to two digits, and the discount
    // shown with a comma and two decimals.
    EXPECT_EQ(s->head.hours, QStringLiteral("13"));
    EXPECT_EQ(s->head.minutes, QStringLiteral("05"));
    EXPECT_EQ(s->head.discount, QStringLiteral("10,00"));
}

// The service percentage and the discount are stored when their fields are
// left; the service follows the dishes from then on.
TEST_F(BillClosingTest, ServiceAndDiscountAreStoredWhenTheirFieldsAreLeft) {
    auto s = open();
    s->modifyHeader();
    // The covers focus request from modifyHeader is taken here, so the later focus checks see only
    // requests from refused values.
    s->takeFocusRequest();
    s->head.servicePercent = QStringLiteral("10");
    s->fieldLeft(Field::ServicePercent);
    // Leaving the field stores it without save. The service is taken on the dishes alone: 10% of
    // 84.50 is 8.45, whereas with the covers it would be 8.85.
    EXPECT_EQ(stored().percserv, Decimal(10));
    EXPECT_EQ(stored().totservizio, Decimal(9)); // 8.45 up to 9
    EXPECT_EQ(s->totals().service, Decimal(9));

    s->head.discount = QStringLiteral("7,5");
    s->fieldLeft(Field::Discount);
    EXPECT_EQ(stored().totsconto, money("7.50"));
    EXPECT_EQ(stored().apagare, money("81.00")); // 84.50 + 4.00 − 7.50
    EXPECT_EQ(s->head.discount, QStringLiteral("7,50"));

    // A refused value stores nothing and keeps the focus.
    const struct {
        Field field;
        QString BillScreen::HeaderTexts::*text;
        const char* typed;
        const char* message;
    } refused[] = {
        {Field::Discount, &BillScreen::HeaderTexts::discount, "-5",
         "Lo sconto non può essere negativo"},
        {Field::Discount, &BillScreen::HeaderTexts::discount, "88,51",
         "Lo sconto di 88,51 supera il totale del conto (88,50)"},
        {Field::ServicePercent, &BillScreen::HeaderTexts::servicePercent, "250",
         "Percentuale di servizio non valida: un numero da 0 a 100, al massimo con due decimali"},
        {Field::ServicePercent, &BillScreen::HeaderTexts::servicePercent, "dieci",
         "Percentuale di servizio non valida: un numero da 0 a 100, al massimo con due decimali"},
    };
    // The limit in the second message is 88,50, the dishes plus two covers at 2.00, so 88,51 is
    // one cent over; the service is not part of that total.
    for (const auto& c : refused) {
        // Each case writes its bad text into its own header field through the member pointer, then
        // leaves that field.
        s->head.*c.text = QLatin1String(c.typed);
        s->fieldLeft(c.field);
        const auto messages = data.dialogs.takeMessages();
        ASSERT_EQ(messages.size(), 1) << c.typed;
        EXPECT_EQ(messages[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(messages[0].title, QStringLiteral("Attenzione!"));
        EXPECT_EQ(s->takeFocusRequest(), c.field) << c.typed;
    }
    // The refused values left the earlier 7.50 and 10 as they were.
    EXPECT_EQ(stored().totsconto, money("7.50"));
    EXPECT_EQ(stored().percserv, Decimal(10));

    // Cancelling the header keeps what the two fields stored.
    s->cancelHeader();
    EXPECT_EQ(s->head.discount, QStringLiteral("7,50"));
    EXPECT_EQ(s->head.servicePercent, QStringLiteral("10"));

    // More dishes: 90.00 gives exactly 9, 90.01 gives 10.
    data.line(billId, QStringLiteral("CARB"), 1, "5.50");
    EXPECT_EQ(stored().totservizio, Decimal(9));
    // 84.50 + 5.50 = 90.00 gives a service of exactly 9.00; one more cent gives 9.001, which goes
    // up to the next whole unit, 10.
    data.line(billId, QStringLiteral("CARB"), 1, "0.01");
    EXPECT_EQ(stored().totservizio, Decimal(10));
}

TEST_F(BillClosingTest, BadHeaderInputIsRefusedAndNothingIsStored) {
    const QString price =
        QStringLiteral("Prezzo del coperto non valido: un importo da 0 a 9.999,99, al centesimo");
    const QString percent = QStringLiteral(
        "Percentuale di servizio non valida: un numero da 0 a 100, al massimo con due decimali");
    const struct {
        QString BillScreen::HeaderTexts::*text;
        const char* typed;
        QString message;
        Field focus;
    } cases[] = {
        {&BillScreen::HeaderTexts::covers, "0",
         QStringLiteral("Numero di coperti non valido: da 1 a 999"), Field::Covers},
        {&BillScreen::HeaderTexts::covers, "tre",
         QStringLiteral("Numero di coperti non valido: da 1 a 999"), Field::Covers},
        {&BillScreen::HeaderTexts::coverPrice, "2,505", price, Field::CoverPrice},
        {&BillScreen::HeaderTexts::coverPrice, "-2", price, Field::CoverPrice},
        {&BillScreen::HeaderTexts::hours, "25",
         QStringLiteral("Ora non valida: ore da 0 a 23, minuti da 0 a 59"), Field::Hours},
        {&BillScreen::HeaderTexts::servicePercent, "250", percent, Field::ServicePercent},
        {&BillScreen::HeaderTexts::discount, "-5",
         QStringLiteral("Lo sconto non può essere negativo"), Field::Discount},
        {&BillScreen::HeaderTexts::discount, "90",
         QStringLiteral("Lo sconto di 90,00 supera il totale del conto (88,50)"), Field::Discount},
        {&BillScreen::HeaderTexts::room, "999", QStringLiteral("Camera inesistente"), Field::Room},
    };
    auto s = open();
    const BillHeader before = stored();
    // Each case opens the header edit and makes one good change and one bad one. Save must refuse
    // the whole header: nothing is stored, the edit stays open, and the focus goes to the bad
    // field.
    for (const auto& c : cases) {
        s->modifyHeader();
        s->takeFocusRequest();
        s->head.reference = QStringLiteral("VERDI"); // a good change that must not be stored
        s->head.*c.text = QLatin1String(c.typed);
        EXPECT_FALSE(s->save()) << c.typed;
        const auto messages = data.dialogs.takeMessages();
        ASSERT_EQ(messages.size(), 1) << c.typed;
        EXPECT_EQ(messages[0].text, c.message);
        EXPECT_EQ(messages[0].title, QStringLiteral("Attenzione!"));
        EXPECT_EQ(s->takeFocusRequest(), c.focus) << c.typed;
        EXPECT_TRUE(s->headerEditable());
        const BillHeader after = stored();
        EXPECT_EQ(after.riferimento, before.riferimento) << c.typed;
        EXPECT_EQ(after.coperti, before.coperti);
        EXPECT_EQ(after.totsconto, before.totsconto);
        EXPECT_EQ(after.percserv, before.percserv);
        // Cancelling reloads the texts from the stored header, as the reference check shows, so
        // the next case starts clean.
        s->cancelHeader();
        EXPECT_EQ(s->head.reference, before.riferimento);
    }
    // Fewer covers bring the total under a discount that fitted before.
    s->modifyHeader();
    s->head.discount = QStringLiteral("87");
    s->fieldLeft(Field::Discount);
    // 87 fits under the 88.50 total, so it is stored when the field is left.
    EXPECT_EQ(stored().totsconto, Decimal(87));
    s->head.covers = QStringLiteral("1"); // 84.50 + 2.00
    // With one cover the total drops to 86.50, below the stored 87, so save refuses, points at the
    // discount, and leaves the covers at 2.
    EXPECT_FALSE(s->save());
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList{QStringLiteral("Lo sconto di 87,00 supera il totale del conto (86,50)")});
    EXPECT_EQ(s->takeFocusRequest(), Field::Discount);
    EXPECT_EQ(stored().coperti, 2);
}

// A test bill is kept out of the documents, so it must say whose it is.
TEST_F(BillClosingTest, ATestBillNeedsAReferenceOrACustomer) {
    const struct {
        const char* reference;
        const char* customer;
        bool saved;
    } cases[] = {{"", "", false}, {"prova", "", true}, {"", "C0010001", true}};
    // A new bill per case keeps one case's stored flag from reaching the next; only the case with
    // neither reference nor customer is refused.
    for (const auto& c : cases) {
        const int id = newBill();
        auto s = open(id);
        s->modifyHeader();
        ASSERT_TRUE(s->setTestFlag(true));
        s->head.reference = QLatin1String(c.reference);
        s->head.customer = QLatin1String(c.customer);
        EXPECT_EQ(s->save(), c.saved) << c.reference << "/" << c.customer;
        // flagtest reaches the database only when save succeeds.
        EXPECT_EQ(stored(id).flagtest, c.saved);
        if (!c.saved) {
            EXPECT_EQ(data.dialogs.takeTexts(),
                      QStringList{QStringLiteral("Indicare riferimento o cliente")});
            EXPECT_EQ(s->takeFocusRequest(), Field::Customer);
        } else {
            // A test bill gets no document.
            EXPECT_FALSE(s->canIssueDocument());
        }
    }
}

TEST_F(BillClosingTest, AClosedBillKeepsItsHeader) {
    // Closed, or at level 3: no header edit.
    const int preBilled = newBill();
    // A PRE-CONTO reference alone is enough to make the header closed to edits.
    bills::setReference(data.db(), preBilled, QStringLiteral("PRE-CONTO"));
    EXPECT_FALSE(open(preBilled)->canModifyHeader());
    // Level 3 also forbids the header edit; the level goes back to 1 for the rest of the test.
    data.run.AccessLevel = 3;
    EXPECT_FALSE(open()->canModifyHeader());
    data.run.AccessLevel = 1;

    // Pre-billed by another workstation while the header was open.
    auto s = open();
    s->modifyHeader();
    s->head.covers = QStringLiteral("5");
    // The reference is written behind the open screen, as another workstation would. Save notices
    // it, refuses, and leaves the edit.
    bills::setReference(data.db(), billId, QStringLiteral("PRE-CONTO"));
    EXPECT_FALSE(s->save());
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList{QStringLiteral("Il conto è stato chiuso da un'altra postazione: la "
                                         "testata non è stata salvata.")});
    EXPECT_EQ(stored().coperti, 2);
    EXPECT_FALSE(s->headerEditable());
    EXPECT_EQ(s->stateLabel(), QStringLiteral("PRE-CONTO"));
}

TEST_F(BillClosingTest, TheDocumentTypesComeFromTheSettings) {
    data.setting(QStringLiteral("RISTO_TIPDOC_R1"), {}, QStringLiteral("R1"));
    EXPECT_EQ(open()->documentType, 0); // one type: it is the choice
    data.setting(QStringLiteral("RISTO_TIPDOC_F1"), {}, QStringLiteral("F1"));
    data.setting(QStringLiteral("RISTO_TIPDOC_O1"), {}, QStringLiteral("O1"));
    // RISTOXTIPDOC and ALB_TIPDOC_O2 do not carry the RISTO_TIPDOC_ prefix, so they stay out of
    // the list.
    data.setting(QStringLiteral("RISTOXTIPDOC"), {}, QStringLiteral("XX"));
    data.setting(QStringLiteral("ALB_TIPDOC_O2"), {}, QStringLiteral("O2"));
    auto s = open();
    // The types come back sorted (F1, O1, R1) although they were inserted as R1, F1, O1.
    EXPECT_EQ(s->documentTypes(),
              (QStringList{QStringLiteral("F1"), QStringLiteral("O1"), QStringLiteral("R1")}));
    EXPECT_EQ(s->documentType, 1); // the second one
    // With no settings at all, the list is empty and the index -1 marks that there is no choice.
    data.db().execute(QStringLiteral("DELETE FROM configurazione"));
    s = open();
    EXPECT_TRUE(s->documentTypes().isEmpty());
    EXPECT_EQ(s->documentType, -1);
}

// Every road of "Ricev./Fatt./Add.": the bill changes state only when its
// room charge or its document was really written.
TEST_F(BillClosingTest, TheDocumentCommandTakesItsBranches) {
    const QString roomQuestion = QStringLiteral("Vuoi proprio addebitare il conto alla camera ?");
    const QString closeQuestion = QStringLiteral("Vuoi proprio chiudere questo conto ?");
    // What each case is expected to write: nothing, the room charge row, or a document.
    enum class Writes { Nothing, Charge, Document };
    // The reference written as the document in the cases that close the bill.
    const QString issued = QStringLiteral("2026RI00000011");
    const struct {
        const char* name;
        bool booking;
        bool charged;         // the bill already has its room charge
        const char* document; // a document already issued
        const char* discount; // stored beforehand
        std::vector<bool> answers;
        Writes writes; // what the screen opened writes
        QStringList questions;
        QStringList messages;
        bool opened; // the document editor
        QString rifdoc;
        QString state;
    } cases[] = {
        // clang-format off
        // name, booking, charged, document, discount, answers, writes,
        // questions, messages, screen opened, rifdoc, state
        {"already charged", true, true, "", "0", {}, Writes::Nothing,
         {}, {QStringLiteral("Questo conto è assegnato ad una camera ")}, {},
         QStringLiteral("ALBERGO"), QStringLiteral("ALBERGO")},
        {"charged to the room", true, false, "", "0", {true}, Writes::Charge,
         {roomQuestion}, {}, {}, QStringLiteral("ALBERGO"), QStringLiteral("ALBERGO")},
        {"not to the room, not closed", true, false, "", "0", {false, false}, Writes::Nothing,
         {roomQuestion, closeQuestion}, {}, {}, {}, {}},
        {"not to the room, closed", true, false, "", "0", {false, true}, Writes::Document,
         {roomQuestion, closeQuestion}, {}, true, issued, issued},
        {"document already issued", false, false, "2026RI00000007", "0", {}, Writes::Nothing,
         {}, {QStringLiteral("Per questo conto è stato già emesso il documento 2026RI00000007")},
         {},
         QStringLiteral("2026RI00000007"), QStringLiteral("2026RI00000007")},
        {"discount over the total", false, false, "", "95", {}, Writes::Nothing,
         {}, {QStringLiteral("Lo sconto di 95,00 supera il totale del conto (88,50): correggere lo "
                             "sconto prima di chiudere il conto.")}, {}, {}, {}},
        {"not closed", false, false, "", "0", {false}, Writes::Nothing,
         {closeQuestion}, {}, {}, {}, {}},
        {"closed", false, false, "", "0", {true}, Writes::Document,
         {closeQuestion}, {}, true, issued, issued},
        {"editor left without a document", false, false, "", "0", {true}, Writes::Nothing,
         {closeQuestion}, {}, true, {}, {}},
        // clang-format on
    };
    // Each case gets a new bill and its own ScriptedDialogs, queued with the case's answers in
    // order.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int id = newBill();
        if (c.booking) {
            tieToBooking(id);
        }
        if (c.charged) {
            chargeToRoom(id);
        }
        // An empty document text means no document exists beforehand.
        if (*c.document != '\0') {
            data.document(id, QLatin1String(c.document));
        }
        // The discount goes straight into the header so the closing check sees it; 95 is above the
        // 88.50 total.
        data.db().execute(QStringLiteral("UPDATE risto_contitesta SET totsconto = ? WHERE id = ?"),
                          {money(c.discount).toVariant(), id});
        test::ScriptedDialogs dialogs;
        data.run.dialogs = &dialogs;
        for (const bool yes : c.answers) {
            dialogs.answerAsk(yes);
        }
        if (c.opened) {
            // When opened, the editor answer writes the document only in the Document cases, and
            // reports acceptance whenever the case writes anything.
            dialogs.answerScreen([&, id](const ScreenRequest&) {
                if (c.writes == Writes::Document) {
                    data.document(id, issued);
                }
                return ScreenResult{c.writes != Writes::Nothing, {}};
            });
        }
        auto s = open(id);
        // readOnly is read first because a case that ends with no state must leave it unchanged.
        const bool readOnlyBefore = s->readOnly();
        ASSERT_TRUE(s->canIssueDocument());
        s->issueDocument();

        EXPECT_EQ(dialogs.takeQuestions(), c.questions);
        EXPECT_EQ(dialogs.takeTexts(), c.messages);
        const auto screens = dialogs.takeScreenRequests();
        ASSERT_EQ(screens.size(), c.opened ? 1 : 0);
        if (c.opened) {
            EXPECT_TRUE(screens[0].is<DocumentEditorRequest>()) << screens[0].name();
            EXPECT_EQ(test::requestOf<DocumentEditorRequest>(screens[0]).id, id);
        }
        EXPECT_EQ(stored(id).rifdoc, c.rifdoc);
        EXPECT_EQ(s->stateLabel(), c.state);
        // Any state label makes the screen read-only; an empty one leaves readOnly as it was
        // before.
        EXPECT_EQ(s->readOnly(), !c.state.isEmpty() || readOnlyBefore);
        // Never a second charge row.
        EXPECT_EQ(data.value(QStringLiteral("SELECT count(*) FROM alb_prenotazioniadd "
                                            "WHERE idconto = ?"),
                             {id})
                      .toInt(),
                  c.charged || c.writes == Writes::Charge ? 1 : 0);
        // Restores the fixture's dialogs before the local ScriptedDialogs is destroyed at the end
        // of the iteration, so run.dialogs never points at a dead object.
        data.run.dialogs = &data.dialogs;
    }
}

// The room question comes before the document check: the charge itself
// looks for the receipt another workstation issued meanwhile.
TEST_F(BillClosingTest, ABillWhoseReceiptWasIssuedElsewhereIsNotChargedToTheRoom) {
    tieToBooking(billId);
    auto s = open();
    // A second Workstation on the same database writes the receipt row after the screen has
    // already loaded the bill.
    test::Workstation cashDesk(data.tdb.location());
    cashDesk.db().insertRecord(QStringLiteral("TABFAT01"),
                               {{QStringLiteral("Rifdoc"), QStringLiteral("2026R100000003")},
                                {QStringLiteral("WebId"), billId}});
    // Yes to the room question; the charge then finds the receipt and takes up its reference
    // instead of writing a charge row.
    data.dialogs.answerAsk(true);
    s->issueDocument();
    EXPECT_EQ(data.dialogs.takeQuestions(),
              QStringList{QStringLiteral("Vuoi proprio addebitare il conto alla camera ?")});
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList{QStringLiteral(
                  "Per questo conto è stato già emesso il documento 2026R100000003")});
    EXPECT_EQ(data.count(QStringLiteral("alb_prenotazioniadd")), 0);
    EXPECT_EQ(stored().rifdoc, QStringLiteral("2026R100000003"));
    EXPECT_EQ(s->stateLabel(), QStringLiteral("2026R100000003"));
}

// Leaving the service or the discount stores them at once; the booking chosen
// with the room button and the test box, not saved yet, stay chosen.
TEST_F(BillClosingTest, FieldsStoredAtOnceKeepTheHeadersUnsavedChoices) {
    const int booking =
        data.db()
            .insertRecord(QStringLiteral("Alb_Prenotazioni"),
                          {{QStringLiteral("camera"), QStringLiteral("104")}}, QStringLiteral("id"))
            .toInt();
    auto s = open();
    s->modifyHeader();
    // The booking picker answers with the booking's id.
    data.dialogs.answerScreen([&](const ScreenRequest&) {
        return ScreenResult{true, {{QStringLiteral("id"), booking}}};
    });
    s->chooseBooking();
    ASSERT_EQ(data.dialogs.takeScreenRequests().size(), 1);
    ASSERT_TRUE(s->setTestFlag(true));
    s->head.reference = QStringLiteral("prova");
    s->head.servicePercent = QStringLiteral("10");
    // Leaving service and discount writes them at once; the checks below show that this keeps the
    // chosen booking and the test flag until save.
    s->fieldLeft(Field::ServicePercent);
    s->head.discount = QStringLiteral("4");
    s->fieldLeft(Field::Discount);
    EXPECT_EQ(s->bookingCaption(), QString::number(booking));
    EXPECT_TRUE(s->header().flagtest);
    ASSERT_TRUE(s->save());
    const BillHeader saved = stored();
    EXPECT_EQ(saved.idprenotazione, booking);
    // Save stores the booking's room, 104, together with its id.
    EXPECT_EQ(saved.camera, QStringLiteral("104"));
    EXPECT_TRUE(saved.flagtest);
    EXPECT_EQ(saved.percserv, Decimal(10));
    EXPECT_EQ(saved.totsconto, Decimal(4));
}

// A bill tied to a booking is charged only once its charge row exists: until
// then it is open, even where an older listing wrote "ALBERGO" into it.
TEST_F(BillClosingTest, ABillTiedToABookingButNotChargedStaysOpen) {
    tieToBooking(billId);
    // A leftover ALBERGO reference with no charge row still counts as Open.
    bills::setReference(data.db(), billId, QStringLiteral("ALBERGO"));
    EXPECT_EQ(bills::billState(data.db(), billId), BillState::Open);
    auto s = open();
    EXPECT_EQ(s->stateLabel(), QString());
    EXPECT_TRUE(s->canModifyHeader());
    s->modifyHeader();
    s->head.reference = QStringLiteral("rossi");
    ASSERT_TRUE(s->save());
    EXPECT_EQ(stored().riferimento, QStringLiteral("ROSSI"));
    // markPreBilled succeeds on the open bill, and refuses once the charge row makes the bill
    // ChargedToRoom.
    EXPECT_TRUE(billprint::markPreBilled(data.db(), billId));
    EXPECT_EQ(bills::billState(data.db(), billId), BillState::PreBilled);
    chargeToRoom(billId);
    EXPECT_EQ(bills::billState(data.db(), billId), BillState::ChargedToRoom);
    EXPECT_FALSE(billprint::markPreBilled(data.db(), billId));
}

// The payment buttons close the bill as the document command does, with
// their payment; a bill with its document only says so. Closing preselects
// the grouped bill for printing.
TEST_F(BillClosingTest, APaymentButtonClosesTheBillWithItsPayment) {
    // Each button text is a padded code, a bar and a caption; only the code, such as ASS, reaches
    // the editor as the payment.
    EXPECT_EQ(BillScreen::paymentButtons(),
              (QStringList{QStringLiteral("CONT | CONTANTI"), QStringLiteral("POS1 | POS1"),
                           QStringLiteral("POS2 | POS2"), QStringLiteral("ASS  | ASSEGNO"),
                           QStringLiteral("RDVF | RIMESSA DIRETTA ")}));
    auto s = open();
    // A fresh bill prints as a ticket; closing it switches the choice to the grouped bill.
    ASSERT_EQ(s->printing().option, BillPrinting::Option::Ticket);
    data.dialogs.answerAsk(true);
    data.dialogs.answerScreen([&](const ScreenRequest&) {
        data.document(billId, QStringLiteral("2026R100000004"));
        return ScreenResult{true, {}};
    });
    s->payWith(QStringLiteral("ASS  | ASSEGNO"));
    EXPECT_EQ(data.dialogs.takeQuestions(),
              QStringList{QStringLiteral("Vuoi proprio chiudere questo conto ?")});
    const auto screens = data.dialogs.takeScreenRequests();
    ASSERT_EQ(screens.size(), 1);
    EXPECT_TRUE(screens[0].is<DocumentEditorRequest>()) << screens[0].name();
    EXPECT_EQ(test::requestOf<DocumentEditorRequest>(screens[0]).payment, QStringLiteral("ASS"));
    EXPECT_EQ(s->stateLabel(), QStringLiteral("2026R100000004"));
    EXPECT_EQ(s->printing().option, BillPrinting::Option::GroupedBill);

    // A second payment on a bill that already has its document only shows the message and opens no
    // editor.
    s->payWith(QStringLiteral("CONT | CONTANTI"));
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList{QStringLiteral(
                  "Per questo conto è stato già emesso il documento 2026R100000004")});
    EXPECT_TRUE(data.dialogs.takeScreenRequests().isEmpty());
}

// "Addebita in camera" in one command: the booking chosen and stored, then
// the room question; "No" leaves the bill tied and open.
TEST_F(BillClosingTest, ABillIsChargedToARoomInOneCommand) {
    const int booking = stayInRoom104();
    const QString question = QStringLiteral("Vuoi proprio addebitare il conto alla camera ?");
    // The same bill is used twice, answering No and then Yes. The picker is answered only when no
    // booking is stored yet, which is the first pass, since No keeps the booking tied.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        auto s = open();
        ASSERT_TRUE(s->canChargeRoom());
        if (stored().idprenotazione == 0) {
            data.dialogs.answerScreen([&](const ScreenRequest&) {
                return ScreenResult{true, {{QStringLiteral("id"), booking}}};
            });
        }
        data.dialogs.answerAsk(yes);
        s->chargeRoom();
        // The picker request is discarded; only its effect on the stored header is checked.
        data.dialogs.takeScreenRequests();
        EXPECT_EQ(data.dialogs.takeQuestions(), QStringList{question});
        EXPECT_EQ(stored().idprenotazione, booking);
        EXPECT_EQ(stored().camera, QStringLiteral("104"));
        EXPECT_EQ(s->stateLabel(), yes ? QStringLiteral("ALBERGO") : QString());
        EXPECT_EQ(data.count(QStringLiteral("alb_prenotazioniadd")), yes ? 1 : 0);
    }
    // Once charged, the bill can no longer be charged to a room.
    EXPECT_FALSE(open()->canChargeRoom());
}

// The one-command charge re-reads the bill as it stores the booking: a
// receipt issued meanwhile at the cash desk leaves the bill untied and
// uncharged.
TEST_F(BillClosingTest, AChargeInOneCommandAfterAReceiptElsewhereWritesNothing) {
    const int booking = stayInRoom104();
    auto s = open();
    ASSERT_TRUE(s->canChargeRoom());
    // The receipt is written after canChargeRoom has said yes, so only the re-read during the
    // charge can notice it.
    test::Workstation cashDesk(data.tdb.location());
    cashDesk.db().insertRecord(QStringLiteral("TABFAT01"),
                               {{QStringLiteral("Rifdoc"), QStringLiteral("2026R100000007")},
                                {QStringLiteral("WebId"), billId}});
    data.dialogs.answerScreen([&](const ScreenRequest&) {
        return ScreenResult{true, {{QStringLiteral("id"), booking}}};
    });
    s->chargeRoom();
    data.dialogs.takeScreenRequests();
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList{QStringLiteral("Il conto è stato chiuso da un'altra postazione: non è "
                                         "stato addebitato alla camera.")});
    // Not even the booking link is kept.
    EXPECT_EQ(stored().idprenotazione, 0);
    EXPECT_EQ(data.count(QStringLiteral("alb_prenotazioniadd")), 0);
    EXPECT_EQ(s->stateLabel(), QStringLiteral("2026R100000007"));
}

// The lunch or dinner caption follows the hour as soon as it is left.
TEST_F(BillClosingTest, TheMealCaptionFollowsTheHourTyped) {
    auto s = open();
    EXPECT_EQ(s->mealCaption(), QStringLiteral("Cena")); // 20:15
    s->modifyHeader();
    s->head.hours = QStringLiteral("13");
    s->fieldLeft(Field::Hours);
    EXPECT_EQ(s->mealCaption(), QStringLiteral("Pranzo"));
    // Cancelling brings back the stored hour and its Cena caption.
    s->cancelHeader();
    EXPECT_EQ(s->mealCaption(), QStringLiteral("Cena"));
}

// The room button of the open header picks a booking of the bill's day;
// "Salva" stores it with its room, and "Disassocia Camera" unties it again.
TEST_F(BillClosingTest, TheBookingIsChosenForTheHeaderAndDetached) {
    const int booking = stayInRoom104();
    auto s = open();
    // Outside the header edit the room button is off, and there is no booking yet to detach.
    EXPECT_FALSE(s->canChooseBooking());
    EXPECT_FALSE(s->canDetachRoom());
    s->modifyHeader();
    data.dialogs.answerScreen([&](const ScreenRequest&) {
        return ScreenResult{true, {{QStringLiteral("id"), booking}}};
    });
    s->chooseBooking();
    const auto screens = data.dialogs.takeScreenRequests();
    ASSERT_EQ(screens.size(), 1);
    EXPECT_TRUE(screens[0].is<BookingPickerRequest>()) << screens[0].name();
    // The picker is asked for the bill's date, 12/12/2026, which is also left in PickedText.
    EXPECT_EQ(test::requestOf<BookingPickerRequest>(screens[0]).date, QStringLiteral("12/12/2026"));
    EXPECT_EQ(data.run.PickedText, QStringLiteral("12/12/2026"));
    EXPECT_EQ(s->bookingCaption(), QString::number(booking));
    EXPECT_EQ(s->head.room, QStringLiteral("104"));
    EXPECT_EQ(stored().idprenotazione, 0); // not before "Salva"
    ASSERT_TRUE(s->save());
    EXPECT_EQ(stored().idprenotazione, booking);
    EXPECT_EQ(stored().camera, QStringLiteral("104"));

    // Detached at once outside the header edit; "No" changes nothing.
    ASSERT_TRUE(s->canDetachRoom());
    // The answers are No and then Yes: the same question is asked both times, and only Yes clears
    // the booking and the room.
    data.dialogs.answerAsk(false);
    s->detachRoom();
    EXPECT_EQ(stored().idprenotazione, booking);
    data.dialogs.answerAsk(true);
    s->detachRoom();
    EXPECT_EQ(data.dialogs.takeQuestions(),
              QStringList(2, QStringLiteral("Disassocia il conto dalla camera ?")));
    EXPECT_EQ(stored().idprenotazione, 0);
    EXPECT_EQ(stored().camera, QString());
    EXPECT_EQ(s->bookingCaption(), QString());
    EXPECT_FALSE(s->canDetachRoom());
}

// A bill charged to a room is untied with its charge row while the stay has
// no document; with one, it stays charged.
TEST_F(BillClosingTest, DetachingAChargedBillTakesItsChargeBack) {
    tieToBooking(billId);
    // Charges the bill directly through roomcharge, with no dialogs, and expects the Charged
    // outcome.
    ASSERT_EQ(roomcharge::charge(data.db(), billId, {}), roomcharge::Charge::Charged);
    const int booking = stored().idprenotazione;
    // A document row whose NumBol is the booking's id; while it exists, the detach is refused and
    // the charge row stays.
    data.db().insertRecord(QStringLiteral("TABFAT01"),
                           {{QStringLiteral("Rifdoc"), QStringLiteral("2026R200000005")},
                            {QStringLiteral("Anndoc"), QStringLiteral("2026")},
                            {QStringLiteral("TIPDOC"), QStringLiteral("R2")},
                            {QStringLiteral("Numdoc"), 5},
                            {QStringLiteral("NumBol"), booking}});
    auto s = open();
    EXPECT_EQ(s->stateLabel(), QStringLiteral("ALBERGO"));
    ASSERT_TRUE(s->canDetachRoom());
    data.dialogs.answerAsk(true);
    s->detachRoom();
    data.dialogs.takeQuestions();
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList{QStringLiteral("Il conto è addebitato a una prenotazione per la quale è "
                                         "già stato emesso il documento 2026R200000005: "
                                         "l'addebito non si può togliere.")});
    EXPECT_EQ(s->stateLabel(), QStringLiteral("ALBERGO"));
    EXPECT_EQ(data.count(QStringLiteral("alb_prenotazioniadd")), 1);

    // With the document gone, the detach removes the charge row and reopens the bill.
    data.db().execute(QStringLiteral("DELETE FROM tabfat01"));
    data.dialogs.answerAsk(true);
    s->detachRoom();
    EXPECT_EQ(data.count(QStringLiteral("alb_prenotazioniadd")), 0);
    EXPECT_EQ(s->stateLabel(), QString());
    EXPECT_FALSE(s->readOnly());
    EXPECT_EQ(stored().rifdoc, QString());
    EXPECT_EQ(stored().idprenotazione, 0);
}

// The editor gets the bill, the mode and the chosen type; a fixed-menu bill
// goes with its totals stored and the printing copies emptied.
TEST_F(BillClosingTest, TheDocumentEditorGetsTheBillAsItIsNow) {
    data.setting(QStringLiteral("RISTO_TIPDOC_F1"), {}, QStringLiteral("F1"));
    data.setting(QStringLiteral("RISTO_TIPDOC_R1"), {}, QStringLiteral("R1"));
    {
        // A leftover row in the temporary database's risto_contiriga that the command must remove
        // before the editor opens; the block closes this connection before the screen uses the
        // file.
        auto temp = Database::open(data.run.TempDatabasePath, Database::OpenMode::CreateIfMissing);
        schema::createTemp(*temp);
        temp->insertRecord(QStringLiteral("risto_contiriga"),
                           {{QStringLiteral("idtesta"), 99}, {QStringLiteral("codart"), "X"}});
    }
    const struct {
        bool fixedMenu;
        const char* mode;
        const char* storedTotal; // what the editor finds in the header
    } cases[] = {{false, "N", "0"}, {true, "NF", "88.50"}};
    // Each case zeroes the stored totals first, so the editor sees a total only if the command
    // stores one: 0 with mode N, or 88.50 (84.50 plus 4.00 of covers) for the fixed menu with mode
    // NF.
    for (const auto& c : cases) {
        const int id = newBill();
        data.db().execute(
            QStringLiteral("UPDATE risto_contitesta SET totale = 0, apagare = 0 WHERE id = ?"),
            {id});
        auto s = open(id);
        s->fixedMenu = c.fixedMenu;
        data.dialogs.answerAsk(true);
        Decimal totalSeen;
        int copiesSeen = -1;
        // The editor answer reads the database at the moment the editor is opened, capturing the
        // stored total and the count of copies it would find.
        data.dialogs.answerScreen([&, id](const ScreenRequest&) {
            totalSeen = stored(id).totale;
            copiesSeen = Database::open(data.run.TempDatabasePath)
                             ->selectValue(QStringLiteral("SELECT count(*) FROM risto_contiriga"))
                             .toInt();
            return ScreenResult{};
        });
        s->issueDocument();
        data.dialogs.takeQuestions();
        const auto screens = data.dialogs.takeScreenRequests();
        ASSERT_EQ(screens.size(), 1);
        EXPECT_TRUE(screens[0].is<DocumentEditorRequest>()) << screens[0].name();
        EXPECT_EQ(test::requestOf<DocumentEditorRequest>(screens[0]).mode, QLatin1String(c.mode));
        // With F1 and R1 configured, the default is the second type, R1.
        EXPECT_EQ(test::requestOf<DocumentEditorRequest>(screens[0]).type, QStringLiteral("R1"));
        EXPECT_EQ(data.run.PickedText, QLatin1String(c.mode));
        EXPECT_EQ(totalSeen, money(c.storedTotal)) << c.mode;
        EXPECT_EQ(copiesSeen, 0);
        // The editor answered with a default result and wrote nothing, so no reference is stored.
        EXPECT_EQ(stored(id).rifdoc, QString()); // no document came of it
    }
}

// The printing copies cannot be emptied: the command stops before the editor
// opens and the bill stays as it was.
TEST_F(BillClosingTest, ATemporaryDatabaseThatCannotBeWrittenLeavesTheBillAsItWas) {
    // Its folder cannot be made: a file stands in its place.
    QFile blocking(home.path() + QStringLiteral("/norva2000"));
    ASSERT_TRUE(blocking.open(QIODevice::WriteOnly));
    blocking.close();
    // The database path runs through a plain file as if it were a folder, so opening the temporary
    // database fails and DbError escapes issueDocument.
    data.run.TempDatabasePath = blocking.fileName() + QStringLiteral("/temp_risto.db");
    auto s = open();
    data.dialogs.answerAsk(true);
    EXPECT_THROW(s->issueDocument(), DbError);
    // The close question is still asked; the failure comes after it and before any editor opens.
    EXPECT_EQ(data.dialogs.takeQuestions(),
              QStringList{QStringLiteral("Vuoi proprio chiudere questo conto ?")});
    EXPECT_TRUE(data.dialogs.takeScreenRequests().isEmpty());
    EXPECT_EQ(stored().rifdoc, QString());
    EXPECT_EQ(s->stateLabel(), QString());
}

// Without lines, on a test bill or at level 3 there is nothing to close.
TEST_F(BillClosingTest, TheDocumentCommandNeedsLinesAnOrdinaryBillAndTheLevel) {
    // A bill with no lines at all.
    const int empty = data.bill();
    const int testBill = newBill();
    data.db().execute(QStringLiteral("UPDATE risto_contitesta SET flagtest = ? WHERE id = ?"),
                      {true, testBill});
    const struct {
        int id;
        int level;
        bool available;
    } cases[] = {{empty, 1, false}, {testBill, 1, false}, {billId, 3, false}, {billId, 2, true}};
    // Only the last case, an ordinary bill with lines at level 2, makes the command available.
    for (const auto& c : cases) {
        data.run.AccessLevel = c.level;
        auto s = open(c.id);
        EXPECT_EQ(s->canIssueDocument(), c.available) << c.id << " at level " << c.level;
        if (!c.available) {
            s->issueDocument(); // asks nothing, opens nothing
            EXPECT_TRUE(data.dialogs.takeQuestions().isEmpty());
        }
    }
}

} // namespace
} // namespace velmora
