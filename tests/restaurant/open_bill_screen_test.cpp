/*
 * Tests the screen that opens a new restaurant bill, working through a run context and a test
 * database set up by the fixture. Each test sets field text and calls leave(field), which
 * normalises the text, looks up related records and may raise a message or a focus request. It
 * then calls save(), which validates the fields, writes a bill header and puts the new id into the
 * run context's PickedText. Messages, pickers and sub-screens go through the fixture's dialogs,
 * which tests preset with answers and drain afterwards. The last test opens a second connection to
 * the same database to run two screens side by side.
 */
#include "hotel/guest_search_screen.h"
#include "restaurant/bill_store.h"
#include "restaurant/open_bill_screen.h"
#include "restaurant/restaurant_fixture.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using Field = OpenBillScreen::Field;

// Table 007 exists only in hall 2, and A101 exists only in hall 1. The two ADD code rows supply
// waiters with codes "1" and "2". The cover dish priced 2.50, named by the RISTO/CODCOPERTO
// setting, supplies the cover price.
class OpenBillTest : public ::testing::Test {
protected:
    OpenBillTest() {
        data.hall(QStringLiteral("1"));
        data.hall(QStringLiteral("2"));
        data.table(QStringLiteral("007"), QStringLiteral("2"));
        data.table(QStringLiteral("A101"), QStringLiteral("1"));
        data.codeRow("ADD", QStringLiteral("1"), QStringLiteral("MARCO"));
        data.codeRow("ADD", QStringLiteral("2"), QStringLiteral("GIULIA"));
        data.dish(QStringLiteral("COPERTO"), QStringLiteral("COPERTO"), "2.50");
        data.setting(QStringLiteral("RISTO"), QStringLiteral("CODCOPERTO"),
                     QStringLiteral("COPERTO"));
    }
    // The screen as the board opens it for hall 1, at the given time.
    OpenBillScreen screen(QTime now = QTime(20, 30)) {
        // Every screen shares data.run, so PickedText written by one save can be read back through
        // data.run.
        return OpenBillScreen(data.run, QStringLiteral("1"), now);
    }
    // Copies the text into the field's member and then runs leave(f), as if the user typed and
    // moved on.
    static void type(OpenBillScreen& s, Field f, const QString& text) {
        switch (f) {
        case Field::Table:
            s.table = text;
            break;
        case Field::Covers:
            s.covers = text;
            break;
        case Field::Hours:
            s.hours = text;
            break;
        case Field::Minutes:
            s.minutes = text;
            break;
        default:
            // FAIL() returns from this void helper, so leave is not called for a field the switch
            // does not handle.
            FAIL() << "field not typed by these tests";
        }
        s.leave(f);
    }

    test::RestaurantData data;
};

