/*
 * Tests the bill screen that waiters use to edit a restaurant bill: loading a bill by id, typing
 * lines field by field, pricing half portions, lump sums and weighed dishes, the checks run on
 * save, and the read-only states a closed bill takes. Each test opens a screen on one fixture
 * bill, sets its text fields as typed, calls fieldLeft for the field left so the screen can tidy
 * or look it up, then saves and reads back what was stored in the bill's lines and header. Focus
 * requests and dialogs are collected by the fixture and taken after each step. Several tests
 * change the database from another connection or thread between the screen's read and its write.
 */
#include "hotel/room_charge_store.h"
#include "restaurant/bill_print_store.h"
#include "restaurant/bill_room_charge_store.h"
#include "restaurant/bill_screen.h"
#include "restaurant/restaurant_fixture.h"
#include "support/workstation.h"

#include <QThread>
#include <gtest/gtest.h>

namespace velmora {
namespace {

using Field = BillScreen::Field;
using test::RestaurantData;

class BillScreenTest : public ::testing::Test {
protected:
    // CARB has a half-portion price of 7.00; PESCE is both weighed and a lump sum, FIOR is
    // weighed, MENU is a lump sum, and ACQUA costs 0.
    BillScreenTest() {
        data.dish(QStringLiteral("CARB"), QStringLiteral("SPAGHETTI ALLA CARBONARA"), "11.00",
                  "7.00");
        data.dish(QStringLiteral("PESCE"), QStringLiteral("PESCE DEL GIORNO"), "30.00", "", true,
                  "FO");
        data.dish(QStringLiteral("FIOR"), QStringLiteral("FIORENTINA"), "18.00", "", true);
        data.dish(QStringLiteral("MENU"), QStringLiteral("MENU DEGUSTAZIONE"), "40.00", "", false,
                  "FO");
        data.dish(QStringLiteral("ACQUA"), QStringLiteral("ACQUA"), "0");
        billId = data.bill();
    }
    // The screen on the bill, loaded.
    std::unique_ptr<BillScreen> open(int id = 0) {
        // Opens on the fixture bill when no id is given; a failed open is reported, but the screen
        // is still returned.
        auto s = std::make_unique<BillScreen>(data.run);
        EXPECT_TRUE(s->open(QString::number(id == 0 ? billId : id)));
        return s;
    }
    // Adds a line as the waiter types it: code, quantity, weight, then save.
    static bool enter(BillScreen& s, const QString& code, const QString& quantity,
                      const QString& weight = {}) {
        // fieldLeft after each field, as leaving it in the form would: the code lookup fills price
        // and description before the quantity is read.
        s.add();
        s.code = code;
        s.fieldLeft(Field::Code);
        s.quantity = quantity;
        s.fieldLeft(Field::Quantity);
        if (!weight.isEmpty()) {
            s.weight = weight;
            s.fieldLeft(Field::Weight);
        }
        return s.saveLine();
    }
    QList<BillLine> stored() { return bills::lines(data.db(), billId); }

