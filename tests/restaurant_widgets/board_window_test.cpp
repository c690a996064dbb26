/*
 * Drives the restaurant board window against a real database from test::SchemaDatabase, checking
 * it as a user would. Each test seeds bill headers with the local bill helper, builds a
 * BoardWindow over a BoardScreen and a launcher that starts nothing, and shows it. Key presses and
 * typed text go to the window. Screen requests it raises are caught by data.dialogs: answerScreen
 * must be set before the key that raises them, and takeScreenRequests collects them afterwards.
 * The last test adds a second workstation and a ChangeWatcher to see the grid refresh by itself.
 */
#include "frame/change_watcher.h"
#include "frame/process_launcher.h"
#include "frame/widgets/field_rules.h"
#include "restaurant/bill_screen.h"
#include "restaurant/bill_store.h"
#include "restaurant/board_screen.h"
#include "restaurant/open_bill_screen.h"
#include "restaurant/widgets/board_window.h"
#include "support/keyboard.h"
#include "support/schema_database.h"
#include "support/workstation.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora {
namespace {

// startDetached always reports failure and runs nothing, so no key in these tests starts an
// outside program.
struct NoLauncher : ProcessLauncher {
    bool startDetached(const QString&, const QStringList&) override { return false; }
};

// Inserts a bill header in risto_contitesta for hall 1, four covers and both amounts 1234.5, and
// returns the id column the insert hands back as an int. Only the time, table and rifdoc vary; an
// empty rifdoc reads APERTO in the grid.
int bill(Database& db, const char* time, const char* table, const char* state) {
    return db
        .insertRecord(QStringLiteral("risto_contitesta"),
                      {{QStringLiteral("data"), db.dialect().date(QDate(2026, 12, 12))},
                       {QStringLiteral("orario"), QLatin1String(time)},
                       {QStringLiteral("tavolo"), QLatin1String(table)},
                       {QStringLiteral("sala"), QStringLiteral("1")},
                       {QStringLiteral("coperti"), 4},
                       {QStringLiteral("poc"), QStringLiteral("C")},
                       {QStringLiteral("rifdoc"), QLatin1String(state)},
                       {QStringLiteral("apagare"), QStringLiteral("1234.5")},
                       {QStringLiteral("totale"), QStringLiteral("1234.5")}},
                      QStringLiteral("id"))
        .toInt();
}

// The board is worked from the keyboard: the grid's rows, F3 and Enter on a
// row, F2, F11.
TEST(BoardWindow, TheKeysServeTheBillsOfTheGrid) {
    FieldNavigation::install();
    test::SchemaDatabase data;
    data.run.AccessLevel = 2;
    const int late = bill(data.db(), "21:30", "007", "PRE-CONTO");
    const int early = bill(data.db(), "20:00", "012", "");
    NoLauncher launcher;
    BoardWindow window(std::make_unique<BoardScreen>(data.run, launcher), data.run);
    window.show();
    QApplication::setActiveWindow(&window);
    QTableView* grid = window.grid();
    // The 1234.5 amount shows in column 12 as 1.234,50, with a dot for thousands, a comma for
    // decimals and two places.
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->model()->index(0, 1).data().toString(), QStringLiteral("007"));
    EXPECT_EQ(grid->model()->index(0, 12).data().toString(), QStringLiteral("1.234,50"));
    EXPECT_EQ(grid->model()->index(1, 15).data().toString(), QStringLiteral("APERTO"));
    EXPECT_EQ(grid->currentIndex().row(), 0);

    // Accepts the next screen request, presses the key on the grid and returns the id of the bill
    // asked for. Anything but exactly one BillRequest gives -1, so a missing or doubled request
    // fails the comparison.
    auto served = [&](int key) {
        data.dialogs.answerScreen([](const ScreenRequest&) { return ScreenResult{true, {}}; });
        QTest::keyClick(grid, static_cast<Qt::Key>(key));
        const auto requests = data.dialogs.takeScreenRequests();
        return requests.size() == 1 && requests[0].is<BillRequest>()
                   ? test::requestOf<BillRequest>(requests[0]).id
                   : -1;
    };
    // The grid takes the focus so the keys reach it; F3 then serves row 0, the 21:30 bill.
    grid->setFocus();
    EXPECT_EQ(served(Qt::Key_F3), late);
    // Moving down makes the 20:00 bill current, and the board writes its id into run.PickedText
    // straight away.
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(data.run.PickedText, QString::number(early));
    EXPECT_EQ(served(Qt::Key_Return), early);
    // After the bill screen the board stands where it was.
    EXPECT_EQ(grid->currentIndex().row(), 1);

    // An empty ScreenResult answers as not accepted. F2 must still raise exactly one
    // OpenBillRequest, and its name is printed if the type differs.
    data.dialogs.answerScreen([](const ScreenRequest&) { return ScreenResult{}; });
    QTest::keyClick(grid, Qt::Key_F2);
    const auto opening = data.dialogs.takeScreenRequests();
    ASSERT_EQ(opening.size(), 1);
    EXPECT_TRUE(opening[0].is<OpenBillRequest>()) << opening[0].name();

    // The combo is found by its accessible name; its first item is No test, and it stays hidden
    // until F11 shows it.
    QComboBox* test = nullptr;
    for (QComboBox* box : window.findChildren<QComboBox*>()) {
        if (box->accessibleName() == QLatin1String("Test")) {
            test = box;
        }
    }
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(test->itemText(0), QStringLiteral("No test"));
    EXPECT_FALSE(test->isVisible());
    QTest::keyClick(grid, Qt::Key_F11);
    EXPECT_TRUE(test->isVisible());
}

