/*
 * Checks the dining-map window against a hall seeded by the fixture: hall 1 with three four-seat
 * tables in a row, and a bill already open on 002. Each test opens a DiningMapScreen on hall 1,
 * hands it to the window and shows it. Tables are found among the scene's items by the code stored
 * as item data 0, and their tooltip tells their state. The first test works the map with keys and
 * the mouse, answering screen requests through data.dialogs; the second lets another workstation
 * open a bill and waits for the map to show it.
 */
#include "restaurant/bill_screen.h"
#include "restaurant/dining_map_screen.h"
#include "restaurant/open_bill_screen.h"
#include "restaurant/widgets/dining_map_window.h"
#include "support/schema_database.h"
#include "support/workstation.h"

#include <QApplication>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora {
namespace {

class DiningMapWindowTest : public ::testing::Test {
protected:
    DiningMapWindowTest() {
        Database& db = data.db();
        // Seeds multicodici with a SAL row for hall 1 and three TAV rows. TAVX steps by 200, so
        // tables 001, 002 and 003 sit at x 40, 240 and 440, all at y 40.
        db.insertRecord(QStringLiteral("multicodici"),
                        {{QStringLiteral("GRUPPO"), QStringLiteral("SAL")},
                         {QStringLiteral("CODICE"), QStringLiteral("1")},
                         {QStringLiteral("DESCRIZIONE"), QStringLiteral("SALA 1")}});
        for (int t = 1; t <= 3; ++t) {
            db.insertRecord(QStringLiteral("multicodici"),
                            {{QStringLiteral("GRUPPO"), QStringLiteral("TAV")},
                             {QStringLiteral("CODICE"), QStringLiteral("00%1").arg(t)},
                             {QStringLiteral("SALA"), QStringLiteral("1")},
                             {QStringLiteral("TAVPOSTI"), 4},
                             {QStringLiteral("TAVX"), 40 + (t - 1) * 200},
                             {QStringLiteral("TAVY"), 40}});
        }
        // busy keeps the id of the bill opened on table 002.
        busy = bill(db, "002");
    }
    // Writes a bill header for hall 1 at 20:00 with two covers through bills::writeHeader, and
    // returns its result, which the tests use as the bill id.
    static int bill(Database& db, const char* table) {
        BillHeader h;
        h.data = QDate(2026, 12, 12);
        h.orario = QStringLiteral("20:00");
        h.tavolo = QLatin1String(table);
        h.sala = QStringLiteral("1");
        h.coperti = 2;
        return bills::writeHeader(db, h);
    }
    // The tooltip of the table drawn: its accessible name.
    static QString drawn(const DiningMapWindow& window, const QString& code) {
        // Returns the tooltip of the first item whose data 0 equals the code, or an empty string
        // when no item has it.
        for (QGraphicsItem* item : window.view()->scene()->items()) {
            if (item->data(0).toString() == code) {
                return item->toolTip();
            }
        }
        return {};
    }

    test::SchemaDatabase data;
    int busy = 0;
};

// From the keyboard: the arrows go from table to table, Enter opens the bill
// of a busy one; a click on a free one opens "Apri Conto" for it.
TEST_F(DiningMapWindowTest, TheKeyboardOpensABillAndAClickAFreeTable) {
    auto screen = std::make_unique<DiningMapScreen>(data.run);
    ASSERT_TRUE(screen->open(QStringLiteral("1")));
    DiningMapWindow window(std::move(screen), data.run);
    window.resize(1000, 700);
    window.show();
    QApplication::setActiveWindow(&window);
    QGraphicsView* view = window.view();
    view->setFocus();
    // A free table's tooltip starts with its code, seats and libero; the busy one names its bill
    // id.
    EXPECT_TRUE(drawn(window, QStringLiteral("001"))
                    .startsWith(QStringLiteral("Tavolo 001, 4 posti, libero")));
    EXPECT_TRUE(drawn(window, QStringLiteral("002"))
                    .contains(QStringLiteral("aperto, conto %1").arg(busy)));

    // Right moves from 001 to 002, and the view's accessible description follows the current
    // table.
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_TRUE(view->accessibleDescription().startsWith(QStringLiteral("Tavolo 002")))
        << view->accessibleDescription().toStdString();
    data.dialogs.answerScreen([](const ScreenRequest&) { return ScreenResult{true, {}}; });
    QTest::keyClick(view, Qt::Key_Return);
    auto opened = data.dialogs.takeScreenRequests();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(test::requestOf<BillRequest>(opened[0]).id, busy);
    // Back on the map, the same table is the current one.
    EXPECT_TRUE(view->accessibleDescription().startsWith(QStringLiteral("Tavolo 002")));

    // The centre of a 110 by 100 box at 440,40, where table 003 was placed, is (495, 90).
    // mapFromScene turns it into viewport pixels for the click.
    const QPointF free = QRectF(440, 40, 110, 100).center();
    data.dialogs.answerScreen([](const ScreenRequest&) { return ScreenResult{}; });
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(free));
    opened = data.dialogs.takeScreenRequests();
    ASSERT_EQ(opened.size(), 1);
    const auto request = test::requestOf<OpenBillRequest>(opened[0]);
    // The request carries hall 1 and table 003, the free table clicked.
    EXPECT_EQ((QStringList{request.hall, request.table}), (QStringList{"1", "003"}));
}

// Another workstation opens a bill: the map shows it by itself, the current
// table kept.
TEST_F(DiningMapWindowTest, TheMapFollowsOtherWorkstationsByItself) {
    auto screen = std::make_unique<DiningMapScreen>(data.run);
    ASSERT_TRUE(screen->open(QStringLiteral("1")));
    DiningMapWindow window(std::move(screen), data.run);
    window.show();
    window.view()->setFocus();
    QTest::keyClick(window.view(), Qt::Key_Right);
    // A second connection to the same database file; the bill it opens on 003 has to appear with
    // no action in this window.
    test::Workstation other(data.tdb.location());
    const int id = bill(other.db(), "003");
    // Waits up to three of the window's refresh periods for the 003 tooltip to name the new bill
    // id.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return drawn(window, QStringLiteral("003"))
                .contains(QStringLiteral("conto %1").arg(id));
        },
        DiningMapWindow::kRefreshMs * 3));
    EXPECT_TRUE(window.view()->accessibleDescription().startsWith(QStringLiteral("Tavolo 002")));
}

} // namespace
} // namespace velmora
