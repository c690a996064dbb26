// "Dividi conto": what the operator types for each line and for the covers,
// and what the split tells.
#include "restaurant/bill_screen.h"
#include "restaurant/bill_split_screen.h"
#include "restaurant/restaurant_fixture.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// The fixture's bill is on table 001 with 3 covers; the totals checked below are consistent with
// 2.00 per cover (one cover moved gives 4.80 + 2.00 = 6.80, two kept give 4.00).
class BillSplitScreenTest : public ::testing::Test {
protected:
    BillSplitScreenTest() {
        id = data.bill(QStringLiteral("001"), QStringLiteral("1"), 3, "2.00");
        BillLine coffee;
        coffee.idtesta = id;
        coffee.codart = QStringLiteral("CAFFE");
        coffee.desart = QStringLiteral("CAFFE");
        // Four coffees at 1.20 make a 4.80 line; being the only line, it is index 0 and bounds
        // every quantity typed below to 0..4.
        coffee.quantita = Decimal(4);
        coffee.prezzoun = test::RestaurantData::money("1.20");
        coffee.totale = test::RestaurantData::money("4.80");
        bills::saveLine(data.db(), coffee);
    }

    test::RestaurantData data;
    int id = 0;
};

TEST_F(BillSplitScreenTest, QuantitiesAndCoversAreCheckedAsTyped) {
    BillSplitScreen s(data.run);
    ASSERT_TRUE(s.open(id));
    EXPECT_EQ(s.title(), QStringLiteral("Dividi conto %1 - tavolo 001").arg(id));
    const struct {
        const char* typed;
        bool accepted;
        const char* shown;
    } cases[] = {{"2", true, "2"}, {"1,5", true, "1,50"}, {"4", true, "4"},  {"0", true, ""},
                 {"5", false, ""}, {"-1", false, ""},     {"due", false, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(s.setMoving(0, QLatin1String(c.typed)), c.accepted);
        EXPECT_EQ(s.moving(0), QLatin1String(c.shown));
        // takeTexts drains the collected messages, so each case sees only the dialog its own input
        // raised.
        EXPECT_EQ(data.dialogs.takeTexts(),
                  c.accepted ? QStringList()
                             : QStringList{"Quantità da spostare non valida: da 0 a 4"});
    }
    // Covers are a plain text field checked only when coversLeft runs: 4 exceeds the bill's 3, so
    // the range shown is 0 to 3.
    s.covers = QStringLiteral("4");
    EXPECT_FALSE(s.coversLeft());
    EXPECT_EQ(data.dialogs.takeTexts(), QStringList{"Coperti da spostare non validi: da 0 a 3"});
    // toggleWhole moves the whole line, all 4 coffees, overriding any typed quantity.
    s.toggleWhole(0);
    s.covers = QStringLiteral("1");
    EXPECT_EQ((QStringList{s.movingTotalText(), s.keptTotalText()}),
              (QStringList{"€ 6,80", "€ 4,00"}));
}

TEST_F(BillSplitScreenTest, TheSplitTellsWhatItMadeOrWhyNot) {
    BillSplitScreen s(data.run);
    ASSERT_TRUE(s.open(id));
    // Nothing chosen yet, so the split is refused with the first message below.
    EXPECT_FALSE(s.split());
    s.toggleWhole(0);
    // The whole line plus all 3 covers would leave the original bill empty, which is refused.
    s.covers = QStringLiteral("3");
    EXPECT_FALSE(s.split());
    s.covers = QStringLiteral("1");
    ASSERT_TRUE(s.split());
    // Messages pile up across the three split calls and are checked here in the order they were
    // raised.
    EXPECT_EQ(data.dialogs.takeTexts(),
              (QStringList{"Indicare le righe o i coperti da spostare nel nuovo conto",
                           QStringLiteral("Il nuovo conto prenderebbe tutto: deve restare qualcosa "
                                          "nel conto %1")
                               .arg(id),
                           QStringLiteral("Creato il conto %1 del tavolo 001").arg(s.newId())}));
    EXPECT_EQ(bills::header(data.db(), s.newId())->coperti, 1);
    // A bill closed is not opened for a split.
    data.document(id, QStringLiteral("2026R100000001"));
    BillSplitScreen closed(data.run);
    EXPECT_FALSE(closed.open(id));
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList{QStringLiteral("Il conto %1 è chiuso: non si può dividere").arg(id)});
}

// The bill window's "Dividi conto" shows the bill as the split left it; its
// "Sposta conto" onto a table with an open bill closes the screen, the bill
// being no more.
TEST_F(BillSplitScreenTest, TheBillScreenFollowsItsSplitAndItsMove) {
    data.hall(QStringLiteral("1"));
    data.table(QStringLiteral("001"), QStringLiteral("1"));
    data.table(QStringLiteral("002"), QStringLiteral("1"));
    const int other = data.bill(QStringLiteral("002"));
    BillScreen bill(data.run);
    ASSERT_TRUE(bill.open(QString::number(id)));
    ASSERT_TRUE(bill.canMoveOrSplit());
    // Stands in for the split window BillScreen opens: it splits off the whole line and one cover
    // and returns whether that worked.
    data.dialogs.answerScreen([&](const ScreenRequest& request) {
        BillSplitScreen split(data.run);
        EXPECT_TRUE(split.open(test::requestOf<BillSplitRequest>(request).id));
        split.toggleWhole(0);
        split.covers = QStringLiteral("1");
        return ScreenResult{split.split(), {}};
    });
    bill.split();
    EXPECT_EQ(data.dialogs.takeScreenRequests().size(), 1);
    // The bill window reloads after the split: its only line went away, and 3 - 1 = 2 covers
    // remain.
    EXPECT_EQ(bill.lines().count(), 0);
    EXPECT_EQ(bill.header().coperti, 2);
    EXPECT_FALSE(bill.closeRequested());
    data.dialogs.takeTexts();
    // The prompt's answer is the code of the target table, whose bill is open.
    data.dialogs.answerPrompt(QStringLiteral("2"));
    bill.moveToTable();
    EXPECT_TRUE(bill.closeRequested());
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList{QStringLiteral("Il conto %1 è stato unito al conto %2 del tavolo 002")
                              .arg(id)
                              .arg(other)});
    // The merged bill's 4 covers include the 2 this bill still had.
    EXPECT_EQ(bills::header(data.db(), other)->coperti, 4);
}

} // namespace
} // namespace velmora
