// The map's screen: the tables where they stand and what they say, moving
// between them with the arrows, and what opening a table opens.
#include "restaurant/bill_moves_store.h"
#include "restaurant/bill_screen.h"
#include "restaurant/board_data.h"
#include "restaurant/dining_map_screen.h"
#include "restaurant/open_bill_screen.h"
#include "restaurant/restaurant_fixture.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using Direction = DiningMapScreen::Direction;

// Hall 1 has six square tables with known places; only 002 has a seat count. Hall 2 has table 101,
// which has no stored place.
class DiningMapScreenTest : public ::testing::Test {
protected:
    DiningMapScreenTest() {
        data.hall(QStringLiteral("1"));
        data.hall(QStringLiteral("2"));
        QList<TablePlace> places;
        for (const auto& [code, x, y] :
             {std::tuple{"001", 20, 20}, std::tuple{"002", 200, 20}, std::tuple{"003", 380, 20},
              std::tuple{"004", 20, 200}, std::tuple{"005", 200, 200},
              std::tuple{"006", 380, 300}}) {
            data.table(QLatin1String(code), QStringLiteral("1"));
            places.append({QLatin1String(code), QPoint(x, y), TableShape::Square});
        }
        data.db().execute(
            QStringLiteral("UPDATE multicodici SET tavposti = 4 WHERE codice = '002'"));
        diningmap::savePlaces(data.db(), QStringLiteral("1"), places);
        data.table(QStringLiteral("101"), QStringLiteral("2"));
    }
    // Adds a bill for the table at the given time and returns its id.
    int bill(const char* table, const char* time = "20:00") {
        test::BillSpec b;
        b.table = QLatin1String(table);
        b.time = QLatin1String(time);
        return test::addBill(data.db(), b);
    }
    // Opens hall 1 and returns the screen by value.
    DiningMapScreen opened() {
        DiningMapScreen s(data.run);
        EXPECT_TRUE(s.open(QStringLiteral("1")));
        return s;
    }

    test::RestaurantData data;
};

// A move goes to the nearest table that lies that way. If there is none, the current table stays:
// 001 has nothing to its left or above it.
TEST_F(DiningMapScreenTest, TheArrowsGoToTheNearestTableThatWay) {
    const struct {
        const char* from;
        Direction way;
        const char* to;
    } cases[] = {
        {"001", Direction::Right, "002"}, {"001", Direction::Down, "004"},
        {"001", Direction::Left, "001"},  {"001", Direction::Up, "001"},
        {"002", Direction::Down, "005"},  {"005", Direction::Right, "006"},
        {"006", Direction::Up, "003"},    {"004", Direction::Right, "005"},
        {"003", Direction::Left, "002"},  {"006", Direction::Left, "005"},
    };
    // The same screen is reused for every case, and each case first sets its starting table.
    DiningMapScreen s = opened();
    for (const auto& c : cases) {
        s.setCurrent(s.indexOf(QLatin1String(c.from)));
        s.move(c.way);
        EXPECT_EQ(s.tables().at(s.current()).code, QLatin1String(c.to))
            << c.from << " " << static_cast<int>(c.way);
    }
}

