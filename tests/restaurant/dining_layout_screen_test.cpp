// "Disposizione tavoli": tables put on the grid, moved with the arrows, each
// change undone in turn, saved; a hall never laid out is offered for saving.
#include "restaurant/dining_layout_screen.h"
#include "restaurant/dining_map_store.h"
#include "restaurant/restaurant_fixture.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Describes each table as "code x,y letter", where the letter is the stored one: Q for square, T
// for round, L for long.
QStringList places(const DiningLayoutScreen& s) {
    QStringList out;
    for (const auto& t : s.tables()) {
        out << QStringLiteral("%1 %2,%3 %4")
                   .arg(t.code)
                   .arg(t.place.x())
                   .arg(t.place.y())
                   .arg(dininglayout::storedShape(t.shape));
    }
    return out;
}

TEST(DiningLayoutScreen, TablesMoveOnTheGridAndEachChangeIsUndoneInTurn) {
    test::RestaurantData data;
    data.hall(QStringLiteral("1"));
    data.table(QStringLiteral("001"), QStringLiteral("1"));
    data.table(QStringLiteral("002"), QStringLiteral("1"));
    // Table 001 stands at (20,20) as a square and table 002 at (200,20) as a round table.
    diningmap::savePlaces(data.db(), QStringLiteral("1"),
                          {{QStringLiteral("001"), QPoint(20, 20), TableShape::Square},
                           {QStringLiteral("002"), QPoint(200, 20), TableShape::Round}});
    DiningLayoutScreen s(data.run);
    ASSERT_TRUE(s.open(QStringLiteral("1")));
    EXPECT_EQ(s.title(), QStringLiteral("Disposizione tavoli - sala 1 - SALA 1"));
    EXPECT_FALSE(s.modified());
    // The point (333,127) snaps to (330,130) on a grid of ten.
    EXPECT_TRUE(s.place(1, QPoint(333, 127)));
    // The point (331,131) also snaps to (330,130), so nothing changes, false is returned and no
    // undo step is added.
    EXPECT_FALSE(s.place(1, QPoint(331, 131))); // the same place on the grid
    // The table moves by whole grid steps: (330,130) plus (-20,+10) gives (310,140).
    EXPECT_TRUE(s.nudge(-2, 1));
    s.setCurrent(0);
    s.setShape(TableShape::Long);
    EXPECT_EQ(places(s), (QStringList{"001 20,20 L", "002 310,140 T"}));
    // Each undo takes back one change, the newest first. Here it is the shape change.
    s.undo();
    EXPECT_EQ(places(s), (QStringList{"001 20,20 Q", "002 310,140 T"}));
    // This undo takes back the nudge. The place at (330,130) stays, because it is an earlier
    // change.
    s.undo();
    EXPECT_EQ(places(s), (QStringList{"001 20,20 Q", "002 330,130 T"}));
    // The undo brings the current table back to the one it changed.
    EXPECT_EQ(s.current(), 1);
    s.save();
    EXPECT_FALSE(s.canUndo());
    EXPECT_FALSE(s.modified());
    // A new screen reads back from the database exactly what was saved.
    DiningLayoutScreen again(data.run);
    ASSERT_TRUE(again.open(QStringLiteral("1")));
    EXPECT_EQ(places(again), places(s));
}

// Leaving asks to save only what the operator changed; a hall laid out by the
// program is saved as it is shown.
TEST(DiningLayoutScreen, LeavingAsksOnlyForChangesAndAHallNeverLaidOutSavesAsShown) {
    // Hall 1 has two tables that were never placed; hall 2 has none.
    test::RestaurantData data;
    data.hall(QStringLiteral("1"));
    data.hall(QStringLiteral("2"));
    data.table(QStringLiteral("001"), QStringLiteral("1"));
    data.table(QStringLiteral("002"), QStringLiteral("1"));
    DiningLayoutScreen s(data.run);
    ASSERT_TRUE(s.open(QStringLiteral("1")));
    // A layout worked out by the program is not a change, so leaving asks nothing and stores
    // nothing.
    s.leave(); // nothing asked
    EXPECT_FALSE(diningmap::read(data.db(), QStringLiteral("1"), QDate(2026, 12, 12))[0].place);
    // Saving stores the automatic places as they are shown.
    s.save();
    auto stored = diningmap::read(data.db(), QStringLiteral("1"), QDate(2026, 12, 12));
    EXPECT_EQ(stored[1].place, s.tables()[1].place);
    s.setCurrent(1);
    s.nudge(1, 0);
    // Answering no to the question on leaving throws away the nudge.
    data.dialogs.answerAsk(false);
    s.leave();
    EXPECT_EQ(data.dialogs.takeQuestions(),
              QStringList{QStringLiteral("Salvare la disposizione dei tavoli ?")});
    stored = diningmap::read(data.db(), QStringLiteral("1"), QDate(2026, 12, 12));
    EXPECT_NE(stored[1].place, s.tables()[1].place);
    DiningLayoutScreen empty(data.run);
    // A hall without tables does not open, and the operator is told how to create its tables.
    EXPECT_FALSE(empty.open(QStringLiteral("2")));
    EXPECT_EQ(
        data.dialogs.takeTexts(),
        QStringList{QStringLiteral("La sala 2 non ha tavoli: generarli con \"&Genera Tavoli\"")});
}

} // namespace
} // namespace velmora
