/*
 * Checks the two grid models a document editor shows: DocumentLines turns WorkLine values into
 * seven text cells per row, and VatBreakdownLines turns VatSlot values into five. Each grid test
 * fills a model with reset(), checks count() and the static headings(), then reads every cell
 * through cellText() and compares the row with the expected texts, which use a comma for decimals
 * and a dot for thousands. The alignment test scans rightAligned() over every column of both
 * models.
 */
#include "documents/document_lines.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Parses a dot-decimal literal such as "9.5"; the result of parse is dereferenced at once, so
// every text passed here must be a valid number.
Decimal number(const char* text) {
    return *Decimal::parse(QLatin1String(text));
}

// The description is "DESCRIZIONE " plus the code, so an empty code leaves "DESCRIZIONE " with its
// trailing space, as the description-only cases expect; by default the line is a whole portion
// with no note.
documents::WorkLine workLine(const char* code, const char* quantity, const char* price,
                             const char* total, bool half = false, const char* note = "") {
    documents::WorkLine l;
    l.codart = QLatin1String(code);
    l.desart = QStringLiteral("DESCRIZIONE ") + QLatin1String(code);
    l.quantita = number(quantity);
    l.prezzoUn = number(price);
    l.totale = number(total);
    l.mezzaPorzione = half;
    l.note = QLatin1String(note);
    return l;
}

// Each line as the grid shows it, cell by cell: whole quantities without
// decimals, the others with two; prices and totals as amounts; a line with
// neither code nor amount shows its description alone.
TEST(DocumentLines, CellsShowQuantitiesAmountsAndDescriptionOnlyLines) {
    struct Case {
        const char* what;
        documents::WorkLine line;
        QStringList cells; // Articolo, Descrizione, Mezza, Quantita, PrezzoUn, Totale, Note
    };
    // Worked numbers: 1.255 shows as "1,26", and -1250 as "-1.250,00". The description-only line
    // has no code and zero price and total, so all its number cells are blank. The line with price
    // 5 and no code keeps its numbers, and ACQUA keeps its zeros because it has a code.
    const Case cases[] = {
        {"whole quantity",
         workLine("CARB", "2", "19", "38"),
         {"CARB", "DESCRIZIONE CARB", "", "2", "19,00", "38,00", ""}},
        {"half portion with a note",
         workLine("TAGL", "1", "9.5", "9.5", true, "ben cotta"),
         {"TAGL", "DESCRIZIONE TAGL", "Sì", "1", "9,50", "9,50", "ben cotta"}},
        {"fractional quantity",
         workLine("VINO", "0.5", "12", "6"),
         {"VINO", "DESCRIZIONE VINO", "", "0,50", "12,00", "6,00", ""}},
        {"quantity rounded to two decimals",
         workLine("PANE", "1.255", "2", "2.51"),
         {"PANE", "DESCRIZIONE PANE", "", "1,26", "2,00", "2,51", ""}},
        {"thousands and a negative amount",
         workLine("SC", "1", "-1250", "-1250"),
         {"SC", "DESCRIZIONE SC", "", "1", "-1.250,00", "-1.250,00", ""}},
        {"free article: its zeros are shown",
         workLine("ACQUA", "1", "0", "0"),
         {"ACQUA", "DESCRIZIONE ACQUA", "", "1", "0,00", "0,00", ""}},
        {"description only", workLine("", "1", "0", "0"), {"", "DESCRIZIONE ", "", "", "", "", ""}},
        {"amount without a code",
         workLine("", "1", "5", "5"),
         {"", "DESCRIZIONE ", "", "1", "5,00", "5,00", ""}},
    };
    // All cases go into one reset, so row index equals case index in the loop below.
    QList<documents::WorkLine> all;
    for (const Case& c : cases) {
        all << c.line;
    }
    DocumentLines lines;
    lines.reset(all);
    // The count must match before cases[row] is indexed by model rows.
    ASSERT_EQ(lines.count(), static_cast<int>(std::size(cases)));
    ASSERT_EQ(DocumentLines::headings(), (QStringList{"Articolo", "Descrizione", "Mezza",
                                                      "Quantita", "PrezzoUn", "Totale", "Note"}));
    for (int row = 0; row < lines.count(); ++row) {
        SCOPED_TRACE(cases[row].what);
        QStringList shown;
        for (int column = 0; column < DocumentLines::kColumns; ++column) {
            shown << lines.cellText(row, column);
        }
        EXPECT_EQ(shown, cases[row].cells);
    }
}

