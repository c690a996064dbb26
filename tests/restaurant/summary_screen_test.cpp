// The takings summaries read what the totals commands left in the temporary
// database; their footers are the sums of the rows.
#include "frame/database.h"
#include "frame/schema.h"
#include "restaurant/restaurant_fixture.h"
#include "restaurant/summary_screen.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmora {
namespace {

using test::RestaurantData;

// Each test gets its own temporary directory; its database path goes into run, so the screen reads
// the same file the test fills.
class SummaryScreenTest : public ::testing::Test {
protected:
    SummaryScreenTest() {
        data.run.TempDatabasePath = home.path() + QStringLiteral("/temp_risto.db");
        // The file is created if missing, and createTemp builds the temporary tables that the
        // summaries read.
        temp = Database::open(data.run.TempDatabasePath, Database::OpenMode::CreateIfMissing);
        schema::createTemp(*temp);
        // The period bounds are plain text, and the screen shows them unchanged in its captions.
        data.run.PeriodStart = QStringLiteral("01/12/2026");
        data.run.PeriodEnd = QStringLiteral("12/12/2026");
    }
    // Writes one conti_rieptotali row per payment type. Days and room takings default to zero for
    // restaurant rows; amounts are stored as Decimal variants.
    void row(const char* code, const char* description, int lunchCovers, int dinnerCovers,
             const char* lunch, const char* dinner, int days = 0, const char* rooms = "0") {
        temp->execute(QStringLiteral("INSERT INTO conti_rieptotali (codpag, descrpag, coppranzi, "
                                     "copcene, totpranzi, totcene, totgiorni, totalbergo) VALUES "
                                     "(?, ?, ?, ?, ?, ?, ?, ?)"),
                      {QLatin1String(code), QLatin1String(description), lunchCovers, dinnerCovers,
                       RestaurantData::money(lunch).toVariant(),
                       RestaurantData::money(dinner).toVariant(), days,
                       RestaurantData::money(rooms).toVariant()});
    }
    // Renders every row as its cells joined by '|', so whole rows can be compared as text.
    QStringList shown(const SummaryScreen& s) {
        QStringList out;
        for (int r = 0; r < s.rows().size(); ++r) {
            QStringList cells;
            for (int c = 0; c < s.columns().size(); ++c) {
                cells << s.cell(r, c);
            }
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    QTemporaryDir home;
    RestaurantData data;
    std::unique_ptr<Database> temp;
};

TEST_F(SummaryScreenTest, TheRestaurantTakingsByPaymentWithTheirSums) {
    row("CONT", "CONTANTI", 3, 2, "30.10", "45.50");
    row("POS1", "BANCOMAT", 0, 4, "0", "120.00"); // dinners only
    row("XXX", "SOSPESI", 2, 0, "20.25", "0");
    SummaryScreen s(data.run, SummaryScreen::Kind::Restaurant);
    s.load();
    EXPECT_EQ(s.title(), QStringLiteral("Riepilogo totali conti"));
    EXPECT_EQ(s.fromCaption(), QStringLiteral("Riepilogo totali conti dalla data:01/12/2026"));
    EXPECT_EQ(s.toCaption(), QStringLiteral("Alla data:12/12/2026"));
    EXPECT_EQ(s.columns().size(), 8);
    // Restaurant columns: code, description, takings, lunch, dinner, covers, lunch covers, dinner
    // covers. For CONT, 30.10 + 45.50 = 75,60 and 3 + 2 = 5. Amounts show with a comma.
    EXPECT_EQ(shown(s), (QStringList{QStringLiteral("CONT|CONTANTI|75,60|30,10|45,50|5|3|2"),
                                     QStringLiteral("POS1|BANCOMAT|120,00|0,00|120,00|4|0|4"),
                                     QStringLiteral("XXX|SOSPESI|20,25|20,25|0,00|2|2|0")}));
    // 30.10 + 0 + 20.25 and 45.50 + 120.00 + 0, by hand.
    EXPECT_EQ(s.lunchCovers(), 5);
    EXPECT_EQ(s.dinnerCovers(), 6);
    // 5 + 6 covers give 11; 50.35 + 165.50 gives the grand total of 215.85.
    EXPECT_EQ(s.covers(), 11);
    EXPECT_EQ(s.lunchTakings(), RestaurantData::money("50.35"));
    EXPECT_EQ(s.dinnerTakings(), RestaurantData::money("165.50"));
    EXPECT_EQ(s.grandTotal(), RestaurantData::money("215.85"));
    // The chart: lunches and dinners per payment.
    EXPECT_EQ(s.chartSeries(), (QStringList{QStringLiteral("Pranzi"), QStringLiteral("Cene")}));
    EXPECT_EQ(s.chartCategories(),
              (QStringList{QStringLiteral("CONT"), QStringLiteral("POS1"), QStringLiteral("XXX")}));
    // The first index picks the series and the second the category: (1, 1) is dinners of POS1,
    // 120.0; (0, 0) is lunches of CONT, 30.1.
    EXPECT_DOUBLE_EQ(s.chartValue(1, 1), 120.0);
    EXPECT_DOUBLE_EQ(s.chartValue(0, 0), 30.1);
}

TEST_F(SummaryScreenTest, TheRoomsTotalsWithTheBookingsListed) {
    // Room rows carry only days and room takings; their covers and meal amounts stay zero.
    row("CONT", "CONTANTI", 0, 0, "0", "0", 7, "560.00");
    row("PRE", "PRE-CONTO", 0, 0, "0", "0", 3, "210.50");
    // The three tmp_prenotazioni rows are what rooms() counts, not the summary rows.
    temp->execute(QStringLiteral("INSERT INTO tmp_prenotazioni (id) VALUES (1), (2), (3)"));
    SummaryScreen s(data.run, SummaryScreen::Kind::Rooms);
    s.load();
    EXPECT_EQ(s.title(), QStringLiteral("Riepilogo totali camere"));
    // Room columns: code, description, days, takings.
    EXPECT_EQ(shown(s), (QStringList{QStringLiteral("CONT|CONTANTI|7|560,00"),
                                     QStringLiteral("PRE|PRE-CONTO|3|210,50")}));
    // 7 + 3 days give 10, and 560.00 + 210.50 gives 770.50.
    EXPECT_EQ(s.days(), 10);
    EXPECT_EQ(s.grandTotal(), RestaurantData::money("770.50"));
    EXPECT_EQ(s.rooms(), 3);
    EXPECT_EQ(s.chartSeries(), QStringList{QStringLiteral("Camere")});
}

TEST_F(SummaryScreenTest, AnEmptySummaryShowsZeroes) {
    // Both kinds are loaded over empty tables and must give no rows and zero totals.
    for (const auto kind : {SummaryScreen::Kind::Restaurant, SummaryScreen::Kind::Rooms}) {
        SummaryScreen s(data.run, kind);
        s.load();
        EXPECT_TRUE(s.rows().isEmpty());
        EXPECT_EQ(s.grandTotal(), Decimal(0));
        EXPECT_EQ(s.covers(), 0);
        EXPECT_EQ(s.days(), 0);
        EXPECT_EQ(s.rooms(), 0);
    }
}

} // namespace
} // namespace velmora
