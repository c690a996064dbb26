/*
 * Checks that the grid models reset before showing new rows: the statistics model across three
 * calculations, and the dish zoom window's grid while a search text is typed. A test::ResetCheck
 * attached to each model counts its resets, those that changed the rows and those flagged early.
 * The counts expected follow from the rows each step shows.
 */
#include "dishes/dish_search.h"
#include "dishes/widgets/dish_search_windows.h"
#include "dishes/widgets/dish_statistics_window.h"
#include "frame/database.h"
#include "support/model_reset_check.h"
#include "support/schema_database.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora {
namespace {

// One portion at lunch for the given amount; dinner is left empty.
DishSales sold(const char* code, const char* description, const char* amount) {
    DishSales s;
    s.code = QLatin1String(code);
    s.description = QLatin1String(description);
    s.lunchQuantity = Decimal(1);
    s.lunchAmount = *Decimal::parse(QLatin1String(amount));
    return s;
}

// A calculation after another, then one that finds nothing: each reset comes
// before the table shows its rows (and the totals row that follows them).
TEST(DishGridModels, TheStatisticsResetBeforeShowingAnotherCalculation) {
    DishSalesModel model;
    test::ResetCheck check(&model);
    const struct {
        QList<DishSales> rows;
        int shown;
        const char* first;
    } calculations[] = {
        {{sold("P01", "Spaghetti", "12"), sold("S01", "Tagliata", "18.5")}, 3, "Spaghetti"},
        {{sold("D01", "Tiramisu", "6")}, 2, "Tiramisu"},
        {{}, 0, ""},
    };
    for (const auto& c : calculations) {
        model.show(c.rows);
        // Two dishes show three rows with the totals; an empty calculation shows no row, not even
        // the totals.
        ASSERT_EQ(model.rowCount(), c.shown);
        EXPECT_EQ(model.index(0, DishSalesModel::Description).data().toString(),
                  QLatin1String(c.first));
    }
    // One reset per show(), and all three change the rows.
    EXPECT_EQ(check.resets(), 3);
    EXPECT_EQ(check.changedResets(), 3);
    EXPECT_EQ(check.changedEarly(), 0);
}

// Each letter typed in the zoom lists again: the grid is reset before it
// shows the dishes that match.
TEST(DishGridModels, TheZoomResetsBeforeShowingTheDishesTyped) {
    test::SchemaDatabase data;
    int code = 0;
    for (const char* description : {"PASTA E FAGIOLI", "TIRAMISU", "PASTA ALLA NORMA"}) {
        data.db().insertRecord(QStringLiteral("Articoli"),
                               {{QStringLiteral("CODART"), QString::number(++code)},
                                {QStringLiteral("DESART"), QLatin1String(description)},
                                {QStringLiteral("PREZZO1"), QStringLiteral("8")},
                                {QStringLiteral("TIPOART"), 99}});
    }
    DishZoom zoom(data.run);
    DishZoomWindow window(zoom, data.run);
    window.show();
    auto* grid = window.findChild<QTableView*>();
    auto* text = window.findChild<QLineEdit*>();
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(grid->model()->rowCount(), 3);
    // Attached after the first listing, so only the resets caused by typing are counted.
    test::ResetCheck check(grid->model());

    QTest::keyClicks(text, QStringLiteral("pasta a"));
    // Only PASTA ALLA NORMA contains "pasta a", with case ignored; column 1 holds the description.
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->model()->index(0, 1).data().toString(), QStringLiteral("PASTA ALLA NORMA"));
    // Typing "p" drops TIRAMISU (3 to 2 rows) and "pasta a" drops PASTA E FAGIOLI (2 to 1), hence
    // at least two changed resets.
    EXPECT_GE(check.changedResets(), 2);
    EXPECT_EQ(check.changedEarly(), 0);
}

} // namespace
} // namespace velmora