// Only the numbers are right-aligned, in both grids.
TEST(DocumentLines, OnlyNumbersAreRightAligned) {
    // Columns are collected in ascending order, so the comparison checks both which columns are
    // right-aligned and that no other column is.
    QList<int> right;
    for (int column = 0; column < DocumentLines::kColumns; ++column) {
        if (DocumentLines::rightAligned(column)) {
            right << column;
        }
    }
    EXPECT_EQ(right,
              (QList<int>{DocumentLines::Quantity, DocumentLines::Price, DocumentLines::Total}));
    right.clear();
    for (int column = 0; column < VatBreakdownLines::kColumns; ++column) {
        if (VatBreakdownLines::rightAligned(column)) {
            right << column;
        }
    }
    EXPECT_EQ(right, (QList<int>{VatBreakdownLines::Taxable, VatBreakdownLines::Rate,
                                 VatBreakdownLines::Vat}));
}

// The breakdown: the VAT code, its taxable amount, the rate without decimals
// when whole, the tax and the code's description; an empty breakdown has no rows.
TEST(DocumentLines, TheVatBreakdownShowsCodesRatesAndAmounts) {
    // A VatSlot is brace-initialised in the order code, taxable, rate, tax, description.
    struct Case {
        documents::VatSlot slot;
        QStringList cells; // COD., Imponibile, %, Imposta, Descrizione
    };
    // A whole rate shows without decimals ("10", "0"), but 5.5 shows as "5,50"; taxable and tax
    // amounts have two decimals in every case here.
    const Case cases[] = {
        {{QStringLiteral("10"), number("400"), number("10"), number("40"),
          QStringLiteral("IVA 10%")},
         {"10", "400,00", "10", "40,00", "IVA 10%"}},
        {{QStringLiteral("22"), number("1234.5"), number("22"), number("271.59"),
          QStringLiteral("IVA 22%")},
         {"22", "1.234,50", "22", "271,59", "IVA 22%"}},
        {{QStringLiteral("55"), number("100"), number("5.5"), number("5.5"),
          QStringLiteral("IVA 5,5%")},
         {"55", "100,00", "5,50", "5,50", "IVA 5,5%"}},
        {{QStringLiteral("E"), number("20"), number("0"), number("0"), QStringLiteral("ESENTE")},
         {"E", "20,00", "0", "0,00", "ESENTE"}},
    };
    VatBreakdownLines breakdown;
    // A freshly built model has no rows before any reset.
    EXPECT_EQ(breakdown.count(), 0);
    QList<documents::VatSlot> rows;
    for (const Case& c : cases) {
        rows << c.slot;
    }
    breakdown.reset(rows);
    ASSERT_EQ(breakdown.count(), static_cast<int>(std::size(cases)));
    // The rate heading has a space on each side of the percent sign.
    EXPECT_EQ(VatBreakdownLines::headings(),
              (QStringList{"COD.", "Imponibile", " % ", "Imposta", "Descrizione"}));
    for (int row = 0; row < breakdown.count(); ++row) {
        SCOPED_TRACE(cases[row].slot.code.toStdString());
        QStringList shown;
        for (int column = 0; column < VatBreakdownLines::kColumns; ++column) {
            shown << breakdown.cellText(row, column);
        }
        EXPECT_EQ(shown, cases[row].cells);
    }
    // Resetting with an empty list drops the earlier rows.
    breakdown.reset({});
    EXPECT_EQ(breakdown.count(), 0);
}

} // namespace
} // namespace velmora