    RestaurantData data;
    int billId = 0;
};

// A dish sold by weight: the price of its grams, whatever the quantity.
TEST_F(BillScreenTest, AWeighedDishIsPricedFromItsGramsRoundedHalfToEven) {
    auto s = open();
    const struct {
        const char* code;
        const char* grams;
        const char* price;
    } cases[] = {{"PESCE", "250", "8,00"}, {"FIOR", "250", "4,00"}};
    for (const auto& c : cases) {
        s->add();
        s->code = QLatin1String(c.code);
        s->fieldLeft(Field::Code);
        EXPECT_TRUE(s->weightEnabled());
        EXPECT_EQ(s->price, QStringLiteral("0,00")); // nothing until weighed
        s->quantity = QStringLiteral("3");
        s->fieldLeft(Field::Quantity);
        // Leaving the quantity of a weighed dish sends the cursor on to the weight.
        EXPECT_EQ(s->takeFocusRequest(), Field::Weight);
        s->weight = QLatin1String(c.grams);
        s->fieldLeft(Field::Weight);
        EXPECT_EQ(s->price, QLatin1String(c.price)) << c.code;
        ASSERT_TRUE(s->saveLine()) << c.code;
    }
    const auto lines = stored();
    ASSERT_EQ(lines.size(), 2);
    // The total equals the weighed price though the quantity is 3.
    EXPECT_EQ(lines[0].prezzoun, Decimal(8));
    EXPECT_EQ(lines[0].totale, Decimal(8));
    EXPECT_EQ(lines[0].quantita, Decimal(3));
    EXPECT_EQ(lines[0].pesogr, 250);
    EXPECT_EQ(lines[1].totale, Decimal(4));
}

// MENU is a lump sum, so 3 cost 40.00. The lowercase code is stored as CARB at 2 × 11 = 22.00, and
// half a portion costs 0.5 × 11 = 5.50.
TEST_F(BillScreenTest, LumpSumAndPlainLinesTotals) {
    auto s = open();
    ASSERT_TRUE(enter(*s, QStringLiteral("MENU"), QStringLiteral("3")));
    ASSERT_TRUE(enter(*s, QStringLiteral("carb"), QStringLiteral("2")));
    ASSERT_TRUE(enter(*s, QStringLiteral("CARB"), QStringLiteral("0,5")));
    const auto lines = stored();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].totale, RestaurantData::money("40.00")); // "FO" at quantity 3
    EXPECT_EQ(lines[1].codart, QStringLiteral("CARB"));
    EXPECT_EQ(lines[1].totale, RestaurantData::money("22.00"));
    EXPECT_EQ(lines[2].totale, RestaurantData::money("5.50"));
    // The running totals: 67.50 of dishes, 2 covers at 2.00.
    const bills::BillTotals t = s->totals();
    EXPECT_EQ(t.dishes, RestaurantData::money("67.50"));
    EXPECT_EQ(t.covers, RestaurantData::money("4.00"));
    EXPECT_EQ(t.toPay, RestaurantData::money("71.50"));
    // The header's totals follow every saved line.
    const auto head = bills::header(data.db(), billId);
    EXPECT_EQ(head->totale, RestaurantData::money("71.50"));
    EXPECT_EQ(head->apagare, RestaurantData::money("71.50"));
}

// Ticking the half portion puts in the second price, 7,00; unticking does not restore a saved
// value but repeats the lookup, giving 11,00 again.
TEST_F(BillScreenTest, AHalfPortionTakesTheSecondPriceAndUntickingLooksTheDishUpAgain) {
    auto s = open();
    s->add();
    s->code = QStringLiteral("CARB");
    s->fieldLeft(Field::Code);
    EXPECT_EQ(s->price, QStringLiteral("11,00"));
    s->halfPortionChanged(true);
    EXPECT_EQ(s->price, QStringLiteral("7,00"));
    s->halfPortionChanged(false);
    EXPECT_EQ(s->price, QStringLiteral("11,00"));
    s->halfPortionChanged(true);
    s->quantity = QStringLiteral("1");
    ASSERT_TRUE(s->saveLine());
    EXPECT_TRUE(stored()[0].flgMezzaporzione);
    EXPECT_EQ(stored()[0].totale, RestaurantData::money("7.00"));
    EXPECT_EQ(s->lines().cellText(0, BillLines::Half), QStringLiteral("Sì"));
}