TEST_F(OpenBillTest, TableSevenOfAnotherHallOpensWithItsHallCoverPriceAndNewId) {
    // PickedText is preset so the test can show that save replaces it with the new bill id.
    data.run.PickedText = QStringLiteral("1");
    // A screen opened at 17:45 splits the time into hours and minutes and shows the lunch caption,
    // because 17 is before the 18:00 dinner cut.
    OpenBillScreen s = screen(QTime(17, 45));
    EXPECT_EQ(s.hours, QStringLiteral("17"));
    EXPECT_EQ(s.minutes, QStringLiteral("45"));
    EXPECT_EQ(s.date, QStringLiteral("12/12/2026"));
    EXPECT_EQ(s.waiterList(), (QStringList{QStringLiteral("MARCO"), QStringLiteral("GIULIA")}));
    EXPECT_EQ(s.mealCaption(), QStringLiteral("PRANZO"));

    // "7" is zero-padded to "007". The hall follows the table to hall 2, even though the screen
    // was opened for hall 1.
    type(s, Field::Table, QStringLiteral("7"));
    EXPECT_EQ(s.table, QStringLiteral("007"));
    EXPECT_EQ(s.hall(), QStringLiteral("2"));
    type(s, Field::Covers, QStringLiteral("4"));
    // Index 1 is the second list entry. Leaving the list turns that entry into its waiter code
    // "2".
    s.waiterIndex = 1;
    s.leave(Field::WaiterList);
    EXPECT_EQ(s.waiter, QStringLiteral("2"));
    s.reference = QStringLiteral("rossi");
    s.leave(Field::Reference);
    EXPECT_EQ(s.reference, QStringLiteral("ROSSI"));
    ASSERT_TRUE(s.save());

    const int id = s.newId();
    EXPECT_EQ(data.run.PickedText, QString::number(id));
    EXPECT_EQ(s.idCaption(), QString::number(id));
    const auto bill = bills::header(data.db(), id);
    ASSERT_TRUE(bill);
    EXPECT_EQ(bill->tavolo, QStringLiteral("007"));
    EXPECT_EQ(bill->sala, QStringLiteral("2"));
    EXPECT_EQ(bill->coperti, 4);
    EXPECT_EQ(bill->orario, QStringLiteral("17:45"));
    // A bill opened at 17:45 stores poc "P", matching the lunch caption.
    EXPECT_EQ(bill->poc, QStringLiteral("P"));
    EXPECT_EQ(bill->data, QDate(2026, 12, 12));
    EXPECT_EQ(bill->cameriere, QStringLiteral("2"));
    EXPECT_EQ(bill->riferimento, QStringLiteral("ROSSI"));
    // The cover price is copied into the header from the dish that the setting names.
    EXPECT_EQ(bill->prezzocoperti, test::RestaurantData::money("2.50"));
    EXPECT_EQ(bill->rifdoc, QString());
    EXPECT_FALSE(bill->flagtest);
    EXPECT_EQ(data.count(QStringLiteral("risto_contiriga")), 0); // covers live in the header
}

// The waiter is stored by its code: chosen in the list (even when the list
// was never left), typed as a code or a name; anything else is refused.
TEST_F(OpenBillTest, TheWaiterIsStoredByItsCheckedCode) {
    // A listEntry of -1 means nothing is chosen in the list, so only the typed text can name the
    // waiter.
    const struct {
        int listEntry;
        const char* typed;
        bool saved;
        const char* stored;
    } cases[] = {
        {1, "", true, "2"},        // chosen in the list, saved without leaving it
        {-1, "1", true, "1"},      // its code typed
        {-1, "giulia", true, "2"}, // its name typed
        {-1, "", true, ""},        // no waiter
        {-1, "3", false, ""},      // no waiter has that code
        {-1, "DOPPIO", false, ""},
    };
    for (const auto& c : cases) {
        OpenBillScreen s = screen();
        type(s, Field::Table, QStringLiteral("7"));
        type(s, Field::Covers, QStringLiteral("2"));
        s.waiterIndex = c.listEntry;
        s.waiter = QLatin1String(c.typed);
        const int before = data.count(QStringLiteral("risto_contitesta"));
        EXPECT_EQ(s.save(), c.saved) << c.typed;
        // Every save goes to table 007. From the second round on, the bill of the round before is
        // still open, so a "Tavolo occupato" message comes first. That is why the refusal is read
        // as the last text.
        const QStringList told = data.dialogs.takeTexts(); // and "Tavolo occupato" after the first
        if (!c.saved) {
            // The refusal repeats the typed text in upper case, for example "giulia" would show as
            // "GIULIA".
            EXPECT_EQ(told.value(told.size() - 1),
                      QStringLiteral("Cameriere ") + QString::fromLatin1(c.typed).toUpper() +
                          QStringLiteral(" inesistente: sceglierlo dall'elenco"));
            EXPECT_EQ(s.takeFocusRequest(), Field::WaiterList);
            EXPECT_EQ(data.count(QStringLiteral("risto_contitesta")), before);
            continue;
        }
        EXPECT_EQ(bills::header(data.db(), s.newId())->cameriere, QLatin1String(c.stored))
            << c.typed;
    }
}