TEST_F(DiningMapScreenTest, TablesSayWhatTheyCarryInWords) {
    test::BillSpec b;
    b.table = QStringLiteral("002");
    b.time = QStringLiteral("20:00");
    b.covers = 3;
    b.toPay = QStringLiteral("45.5");
    const int id = test::addBill(data.db(), b);
    DiningMapScreen s = opened();
    // The bill is 35 minutes old at 20:35, and minutes are counted only on the bill's own day.
    s.refresh(QDateTime(QDate(2026, 12, 12), QTime(20, 35)));
    const MapItem& busy = s.tables().at(s.indexOf(QStringLiteral("002")));
    EXPECT_EQ(busy.state, MapState::Open);
    // The area is the stored place with the size of a square table.
    EXPECT_EQ(busy.area, QRect(200, 20, 110, 100));
    EXPECT_EQ((QStringList{busy.number, busy.seatsText, busy.coversText, busy.amountText,
                           busy.minutesText}),
              (QStringList{"002", "4 posti", "3 cop.", "€ 45,50", "35'"}));
    EXPECT_EQ(busy.accessibleName,
              QStringLiteral("Tavolo 002, 4 posti, aperto, conto %1, 3 coperti, 45,50 euro, "
                             "aperto da 35 minuti")
                  .arg(id));
    // Of two bills, the one still at the table shows.
    const int lunch = bill("003", "12:30");
    // The lunch bill carries a document number and no longer counts as being at the table. The
    // dinner bill shows, 5 minutes old, and the name still counts both bills.
    test::addDocument(data.db(), lunch, QStringLiteral("2026R100000001"));
    const int dinner = bill("003", "20:30");
    s.refresh(QDateTime(QDate(2026, 12, 12), QTime(20, 35)));
    const MapItem& two = s.tables().at(s.indexOf(QStringLiteral("003")));
    EXPECT_EQ(two.state, MapState::Open);
    EXPECT_EQ(two.accessibleName,
              QStringLiteral("Tavolo 003, aperto, conto %1, 2 coperti, 40,00 euro, aperto da 5 "
                             "minuti, 2 conti")
                  .arg(dinner));
    const MapItem& free = s.tables().at(s.indexOf(QStringLiteral("001")));
    EXPECT_EQ(free.state, MapState::Free);
    // A free table's name carries only its number and the word libero.
    EXPECT_EQ(free.accessibleName, QStringLiteral("Tavolo 001, libero"));
    // Another day's map gives no minutes.
    s.refresh(QDateTime(QDate(2026, 12, 13), QTime(20, 35)));
    EXPECT_TRUE(s.tables().at(s.indexOf(QStringLiteral("002"))).minutesText.isEmpty());
}

TEST_F(DiningMapScreenTest, TheCurrentTableStaysWhenTheMapIsReadAgainAndTheHallChanges) {
    DiningMapScreen s = opened();
    EXPECT_EQ(s.halls().size(), 2);
    s.setCurrent(s.indexOf(QStringLiteral("005")));
    bill("001");
    s.refresh();
    // The current table is kept by its code, not by its position, when the map is read again.
    EXPECT_EQ(s.tables().at(s.current()).code, QStringLiteral("005"));
    EXPECT_EQ(s.tables().at(0).state, MapState::Open);
    s.chooseHall(QStringLiteral("2"));
    ASSERT_EQ(s.tables().size(), 1);
    // Changing hall shows that hall's single table and makes it current.
    EXPECT_EQ(s.tables().at(s.current()).code, QStringLiteral("101"));
}