// Leaving a field of the line or of the header goes through the one entry
// point, which tidies what that very field holds and no other. (The code,
// which looks its dish up and fills the line, has tests of its own.)
TEST_F(BillScreenTest, LeavingAFieldTidiesThatFieldOnly) {
    // Each case names either a line field or a header field through a pointer to member; the other
    // pointer is null.
    struct Case {
        Field field;
        QString BillScreen::*line;              // a field of the line editor, or
        QString BillScreen::HeaderTexts::*head; // one of the header
        const char* typed;
        const char* tidied;
    };
    const Case cases[] = {
        {Field::Price, &BillScreen::price, nullptr, "12,5", "12,50"},
        {Field::Description, &BillScreen::description, nullptr, "  PASTA  ", "PASTA"},
        {Field::Notes, &BillScreen::notes, nullptr, " senza sale ", "senza sale"},
        {Field::Hours, nullptr, &BillScreen::HeaderTexts::hours, "9", "09"},
        {Field::Minutes, nullptr, &BillScreen::HeaderTexts::minutes, "5", "05"},
        {Field::Reference, nullptr, &BillScreen::HeaderTexts::reference, " CENA ", "CENA"},
        {Field::CoverPrice, nullptr, &BillScreen::HeaderTexts::coverPrice, "3", "3,00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto s = open();
        if (c.line != nullptr) {
            s->add();
        } else {
            s->modifyHeader();
        }
        // Writes through whichever pointer is set, so one loop covers both kinds.
        QString& value = c.line != nullptr ? (*s).*c.line : s->head.*c.head;
        value = QString::fromUtf8(c.typed);
        // Every other field of the same kind keeps its untidy text.
        const QString untidy = QStringLiteral(" x ");
        // Only fields of the same kind get the untidy text, since the header fields are not in use
        // while a line is being added, and the reverse.
        for (const Case& other : cases) {
            if (other.field != c.field && (other.line != nullptr) == (c.line != nullptr)) {
                (other.line != nullptr ? (*s).*other.line : s->head.*other.head) = untidy;
            }
        }
        s->fieldLeft(c.field);
        EXPECT_EQ(value, QString::fromUtf8(c.tidied));
        for (const Case& other : cases) {
            if (other.field != c.field && (other.line != nullptr) == (c.line != nullptr)) {
                EXPECT_EQ(other.line != nullptr ? (*s).*other.line : s->head.*other.head, untidy);
            }
        }
    }
}

// With no lines the course is 1; with courses 1 and 3 already stored, a new line starts at 3.
TEST_F(BillScreenTest, ANewLineStartsAtTheHighestCourseOnTheBill) {
    auto s = open();
    s->add();
    EXPECT_EQ(s->course, 1); // no lines yet
    s->deleteOrCancel();
    data.line(billId, QStringLiteral("CARB"), 1);
    // Written straight to the database, not through the screen, yet add still sees it.
    data.line(billId, QStringLiteral("CARB"), 3); // e.g. from another workstation
    s->add();
    EXPECT_EQ(s->course, 3);
    // A course chosen by hand stays.
    s->course = 2;
    s->code = QStringLiteral("CARB");
    s->fieldLeft(Field::Code);
    s->quantity = QStringLiteral("1");
    ASSERT_TRUE(s->saveLine());
    QList<int> courses;
    for (const BillLine& l : stored()) {
        courses << l.portata;
    }
    // Stored lines come back in course order, so the hand-set 2 sits between 1 and 3.
    EXPECT_EQ(courses, (QList<int>{1, 2, 3}));
    EXPECT_EQ(s->lines().at(s->currentRow()).portata, 2); // the list stands on the saved line
}

// Each invalid entry gives the same message and title; the focus goes to the field the case names.
// When all three are empty, the quantity, checked last, takes it.
TEST_F(BillScreenTest, SaveChecksRunInOrderWithTheirMessagesAndFocus) {
    auto s = open();
    const struct {
        const char* code;
        const char* description;
        const char* quantity;
        Field focus;
    } missing[] = {
        {"", "", "", Field::Quantity}, // the last missing one takes the focus
        {"", "X", "1", Field::Code},           {"CARB", "", "1", Field::Description},
        {"CARB", "X", "0", Field::Quantity},   {"CARB", "X", "-2", Field::Quantity},
        {"CARB", "X", "due", Field::Quantity}, {"CARB", "X", "10000", Field::Quantity},
    };
    for (const auto& c : missing) {
        s->add();
        s->code = QLatin1String(c.code);
        s->fieldLeft(Field::Code);
        // Drops the request left by the code lookup so the one checked is the save's.
        s->takeFocusRequest();
        s->description = QLatin1String(c.description);
        s->quantity = QLatin1String(c.quantity);
        EXPECT_FALSE(s->saveLine()) << c.code << "/" << c.description << "/" << c.quantity;
        const auto messages = data.dialogs.takeMessages();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].text, QStringLiteral("Dato non valido o non inserito"));
        EXPECT_EQ(messages[0].title, QStringLiteral("Attenzione!"));
        EXPECT_EQ(s->takeFocusRequest(), c.focus) << c.code << "/" << c.quantity;
        s->deleteOrCancel();
    }

    // A price of 0 is asked about; No leaves the line on the price.
    s->add();
    s->code = QStringLiteral("ACQUA");
    s->fieldLeft(Field::Code);
    s->quantity = QStringLiteral("2");
    data.dialogs.answerAsk(false);
    EXPECT_FALSE(s->saveLine());
    EXPECT_EQ(data.dialogs.takeQuestions(),
              QStringList{QStringLiteral("Prezzo non indicato. Confermi ugualmente ?")});
    EXPECT_EQ(s->takeFocusRequest(), Field::Price);
    EXPECT_EQ(s->mode(), BillScreen::Mode::Adding);
    EXPECT_TRUE(stored().isEmpty());
    data.dialogs.answerAsk(true);
    EXPECT_TRUE(s->saveLine());
    data.dialogs.takeQuestions();
    EXPECT_EQ(stored().size(), 1);

    // A weighed dish without its weight: only the focus moves, nothing is asked.
    s->add();
    s->code = QStringLiteral("PESCE");
    s->fieldLeft(Field::Code);
    s->quantity = QStringLiteral("1");
    EXPECT_FALSE(s->saveLine());
    EXPECT_EQ(s->takeFocusRequest(), Field::Weight);
    EXPECT_TRUE(data.dialogs.takeQuestions().isEmpty());
    // 10000 grams is one over the 9,999 limit the message gives.
    s->weight = QStringLiteral("10000");
    EXPECT_FALSE(s->saveLine());
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList{QStringLiteral("Peso non valido: da 1 a 9.999 grammi")});
    EXPECT_EQ(s->takeFocusRequest(), Field::Weight);
    EXPECT_EQ(stored().size(), 1);
}

