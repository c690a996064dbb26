/*
 * Checks that the restaurant grid models announce a reset before they show new content, with
 * test::ResetCheck watching the model. One test changes the state filter of a live BoardWindow and
 * reads the board's grid. The other feeds a BillLinesModel a series of readings through
 * BillLines::reset, with no window at all.
 */
#include "frame/process_launcher.h"
#include "frame/widgets/field_rules.h"
#include "restaurant/bill_lines.h"
#include "restaurant/board_screen.h"
#include "restaurant/widgets/bill_windows.h"
#include "restaurant/widgets/board_window.h"
#include "support/keyboard.h"
#include "support/model_reset_check.h"
#include "support/schema_database.h"

#include <QApplication>
#include <QComboBox>
#include <QTableView>
#include <gtest/gtest.h>

namespace velmora {
namespace {

struct NoLauncher : ProcessLauncher {
    bool startDetached(const QString&, const QStringList&) override { return false; }
};

// Inserts a bill header at 20:00 with two covers and 10 to pay, for the given table and rifdoc;
// its id is not needed.
void bill(Database& db, const char* table, const char* state) {
    db.insertRecord(QStringLiteral("risto_contitesta"),
                    {{QStringLiteral("data"), db.dialect().date(QDate(2026, 12, 12))},
                     {QStringLiteral("orario"), QStringLiteral("20:00")},
                     {QStringLiteral("tavolo"), QLatin1String(table)},
                     {QStringLiteral("sala"), QStringLiteral("1")},
                     {QStringLiteral("coperti"), 2},
                     {QStringLiteral("poc"), QStringLiteral("C")},
                     {QStringLiteral("rifdoc"), QLatin1String(state)},
                     {QStringLiteral("apagare"), QStringLiteral("10")},
                     {QStringLiteral("totale"), QStringLiteral("10")}},
                    QStringLiteral("id"));
}

// Choosing another state lists again at once: the board's grid is reset
// before it shows the bills of that state.
TEST(RestaurantGridModels, TheBoardResetsBeforeShowingAnotherState) {
    FieldNavigation::install();
    test::SchemaDatabase data;
    bill(data.db(), "007", "PRE-CONTO");
    bill(data.db(), "012", "");
    NoLauncher launcher;
    BoardWindow window(std::make_unique<BoardScreen>(data.run, launcher), data.run);
    window.show();
    QApplication::setActiveWindow(&window);
    QTableView* grid = window.grid();
    ASSERT_EQ(grid->model()->rowCount(), 2);
    // The check starts only after the first extraction, so the resets it counts come from the
    // state changes below.
    test::ResetCheck check(grid->model());
    QComboBox* state = nullptr;
    for (QComboBox* box : window.findChildren<QComboBox*>()) {
        if (box->accessibleName() == QLatin1String("Stato")) {
            state = box;
        }
    }
    ASSERT_NE(state, nullptr);
    // Each Down in the Stato combo picks the next state and the board lists at once: first Aperti,
    // showing 012 with its empty rifdoc, then Preconto, showing 007.
    state->setFocus();

    // "Aperti ", then "Preconto".
    const char* tables[] = {"012", "007"};
    for (const char* table : tables) {
        test::press(Qt::Key_Down);
        ASSERT_EQ(grid->model()->rowCount(), 1);
        EXPECT_EQ(grid->model()->index(0, 1).data().toString(), QLatin1String(table));
    }
    EXPECT_GE(check.changedResets(), 2);
    EXPECT_EQ(check.changedEarly(), 0);
}

// A bill line with the given id, article code and description, quantity 1, and everything else
// left default.
BillLine line(int id, const char* code, const char* description) {
    BillLine l;
    l.id = id;
    l.codart = QLatin1String(code);
    l.desart = QLatin1String(description);
    l.quantita = Decimal(1);
    return l;
}

// The bill's lines read again after a line is added, another removed, and
// after the last one goes: the grid is told before it shows them.
TEST(RestaurantGridModels, TheBillLinesResetBeforeShowingOtherLines) {
    BillLines lines;
    BillLinesModel model(lines);
    test::ResetCheck check(&model);
    // Four readings: one line, a line added, the first one removed, then none, so the last reset
    // empties the model.
    const QList<QList<BillLine>> readings = {
        {line(1, "CARB", "CARBONARA")},
        {line(1, "CARB", "CARBONARA"), line(2, "TAGL", "TAGLIATA")},
        {line(2, "TAGL", "TAGLIATA")},
        {},
    };
    for (const QList<BillLine>& reading : readings) {
        lines.reset(reading);
        ASSERT_EQ(model.rowCount(), reading.size());
        if (!reading.isEmpty()) {
            EXPECT_EQ(model.index(0, BillLines::Description).data().toString(),
                      reading.first().desart);
        }
    }
    // Exactly one reset per reading, each changing the content, the emptying one included.
    EXPECT_EQ(check.resets(), 4);
    EXPECT_EQ(check.changedResets(), 4);
    EXPECT_EQ(check.changedEarly(), 0);
}

} // namespace
} // namespace velmora
