#include "dishes/widgets/dish_statistics_window.h"

#include <QFont>
#include <gtest/gtest.h>

namespace velmora {
namespace {

Decimal number(const char* text) {
    return *Decimal::parse(QLatin1String(text));
}

// The table shows quantities with the decimals they have and amounts with
// two, the Italian way, and ends with the totals in bold.
TEST(DishSalesModelTest, RowsThenTheTotalsTheItalianWay) {
    DishSalesModel model;
    EXPECT_EQ(model.rowCount(), 0); // nothing shown: no totals row either
    model.show(
        {{QStringLiteral("P01"), QStringLiteral("Spaghetti"), QStringLiteral("PRI"),
          QStringLiteral("Primi"), number("2"), number("0.5"), number("1234.5"), number("6.25")},
         {QStringLiteral("S01"),
          QStringLiteral("Tagliata"),
          QStringLiteral("SEC"),
          {},
          number("1"),
          number("1.25"),
          number("18.5"),
          number("18.5")}});
    ASSERT_EQ(model.rowCount(), 3);
    auto text = [&](int row) {
        QStringList cells;
        for (int c = 0; c < DishSalesModel::ColumnCount; ++c) {
            cells << model.data(model.index(row, c), Qt::DisplayRole).toString();
        }
        return cells.join(QLatin1Char('|'));
    };
    EXPECT_EQ(text(0), QStringLiteral("P01|Spaghetti|Primi|2|1.234,50|0,5|6,25|2,5|1.240,75"));
    // A category without a description shows its code.
    EXPECT_EQ(text(1), QStringLiteral("S01|Tagliata|SEC|1|18,50|1,25|18,50|2,25|37,00"));
    EXPECT_EQ(text(2), QStringLiteral("|TOTALE||3|1.253,00|1,75|24,75|4,75|1.277,75"));
    EXPECT_TRUE(model.data(model.index(2, 1), Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(model.data(model.index(0, 1), Qt::FontRole).isValid());
}

} // namespace
} // namespace velmora
