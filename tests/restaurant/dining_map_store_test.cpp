// The map's reading of a hall: every table with its bills of the day in the
// state the board lists them with, in one statement.
#include "restaurant/board_data.h"
#include "restaurant/board_store.h"
#include "restaurant/dining_map_store.h"
#include "restaurant/restaurant_fixture.h"

#include <QHash>
#include <gtest/gtest.h>

namespace velmora {
namespace {

using test::addBill;
using test::BillSpec;

// Fixture with two halls: hall 1 holds tables 001 to 007, and hall 2 holds its own table 001. A
// table code alone therefore does not pick out a table, so the map has to filter by hall.
class DiningMapStore : public ::testing::Test {
protected:
    DiningMapStore() {
        data.hall(QStringLiteral("1"));
        data.hall(QStringLiteral("2"));
        for (const char* code : {"001", "002", "003", "004", "005", "006", "007"}) {
            data.table(QLatin1String(code), QStringLiteral("1"));
        }
        data.table(QStringLiteral("001"), QStringLiteral("2"));
    }
    // Builds a BillSpec from the table, the opening time and the state text (empty by default) and
    // returns the id that addBill gives the new bill. Every other BillSpec field keeps its
    // default, and the main test expects bills made this way to show on hall 1's map for the test
    // day.
    int bill(const char* table, const char* time = "20:00", const char* state = "") {
        BillSpec b;
        b.table = QLatin1String(table);
        b.time = QLatin1String(time);
        b.state = QLatin1String(state);
        return addBill(data.db(), b);
    }
    // Adds two lines but stamps a kitchen send time on the CARB line only. The bill ends up with
    // one sent line and one unsent line, and the test still expects KitchenSent for it.
    void sentToKitchen(int billId) {
        test::addLine(data.db(), billId, QStringLiteral("CARB"));
        test::addLine(data.db(), billId, QStringLiteral("ACQUA"));
        data.db().execute(QStringLiteral("UPDATE risto_contiriga SET inviocomanda = ? WHERE "
                                         "idtesta = ? AND codart = 'CARB'"),
                          {QDateTime(QDate(2026, 12, 12), QTime(20, 5)), billId});
    }

