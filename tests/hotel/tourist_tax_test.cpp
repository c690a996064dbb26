/*
 * Checks tourist_tax::compute on its own, without a database. Given rules made of dated rates, an
 * age limit and a night cap, it prices each person night by night from arrival to departure and
 * adds up a total. The cases fix the cap, ages taken at arrival, exemption reasons, and nights
 * with no rate or a zero rate.
 */
#include "hotel/duties/tourist_tax.h"

#include <gtest/gtest.h>

namespace velmora::tourist_tax {
namespace {

// All the texts passed here parse, so the result is dereferenced without a check.
Decimal money(const char* text) {
    return *Decimal::parse(QLatin1String(text));
}

// Two seasons, children under 14 exempt, at most 5 nights a stay.
Rules rules() {
    // The rates come first, then the age limit, then the maximum nights.
    return {{{QDate(2026, 6, 1), QDate(2026, 9, 30), money("2.50")},
             {QDate(2026, 10, 1), QDate(2027, 5, 31), money("1.50")}},
            14,
            5};
}

// A family of three for seven nights across the change of season, the child
// exempt: computed by hand night by night.
TEST(TouristTax, AStayWithAnExemptChildAndMoreNightsThanTheMaximum) {
    const QDate arrival(2026, 9, 28);
    // The departure is the day after the last night, so leaving on 5 October gives seven nights.
    const QDate departure(2026, 10, 5); // 7 nights: 28, 29, 30 Sept, 1-4 Oct
    const StayTax stay = compute(rules(), arrival, departure,
                                 {{1, QDate(1980, 3, 1), {}},
                                  {2, QDate(1982, 10, 10), {}},
                                  {3, QDate(2015, 9, 29), {}}}); // 10 at arrival
    ASSERT_EQ(stay.persons.size(), 3);
    // Taxed: the first 5 nights, 3 at 2.50 and 2 at 1.50 = 10.50 each adult.
    for (int i : {0, 1}) {
        EXPECT_EQ(stay.persons[i].nightsTaxed, 5);
        EXPECT_EQ(stay.persons[i].nightsExempt, 0);
        EXPECT_EQ(stay.persons[i].amount, money("10.50"));
    }
    EXPECT_EQ(stay.persons[2].nightsTaxed, 0);
    EXPECT_EQ(stay.persons[2].nightsExempt, 5);
    EXPECT_EQ(stay.persons[2].reason, QStringLiteral("Minore di 14 anni"));
    EXPECT_EQ(stay.persons[2].amount, Decimal());
    // Two adults at 10.50 each, with the child paying nothing.
    EXPECT_EQ(stay.total, money("21.00"));
}

TEST(TouristTax, ReasonsAgesAndNightsWithoutARate) {
    const struct {
        const char* name;
        QDate arrival;
        QDate departure;
        Person guest;
        int taxed;
        int exempt;
        const char* amount;
        const char* reason;
    } cases[] = {
        {"exempt for a reason chosen on the stay",
         QDate(2026, 7, 1),
         QDate(2026, 7, 3),
         {1, QDate(1970, 1, 1), QStringLiteral("AUTISTA")},
         0,
         2,
         "0",
         "AUTISTA"},
        {"fourteen on the day of arrival pays",
         QDate(2026, 7, 1),
         QDate(2026, 7, 2),
         {1, QDate(2012, 7, 1), {}},
         1,
         0,
         "2.50",
         ""},
        {"fourteen the day after arrival is exempt",
         QDate(2026, 7, 1),
         QDate(2026, 7, 2),
         {1, QDate(2012, 7, 2), {}},
         0,
         1,
         "0",
         "Minore di 14 anni"},
        {"no birth date pays", QDate(2026, 7, 1), QDate(2026, 7, 2), {1, {}, {}}, 1, 0, "2.50", ""},
        {"nights before the first season are not counted",
         QDate(2026, 5, 30),
         QDate(2026, 6, 2),
         {1, QDate(1970, 1, 1), {}},
         1,
         0,
         "2.50",
         ""},
        {"no nights",
         QDate(2026, 7, 1),
         QDate(2026, 7, 1),
         {1, QDate(1970, 1, 1), {}},
         0,
         0,
         "0",
         ""},
    };
    // The autumn rate is removed and a zero rate runs from 1 January to 30 May, which leaves 31
    // May with no rate. The 30 May to 2 June case crosses all three: 30 May at zero, 31 May
    // without a rate, and 1 June at 2.50, which is the only night counted.
    Rules r = rules();
    r.rates.first().from = QDate(2026, 6, 1);
    r.rates.removeLast(); // only the summer has a rate
    r.rates.append({QDate(2026, 1, 1), QDate(2026, 5, 30), Decimal()});
    // Age is taken on the arrival day. Born 1 July 2012, a guest is 14 on 1 July 2026 and pays;
    // one born a day later is still 13 and is exempt.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a single guest, so that person's amount must equal the stay's total.
        const StayTax stay = compute(r, c.arrival, c.departure, {c.guest});
        ASSERT_EQ(stay.persons.size(), 1);
        EXPECT_EQ(stay.persons[0].nightsTaxed, c.taxed);
        EXPECT_EQ(stay.persons[0].nightsExempt, c.exempt);
        EXPECT_EQ(stay.persons[0].amount, money(c.amount));
        EXPECT_EQ(stay.persons[0].reason, QLatin1String(c.reason));
        EXPECT_EQ(stay.total, money(c.amount));
    }
}

} // namespace
} // namespace velmora::tourist_tax