// At 18:05 the caption is dinner and poc is "C". "a101" is upper-cased but not padded, because it
// is not a plain number.
TEST_F(OpenBillTest, DinnerFromSixOClockAndLongTableCodesAsTyped) {
    OpenBillScreen s = screen(QTime(18, 5));
    EXPECT_EQ(s.mealCaption(), QStringLiteral("CENA"));
    type(s, Field::Table, QStringLiteral("a101"));
    EXPECT_EQ(s.table, QStringLiteral("A101"));
    type(s, Field::Covers, QStringLiteral("2"));
    ASSERT_TRUE(s.save());
    const auto bill = bills::header(data.db(), s.newId());
    EXPECT_EQ(bill->poc, QStringLiteral("C"));
    EXPECT_EQ(bill->sala, QStringLiteral("1"));
    // Typing the hour changes the caption.
    OpenBillScreen later = screen(QTime(12, 0));
    // A typed "9" is padded to "09". The caption follows the typed hour, not the time the screen
    // was built with.
    type(later, Field::Hours, QStringLiteral("9"));
    EXPECT_EQ(later.hours, QStringLiteral("09"));
    EXPECT_EQ(later.mealCaption(), QStringLiteral("PRANZO"));
    type(later, Field::Hours, QStringLiteral("21"));
    EXPECT_EQ(later.mealCaption(), QStringLiteral("CENA"));
}

// The fields are set directly, without leave, so save itself has to check the raw text. "99"
// appears as "099" only in the message. When table and covers are both empty, the focus goes to
// Covers, so covers are checked before the table.
TEST_F(OpenBillTest, BadInputIsRefusedWithItsMessageAndNothingIsWritten) {
    const QString required = QStringLiteral("DATO OBBLIGATORIO NON INSERITO O NON VALIDO");
    const struct {
        const char* table;
        const char* covers;
        const char* hours;
        const char* minutes;
        QString message;
        Field focus;
    } cases[] = {
        {"7", "", "20", "30", required, Field::Covers},
        {"7", "0", "20", "30", required, Field::Covers},
        {"7", "4a", "20", "30", required, Field::Covers},
        {"7", "-3", "20", "30", required, Field::Covers},
        {"", "4", "20", "30", required, Field::Table},
        {"", "", "20", "30", required, Field::Covers},
        {"7", "4", "25", "30", QStringLiteral("Ora non valida: ore da 0 a 23, minuti da 0 a 59"),
         Field::Hours},
        {"7", "4", "20", "75", QStringLiteral("Ora non valida: ore da 0 a 23, minuti da 0 a 59"),
         Field::Hours},
        {"99", "4", "20", "30", QStringLiteral("Tavolo 099 inesistente"), Field::Table},
    };
    for (const auto& c : cases) {
        OpenBillScreen s = screen();
        s.table = QLatin1String(c.table);
        s.covers = QLatin1String(c.covers);
        s.hours = QLatin1String(c.hours);
        s.minutes = QLatin1String(c.minutes);
        EXPECT_FALSE(s.save()) << c.table << "/" << c.covers;
        const auto messages = data.dialogs.takeMessages();
        ASSERT_EQ(messages.size(), 1) << c.table << "/" << c.covers;
        EXPECT_EQ(messages[0].text, c.message);
        EXPECT_EQ(messages[0].title, QStringLiteral("ATTENZIONE!"));
        EXPECT_EQ(s.takeFocusRequest(), c.focus) << c.table << "/" << c.covers;
    }
    // Both the table and covers are valid here, but 31 February, typed as digits without
    // separators, is not a real day. Save stops on the date and asks for focus on the Date field.
    OpenBillScreen badDate = screen();
    badDate.table = QStringLiteral("7");
    badDate.covers = QStringLiteral("4");
    badDate.date = QStringLiteral("31022026");
    EXPECT_FALSE(badDate.save());
    EXPECT_EQ(data.dialogs.takeTexts(), QStringList{QStringLiteral("Data non valida")});
    EXPECT_EQ(badDate.takeFocusRequest(), Field::Date);
    // After every refused save, no header was written and PickedText was left untouched.
    EXPECT_EQ(data.count(QStringLiteral("risto_contitesta")), 0);
    EXPECT_EQ(data.run.PickedText, QString()); // left as it was
}

