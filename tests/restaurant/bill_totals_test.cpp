#include "restaurant/bill_totals.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

Decimal money(const char* text) {
    return *Decimal::parse(QLatin1String(text));
}

TEST(BillRules, AWeighedDishIsPricedToTheWholeUnitHalfToEven) {
    const struct {
        const char* perKilogram;
        int grams;
        const char* price;
    } cases[] = {
        {"30.00", 250, "8"},   // 7.5 goes to the even 8
        {"18.00", 250, "4"},   // 4.5 goes to the even 4
        {"22.00", 125, "3"},   // 2.75
        {"45.00", 1150, "52"}, // 51.75
        {"55.00", 0, "0"},     // not weighed yet
        {"9.99", 1, "0"},      // 0.00999
        {"1749.975", 2, "3"},  // 3.49995: one rounding of the exact product, not two
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bills::weightPrice(money(c.perKilogram), c.grams), money(c.price))
            << c.perKilogram << " x " << c.grams << " g";
    }
}

TEST(BillRules, ALineTotalIsTheUnitPriceForALumpSumOrAWeighedDish) {
    const struct {
        const char* price;
        const char* quantity;
        bool lumpSum;
        int grams;
        const char* total;
    } cases[] = {
        {"40.00", "3", true, 0, "40.00"}, // "FO" at quantity 3
        {"8", "3", false, 250, "8"},      // weighed: the quantity does not count
        {"8", "3", false, 1, "8"},          {"7.50", "3", false, 0, "22.50"},
        {"2.345", "1", false, 0, "2.34"}, // to the cent, half to even
        {"2.355", "1", false, 0, "2.36"},   {"3.3333", "0.5", false, 0, "1.67"},
        {"-5.00", "2", false, 0, "-10.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bills::lineTotal(money(c.price), money(c.quantity), c.lumpSum, c.grams),
                  money(c.total))
            << c.price << " x " << c.quantity;
    }
    EXPECT_TRUE(bills::isLumpSum(QStringLiteral("fo ")));
    EXPECT_FALSE(bills::isLumpSum(QStringLiteral("NR")));
}

TEST(BillRules, TablesShorterThanThreeCharactersAreNumbers) {
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {{"7", "007"},     {"12", "012"},  {" 7 ", "007"},
                 {"a101", "A101"}, {"100", "100"}, {"7A", "007"},
                 {"AB", "000"},    {"", ""},       {"TERRAZZA1", "TERRAZZA1"}};
    for (const auto& c : cases) {
        EXPECT_EQ(bills::tableCode(QLatin1String(c.typed)), QLatin1String(c.stored)) << c.typed;
    }
}

TEST(BillRules, OnlyTheHourDecidesLunchOrDinner) {
    const struct {
        const char* hours;
        const char* minutes;
        const char* meal;
    } cases[] = {{"17", "45", "P"}, {"17", "59", "P"}, {"18", "00", "C"},
                 {"18", "05", "C"}, {"0", "30", "P"},  {"23", "59", "C"}};
    for (const auto& c : cases) {
        const auto time = bills::readTime(QLatin1String(c.hours), QLatin1String(c.minutes));
        ASSERT_TRUE(time) << c.hours << ":" << c.minutes;
        EXPECT_EQ(bills::mealOf(time->hour), QLatin1String(c.meal)) << c.hours;
        EXPECT_EQ(bills::hourOf(time->text()), time->hour);
    }
    EXPECT_EQ(bills::readTime(QStringLiteral("7"), QStringLiteral("5"))->text(),
              QStringLiteral("07:05"));
    for (const auto& [hours, minutes] :
         {std::pair{"24", "00"}, std::pair{"12", "60"}, std::pair{"1a", "00"}, std::pair{"", "10"},
          std::pair{"-1", "10"}, std::pair{"123", "10"}}) {
        EXPECT_FALSE(bills::readTime(QLatin1String(hours), QLatin1String(minutes)))
            << hours << ":" << minutes;
    }
    EXPECT_EQ(bills::hourOf(QString()), -1);
}

TEST(BillRules, ANewLineStartsAtTheHighestCourseOnTheBill) {
    EXPECT_EQ(bills::courseForNewLine(std::nullopt), 1);
    EXPECT_EQ(bills::courseForNewLine(3), 3);
    EXPECT_EQ(bills::courseForNewLine(0), 1);
    EXPECT_EQ(bills::courseForNewLine(12), 9);
}

TEST(BillRules, TotalsCoversDiscountAndService) {
    const struct {
        const char* dishes;
        int covers;
        const char* coverPrice;
        const char* discount;
        const char* percent;
        const char* coversTotal;
        const char* service;
        const char* toPay;
    } cases[] = {
        {"84.50", 3, "2.00", "10.00", "0", "6.00", "0", "80.50"},
        {"84.50", 0, "2.00", "0", "10", "0", "9", "84.50"}, // 8.45 up to 9
        {"90.00", 0, "0", "0", "10", "0", "9", "90.00"},    // exactly 9, not 10
        {"12.00", 4, "2.50", "0", "0", "10.00", "0", "22.00"},
    };
    for (const auto& c : cases) {
        const bills::BillTotals t =
            bills::billTotals(money(c.dishes), c.covers, money(c.coverPrice), money(c.discount),
                              money(c.percent), Decimal(0));
        EXPECT_EQ(t.dishes, money(c.dishes));
        EXPECT_EQ(t.covers, money(c.coversTotal)) << c.dishes;
        EXPECT_EQ(t.service, money(c.service)) << c.dishes;
        EXPECT_EQ(t.toPay, money(c.toPay)) << c.dishes;
    }
    // Without dishes the service stays what was stored.
    EXPECT_EQ(
        bills::billTotals(Decimal(0), 2, Decimal(2), Decimal(0), Decimal(10), Decimal(7)).service,
        Decimal(7));
}

} // namespace
} // namespace velmora
