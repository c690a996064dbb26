/*
 * Tests the restaurant bill board: the rules that derive a bill's meal and state, and the store
 * functions that synchronise stored bills with their documents and room charges, list them through
 * a filter, and delete them. Each TEST_F works on a fresh schema database from
 * test::SchemaDatabase, which is filled through addBill, addDocument and the other test helpers. A
 * trigger records every bill header update, so a test can assert which rows were written as well
 * as the final states. The deletion tests check refusals when a document exists for the bill
 * itself or for the booking it was charged to.
 */
#include "restaurant/board_data.h"
#include "restaurant/board_store.h"
#include "support/schema_database.h"

#include <QSet>
#include <gtest/gtest.h>

namespace velmora {
namespace {

using test::addBill;
using test::addDocument;
using test::BillSpec;

TEST(BoardRule, LunchOrDinnerComesFromTheTwoDigitsOfTheHour) {
    // The cases put the boundary at 18:00: "17:59" gives P and "18:00" gives C, while a one-digit
    // hour such as "9:30", an empty string and non-digit text all fall back to P.
    for (const auto& [time, meal] :
         {std::pair{"17:59", "P"}, std::pair{"18:00", "C"}, std::pair{"17:30", "P"},
          std::pair{"23:10", "C"}, std::pair{"9:30", "P"}, std::pair{"", "P"},
          std::pair{"ab:cd", "P"}}) {
        // The raw literals are wrapped in QLatin1String for the comparison, and streaming the time
        // names the failing case.
        EXPECT_EQ(board::lunchOrDinner(QLatin1String(time)), QLatin1String(meal)) << time;
    }
}

TEST(BoardRule, TheStateFollowsTheDocumentAndTheRoomCharge) {
    // Each case gives the stored state, whether the bill has a room charge, the first document
    // reference found, and the state synchronisation must produce.
    const struct {
        const char* state;
        bool charged;
        const char* document;
        const char* expected;
    } cases[] = {
        {"", false, "", ""},                             // open, nothing issued
        {"", false, "2026R100000004", "2026R100000004"}, // its receipt was issued
        {"PRE-CONTO", false, "", "PRE-CONTO"},           // a pre-bill waits for its document
        {"PRE-CONTO", false, "2026F100000002", "2026F100000002"}, // ... until it exists
        {"PRE-CONTO", false, "X026R100000001", "PRE-CONTO"},      // no document of a year
        {"PRE-CONTO", true, "", "ALBERGO"},                       // charged to a room
        {"2026CAM", true, "", "ALBERGO"},
        {"2026R100000009", false, "", ""}, // its document was deleted: open again
        // Tied to a booking but never charged: still open (an older listing
        // wrote "ALBERGO" for it).
        {"ALBERGO", false, "", ""},
        {"", false, "", ""},
    };
    for (const auto& c : cases) {
        // The current bill starts with meal C, the case's state and no payment, so any payment in
        // the result must come from the document.
        const BillSync now{QStringLiteral("C"), QLatin1String(c.state), QString()};
        // The time 20:15 also yields C, so the meal is expected unchanged. The document's payment
        // CONT is copied in every case, even when the document reference is empty.
        const BillSync next =
            board::synchronised(now, QStringLiteral("20:15"), c.charged,
                                {QLatin1String(c.document), QStringLiteral("CONT")});
        EXPECT_EQ(next.state, QLatin1String(c.expected)) << c.state << " " << c.document;
        EXPECT_EQ(next.payment, QStringLiteral("CONT"));
        EXPECT_EQ(next.lunchOrDinner, QStringLiteral("C"));
    }
}

class BoardStoreTest : public ::testing::Test {
protected:
    Database& db() { return data.db(); }