// What a click or Enter on a table opens, and what the operator answers.
TEST_F(DiningMapScreenTest, OpeningATableOpensWhatItCarries) {
    const int alone = bill("002");
    const int first = bill("003", "19:00");
    const int second = bill("003", "20:30");
    struct Case {
        const char* table;
        std::optional<QString> answer; // to the choice between bills
        QStringList screens;
        QStringList told;
    };
    const QString bill1 = QStringLiteral("Gestione conto %1");
    // A free table first opens "Apri Conto" and then the bill it returns (77). One bill opens
    // directly. Two bills ask which one to open: a blank answer opens nothing, and a bill of
    // another table is refused with a message.
    const Case cases[] = {
        {"001", std::nullopt, {"Apri Conto 1 001", "Gestione conto 77"}, {}},
        {"002", std::nullopt, {bill1.arg(alone)}, {}},
        {"003", QString::number(first), {bill1.arg(first)}, {}},
        {"003", QString(), {}, {}},
        {"003", QStringLiteral("5"), {}, {"Il conto 5 non è di questo tavolo"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.answer.value_or("-").toStdString());
        DiningMapScreen s = opened();
        s.setCurrent(s.indexOf(QLatin1String(c.table)));
        if (c.answer) {
            data.dialogs.answerPrompt(*c.answer);
        }
        // One scripted screen answer is queued for each screen the case expects. Only the opening
        // screen reports success and returns id 77.
        for (qsizetype i = 0; i < c.screens.size(); ++i) {
            data.dialogs.answerScreen([](const ScreenRequest& r) {
                return ScreenResult{r.is<OpenBillRequest>(), {{QStringLiteral("id"), 77}}};
            });
        }
        // openCurrent reports whether any screen was opened.
        EXPECT_EQ(s.openCurrent(), !c.screens.isEmpty());
        QStringList screens;
        for (const ScreenRequest& r : data.dialogs.takeScreenRequests()) {
            if (const auto* o = r.as<OpenBillRequest>()) {
                screens << QStringLiteral("Apri Conto %1 %2").arg(o->hall, o->table);
            } else {
                screens << bill1.arg(test::requestOf<BillRequest>(r).id);
            }
        }
        EXPECT_EQ(screens, c.screens);
        EXPECT_EQ(data.dialogs.takeTexts(), c.told);
        const QStringList asked = data.dialogs.takeQuestions();
        if (c.answer) {
            ASSERT_EQ(asked.size(), 1);
            EXPECT_EQ(asked[0], QStringLiteral("Il tavolo 003 ha più conti: %1 (19:00, 2 "
                                               "coperti), %2 (20:30, 2 coperti).\nNumero del "
                                               "conto da aprire:")
                                    .arg(first)
                                    .arg(second));
        }
    }
}

// "Sposta conto" from the map: the table typed as on the opening screen; a
// table with an open bill takes the lines, one of another hall the bill.
TEST_F(DiningMapScreenTest, ABillMovesToTheTableTyped) {
    const int moving = bill("001");
    const int there = bill("004");
    const struct {
        const char* from;
        const char* typed;
        const char* after; // the table the map stands on afterwards
        const char* told;
        const char* hall; // where the bill is afterwards
        const char* table;
    } cases[] = {
        {"001", "99", "001", "Tavolo 099 inesistente", "1", "001"},
        {"001", "3", "003", "", "1", "003"},
        {"003", "101", "003", "", "2", "101"},
    };
    DiningMapScreen s = opened();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        s.setCurrent(s.indexOf(QLatin1String(c.from)));
        data.dialogs.answerPrompt(QLatin1String(c.typed));
        s.moveBill();
        EXPECT_EQ(s.tables().at(s.current()).code, QLatin1String(c.after));
        EXPECT_EQ(data.dialogs.takeTexts().join(QLatin1Char('|')), QLatin1String(c.told));
        const auto h = bills::header(data.db(), moving);
        ASSERT_TRUE(h);
        EXPECT_EQ((QStringList{h->sala, h->tavolo}),
                  (QStringList{QLatin1String(c.hall), QLatin1String(c.table)}));
    }
    // The prompt names the bill being moved.
    EXPECT_EQ(data.dialogs.takeQuestions().first(),
              QStringLiteral("Sposta il conto %1 al tavolo:").arg(moving));
    // Back to hall 1, onto the table with an open bill: the two are one.
    bills::moveToTable(data.db(), moving, QStringLiteral("1"), QStringLiteral("001"));
    s.refresh();
    s.setCurrent(s.indexOf(QStringLiteral("001")));
    data.dialogs.answerPrompt(QStringLiteral("4"));
    EXPECT_TRUE(s.moveBill());
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList{QStringLiteral("Il conto %1 è stato unito al conto %2 del tavolo 004")
                              .arg(moving)
                              .arg(there)});
    // When the bills are merged, the moved bill is gone, the map goes to 004, and 001 shows as
    // free.
    EXPECT_FALSE(bills::header(data.db(), moving));
    EXPECT_EQ(s.tables().at(s.current()).code, QStringLiteral("004"));
    EXPECT_EQ(s.tables().at(s.indexOf(QStringLiteral("001"))).state, MapState::Free);
}

} // namespace
} // namespace velmora