TEST_F(OpenBillTest, AnUnknownTableIsToldAndClearedOnLeaving) {
    OpenBillScreen s = screen();
    // "42" is padded to "042" for the message, the field is cleared and focus is asked back. The
    // hall stays at the screen's hall "1" until the table is left empty.
    type(s, Field::Table, QStringLiteral("42"));
    EXPECT_EQ(data.dialogs.takeTexts(), QStringList{QStringLiteral("Tavolo 042 inesistente")});
    EXPECT_EQ(s.table, QString());
    EXPECT_EQ(s.hall(), QStringLiteral("1"));
    EXPECT_EQ(s.takeFocusRequest(), Field::Table);
    // An empty table is left without a word, and without a hall.
    type(s, Field::Table, QString());
    EXPECT_TRUE(data.dialogs.takeTexts().isEmpty());
    EXPECT_EQ(s.hall(), QString());
    type(s, Field::Table, QStringLiteral("A101"));
    EXPECT_EQ(s.hall(), QStringLiteral("1"));
}

// A table whose bill of the same day is still open is told, and opening goes on.
TEST_F(OpenBillTest, AnOpenBillOfTheDayOnTheTableIsToldAndTheBillOpensAnyway) {
    // None of these bills counts as open on table 007 of hall 2 today. The first has a reference
    // set, the second is from the day before, and the third is in hall 1. So the first save shows
    // no message.
    const int closed = data.bill(QStringLiteral("007"), QStringLiteral("2"));
    bills::setReference(data.db(), closed, QStringLiteral("2026RI00000001"));
    BillHeader yesterday;
    yesterday.data = QDate(2026, 12, 11);
    yesterday.tavolo = QStringLiteral("007");
    yesterday.sala = QStringLiteral("2");
    yesterday.orario = QStringLiteral("20:00");
    bills::writeHeader(data.db(), yesterday);
    data.bill(QStringLiteral("007"), QStringLiteral("1")); // same code, another hall

    OpenBillScreen first = screen();
    type(first, Field::Table, QStringLiteral("7"));
    type(first, Field::Covers, QStringLiteral("2"));
    ASSERT_TRUE(first.save());
    EXPECT_TRUE(data.dialogs.takeMessages().isEmpty());

    // The second save finds the first one's bill still open. It shows an information message and
    // still saves, under a new id.
    OpenBillScreen second = screen();
    type(second, Field::Table, QStringLiteral("7"));
    type(second, Field::Covers, QStringLiteral("3"));
    ASSERT_TRUE(second.save());
    const auto messages = data.dialogs.takeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, QStringLiteral("Tavolo occupato"));
    EXPECT_EQ(messages[0].title, QStringLiteral("Attenzione!"));
    EXPECT_EQ(messages[0].icon, MessageIcon::Information);
    EXPECT_NE(second.newId(), first.newId());
}

// Deleting every configuration row removes the cover setting, and save then stores a zero cover
// price instead of failing.
TEST_F(OpenBillTest, WithoutTheCoverSettingTheCoverPriceIsZero) {
    data.db().execute(QStringLiteral("DELETE FROM configurazione"));
    OpenBillScreen s = screen();
    type(s, Field::Table, QStringLiteral("7"));
    type(s, Field::Covers, QStringLiteral("2"));
    ASSERT_TRUE(s.save());
    EXPECT_TRUE(bills::header(data.db(), s.newId())->prezzocoperti.isZero());
}

