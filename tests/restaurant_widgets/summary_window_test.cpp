/*
 * Builds a temporary takings database, loads a restaurant SummaryScreen from it and checks the
 * SummaryDialog that shows it: title, grid, grand total and chart. The rows are written inside a
 * block, so the writing connection is released before the screen reads the file.
 */
#include "frame/database.h"
#include "frame/schema.h"
#include "restaurant/restaurant_fixture.h"
#include "restaurant/summary_screen.h"
#include "restaurant/widgets/summary_window.h"

#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QtCharts/QChartView>
#include <gtest/gtest.h>

namespace velmora {
namespace {

// The takings summary shows its grid, the grand total and the chart.
TEST(SummaryWindow, ShowsTheTakingsWithTheirChart) {
    QTemporaryDir home;
    test::RestaurantData data;
    data.run.TempDatabasePath = home.path() + QStringLiteral("/temp_risto.db");
    {
        auto temp = Database::open(data.run.TempDatabasePath, Database::OpenMode::CreateIfMissing);
        schema::createTemp(*temp);
        temp->execute(QStringLiteral("INSERT INTO conti_rieptotali (codpag, descrpag, coppranzi, "
                                     "copcene, totpranzi, totcene) VALUES ('CONT', 'CONTANTI', 3, "
                                     "2, 30.10, 45.50), ('POS1', 'BANCOMAT', 0, 4, 0, 120)"));
    }
    SummaryScreen screen(data.run, SummaryScreen::Kind::Restaurant);
    screen.load();
    SummaryDialog dialog(screen);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Riepilogo totali conti"));
    EXPECT_EQ(dialog.grid()->model()->rowCount(), 2);
    EXPECT_EQ(dialog.grid()->model()->index(1, 2).data().toString(), QStringLiteral("120,00"));
    // 195,60 is 30.10 + 45.50 + 0 + 120, the totpranzi and totcene of both rows.
    EXPECT_EQ(dialog.grandTotal()->text(), QStringLiteral("195,60"));
    auto* chart = qobject_cast<QChartView*>(dialog.chart());
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->chart()->series().size(), 1);
}

} // namespace
} // namespace velmora