// Comma for decimals and dot for thousands: "1.250,5" shows as "1.250,50". "12.50" is refused, and
// so are "12,5,0" and "abc".
TEST_F(BillScreenTest, TypedPricesReadTheItalianWay) {
    auto s = open();
    const struct {
        const char* typed;
        const char* shown; // "" when refused
    } cases[] = {{"12,50", "12,50"}, {"1.250,5", "1.250,50"}, {"7", "7,00"},
                 {"12.50", ""},      {"12,5,0", ""},          {"abc", ""}};
    for (const auto& c : cases) {
        s->add();
        s->code = QStringLiteral("CARB");
        s->fieldLeft(Field::Code);
        s->price = QLatin1String(c.typed);
        s->fieldLeft(Field::Price);
        // A refused price is told, keeps the focus, and also blocks the save.
        if (*c.shown == '\0') {
            EXPECT_EQ(data.dialogs.takeTexts(),
                      QStringList{QStringLiteral("Valore inserito non valido")})
                << c.typed;
            EXPECT_EQ(s->takeFocusRequest(), Field::Price);
            s->quantity = QStringLiteral("1");
            EXPECT_FALSE(s->saveLine()) << c.typed;
            data.dialogs.takeTexts();
        } else {
            EXPECT_EQ(s->price, QLatin1String(c.shown)) << c.typed;
        }
        s->deleteOrCancel();
    }
    EXPECT_TRUE(stored().isEmpty());
}

// The typed code is shown in upper case in the message; the code is then emptied, the price reset
// and the focus put back on it.
TEST_F(BillScreenTest, AnUnknownOrDeletedDishIsTold) {
    auto s = open();
    s->add();
    s->code = QStringLiteral("nessuno");
    s->fieldLeft(Field::Code);
    EXPECT_EQ(data.dialogs.takeTexts(), QStringList{QStringLiteral("Piatto NESSUNO inesistente")});
    EXPECT_EQ(s->code, QString());
    EXPECT_EQ(s->price, QStringLiteral("0,00"));
    EXPECT_EQ(s->takeFocusRequest(), Field::Code);

    // Deleted by another workstation between the lookup and the save.
    s->code = QStringLiteral("CARB");
    s->fieldLeft(Field::Code);
    s->quantity = QStringLiteral("1");
    data.db().execute(QStringLiteral("DELETE FROM articoli WHERE codart = 'CARB'"));
    EXPECT_FALSE(s->saveLine());
    EXPECT_EQ(data.dialogs.takeTexts(), QStringList{QStringLiteral("Piatto CARB inesistente")});
    EXPECT_EQ(s->takeFocusRequest(), Field::Code);
    EXPECT_TRUE(stored().isEmpty());
}

// The typed text is passed to the dish search as its argument; the pick fills code and description
// and moves on to the quantity.
TEST_F(BillScreenTest, TheDishSearchFillsTheCode) {
    auto s = open();
    s->add();
    s->code = QStringLiteral("SPAG");
    data.dialogs.answerPick(QStringLiteral("CARB"), QStringLiteral("SPAGHETTI ALLA CARBONARA"));
    s->pickDish();
    const auto picks = data.dialogs.takePickRequests();
    ASSERT_EQ(picks.size(), 1);
    EXPECT_EQ(picks[0].kind, PickerKind::DishSearch);
    EXPECT_EQ(picks[0].argument, QStringLiteral("SPAG"));
    EXPECT_EQ(s->code, QStringLiteral("CARB"));
    EXPECT_EQ(s->description, QStringLiteral("SPAGHETTI ALLA CARBONARA"));
    EXPECT_EQ(s->takeFocusRequest(), Field::Quantity);
}