    // Every update of a bill header is noted, to see which rows were written.
    void watchUpdates() {
        // On PostgreSQL a trigger must call a plpgsql function, so that dialect needs both a
        // function and a trigger. SQLite takes the INSERT directly in the trigger body.
        if (db().dialect().isPostgres()) {
            db().execute(QStringLiteral("CREATE TABLE seen_updates (bill integer)"));
            db().execute(QStringLiteral(
                "CREATE FUNCTION note_update() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                "INSERT INTO seen_updates VALUES (NEW.id); RETURN NEW; END $$"));
            db().execute(QStringLiteral("CREATE TRIGGER note_update AFTER UPDATE ON "
                                        "risto_contitesta FOR EACH ROW EXECUTE FUNCTION "
                                        "note_update()"));
        } else {
            db().execute(QStringLiteral("CREATE TABLE seen_updates (bill INTEGER)"));
            db().execute(
                QStringLiteral("CREATE TRIGGER note_update AFTER UPDATE ON risto_contitesta BEGIN "
                               "INSERT INTO seen_updates VALUES (NEW.id); END"));
        }
    }
    // Reads the recorded ids in ascending order and then empties the table, so each call reports
    // only the updates made since the previous call.
    QList<int> updatedBills() {
        QList<int> ids;
        for (const auto& row :
             db().selectRows(QStringLiteral("SELECT bill FROM seen_updates ORDER BY bill"))) {
            ids << row.value(0).toInt();
        }
        db().execute(QStringLiteral("DELETE FROM seen_updates"));
        return ids;
    }
    static QList<int> ids(const QList<BoardRow>& rows) {
        QList<int> out;
        for (const BoardRow& r : rows) {
            out << r.id;
        }
        return out;
    }
    // Builds a filter for one day by setting from and to to the same date.
    BoardFilter day(const QDate& date = QDate(2026, 12, 12)) {
        BoardFilter f;
        f.from = date;
        f.to = date;
        return f;
    }

    test::SchemaDatabase data;
};

TEST_F(BoardStoreTest, TheSynchronisationWritesOnlyTheBillsThatChangeAndListsThemAfter) {
    Database& d = db();
    // issued carries two documents; the expected state and payment are those of "2026R100000001"
    // with CONT, not those of the one added first.
    const int issued = addBill(d, {.time = QStringLiteral("20:30")});
    // A second document of the same bill does not count; the first by reference does.
    addDocument(d, issued, QStringLiteral("2026R100000005"), QStringLiteral("POS1"));
    addDocument(d, issued, QStringLiteral("2026R100000001"), QStringLiteral("CONT"));
    const int waiting =
        addBill(d, {.time = QStringLiteral("13:00"), .state = QStringLiteral("PRE-CONTO")});
    const int paid =
        addBill(d, {.time = QStringLiteral("21:00"), .state = QStringLiteral("PRE-CONTO")});
    addDocument(d, paid, QStringLiteral("2026F100000001"), QStringLiteral("RDVF"));
    const int room = addBill(d, {.time = QStringLiteral("21:10"),
                                 .state = QStringLiteral("PRE-CONTO"),
                                 .booking = 5,
                                 .room = QStringLiteral("101")});
    test::addRoomCharge(d, room, 5);
    // Tied to its booking, never charged: an older listing wrote "ALBERGO".
    const int tied = addBill(d, {.time = QStringLiteral("21:05"),
                                 .state = QStringLiteral("ALBERGO"),
                                 .booking = 5,
                                 .room = QStringLiteral("101")});
    const int synced = addBill(d, {.time = QStringLiteral("12:40"),
                                   .state = QStringLiteral("2026R100000002"),
                                   .payment = QStringLiteral("POS1")});
    addDocument(d, synced, QStringLiteral("2026R100000002"), QStringLiteral("POS1"));
    const int wrongMeal =
        addBill(d, {.time = QStringLiteral("20:30"), .meal = QStringLiteral("P")});
    // The document added to open is ignored, so open stays open and is never written.
    const int open = addBill(d, {.time = QStringLiteral("19:00")});
    addDocument(d, open, QStringLiteral("2026R"), QStringLiteral("CONT")); // no document number
    const int deleted = addBill(d, {.time = QStringLiteral("12:00"),
                                    .state = QStringLiteral("2026R100000009"),
                                    .payment = QStringLiteral("CONT")});
    const int otherDay = addBill(d, {.date = QDate(2026, 12, 11)});
    addDocument(d, otherDay, QStringLiteral("2026R100000003"), QStringLiteral("CONT"));
    // The triggers are installed only after the setup, so inserts made by the helpers are not
    // counted as updates.
    watchUpdates();

    int written = -1;
    const QList<BoardRow> rows = board::synchroniseAndList(d, day(), &written);
    // The six writes: issued takes its document, paid moves from PRE-CONTO to its document, room
    // from PRE-CONTO to ALBERGO, tied from ALBERGO to open, wrongMeal from P to C at 20:30, and
    // deleted drops a reference that has no document. waiting, synced and open already match, and
    // otherDay lies outside the day.
    EXPECT_EQ(written, 6);
    // The trigger table is read in id order, so this list is in id order, not in the board's row
    // order.
    EXPECT_EQ(updatedBills(), (QList<int>{issued, paid, room, tied, wrongMeal, deleted}));
    // By time, latest first.
    EXPECT_EQ(ids(rows),
              (QList<int>{room, tied, paid, wrongMeal, issued, open, waiting, synced, deleted}));
    QHash<int, BoardRow> byId;
    for (const BoardRow& r : rows) {
        byId.insert(r.id, r);
    }
    EXPECT_EQ(byId[issued].state, QStringLiteral("2026R100000001"));
    EXPECT_EQ(byId[issued].payment, QStringLiteral("CONT"));
    EXPECT_EQ(byId[waiting].state, QStringLiteral("PRE-CONTO"));
    EXPECT_EQ(byId[paid].state, QStringLiteral("2026F100000001"));
    EXPECT_EQ(byId[paid].payment, QStringLiteral("RDVF"));
    EXPECT_EQ(byId[room].state, QStringLiteral("ALBERGO"));
    EXPECT_EQ(byId[tied].state, QString());
    EXPECT_EQ(byId[wrongMeal].lunchOrDinner, QStringLiteral("C"));
    EXPECT_EQ(byId[deleted].state, QString());
    EXPECT_EQ(byId[deleted].payment, QString());
    EXPECT_EQ(byId[open].state, QString());

    // Nothing left to change: nothing is written again.
    const QStringList before = test::billStates(d);
    board::synchroniseAndList(d, day(), &written);
    EXPECT_EQ(written, 0);
    EXPECT_TRUE(updatedBills().isEmpty());
    EXPECT_EQ(test::billStates(d), before);
    // The bill of another day was not selected.
    EXPECT_EQ(board::state(d, otherDay), QString());
}

// Bills keep the waiter's code; the board shows the name (an older bill's
// name as it is).
TEST_F(BoardStoreTest, TheWaiterIsShownByName) {
    Database& d = db();
    // Maps code 3 in group ADD to the name MARCO.
    d.insertRecord(QStringLiteral("multicodici"),
                   {{QStringLiteral("GRUPPO"), QStringLiteral("ADD")},
                    {QStringLiteral("CODICE"), QStringLiteral("3")},
                    {QStringLiteral("DESCRIZIONE"), QStringLiteral("MARCO")}});
    const int byCode = addBill(d, {.time = QStringLiteral("21:00")});
    const int byName = addBill(d, {.time = QStringLiteral("20:00")});
    // byCode stores the code 3, while byName stores a name that has no matching code row.
    d.execute(QStringLiteral("UPDATE risto_contitesta SET cameriere = '3' WHERE id = ?"), {byCode});
    d.execute(QStringLiteral("UPDATE risto_contitesta SET cameriere = 'GIULIA' WHERE id = ?"),
              {byName});
    // list does not synchronise. Rows come latest first, so byCode at 21:00 precedes byName at
    // 20:00.
    const QList<BoardRow> rows = board::list(d, day());
    ASSERT_EQ(ids(rows), (QList<int>{byCode, byName}));
    EXPECT_EQ(rows[0].waiter, QStringLiteral("MARCO"));
    EXPECT_EQ(rows[1].waiter, QStringLiteral("GIULIA"));
}

TEST_F(BoardStoreTest, TheStateFilterListsTheStatesTheSynchronisationLeaves) {
    Database& d = db();
    // closedMeanwhile keeps an empty stored state even though it has a document.
    const int closedMeanwhile = addBill(d, {});
    addDocument(d, closedMeanwhile, QStringLiteral("2026R100000001"));
    const int open = addBill(d, {});
    BoardFilter f = day();
    f.state = BoardState::Open;
    // The state filter applies to the states after synchronisation. closedMeanwhile is first
    // written with its document, so Open leaves it out and Issued selects it.
    EXPECT_EQ(ids(board::synchroniseAndList(d, f)), QList<int>{open});
    f.state = BoardState::Issued;
    EXPECT_EQ(ids(board::synchroniseAndList(d, f)), QList<int>{closedMeanwhile});
}

TEST_F(BoardStoreTest, EachFilterSelectsItsBills) {
    Database& d = db();
    // Customer account row whose ragsoc is shown as the company of every bill with that customer
    // code.
    d.insertRecord(QStringLiteral("piacon"),
                   {{QStringLiteral("rifconto"), QStringLiteral("02010001")},
                    {QStringLiteral("ragsoc"), QStringLiteral("ROSSI SRL")}});
    const int open = addBill(d, {.reference = QStringLiteral("FAM. D'ANGELO")});
    const int preBill =
        addBill(d, {.hall = QStringLiteral("2"), .state = QStringLiteral("PRE-CONTO")});
    const int issued = addBill(d, {.table = QStringLiteral("012"),
                                   .state = QStringLiteral("2026R100000001"),
                                   .customer = QStringLiteral("02010001")});
    addDocument(d, issued, QStringLiteral("2026R100000001"));
    const int deferred = addBill(
        d, {.state = QStringLiteral("2026O100000001"), .reference = QStringLiteral("SCONTO 10%")});
    addDocument(d, deferred, QStringLiteral("2026O100000001"));
    // room has no stored state. Synchronisation sets it from the charge, which lets the Room
    // filter find it.
    const int room = addBill(d, {.booking = 2, .room = QStringLiteral("101")});
    test::addRoomCharge(d, room, 2);
    // The default filter hides test bills; only TestOnly or All shows them.
    const int test = addBill(d, {.test = true});
    const int lastWeek = addBill(d, {.date = QDate(2026, 12, 5)});

    // Each case starts from day() and changes its filter. Matching on the reference ignores case
    // and treats typed text literally, so "%" finds only the bill whose reference contains a
    // percent sign instead of every bill. issued and deferred both have documents, yet Issued and
    // Deferred each select only one of them.
    const struct {
        const char* name;
        std::function<void(BoardFilter&)> set;
        QList<int> expected;
    } cases[] = {
        {"giorno", [](BoardFilter&) {}, {open, preBill, issued, deferred, room}},
        {"sala", [](BoardFilter& f) { f.hall = QStringLiteral("2"); }, {preBill}},
        {"aperti", [](BoardFilter& f) { f.state = BoardState::Open; }, {open}},
        {"preconto", [](BoardFilter& f) { f.state = BoardState::PreBill; }, {preBill}},
        {"ricevute", [](BoardFilter& f) { f.state = BoardState::Issued; }, {issued}},
        {"albergo", [](BoardFilter& f) { f.state = BoardState::Room; }, {room}},
        {"differiti", [](BoardFilter& f) { f.state = BoardState::Deferred; }, {deferred}},
        {"test", [](BoardFilter& f) { f.test = BoardTest::TestOnly; }, {test}},
        {"tutti",
         [](BoardFilter& f) { f.test = BoardTest::All; },
         {open, preBill, issued, deferred, room, test}},
        {"tavolo", [](BoardFilter& f) { f.table = QStringLiteral("012"); }, {issued}},
        {"cliente", [](BoardFilter& f) { f.customer = QStringLiteral("02010001"); }, {issued}},
        // The typed text is plain text: an apostrophe, a percent sign.
        {"apostrofo", [](BoardFilter& f) { f.reference = QStringLiteral("d'ang"); }, {open}},
        {"percento", [](BoardFilter& f) { f.reference = QStringLiteral("10%"); }, {deferred}},
        {"nessuno", [](BoardFilter& f) { f.reference = QStringLiteral("%"); }, {deferred}},
        {"settimana",
         [](BoardFilter& f) { f.from = QDate(2026, 12, 5); },
         {lastWeek, open, preBill, issued, deferred, room}},
        {"senza date",
         [](BoardFilter& f) {
             // With an invalid from date there is no lower bound, so lastWeek returns. The Open
             // state still excludes the bills with documents, the pre-bill and the room bill.
             f.from = QDate();
             f.state = BoardState::Open;
         },
         {lastWeek, open}},
    };
    for (const auto& c : cases) {
        BoardFilter f = day();
        c.set(f);
        QList<int> listed = ids(board::synchroniseAndList(d, f));
        // Both lists are sorted, so only membership is compared: most bills share the same time,
        // and their order is not under test here.
        std::sort(listed.begin(), listed.end());
        QList<int> expected = c.expected;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(listed, expected) << c.name;
    }
    // The company name comes from piacon through the customer code 02010001.
    const QList<BoardRow> rows = board::list(d, day());
    const auto company =
        std::find_if(rows.begin(), rows.end(), [&](const BoardRow& r) { return r.id == issued; });
    ASSERT_NE(company, rows.end());
    EXPECT_EQ(company->company, QStringLiteral("ROSSI SRL"));
}

TEST_F(BoardStoreTest, DeletingABillTakesItsLinesUnlessADocumentExists) {
    Database& d = db();
    const int bill = addBill(d, {});
    test::addLine(d, bill, QStringLiteral("0000001"));
    test::addLine(d, bill, QStringLiteral("0000002"));
    const int other = addBill(d, {});
    test::addLine(d, other, QStringLiteral("0000003"));
    const int closed = addBill(d, {});
    addDocument(d, closed, QStringLiteral("2026R100000001"));

    EXPECT_EQ(board::lineCount(d, bill), 2);
    // closed has a document, so the deletion is refused and the bill remains.
    EXPECT_EQ(board::deleteBill(d, closed), board::Deletion::HasDocument);
    EXPECT_TRUE(board::exists(d, closed));
    // Deleting removes the bill's two lines and leaves the line of other untouched.
    EXPECT_EQ(board::deleteBill(d, bill), board::Deletion::Deleted);
    EXPECT_FALSE(board::exists(d, bill));
    EXPECT_EQ(board::lineCount(d, bill), 0);
    EXPECT_EQ(board::lineCount(d, other), 1);
    // A second delete of the same id reports Missing instead of Deleted.
    EXPECT_EQ(board::deleteBill(d, bill), board::Deletion::Missing);
}

// A bill charged to a room leaves the booking with its charge, so the guest
// does not pay for a bill that no longer exists; once the stay has its
// document the meal is on it and the bill stays.
TEST_F(BoardStoreTest, DeletingABillChargedToARoomTakesItsChargeUntilTheStayHasItsDocument) {
    Database& d = db();
    const int charged = addBill(d, {.state = QStringLiteral("ALBERGO"), .booking = 4});
    test::addRoomCharge(d, charged, 4);
    const int documented = addBill(d, {.state = QStringLiteral("ALBERGO"), .booking = 6});
    test::addRoomCharge(d, documented, 6);
    // A TABFAT01 row whose NumBol equals booking 6 gives that stay a document, and its Rifdoc is
    // the reference the refusal reports.
    d.insertRecord(QStringLiteral("TABFAT01"),
                   {{QStringLiteral("Rifdoc"), QStringLiteral("2026R200000003")},
                    {QStringLiteral("NumBol"), 6}});
    // Counts the charges in alb_prenotazioniadd for a bill. The count comes back as text, so it is
    // compared with "1" and "0".
    auto charges = [&d](int bill) {
        return d.selectValue(
            QStringLiteral("SELECT count(*) FROM alb_prenotazioniadd WHERE idconto = ?"), {bill});
    };

    QString refusedBy;
    // The refusal fills refusedBy with the stay's document reference and keeps both the bill and
    // its charge.
    EXPECT_EQ(board::deleteBill(d, documented, &refusedBy), board::Deletion::BookingHasDocument);
    EXPECT_EQ(refusedBy, QStringLiteral("2026R200000003"));
    EXPECT_TRUE(board::exists(d, documented));
    EXPECT_EQ(charges(documented), QStringLiteral("1"));

    // Booking 4 has no document, so the bill is deleted and its charge goes with it.
    EXPECT_EQ(board::deleteBill(d, charged), board::Deletion::Deleted);
    EXPECT_FALSE(board::exists(d, charged));
    EXPECT_EQ(charges(charged), QStringLiteral("0"));
}

} // namespace
} // namespace velmora
