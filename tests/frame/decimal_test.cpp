#include "frame/decimal.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace velmora {
namespace {

TEST(Decimal, ParsesPlainAndItalianText) {
    const struct {
        const char* text;
        std::int64_t units;
    } cases[] = {{"12.5", 125000}, {"-3", -30000}, {"1.234,50", 12345000}, {"7,5", 75000},
                 {"0.00005", 0},   {"0.00015", 2}, {"0.00025", 2},         {"1234.56789", 12345679},
                 {"+2", 20000},    {"1.0e-05", 0}, {"90", 900000}};
    for (const auto& c : cases) {
        const auto value = Decimal::parse(QLatin1String(c.text));
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_EQ(value->units(), c.units) << c.text;
    }
    for (const char* bad : {"", "abc", "1.2.3", "-", "12a"}) {
        EXPECT_FALSE(Decimal::parse(QLatin1String(bad)).has_value()) << bad;
    }
}

TEST(Decimal, ArithmeticIsExact) {
    const Decimal ninety = *Decimal::parse(QStringLiteral("90.00"));
    EXPECT_EQ(ninety.percent(Decimal(10)), Decimal(9));
    // 0.1 + 0.2 is 0.3, unlike binary floating point.
    EXPECT_EQ(*Decimal::parse(QStringLiteral("0.1")) + *Decimal::parse(QStringLiteral("0.2")),
              *Decimal::parse(QStringLiteral("0.3")));
    // 0.35 kg at 45.00 per kg.
    EXPECT_EQ(*Decimal::parse(QStringLiteral("0.35")) * Decimal(45),
              *Decimal::parse(QStringLiteral("15.75")));
    EXPECT_EQ(Decimal(10).dividedBy(Decimal(3)).units(), 33333);
    EXPECT_EQ(Decimal(1).dividedBy(Decimal(0)), Decimal(0));
}

TEST(Decimal, RoundsHalfToEvenAndUp) {
    const struct {
        const char* value;
        int decimals;
        const char* expected;
    } cases[] = {{"2.345", 2, "2.34"}, {"2.355", 2, "2.36"}, {"2.5", 0, "2"},      {"3.5", 0, "4"},
                 {"-2.5", 0, "-2"},    {"1.005", 2, "1"},    {"1.0051", 2, "1.01"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Decimal::parse(QLatin1String(c.value))->roundedHalfEven(c.decimals),
                  *Decimal::parse(QLatin1String(c.expected)))
            << c.value;
    }
    // Amounts to the cent: half away from zero.
    const struct {
        const char* value;
        int decimals;
        const char* expected;
    } away[] = {{"1.125", 2, "1.13"},  {"-1.125", 2, "-1.13"}, {"2.345", 2, "2.35"},
                {"1.1249", 2, "1.12"}, {"2.5", 0, "3"},        {"-0.5", 0, "-1"}};
    for (const auto& c : away) {
        EXPECT_EQ(Decimal::parse(QLatin1String(c.value))->roundedHalfAway(c.decimals),
                  *Decimal::parse(QLatin1String(c.expected)))
            << c.value;
    }
}

TEST(Decimal, FormatsTheItalianWay) {
    const struct {
        const char* value;
        int decimals;
        const char* shown;
    } cases[] = {
        {"1234.5", 2, "1.234,50"},  {"0", 2, "0,00"},     {"-1234567.891", 2, "-1.234.567,89"},
        {"999.995", 2, "1.000,00"}, {"12", 0, "12"},      {"-0.001", 2, "0,00"},
        {"12.3456", 4, "12,3456"},  {"1.125", 2, "1,13"}, {"2.345", 2, "2,35"},
        {"-1.125", 2, "-1,13"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Decimal::parse(QLatin1String(c.value))->toItalian(c.decimals),
                  QLatin1String(c.shown))
            << c.value;
    }
    EXPECT_EQ(Decimal::parse(QStringLiteral("-12.5"))->toPlainString(), QStringLiteral("-12.5"));
    EXPECT_EQ(Decimal(7).toPlainString(), QStringLiteral("7"));
}

TEST(Decimal, ReadsDatabaseValues) {
    EXPECT_EQ(Decimal::fromVariant(QVariant()), Decimal(0));
    EXPECT_EQ(Decimal::fromVariant(QVariant(3)), Decimal(3));
    EXPECT_EQ(Decimal::fromVariant(QVariant(QStringLiteral("12.3400"))),
              *Decimal::parse(QStringLiteral("12.34")));
    // A sum of binary floats lands back on the exact value.
    EXPECT_EQ(Decimal::fromVariant(QVariant(0.1 + 0.2)), *Decimal::parse(QStringLiteral("0.3")));
}

// Every operation refuses a result beyond 922.337.203.685.477,5807 either way
// instead of wrapping around; the limits themselves are values.
TEST(Decimal, RefusesOverflowAtTheLimits) {
    const Decimal max = Decimal::fromUnits(Decimal::kMaxUnits);
    const Decimal min = -max;
    const Decimal unit = Decimal::fromUnits(1);
    EXPECT_EQ(*Decimal::parse(QStringLiteral("922337203685477.5807")), max);
    EXPECT_EQ(*Decimal::parse(QStringLiteral("-922.337.203.685.477,5807")), min);
    EXPECT_EQ(max - unit + unit, max);
    EXPECT_EQ(min + unit - unit, min);
    EXPECT_EQ(Decimal::fromWhole(922337203685477) + *Decimal::parse(QStringLiteral("0.5807")), max);
    EXPECT_EQ(max.dividedBy(Decimal(1)), max);
    EXPECT_EQ(max * Decimal(1), max);

    const std::function<Decimal()> overflows[] = {
        [&] { return max + unit; },
        [&] { return min - unit; },
        [&] { return max - min; },
        [&] {
            Decimal d = max;
            return d += unit;
        },
        [&] {
            Decimal d = min;
            return d -= unit;
        },
        [&] { return max * Decimal(2); },
        [&] { return min * *Decimal::parse(QStringLiteral("1.0001")); },
        // 30.370.005 squared is just past the limit.
        [&] { return Decimal::fromWhole(30370005) * Decimal::fromWhole(30370005); },
        [&] { return max.dividedBy(*Decimal::parse(QStringLiteral("0.9999"))); },
        [&] { return max.roundedHalfEven(0); },
        [&] { return max.percent(Decimal(200)); },
        [] { return Decimal::fromUnits(std::numeric_limits<std::int64_t>::min()); },
        [] { return Decimal::fromWhole(922337203685478); },
        [] { return Decimal::fromWhole(-922337203685478); },
        [] { return *Decimal::parse(QStringLiteral("922337203685477.5808")); },
        [] { return *Decimal::parse(QStringLiteral("-922337203685477.5808")); },
        // Rounded half to even onto the first value beyond.
        [] { return *Decimal::parse(QStringLiteral("922337203685477.58075")); },
        [] { return *Decimal::parse(QStringLiteral("99999999999999999999999999999999999")); },
        [] { return *Decimal::parse(QStringLiteral("1e300")); },
        [] { return Decimal::fromVariant(QVariant(qlonglong{922337203685478})); },
        [] { return Decimal::fromVariant(QVariant(std::numeric_limits<qulonglong>::max())); },
        [] { return Decimal::fromVariant(QVariant(1e15)); },
        [] { return Decimal::fromVariant(QVariant(std::nan(""))); },
        [] { return Decimal::fromVariant(QVariant(QStringLiteral("1000000000000000"))); },
    };
    for (std::size_t i = 0; i < std::size(overflows); ++i) {
        EXPECT_THROW(overflows[i](), DecimalOverflow) << "case " << i;
    }
    // Malformed text is still just not a number.
    EXPECT_FALSE(Decimal::parse(QStringLiteral("99999999999999999999x")).has_value());
}

TEST(Decimal, DecimalsBeyondTheEighteenthStillBreakATie) {
    EXPECT_EQ(Decimal::parse(QStringLiteral("0.000050000000000000000001"))->units(), 1);
    EXPECT_EQ(Decimal::parse(QStringLiteral("0.000050000000000000000000"))->units(), 0);
    EXPECT_EQ(Decimal::parse(QStringLiteral("0.000150000000000000000000"))->units(), 2);
}

} // namespace
} // namespace velmora