TEST_F(BillScreenTest, EditingDeletingAndCancelling) {
    data.line(billId, QStringLiteral("CARB"), 1, "11.00");
    data.line(billId, QStringLiteral("MENU"), 2, "40.00");
    auto s = open();
    EXPECT_EQ(s->title(), QStringLiteral("Gestione conto id: ") + QString::number(billId));
    EXPECT_EQ(s->currentRow(), 0);
    // Moving to row 1 loads that line into the editor.
    s->moveTo(1);
    EXPECT_EQ(s->code, QStringLiteral("MENU"));
    EXPECT_EQ(s->course, 2);

    // While editing, the delete command reads "&Annulla" and cancels, and the screen cannot be
    // left.
    s->modify();
    EXPECT_EQ(s->mode(), BillScreen::Mode::Editing);
    EXPECT_EQ(s->deleteCaption(), QStringLiteral("&Annulla"));
    EXPECT_FALSE(s->canExit());
    s->notes = QStringLiteral("senza glutine");
    // Cancelling drops the typed note and returns to Idle.
    s->deleteOrCancel(); // cancelled
    EXPECT_EQ(s->notes, QString());
    EXPECT_EQ(s->mode(), BillScreen::Mode::Idle);

    s->modify();
    s->notes = QStringLiteral("senza glutine");
    ASSERT_TRUE(s->saveLine());
    EXPECT_EQ(stored()[1].note, QStringLiteral("senza glutine"));
    EXPECT_EQ(stored().size(), 2);

    // Delete asks first: No keeps both lines; then two Yes delete them, so 3 questions in all.
    data.dialogs.answerAsk(false);
    s->deleteOrCancel();
    EXPECT_EQ(stored().size(), 2);
    data.dialogs.answerAsk(true);
    s->deleteOrCancel();
    data.dialogs.answerAsk(true);
    s->deleteOrCancel();
    EXPECT_EQ(data.dialogs.takeQuestions().size(), 3);
    EXPECT_TRUE(stored().isEmpty());
    // With no lines, only the covers (2 at 2.00) remain in the header's total.
    EXPECT_TRUE(bills::header(data.db(), billId)->totale == RestaurantData::money("4.00"));
    // Delete on an empty list does not ask; it tells the list is empty.
    s->deleteOrCancel();
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList{QStringLiteral("Tabella vuota.Aggiungete un record o uscire")});
}

// Another workstation changed the line after it was read: nothing is overwritten.
TEST_F(BillScreenTest, ALineChangedMeanwhileIsReadAgain) {
    const int lineId = data.line(billId, QStringLiteral("CARB"), 1, "11.00");
    auto s = open();
    // The screen read the line with quantity 1; another save sets a note before the screen saves
    // quantity 3.
    s->modify();
    s->quantity = QStringLiteral("3");
    auto other = bills::line(data.db(), lineId);
    other->note = QStringLiteral("BEN COTTO");
    ASSERT_EQ(bills::saveLine(data.db(), *other).outcome, bills::LineWrite::Saved);
    // The save is refused with one message; the screen reloads the line, and the stored quantity
    // stays 1 with the other note kept.
    EXPECT_FALSE(s->saveLine());
    EXPECT_EQ(data.dialogs.takeTexts().size(), 1);
    EXPECT_EQ(s->notes, QStringLiteral("BEN COTTO"));
    EXPECT_EQ(stored()[0].quantita, Decimal(1));
    EXPECT_EQ(stored()[0].note, QStringLiteral("BEN COTTO"));
}

TEST_F(BillScreenTest, ABillDeletedUnderTheScreenIsToldAndGetsNoLine) {
    auto s = open();
    s->add();
    s->code = QStringLiteral("CARB");
    s->fieldLeft(Field::Code);
    s->quantity = QStringLiteral("1");
    // The bill goes after the line was filled in; saving tells it, asks the screen to close and
    // stores no line.
    data.db().execute(QStringLiteral("DELETE FROM risto_contitesta WHERE id = ?"), {billId});
    EXPECT_FALSE(s->saveLine());
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList{QStringLiteral("Conto ") + QString::number(billId) +
                          QStringLiteral(" inesistente ")});
    EXPECT_TRUE(s->closeRequested());
    EXPECT_EQ(data.count(QStringLiteral("risto_contiriga")), 0);
}

