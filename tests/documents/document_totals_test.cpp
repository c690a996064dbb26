/*
 * Checks the document arithmetic: the VAT inside a gross amount, the split of lines, covers and
 * discount into at most kVatSlots VAT slots, amounts kept outside VAT, the grouping of bill lines
 * by category, and the rounding of a line. Every amount is a Decimal built from text, so each
 * expected value is exact. The cases trace rounding half away from zero, at the cent for amounts
 * and at the fourth decimal for unit prices.
 */
#include "documents/document_totals.h"

#include <gtest/gtest.h>

namespace velmora::documents {
namespace {

// Dereferences the parse result unchecked, so every literal passed in must be a valid decimal.
Decimal money(const char* text) {
    return *Decimal::parse(QLatin1String(text));
}

// One unit at its total, so the unit price equals the total and only the VAT code decides the
// slot.
WorkLine line(const char* code, const char* total, const char* vat) {
    WorkLine l;
    l.codart = QLatin1String(code);
    l.quantita = Decimal(1);
    l.totale = money(total);
    l.prezzoUn = l.totale;
    l.codiva = QLatin1String(vat);
    return l;
}

// Only N1 carries the third field, the Natura. E and N, also at zero, still count as slots in the
// sixth-code test, while N1 ends up in outsideVat.
const QHash<QString, VatRate> kRates = {
    {QStringLiteral("04"), {money("4"), QStringLiteral("IVA 4%"), {}}},
    {QStringLiteral("10"), {money("10"), QStringLiteral("IVA 10%"), {}}},
    {QStringLiteral("22"), {money("22"), QStringLiteral("IVA 22%"), {}}},
    {QStringLiteral("05"), {money("5"), QStringLiteral("IVA 5%"), {}}},
    {QStringLiteral("E"), {money("0"), QStringLiteral("ESENTE"), {}}},
    {QStringLiteral("N"), {money("0"), QStringLiteral("NON IMPONIBILE"), {}}},
    {QStringLiteral("N1"), {money("0"), QStringLiteral("ESCLUSO ART.15"), QStringLiteral("N1")}},
};

// The VAT inside a gross is gross × rate ÷ (100 + rate) to the cent: 84.50 × 10 ÷ 110 gives 7.68,
// and 1.17 × 4 ÷ 104 gives exactly 0.045, which rounds up to 0.05.
TEST(DocumentTotals, TheVatInsideAnAmountIsExactToTheCent) {
    const struct {
        const char* gross;
        const char* rate;
        const char* vat;
    } cases[] = {
        {"110.00", "10", "10.00"}, {"84.50", "10", "7.68"}, // 7.6818...
        {"122.00", "22", "22.00"}, {"1.17", "4", "0.05"},   // exactly 0.045: half away from zero
        {"0.13", "4", "0.01"},                              // exactly 0.005
        {"-1.17", "4", "-0.05"},                            // a credit rounds the same way
        {"99.99", "0", "0.00"},    {"0.00", "22", "0.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(includedVat(money(c.gross), money(c.rate)), money(c.vat))
            << c.gross << " at " << c.rate << "%";
    }
}

TEST(DocumentTotals, OneRateMakesOneSlotWithTheCoversAndDiscount) {
    const QList<WorkLine> lines = {line("PRIMI", "24.00", "10"), line("SECONDI", "36.00", "10")};
    // Four covers at 2.50 make 10.00. The 60.00 of lines plus 10.00, less the 5.00 discount, gives
    // the 65.00 to pay.
    const DocumentTotals t = documentTotals(lines, 4, money("2.50"), money("5.00"), kRates);
    EXPECT_EQ(t.lines, money("60.00"));
    EXPECT_EQ(t.covers, money("10.00"));
    EXPECT_EQ(t.toPay, money("65.00"));
    ASSERT_EQ(t.breakdown.size(), 1);
    // 65.00 gross at 10 %: VAT 5.909... is 5.91, taxable 59.09.
    EXPECT_EQ(t.breakdown[0], (VatSlot{QStringLiteral("10"), money("59.09"), money("10"),
                                       money("5.91"), QStringLiteral("IVA 10%")}));
    // The slot's taxable is its gross less the extracted VAT (65.00 − 5.91 = 59.09), so the two
    // add back to the amount to pay.
    EXPECT_EQ(t.taxable + t.vat, t.toPay);
    EXPECT_TRUE(t.refusal.isEmpty());
}

TEST(DocumentTotals, CoversAndDiscountFallIntoTheFirstSlotOnly) {
    const QList<WorkLine> lines = {line("VINI", "18.00", "22"), line("PRIMI", "22.00", "10"),
                                   line("PANE", "3.12", "04"), line("ACQUA", "2.00", "")};
    // Two covers at 1.50 less the 1.00 discount add 2.00, so 45.12 of lines gives 47.12 to pay.
    const DocumentTotals t = documentTotals(lines, 2, money("1.50"), money("1.00"), kRates);
    EXPECT_EQ(t.lines, money("45.12"));
    EXPECT_EQ(t.toPay, money("47.12"));
    ASSERT_EQ(t.breakdown.size(), 3); // the line without a code stays out of the breakdown
    // Slots in code order; the first ("04") takes the covers (3.00) less the discount.
    EXPECT_EQ(t.breakdown[0].code, QStringLiteral("04"));
    EXPECT_EQ(t.breakdown[0].vat, money("0.20")); // 5.12 × 4 ÷ 104 = 0.1969
    EXPECT_EQ(t.breakdown[0].taxable, money("4.92"));
    EXPECT_EQ(t.breakdown[1].vat, money("2.00")); // 22.00 at 10 %
    EXPECT_EQ(t.breakdown[1].taxable, money("20.00"));
    EXPECT_EQ(t.breakdown[2].vat, money("3.25")); // 18.00 × 22 ÷ 122 = 3.2459
    EXPECT_EQ(t.breakdown[2].taxable, money("14.75"));
    // The totals cover only the slots: 39.67 + 5.45 = 45.12, which is the 47.12 to pay less the
    // 2.00 line without a VAT code.
    EXPECT_EQ(t.taxable, money("39.67"));
    EXPECT_EQ(t.vat, money("5.45"));
}

// The tourist tax is collected for the municipality: it is paid with the
// document but is no sale, so no slot holds it, not even the first one that
// takes the covers and the discount.
TEST(DocumentTotals, AnAmountExcludedFromVatIsPaidButInNoSlot) {
    const QList<WorkLine> lines = {line("TASSA", "12.00", "N1"), line("STAY", "220.00", "10")};
    // Two covers at 1.00 and the 2.00 discount cancel out. The amount to pay is just the lines,
    // and the rate-10 slot holds the stay alone.
    const DocumentTotals t = documentTotals(lines, 2, money("1.00"), money("2.00"), kRates);
    EXPECT_EQ(t.lines, money("232.00"));
    EXPECT_EQ(t.toPay, money("232.00"));
    EXPECT_EQ(t.outsideVat, money("12.00"));
    ASSERT_EQ(t.breakdown.size(), 1);
    EXPECT_EQ(t.breakdown[0].code, QStringLiteral("10"));
    EXPECT_EQ(t.breakdown[0].taxable + t.breakdown[0].vat, money("220.00"));
    // Adding the amount outside VAT restores the identity that the single-rate test kept with
    // taxable and VAT alone.
    EXPECT_EQ(t.taxable + t.vat + t.outsideVat, t.toPay);
}

TEST(DocumentTotals, ASixthVatCodeIsRefused) {
    QList<WorkLine> lines;
    // Five distinct codes fill every slot without a refusal. Covers and discount are zero, so only
    // the lines count.
    for (const char* code : {"04", "05", "10", "22", "E"}) {
        lines.append(line("X", "10.00", code));
    }
    EXPECT_TRUE(documentTotals(lines, 0, {}, {}, kRates).refusal.isEmpty());
    lines.append(line("Y", "10.00", "N"));
    // A sixth distinct code is refused rather than added: the breakdown stays at kVatSlots, and
    // the refusal names the code that did not fit.
    const DocumentTotals t = documentTotals(lines, 0, {}, {}, kRates);
    EXPECT_EQ(t.breakdown.size(), kVatSlots);
    EXPECT_TRUE(t.refusal.contains(QStringLiteral("il sesto è N"))) << t.refusal.toStdString();
}

TEST(DocumentTotals, BillLinesAreSummedByCategory) {
    const QList<BillLineForDocument> bill = {
        {QStringLiteral("CARB"), money("2"), money("21.00"), false, QStringLiteral("PRIMI"),
         QStringLiteral("Primi piatti"), QStringLiteral("10")},
        {QStringLiteral("AMAT"), money("1"), money("9.50"), true, QStringLiteral("PRIMI"),
         QStringLiteral("Primi piatti"), QStringLiteral("10")},
        {QStringLiteral("VINO"), money("1"), money("18.00"), false, QStringLiteral("BEV"),
         QStringLiteral("Bevande"), QString()},
        {QStringLiteral("OMAG"), money("0"), money("0"), false, QStringLiteral("DOLCI"),
         QStringLiteral("Dolci"), QStringLiteral("10")}, // no quantity: stays out
        {QStringLiteral("NOCAT"), money("1"), money("5.00"), false, QString(), QString(),
         QStringLiteral("10")}, // no category: stays out
    };
    // "22" is the VAT code given to a category whose lines have none, as BEV shows.
    const QList<WorkLine> lines = groupedByCategory(bill, QStringLiteral("22"));
    // OMAG, with zero quantity, and NOCAT, with no category, are dropped. That leaves one line per
    // category, ordered by category code.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].codart, QStringLiteral("BEV"));
    EXPECT_EQ(lines[0].desart, QStringLiteral("Bevande"));
    EXPECT_EQ(lines[0].codiva, QStringLiteral("22")); // the default VAT code
    EXPECT_EQ(lines[1].codart, QStringLiteral("PRIMI"));
    EXPECT_EQ(lines[1].macrocateg, QStringLiteral("PRIMI"));
    // PRIMI sums CARB and AMAT: quantity 2 + 1 = 3 and total 21.00 + 9.50 = 30.50. The unit price
    // 30.50 ÷ 3 = 10.16666… rounds to 10.1667.
    EXPECT_EQ(lines[1].quantita, money("3"));
    EXPECT_EQ(lines[1].totale, money("30.50"));
    EXPECT_EQ(lines[1].prezzoUn, money("10.1667")); // four decimals
    // Set because AMAT, one of the category's lines, is a half portion.
    EXPECT_TRUE(lines[1].mezzaPorzione);
}

// To the cent, half away from zero, as the register rounds a line.
TEST(DocumentTotals, ALineIsQuantityTimesPriceToTheCentOrALumpSumItsPrice) {
    const struct {
        const char* quantity;
        const char* price;
        bool lumpSum;
        const char* amount;
    } cases[] = {
        {"3", "40.00", true, "40.00"},       {"3", "2.335", false, "7.01"},  // 7.005
        {"0.5", "9.00", false, "4.50"},      {"0.5", "2.25", false, "1.13"}, // 1.125
        {"0.5", "2.27", false, "1.14"},      {"1", "-2.345", false, "-2.35"},
        {"0.3333", "3.3333", false, "1.11"}, {"1", "2.345", true, "2.35"},
    };
    // A lump sum yields its price to the cent whatever the quantity (40.00 for 3, 2.345 to 2.35).
    // Otherwise quantity × price is rounded, as 0.3333 × 3.3333 = 1.11098889 becomes 1.11.
    for (const auto& c : cases) {
        EXPECT_EQ(lineAmount(money(c.quantity), money(c.price), c.lumpSum), money(c.amount))
            << c.quantity << " x " << c.price;
    }
}

TEST(DocumentTotals, TheUnitPriceOfACategoryIsRoundedHalfAwayFromZero) {
    // 2 portions for 1,0001: 0,50005 is 0,5001; 2 for 0,0001: 0,00005 is 0,0001.
    const QList<BillLineForDocument> bill = {
        {QStringLiteral("A"), money("2"), money("1.0001"), false, QStringLiteral("PRIMI"),
         QStringLiteral("Primi"), QStringLiteral("10")},
        {QStringLiteral("B"), money("2"), money("0.0001"), false, QStringLiteral("SECON"),
         QStringLiteral("Secondi"), QStringLiteral("10")},
    };
    // The categories come back ordered by code, PRIMI before SECON, and each unit price is total ÷
    // quantity at four decimals.
    const QList<WorkLine> lines = groupedByCategory(bill, QStringLiteral("10"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].prezzoUn, money("0.5001"));
    EXPECT_EQ(lines[1].prezzoUn, money("0.0001"));
}

} // namespace
} // namespace velmora::documents