// Leaving a filter shows what the screen made of it: the table completed, the
// customer upper-cased with its company; the next extraction lists by them.
TEST(BoardWindow, LeavingTheFiltersShowsWhatTheScreenMadeOfThem) {
    FieldNavigation::install();
    test::SchemaDatabase data;
    // Two open bills, tables 007 and 012, and a piacon account whose rifconto 0201000A carries
    // ROSSI SRL, for the customer filter to find.
    bill(data.db(), "21:30", "007", "");
    bill(data.db(), "20:00", "012", "");
    data.db().insertRecord(QStringLiteral("piacon"),
                           {{QStringLiteral("mastro"), QStringLiteral("0201")},
                            {QStringLiteral("codice"), QStringLiteral("000A")},
                            {QStringLiteral("rifconto"), QStringLiteral("0201000A")},
                            {QStringLiteral("ragsoc"), QStringLiteral("ROSSI SRL")}});
    NoLauncher launcher;
    BoardWindow window(std::make_unique<BoardScreen>(data.run, launcher), data.run);
    window.show();
    QApplication::setActiveWindow(&window);
    // Returns the line edit with that accessible name, or null so the ASSERTs below stop the test.
    auto edit = [&](const char* name) {
        for (QLineEdit* e : window.findChildren<QLineEdit*>()) {
            if (e->accessibleName() == QLatin1String(name)) {
                return e;
            }
        }
        return static_cast<QLineEdit*>(nullptr);
    };
    QLineEdit* table = edit("Tavolo");
    QLineEdit* customer = edit("Cliente");
    ASSERT_NE(table, nullptr);
    ASSERT_NE(customer, nullptr);
    ASSERT_EQ(window.grid()->model()->rowCount(), 2);

    // Typing 7 and Enter in the table filter leaves 007, completed by the screen.
    table->setFocus();
    test::type(QStringLiteral("7"));
    test::press(Qt::Key_Return);
    EXPECT_EQ(table->text(), QStringLiteral("007"));
    customer->setFocus();
    // The typed code comes back upper-cased, and some label in the window then shows ROSSI SRL,
    // the ragsoc of that account.
    test::type(QStringLiteral("0201000a"));
    test::press(Qt::Key_Return);
    EXPECT_EQ(customer->text(), QStringLiteral("0201000A"));
    bool named = false;
    for (QLabel* label : window.findChildren<QLabel*>()) {
        named = named || label->text() == QLatin1String("ROSSI SRL");
    }
    EXPECT_TRUE(named);

    // With the customer filter emptied, F5 extracts again; the table filter still holds 007, so
    // only that bill is listed.
    customer->setFocus();
    customer->clear();
    test::press(Qt::Key_F5);
    ASSERT_EQ(window.grid()->model()->rowCount(), 1);
    EXPECT_EQ(window.grid()->model()->index(0, 1).data().toString(), QStringLiteral("007"));
}

// The cashier's board follows the waiters: a line another workstation adds
// to a bill shows in the bill's amount within two seconds, without "Estrai",
// and the board keeps the row the cashier stands on.
TEST(BoardWindow, ALineAddedAtAnotherWorkstationShowsByItself) {
    test::SchemaDatabase data;
    const int first = bill(data.db(), "20:00", "003", "");
    const int second = bill(data.db(), "20:30", "012", "");
    // The watcher covers the test database's location and reaches the board through run.changes,
    // which is set before the window is built.
    ChangeWatcher changes(data.tdb.location());
    data.run.changes = &changes;
    NoLauncher launcher;
    BoardWindow window(std::make_unique<BoardScreen>(data.run, launcher), data.run);
    window.show();
    QTableView* grid = window.grid();
    ASSERT_EQ(grid->model()->rowCount(), 2);
    // Rows are looked up by table code each time, so the checks hold on whichever row a bill ends
    // up after a refresh.
    const auto rowOf = [grid](const char* table) {
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            if (grid->model()->index(row, 1).data().toString() == QLatin1String(table)) {
                return row;
            }
        }
        return -1;
    };
    grid->setCurrentIndex(grid->model()->index(rowOf("012"), 0));
    ASSERT_EQ(data.run.PickedText, QString::number(second));
    const auto amountOf = [grid, &rowOf] {
        return grid->model()->index(rowOf("003"), 12).data().toString();
    };
    const QString before = amountOf();

    // A second connection to the same database file, standing for a waiter. It saves 2 coffees at
    // 1.50, 3.00 in all, on the bill for table 003.
    test::Workstation waiter(data.tdb.location(), data.run);
    BillLine coffee;
    coffee.idtesta = first;
    coffee.codart = QStringLiteral("CAFFE");
    coffee.desart = QStringLiteral("CAFFE");
    coffee.quantita = Decimal(2);
    coffee.prezzoun = *Decimal::parse(QStringLiteral("1.50"));
    coffee.totale = *Decimal::parse(QStringLiteral("3.00"));
    ASSERT_EQ(bills::saveLine(waiter.db(), coffee).outcome, bills::LineWrite::Saved);

    // qWaitFor polls the amount for up to 2000 ms, and the timer confirms the change came within
    // that time with no extraction asked by the test.
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return amountOf() != before; }, 2000))
        << "still " << before.toStdString();
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_EQ(grid->currentIndex().row(), rowOf("012"));
    EXPECT_EQ(data.run.PickedText, QString::number(second));
}

} // namespace
} // namespace velmora
