#include "frame/process_launcher.h"
#include "hotel/hotel_fixture.h"
#include "hotel/situation_screen.h"
#include "hotel/widgets/planning_window.h"
#include "hotel/widgets/situation_window.h"
#include "support/model_reset_check.h"

#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora {
namespace {

struct NoOpener : FileOpener {
    bool open(const QString&) override { return true; }
};

// "&Estrai" fills the situation's grid: the reset comes before the rows.
TEST(HotelGridModels, TheSituationResetsBeforeShowingTheExtract) {
    QTemporaryDir home;
    test::HotelData data;
    data.run.TempDatabasePath = home.path() + QStringLiteral("/temp_risto.db");
    data.run.AccessLevel = 2;
    data.pricedRoom(QStringLiteral("101"));
    const int stay = data.booking(QStringLiteral("101"), "01/12/2026", "03/12/2026", "50");
    data.db().execute(
        QStringLiteral("UPDATE alb_prenotazioni SET riferimento = 'ROSSI' WHERE id = ?"), {stay});
    data.charge(stay, QStringLiteral("BAR"), "2", "4");
    NoOpener opener;
    auto screen = std::make_unique<SituationScreen>(data.run, opener);
    screen->fromDate = QStringLiteral("01/12/2026");
    SituationWindow window(std::move(screen), data.run);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    test::ResetCheck check(window.grid()->model());

    QPushButton* extract = nullptr;
    for (auto* b : window.findChildren<QPushButton*>()) {
        if (b->text() == QStringLiteral("&Estrai")) {
            extract = b;
        }
    }
    ASSERT_NE(extract, nullptr);
    QTest::mouseClick(extract, Qt::LeftButton);
    ASSERT_EQ(window.grid()->model()->rowCount(), 1);
    EXPECT_GE(check.changedResets(), 1);
    EXPECT_EQ(check.changedEarly(), 0);
}

// The planning's grid takes a week after another.
TEST(HotelGridModels, ThePlanningResetsBeforeShowingAnotherWeek) {
    PlanningGridModel model;
    test::ResetCheck check(&model);
    planning::Grid first;
    first.rooms = {QStringLiteral("101"), QStringLiteral("102")};
    first.cells.resize(2);
    planning::Grid second;
    second.rooms = {QStringLiteral("201")};
    second.cells.resize(1);
    model.setGrid(first);
    model.setGrid(second);
    EXPECT_EQ(check.resets(), 2);
    EXPECT_EQ(check.changedResets(), 2);
    EXPECT_EQ(check.changedEarly(), 0);
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("201"));
}

} // namespace
} // namespace velmora