TEST_F(OpenBillTest, AGuestShowsAndBringsItsCustomer) {
    data.db().insertRecord(QStringLiteral("piacon"),
                           {{QStringLiteral("mastro"), QStringLiteral("0201")},
                            {QStringLiteral("codice"), QStringLiteral("0007")},
                            {QStringLiteral("rifconto"), QStringLiteral("02010007")},
                            {QStringLiteral("ragsoc"), QStringLiteral("ROSSI SRL")}});
    const int guest =
        data.db()
            .insertRecord(QStringLiteral("Albergo_Clienti"),
                          {{QStringLiteral("Nominativo"), QStringLiteral("ROSSI MARIO")},
                           {QStringLiteral("Indirizzo"), QStringLiteral("VIA ROMA 1")},
                           {QStringLiteral("Citta"), QStringLiteral("SIENA")},
                           {QStringLiteral("Telefono"), QStringLiteral("0577 1")},
                           {QStringLiteral("Cellulare2"), QStringLiteral("333 2")},
                           {QStringLiteral("Codconto"), QStringLiteral("02010007")}},
                          QStringLiteral("ID"))
            .toInt();
    OpenBillScreen s = screen();
    // Leaving the guest field loads that guest. The address is the street and city joined by a
    // space, and the phones are joined by " - ". The customer code comes from the guest's account
    // code, and the customer name from the piacon row with that code.
    s.guestId = QString::number(guest);
    s.leave(Field::Guest);
    EXPECT_EQ(s.guestName(), QStringLiteral("ROSSI MARIO"));
    EXPECT_EQ(s.guestAddress(), QStringLiteral("VIA ROMA 1 SIENA"));
    EXPECT_EQ(s.guestPhones(), QStringLiteral("0577 1 - 333 2"));
    EXPECT_EQ(s.customer, QStringLiteral("02010007"));
    EXPECT_EQ(s.customerName(), QStringLiteral("ROSSI SRL"));

    // An id with no guest clears both the id field and the shown name.
    s.guestId = QString::number(guest + 50);
    s.leave(Field::Guest);
    EXPECT_EQ(s.guestId, QString());
    EXPECT_EQ(s.guestName(), QString());

    // The account search fills the customer code.
    data.dialogs.answerPick(QStringLiteral("02010007"), QStringLiteral("ROSSI SRL"));
    s.customer.clear();
    // Asks for an account search restricted to customers and stores the picked code.
    s.pickCustomer();
    EXPECT_EQ(s.customer, QStringLiteral("02010007"));
    const auto picks = data.dialogs.takePickRequests();
    ASSERT_EQ(picks.size(), 1);
    EXPECT_EQ(picks[0].kind, PickerKind::AccountSearch);
    EXPECT_EQ(picks[0].accountKind, AccountSearchKind::Customers);

    // The guest search: the chosen guest shows as if its id had been typed.
    s.customer.clear();
    // The guest search returns the chosen id in its result, and the screen then fills every guest
    // and customer field as if that id had been typed and left.
    data.dialogs.answerScreen([guest](const ScreenRequest&) {
        return ScreenResult{true, {{QStringLiteral("id"), guest}}};
    });
    s.pickGuest();
    ASSERT_EQ(data.dialogs.takeScreenRequests().size(), 1);
    EXPECT_EQ(s.guestId, QString::number(guest));
    EXPECT_EQ(s.guestName(), QStringLiteral("ROSSI MARIO"));
    EXPECT_EQ(s.customer, QStringLiteral("02010007"));
    // Cancelled, it changes nothing.
    data.dialogs.answerScreen([](const ScreenRequest&) { return ScreenResult{}; });
    s.pickGuest();
    EXPECT_EQ(s.guestId, QString::number(guest));
    EXPECT_TRUE(data.dialogs.takeScreenRequests().first().is<GuestSearchRequest>());
}

// Two workstations opening bills on one database each get their own bill.
TEST_F(OpenBillTest, TwoWorkstationsGetTheirOwnBills) {
    // A second connection to the same database file, plus a copy of the run context, so that each
    // screen writes its own PickedText.
    auto other = Database::open(data.tdb.location());
    RunContext second = data.run;
    second.db = other.get();
    OpenBillScreen here = screen();
    OpenBillScreen there(second, QStringLiteral("1"), QTime(20, 31));
    for (OpenBillScreen* s : {&here, &there}) {
        type(*s, Field::Table, QStringLiteral("A101"));
        type(*s, Field::Covers, QStringLiteral("2"));
    }
    ASSERT_TRUE(here.save());
    ASSERT_TRUE(there.save());
    // The second save finds the first one's bill open on A101, so its message is drained here.
    data.dialogs.takeMessages(); // the second is told the table is taken
    EXPECT_NE(here.newId(), there.newId());
    EXPECT_EQ(data.run.PickedText, QString::number(here.newId()));
    EXPECT_EQ(second.PickedText, QString::number(there.newId()));
    // Each bill keeps the time of its own screen: 20:31 here, against 20:30 for the first.
    EXPECT_EQ(bills::header(data.db(), there.newId())->orario, QStringLiteral("20:31"));
}

} // namespace
} // namespace velmora