TEST_F(BillScreenTest, AMissingOrWrongIdIsTold) {
    // Empty, non-numeric and negative ids are refused as bad parameters; a well-formed id with no
    // bill is told as missing. Each failed open leaves nothing to add to.
    const struct {
        QString id;
        QString message;
    } cases[] = {
        {QString(), QStringLiteral("Parametro Ricevuto non valido")},
        {QStringLiteral("abc"), QStringLiteral("Parametro Ricevuto non valido")},
        {QStringLiteral("-4"), QStringLiteral("Parametro Ricevuto non valido")},
        {QString::number(billId + 1),
         QStringLiteral("Conto ") + QString::number(billId + 1) + QStringLiteral(" inesistente ")},
    };
    for (const auto& c : cases) {
        BillScreen s(data.run);
        EXPECT_FALSE(s.open(c.id)) << c.id.toStdString();
        const auto messages = data.dialogs.takeMessages();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].text, c.message);
        EXPECT_EQ(messages[0].title, QStringLiteral("Attenzione!"));
        EXPECT_FALSE(s.canAdd());
    }
}

// A bill with a document, charged to a room or pre-billed is read-only, and
// leaving it stores the state it is in.
TEST_F(BillScreenTest, ClosedBillsAreReadOnlyAndLeavingStoresTheirState) {
    // Three closed bills: one with a document, one charged to a room booking and one pre-billed;
    // the fixture bill stays open.
    const int withDocument = data.bill();
    data.document(withDocument, QStringLiteral("2026RI00000007"));
    const int charged = data.bill();
    data.db().insertRecord(QStringLiteral("Alb_PrenotazioniADD"),
                           {{QStringLiteral("IdConto"), charged}});
    const int preBilled = data.bill();
    bills::setReference(data.db(), preBilled, QStringLiteral("PRE-CONTO"));
    const struct {
        int id;
        const char* state;
    } cases[] = {{withDocument, "2026RI00000007"},
                 {charged, "ALBERGO"},
                 {preBilled, "PRE-CONTO"},
                 {billId, ""}};
    for (const auto& c : cases) {
        auto s = open(c.id);
        // A closed bill shows its state, is read-only and ignores add.
        EXPECT_EQ(s->stateLabel(), QLatin1String(c.state));
        EXPECT_EQ(s->readOnly(), *c.state != '\0');
        EXPECT_EQ(s->canAdd(), *c.state == '\0') << c.state;
        s->add();
        EXPECT_EQ(s->mode(), *c.state == '\0' ? BillScreen::Mode::Adding : BillScreen::Mode::Idle);
        s->deleteOrCancel();
        // Leaving writes the state shown into the header's reference, empty for the open bill.
        s->exit();
        EXPECT_EQ(bills::header(data.db(), c.id)->rifdoc, QLatin1String(c.state)) << c.state;
    }
}

