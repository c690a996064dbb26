/*
 * Works out the amounts of a document being composed: one line's amount, bill lines folded into
 * one line per dish category, the VAT inside a VAT-inclusive amount, and the totals with their VAT
 * breakdown. The lines built by groupedByCategory are WorkLines, which documentTotals sums per VAT
 * code, taking each slot's VAT from includedVat. The functions keep no state and share nothing.
 */
#include "documents/document_totals.h"

#include <QMap>

namespace velmora::documents {

// With wholeAmount the quantity is ignored, so a lump sum of 40,00 on a line of quantity 3 stays
// 40,00.
Decimal lineAmount(Decimal quantity, Decimal price, bool wholeAmount) {
    // One rounding of the exact product, half away from zero like every amount.
    return wholeAmount ? price.roundedHalfAway(2) : quantity.timesOver(price, Decimal(1), 2);
}

QList<WorkLine> groupedByCategory(const QList<BillLineForDocument>& lines,
                                  const QString& defaultVat) {
    QMap<QString, WorkLine> byCategory; // ordered by the category code
    for (const BillLineForDocument& line : lines) {
        // Such lines are skipped before grouping, so a category whose lines all have no positive
        // quantity gets no row at all.
        if (line.category.isEmpty() || line.quantita <= Decimal(0)) {
            continue;
        }
        auto found = byCategory.find(line.category);
        if (found == byCategory.end()) {
            WorkLine row;
            row.codart = line.category;
            row.macrocateg = line.category;
            row.desart = line.categoryDescription;
            found = byCategory.insert(line.category, row);
        }
        found->quantita += line.quantita;
        found->totale += line.totale;
        found->mezzaPorzione = line.mezzaPorzione;
        found->codiva = line.codiva;
    }
    QList<WorkLine> out;
    for (WorkLine row : std::as_const(byCategory)) {
        if (row.quantita <= Decimal(0)) {
            continue;
        }
        if (row.codiva.isEmpty()) {
            row.codiva = defaultVat;
        }
        // The unit price is the quotient of the summed amount and quantity, e.g. 10,00 over 3
        // gives 3,3333; it need not give the total back exactly.
        row.prezzoUn = row.totale.timesOver(Decimal(1), row.quantita, 4);
        out.append(row);
    }
    return out;
}

Decimal includedVat(Decimal gross, Decimal rate) {
    // Gross × rate ÷ (100 + rate) in one rounding: 12,20 at 22 gives 268,40 ÷ 122 = 2,20.
    return gross.timesOver(rate, Decimal(100) + rate, 2);
}

QStringList vatCodesOf(const QList<WorkLine>& lines) {
    QStringList codes;
    for (const WorkLine& line : lines) {
        const QString code = line.codiva.trimmed();
        // Codes are trimmed before comparing, so "10 " and "10" count once; the order is that of
        // first appearance.
        if (!code.isEmpty() && !codes.contains(code)) {
            codes.append(code);
        }
    }
    return codes;
}

DocumentTotals documentTotals(const QList<WorkLine>& lines, int covers, Decimal coverPrice,
                              Decimal discount, const QHash<QString, VatRate>& rates) {
    DocumentTotals t;
    QMap<QString, Decimal> grossByCode;
    for (const WorkLine& line : lines) {
        // Every line counts in the total, including lines without a VAT code that then fall in no
        // slot.
        t.lines += line.totale;
        const QString code = line.codiva.trimmed();
        if (code.isEmpty()) {
            continue;
        }
        // A code missing from `rates` yields a default VatRate with an empty Natura, so it is not
        // outside VAT and goes into the breakdown.
        if (rates.value(code).outsideVat()) {
            t.outsideVat += line.totale;
        } else {
            grossByCode[code] += line.totale;
        }
    }
    t.covers = coverPrice * Decimal(covers);
    t.discount = discount;
    t.toPay = t.lines + t.covers - discount;
    for (auto it = grossByCode.cbegin(); it != grossByCode.cend(); ++it) {
        // The check comes before the slot is added, so the first five codes keep their slots and
        // the taxable and VAT totals cover only them.
        if (t.breakdown.size() == kVatSlots) {
            t.refusal = QStringLiteral("Il documento usa più di %1 codici IVA (il sesto è %2): "
                                       "il riepilogo IVA ne contiene al massimo %1. Dividere le "
                                       "righe in due documenti.")
                            .arg(kVatSlots)
                            .arg(it.key());
            break;
        }
        Decimal gross = it.value();
        // The first slot in code order takes the covers and the discount: with codes "10" and
        // "22", gross 50,00 under "10", covers 4,00 and discount 2,00 make that slot 52,00.
        if (t.breakdown.isEmpty()) {
            gross += t.covers - discount;
        }
        const VatRate rate = rates.value(it.key());
        VatSlot slot;
        slot.code = it.key();
        slot.rate = rate.rate;
        slot.description = rate.description;
        slot.vat = includedVat(gross, rate.rate);
        slot.taxable = gross - slot.vat;
        t.taxable += slot.taxable;
        t.vat += slot.vat;
        t.breakdown.append(slot);
    }
    return t;
}

} // namespace velmora::documents
