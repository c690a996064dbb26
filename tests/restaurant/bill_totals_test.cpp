/*
 * Table-driven tests of the pure bill arithmetic and of input parsing: weighed-dish prices, line
 * totals, table codes, lunch or dinner by hour, the course of a new line, bill totals, service
 * rounding, and typed header values with their refusal messages. Each case list pairs inputs with
 * the expected Decimal or text. The values streamed after each expectation name the failing case.
 */
#include "restaurant/bill_totals.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// The parse result is dereferenced unchecked, so every literal given here must be a valid decimal
// written with a dot.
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
    // The price is per kilogram times grams/1000, rounded once to a whole unit, half to even:
    // 30.00 × 0.250 = 7.5 gives 8, 18.00 × 0.250 = 4.5 gives 4. For 1749.975 × 0.002 = 3.49995 the
    // result is 3; rounding to cents first would give 3.50 and then 4.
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
        {"8", "3", false, 1, "8"},           {"7.50", "3", false, 0, "22.50"},
        {"2.345", "1", false, 0, "2.35"}, // to the cent, half away from zero
        {"2.355", "1", false, 0, "2.36"},    {"3.3333", "0.5", false, 0, "1.67"},
        {"-5.00", "2", false, 0, "-10.00"},  {"2.25", "0.5", false, 0, "1.13"},
        {"-2.25", "0.5", false, 0, "-1.13"}, {"40.005", "3", true, 0, "40.01"},
    };
    // A lump sum gives the price whatever the quantity, and so does a weighed line (grams above
    // zero). Otherwise price × quantity is rounded to the cent, half away from zero: 2.25 × 0.5 =
    // 1.125 gives 1.13, and -1.125 gives -1.13. A lump-sum price is rounded too: 40.005 gives
    // 40.01.
    for (const auto& c : cases) {
        EXPECT_EQ(bills::lineTotal(money(c.price), money(c.quantity), c.lumpSum, c.grams),
                  money(c.total))
            << c.price << " x " << c.quantity;
    }
    // Case and trailing spaces do not matter: "fo " is a lump sum, while any other code such as
    // "NR" is not.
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
    // Input is trimmed and uppercased. Codes of three or more characters stay as typed. Shorter
    // ones become their leading digits padded to three, so "7A" gives 007, "AB" with no digits
    // gives 000, and an empty code stays empty.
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
    // readTime accepts hours 0–23 and minutes 0–59. mealOf looks only at the hour: 17:59 is lunch
    // "P" and 18:00 is dinner "C". hourOf must read the hour back from the formatted text.
    for (const auto& c : cases) {
        const auto time = bills::readTime(QLatin1String(c.hours), QLatin1String(c.minutes));
        ASSERT_TRUE(time) << c.hours << ":" << c.minutes;
        EXPECT_EQ(bills::mealOf(time->hour), QLatin1String(c.meal)) << c.hours;
        EXPECT_EQ(bills::hourOf(time->text()), time->hour);
    }
    // Single digits are padded to two, so 7 and 5 give "07:05".
    EXPECT_EQ(bills::readTime(QStringLiteral("7"), QStringLiteral("5"))->text(),
              QStringLiteral("07:05"));
    // Refused: an hour of 24, a minute of 60, letters, an empty part, a sign, and three digits.
    for (const auto& [hours, minutes] :
         {std::pair{"24", "00"}, std::pair{"12", "60"}, std::pair{"1a", "00"}, std::pair{"", "10"},
          std::pair{"-1", "10"}, std::pair{"123", "10"}}) {
        EXPECT_FALSE(bills::readTime(QLatin1String(hours), QLatin1String(minutes)))
            << hours << ":" << minutes;
    }
    // Empty text has no hour and gives -1.
    EXPECT_EQ(bills::hourOf(QString()), -1);
}