// A screen opened before another workstation closed the bill: the line it
// adds, or deletes, would never be on the receipt or the room's account.
TEST_F(BillScreenTest, ABillClosedByAnotherWorkstationTakesNoMoreLines) {
    // A room booking to charge the bill to in the "camera" case.
    const int booking =
        data.db()
            .insertRecord(QStringLiteral("Alb_Prenotazioni"),
                          {{QStringLiteral("camera"), QStringLiteral("104")}}, QStringLiteral("id"))
            .toInt();
    const struct {
        const char* how;
        std::function<void(test::Workstation&, int)> close;
        const char* state;
    } cases[] = {
        {"ricevuta",
         [](test::Workstation& other, int bill) {
             other.db().insertRecord(QStringLiteral("TABFAT01"),
                                     {{QStringLiteral("Rifdoc"), QStringLiteral("2026R100000003")},
                                      {QStringLiteral("WebId"), bill}});
         },
         "2026R100000003"},
        {"camera",
         [booking](test::Workstation& other, int bill) {
             other.db().execute(
                 QStringLiteral("UPDATE risto_contitesta SET idprenotazione = ? WHERE id = ?"),
                 {booking, bill});
             ASSERT_EQ(roomcharge::charge(other.db(), bill, {}), roomcharge::Charge::Charged);
         },
         "ALBERGO"},
        {"preconto",
         [](test::Workstation& other, int bill) {
             ASSERT_TRUE(billprint::markPreBilled(other.db(), bill));
         },
         "PRE-CONTO"},
    };
    for (const auto& c : cases) {
        const int bill = data.bill();
        data.line(bill, QStringLiteral("CARB"), 1, "11.00");
        const BillHeader before = *bills::header(data.db(), bill);
        auto s = open(bill);
        ASSERT_TRUE(s->canAdd());
        // A second connection on the same database, standing for another workstation.
        test::Workstation other(data.tdb.location());
        c.close(other, bill);

        // The screen was opened while the bill was open, so it still allows adding, yet the save
        // is refused and tells why.
        EXPECT_FALSE(enter(*s, QStringLiteral("CARB"), QStringLiteral("2"))) << c.how;
        EXPECT_EQ(data.dialogs.takeTexts(),
                  QStringList{QStringLiteral("Il conto è stato chiuso da un'altra postazione: la "
                                             "riga non è stata salvata.")})
            << c.how;
        EXPECT_EQ(bills::lines(data.db(), bill).size(), 1) << c.how;
        EXPECT_EQ(bills::header(data.db(), bill)->totale, before.totale) << c.how;
        // After the refusal the screen shows the state the other workstation left and is
        // read-only.
        EXPECT_EQ(s->stateLabel(), QLatin1String(c.state)) << c.how;
        EXPECT_TRUE(s->readOnly()) << c.how;
        EXPECT_EQ(s->mode(), BillScreen::Mode::Idle);
        // Nor does a line leave it.
        EXPECT_EQ(bills::deleteLine(data.db(), bill, bills::lines(data.db(), bill)[0].id),
                  bills::LineWrite::BillClosed)
            << c.how;
        EXPECT_EQ(bills::lines(data.db(), bill).size(), 1) << c.how;
    }
}

// The state on leaving is the one the other workstations left.
TEST_F(BillScreenTest, LeavingKeepsAStateSetMeanwhileAndStoresTheTotals) {
    data.line(billId, QStringLiteral("CARB"), 1, "11.00");
    // The stored totals are zeroed and a discount of 3 is set, so the values checked below can
    // only come from the screen's own recount.
    data.db().execute(QStringLiteral("UPDATE risto_contitesta SET totale = 0, apagare = 0, "
                                     "totsconto = 3 WHERE id = ?"),
                      {billId});
    auto s = open();
    EXPECT_EQ(s->stateLabel(), QString());
    // Issued after the screen read the bill, which still shows it open.
    data.document(billId, QStringLiteral("2026FA00000002"));
    // Leaving keeps the document reference and recomputes the totals: 11.00 + 4.00 of covers =
    // 15.00, less the discount of 3 = 12.00 to pay.
    s->exit();
    const auto head = bills::header(data.db(), billId);
    EXPECT_EQ(head->rifdoc, QStringLiteral("2026FA00000002"));
    EXPECT_EQ(head->totale, RestaurantData::money("15.00")); // 11.00 + 2 covers at 2.00
    EXPECT_EQ(head->apagare, RestaurantData::money("12.00"));
}

TEST_F(BillScreenTest, TheTestFlagIsRefusedOnceTheDocumentExists) {
    auto s = open();
    // The test flag can be set while the bill has no document.
    EXPECT_TRUE(s->setTestFlag(true));
    EXPECT_TRUE(s->header().flagtest);
    data.document(billId, QStringLiteral("2026RI00000009"));
    // Once a document exists, clearing the flag is still allowed, but setting it is refused and
    // the document is named.
    EXPECT_TRUE(s->setTestFlag(false));
    EXPECT_FALSE(s->setTestFlag(true));
    EXPECT_FALSE(s->header().flagtest);
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList{QStringLiteral("Documento gia emesso 2026RI00000009")});
}

TEST_F(BillScreenTest, AtLevelThreeLinesAreOnlyShown) {
    data.line(billId, QStringLiteral("CARB"), 1);
    // At access level 3 the lines are shown but cannot be added, changed or deleted; exit stays
    // allowed.
    data.run.AccessLevel = 3;
    auto s = open();
    EXPECT_FALSE(s->canAdd());
    EXPECT_FALSE(s->canModify());
    EXPECT_FALSE(s->canDelete());
    EXPECT_TRUE(s->canExit());
    // Delete and modify are ignored: the line is kept and the mode stays Idle.
    s->deleteOrCancel();
    s->modify();
    EXPECT_EQ(s->mode(), BillScreen::Mode::Idle);
    EXPECT_EQ(stored().size(), 1);
}

