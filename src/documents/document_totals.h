#pragma once

#include "frame/decimal.h"

#include <QHash>
#include <QList>
#include <QString>

namespace velmora::documents {

// One line of a document being composed (a row of the work table
// `risto_docrighe`). Amounts include VAT.
struct WorkLine {
    int id = 0;      // the work table's counter: the order of the lines
    int idtesta = 0; // the bill or booking the line came from
    QString codart;  // may be empty for a description-only line
    QString desart;
    Decimal quantita;
    Decimal prezzoUn;
    Decimal totale;
    bool mezzaPorzione = false;
    QString macrocateg;
    QString codiva;
    QString unmis; // "FO": the unit price is the whole amount
    QString note;

    bool operator==(const WorkLine&) const = default;
};

// A line's amount: the price alone for a lump sum (unit "FO") or the fixed
// menu, else quantity × price; to the cent, half away from zero (0,5 × 2,25
// is 1,13), as the register rounds it.
Decimal lineAmount(Decimal quantity, Decimal price, bool wholeAmount);

// A bill line as it goes into a document, with its dish's category and VAT.
struct BillLineForDocument {
    QString codart;
    Decimal quantita;
    Decimal totale;
    bool mezzaPorzione = false;
    QString category;            // the dish's goods category; empty: the line stays out
    QString categoryDescription; // `risto_categ.descrizione` of the category
    QString codiva;              // the dish's VAT code, trimmed (may be empty)
};
// The bill's lines summed by dish category, one document line per category in
// the order of the category codes: the quantities and amounts added, the unit
// price their quotient to four decimals (half away from zero), half portion and VAT code from the
// category's last line (an empty code becomes `defaultVat`). Lines without a
// category or without a positive quantity stay out.
QList<WorkLine> groupedByCategory(const QList<BillLineForDocument>& lines,
                                  const QString& defaultVat);

// One slot of the VAT breakdown.
struct VatSlot {
    QString code;
    Decimal taxable;
    Decimal rate; // percent
    Decimal vat;
    QString description;

    bool operator==(const VatSlot&) const = default;
};

// A VAT code's rate and description (`Codiva`), and why a rate-0 code
// carries no VAT (`Natura`: "N1" excluded from VAT, "N4" exempt...).
struct VatRate {
    Decimal rate;
    QString description;
    QString natura = {};

    // Amounts excluded from VAT (a tax collected for others, such as the
    // tourist tax) stay out of the VAT breakdown.
    bool outsideVat() const { return natura.trimmed().startsWith(QLatin1String("N1")); }
};

// What a document amounts to.
struct DocumentTotals {
    Decimal lines;            // "Totale:", the lines' amounts
    Decimal covers;           // "Coperti:", covers × cover price
    Decimal discount;         // "Sconto:"
    Decimal toPay;            // "A pagare:", lines + covers − discount
    Decimal outsideVat;       // the lines excluded from VAT, in toPay but in no slot
    QList<VatSlot> breakdown; // the VAT slots, at most five
    Decimal taxable;          // "Tot_Imponibile:"
    Decimal vat;              // "Tot_Imposta:"
    // Why the breakdown cannot be made (a sixth VAT code); empty when it can.
    QString refusal;
};

// The shared document tables hold five VAT slots.
constexpr int kVatSlots = 5;

// The VAT inside a VAT-inclusive amount: gross − gross ÷ (1 + rate ÷ 100),
// computed exactly and rounded half away from zero to the cent.
Decimal includedVat(Decimal gross, Decimal rate);

// The totals and the VAT breakdown of the lines: the lines' amounts summed per
// VAT code in code order (lines without a code, or with a code excluded from
// VAT, stay out of the breakdown), one slot per code, the covers and the
// discount in the first slot. A sixth code
// is refused: `refusal` says so and the breakdown stops at five. A code missing
// from `rates` has rate 0.
DocumentTotals documentTotals(const QList<WorkLine>& lines, int covers, Decimal coverPrice,
                              Decimal discount, const QHash<QString, VatRate>& rates);

// The VAT codes the lines use, each once.
QStringList vatCodesOf(const QList<WorkLine>& lines);

} // namespace velmora::documents