TEST(BillRules, ANewLineStartsAtTheHighestCourseOnTheBill) {
    // No course yet, or course 0, starts at 1; a higher course is kept but capped at 9, so 12
    // gives 9.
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
    // The covers total is covers × cover price, and toPay is dishes + covers − discount, with the
    // service kept out of it: 84.50 + 3 × 2.00 − 10.00 = 80.50, and 12.00 + 4 × 2.50 = 22.00. The
    // second case still pays 84.50 while its service is 9.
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

// Up to the next whole unit only when something is left over, on the exact product.
TEST(BillRules, TheServiceIsRoundedUpToTheWholeUnit) {
    const struct {
        const char* dishes;
        const char* percent;
        int service;
    } cases[] = {
        {"84.50", "10", 9},    // 8.45
        {"90.00", "10", 9},    // exactly 9, never 10
        {"80.00", "12.5", 10}, // exactly 10
        {"99.99", "12.5", 13}, // 12.49875
        {"33.33", "15", 5},    // 4.9995
        {"100.01", "10", 11},  // 10.001
        {"0.01", "0.01", 1},   // 0.000001: below the fourth decimal, still a fraction
        {"250.00", "0", 0},    {"0.01", "100", 1}, {"1234.56", "100", 1235},
    };
    // The service is dishes × percent / 100, raised to the next whole unit whenever any fraction
    // is left: 99.99 at 12.5 is 12.49875 and gives 13. An exact 9 from 90.00 at 10 stays 9, and
    // even 0.000001 gives 1.
    for (const auto& c : cases) {
        EXPECT_EQ(bills::serviceAmount(money(c.dishes), money(c.percent)), Decimal(c.service))
            << c.percent << "% of " << c.dishes;
    }
}

TEST(BillRules, TypedHeaderValuesAreReadOrRefusedWithTheirReason) {
    const QString tooFine = QStringLiteral("Sconto non valido: un importo al centesimo");
    const QString negative = QStringLiteral("Lo sconto non può essere negativo");
    const QString notAnAmount = QStringLiteral("Valore inserito non valido");
    const QString percentRefused = QStringLiteral(
        "Percentuale di servizio non valida: un numero da 0 a 100, al massimo con due decimali");
    const QString priceRefused =
        QStringLiteral("Prezzo del coperto non valido: un importo da 0 a 9.999,99, al centesimo");
    // A discount is checked against the bill total passed in (100 here), so "100" passes and
    // "100,01" is refused with both amounts in Italian notation.
    enum Kind { Discount, Percent, CoverPrice };
    const struct {
        Kind kind;
        const char* typed;
        const char* value; // nullptr when refused
        QString refusal;
    } cases[] = {
        {Discount, "", "0", {}},
        {Discount, "7,5", "7.5", {}}, // the decimal comma
        {Discount, "100", "100", {}}, // the whole bill
        {Discount, "100,01", nullptr,
         QStringLiteral("Lo sconto di 100,01 supera il totale del conto (100,00)")},
        {Discount, "-5", nullptr, negative},
        {Discount, "1,005", nullptr, tooFine},
        {Discount, "7.5", nullptr, notAnAmount},
        {Discount, "dieci", nullptr, notAnAmount},
        {Percent, "", "0", {}},
        {Percent, "10", "10", {}},
        {Percent, "12,5", "12.5", {}},
        {Percent, "100", "100", {}},
        {Percent, "250", nullptr, percentRefused},
        {Percent, "abc", nullptr, percentRefused},
        {Percent, "-1", nullptr, percentRefused},
        {Percent, "10,125", nullptr, percentRefused},
        {CoverPrice, "2,50", "2.5", {}},
        {CoverPrice, "9.999,99", "9999.99", {}},
        {CoverPrice, "", "0", {}},
        {CoverPrice, "2,505", nullptr, priceRefused},
        {CoverPrice, "-1", nullptr, priceRefused},
        {CoverPrice, "10.000", nullptr, priceRefused},
        {CoverPrice, "due", nullptr, priceRefused},
    };
    // A comma is the decimal mark: "7.5" is not an amount for a discount. For the cover price a
    // dot groups thousands ("9.999,99"), and 10.000 exceeds the limit. An empty field reads as 0
    // for all three kinds.
    for (const auto& c : cases) {
        const QString typed = QLatin1String(c.typed);
        const bills::TypedValue read = c.kind == Discount ? bills::readDiscount(typed, Decimal(100))
                                       : c.kind == Percent ? bills::readServicePercent(typed)
                                                           : bills::readCoverPrice(typed);
        if (c.value == nullptr) {
            EXPECT_FALSE(read.value) << c.typed;
            EXPECT_EQ(read.refusal, c.refusal) << c.typed;
        } else {
            EXPECT_EQ(read.value, std::optional<Decimal>(money(c.value))) << c.typed;
        }
    }
    for (const auto& [typed, covers] :
         {std::pair{"3", 3}, std::pair{"999", 999}, std::pair{"0", 0}, std::pair{"1000", 0},
          std::pair{"tre", 0}, std::pair{"", 0}}) {
        // value_or(0) makes a refusal compare like a typed 0. Here 0 to 999 are accepted and 1000,
        // words and empty give 0.
        EXPECT_EQ(bills::readCovers(QLatin1String(typed)).value_or(0), covers) << typed;
    }
}

} // namespace
} // namespace velmora