TEST_F(BillScreenTest, TheHeaderShowsLunchOrDinnerAndTheBillsPeople) {
    // 17:45 counts as lunch and 18:05 as dinner; opening the screen stores "P" or "C" in the
    // header.
    BillHeader h = *bills::header(data.db(), billId);
    h.orario = QStringLiteral("17:45");
    bills::writeHeader(data.db(), h);
    EXPECT_EQ(open()->mealCaption(), QStringLiteral("Pranzo"));
    EXPECT_EQ(bills::header(data.db(), billId)->poc, QStringLiteral("P"));
    h.orario = QStringLiteral("18:05");
    bills::writeHeader(data.db(), h);
    auto s = open();
    EXPECT_EQ(s->mealCaption(), QStringLiteral("Cena"));
    EXPECT_EQ(s->hours(), QStringLiteral("18"));
    EXPECT_EQ(s->minutes(), QStringLiteral("05"));
    EXPECT_EQ(bills::header(data.db(), billId)->poc, QStringLiteral("C"));

    // With a booking, the screen shows its room, and the discount is shown the Italian way.
    const int booking =
        data.db()
            .insertRecord(QStringLiteral("Alb_Prenotazioni"),
                          {{QStringLiteral("camera"), QStringLiteral("104")}}, QStringLiteral("id"))
            .toInt();
    data.db().execute(
        QStringLiteral(
            "UPDATE risto_contitesta SET idprenotazione = ?, totsconto = 5 WHERE id = ?"),
        {booking, billId});
    s = open();
    EXPECT_EQ(s->room(), QStringLiteral("104"));
    EXPECT_EQ(s->discountText(), QStringLiteral("5,00"));
}

// Two workstations adding lines to one bill at the same time: every line is
// kept and the bill's totals count them all.
TEST_F(BillScreenTest, TwoWorkstationsAddingLinesAtOnceLoseNone) {
    const QString location = data.tdb.location();
    const int bill = billId;
    // Each thread opens its own connection and saves lines through bills::saveLine, as a separate
    // workstation would.
    auto workstation = [location, bill](int lines, const char* price) {
        return QThread::create([location, bill, lines, price] {
            auto db = Database::open(location);
            for (int i = 0; i < lines; ++i) {
                BillLine l;
                l.idtesta = bill;
                l.codart = QStringLiteral("CARB");
                l.desart = QStringLiteral("SPAGHETTI");
                l.quantita = Decimal(1);
                l.prezzoun = RestaurantData::money(price);
                l.totale = l.prezzoun;
                bills::saveLine(*db, l);
            }
        });
    };
    // The second workstation saves while the first one's save is still open:
    // it waits, then counts the first one's line in the bill's totals.
    {
        // This transaction holds a saved 5.00 line uncommitted while the thread saves a 7.00 one.
        Transaction open(data.db());
        data.line(billId, QStringLiteral("CARB"), 1, "5.00");
        std::unique_ptr<QThread> second(workstation(1, "7.00"));
        second->start();
        // Gives the thread time to reach its save while the transaction is still open.
        QThread::msleep(300);
        open.commit();
        ASSERT_TRUE(second->wait(60000));
    }
    // Once the thread has finished, the header counts both lines: 5 + 7 + 4.00 of covers = 16.
    EXPECT_EQ(bills::header(data.db(), billId)->totale, Decimal(16)); // 5 + 7 + 2 covers at 2
    // Many at once.
    constexpr int kLinesEach = 15;
    // Two threads of 15 lines at 2.00, started together: 32 lines, and 5 + 7 + 60 + 4 = 76.
    std::unique_ptr<QThread> first(workstation(kLinesEach, "2.00"));
    std::unique_ptr<QThread> second(workstation(kLinesEach, "2.00"));
    first->start();
    second->start();
    ASSERT_TRUE(first->wait(60000));
    ASSERT_TRUE(second->wait(60000));
    EXPECT_EQ(stored().size(), 2 + 2 * kLinesEach);
    EXPECT_EQ(bills::header(data.db(), billId)->totale, Decimal(76));
    auto s = open();
    EXPECT_EQ(s->lines().count(), 2 + 2 * kLinesEach);
}

} // namespace
} // namespace velmora