    test::RestaurantData data;
};

// Makes one bill for each map state on tables 002 to 007, plus three bills on table 001 that must
// stay off the map. It checks every table row and its bills with their states, and then checks
// that the board's own state text maps to the same MapState.
TEST_F(DiningMapStore, EachTableShowsItsBillsInTheStateTheBoardListsThem) {
    const QDate day(2026, 12, 12);
    const int open = bill("002");
    test::addLine(data.db(), open, QStringLiteral("CARB")); // not sent
    const int kitchen = bill("003");
    sentToKitchen(kitchen);
    // This bill has both a state text and a sent line, yet it is expected as PreBilled. So the
    // state text decides ahead of the kitchen stamp.
    const int preBill = bill("004", "19:30", "PRE-CONTO");
    sentToKitchen(preBill);
    const int room = bill("005");
    test::addRoomCharge(data.db(), room, 7);
    // Two documents on one bill still give a single Documented entry, not one entry per document.
    const int documented = bill("006", "13:00", "2026CAM");
    test::addDocument(data.db(), documented, QStringLiteral("2026R100000002"));
    test::addDocument(data.db(), documented, QStringLiteral("2026R100000009"));
    // Table 007 gets two bills. They are expected lunch first, then dinner, matching their times
    // of 12:30 and 20:30, and each keeps its own state.
    const int lunch = bill("007", "12:30");
    test::addDocument(data.db(), lunch, QStringLiteral("2026R100000001"));
    const int dinner = bill("007", "20:30");
    // Not on the map of hall 1 today: a test bill, another day, another hall.
    BillSpec test;
    test.table = QStringLiteral("001");
    test.test = true;
    addBill(data.db(), test);
    BillSpec yesterday;
    yesterday.table = QStringLiteral("001");
    yesterday.date = day.addDays(-1);
    addBill(data.db(), yesterday);
    BillSpec otherHall;
    otherHall.table = QStringLiteral("001");
    otherHall.hall = QStringLiteral("2");
    addBill(data.db(), otherHall);

    const QList<MapTable> map = diningmap::read(data.db(), QStringLiteral("1"), day);
    // Flattens each table into "code id:state,id:state", so one EXPECT_EQ compares the whole map
    // at once. A table with no bills becomes its code plus a trailing space, for example "001 ".
    QStringList shown;
    for (const MapTable& t : map) {
        QStringList bills;
        for (const MapBill& b : t.bills) {
            bills << QStringLiteral("%1:%2").arg(b.id).arg(static_cast<int>(b.state));
        }
        shown << t.code + QLatin1Char(' ') + bills.join(QLatin1Char(','));
    }
    auto s = [](int id, MapState state) {
        return QStringLiteral("%1:%2").arg(id).arg(static_cast<int>(state));
    };
    // Table 001 is still listed even though it is empty. The test bill, yesterday's bill and hall
    // 2's bill all sit on code 001, and none of them may show up.
    EXPECT_EQ(shown, (QStringList{
                         QStringLiteral("001 "),
                         QStringLiteral("002 ") + s(open, MapState::Open),
                         QStringLiteral("003 ") + s(kitchen, MapState::KitchenSent),
                         QStringLiteral("004 ") + s(preBill, MapState::PreBilled),
                         QStringLiteral("005 ") + s(room, MapState::ChargedToRoom),
                         QStringLiteral("006 ") + s(documented, MapState::Documented),
                         QStringLiteral("007 ") + s(lunch, MapState::Documented) +
                             QLatin1Char(',') + s(dinner, MapState::Open),
                     }));
    // Nothing was written: the map only reads.
    EXPECT_EQ(data.value(QStringLiteral("SELECT rifdoc FROM risto_contitesta WHERE id = ?"),
                         {documented}),
              QStringLiteral("2026CAM"));

    // The board, listing the same hall and day, says the same of every bill.
    BoardFilter filter;
    filter.hall = QStringLiteral("1");
    filter.from = day;
    filter.to = day;
    // Maps each bill id to the state text the board lists for it. Synchronising happens inside
    // that call, so the comparison runs only after the map has been read.
    QHash<int, QString> board;
    for (const BoardRow& row : board::synchroniseAndList(data.db(), filter)) {
        board.insert(row.id, row.state);
    }
    int compared = 0;
    for (const MapTable& t : map) {
        for (const MapBill& b : t.bills) {
            // The sent flag comes from what the test set up: only kitchen and preBill had a line
            // stamped by sentToKitchen.
            const bool sent = b.id == kitchen || b.id == preBill;
            EXPECT_EQ(b.state, diningmap::stateOf(board.value(b.id), sent)) << b.id;
            ++compared;
        }
    }
    // Both counts must be equal, so every bill the map shows is one the board lists, with no
    // extras on either side.
    EXPECT_EQ(compared, board.size());
}

TEST_F(DiningMapStore, ABillCarriesItsCoversAmountAndOpeningTime) {
    BillSpec b;
    b.table = QStringLiteral("002");
    b.time = QStringLiteral("19:45");
    b.covers = 3;
    b.toPay = QStringLiteral("57.30");
    b.reference = QStringLiteral("ROSSI");
    const int id = addBill(data.db(), b);
    const QList<MapTable> map =
        diningmap::read(data.db(), QStringLiteral("1"), QDate(2026, 12, 12));
    // Hall 1 has seven tables. Table 002 at index 1 relies on the map listing tables in code
    // order.
    ASSERT_EQ(map.size(), 7);
    ASSERT_EQ(map[1].bills.size(), 1);
    const MapBill& got = map[1].bills[0];
    EXPECT_EQ(got.id, id);
    EXPECT_EQ(got.time, QStringLiteral("19:45"));
    EXPECT_EQ(got.covers, 3);
    // The amount is compared through the fixture's money helper, not as the typed text "57.30".
    EXPECT_EQ(got.toPay, test::RestaurantData::money("57.30"));
    EXPECT_EQ(got.reference, QStringLiteral("ROSSI"));
}

} // namespace
} // namespace velmora
