/*
 * Gives PlanningGridModel two grids in turn through setGrid, with test::ResetCheck attached before
 * the first call. It checks that each call counts as a model reset, that none of the checker's
 * early-change counts rise, and that the model then shows the second grid's rooms.
 */
#include "hotel/widgets/planning_window.h"
#include "support/model_reset_check.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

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
    // Column 0 of row 0 holds the room code, so 201 here shows that the first grid's 101 is gone.
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("201"));
}

} // namespace
} // namespace velmora
