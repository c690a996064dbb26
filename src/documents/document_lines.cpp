/*
 * Turns the document editor's work lines and its VAT breakdown into grid cell text. Each class
 * keeps its own copy of the rows, replaced by reset(). cellText picks one row's field by column
 * and formats quantities and amounts with the shared input helpers.
 */
#include "documents/document_lines.h"

#include "frame/input_rules.h"

namespace velmora {

QStringList DocumentLines::headings() {
    return {QStringLiteral("Articolo"), QStringLiteral("Descrizione"), QStringLiteral("Mezza"),
            QStringLiteral("Quantita"), QStringLiteral("PrezzoUn"),    QStringLiteral("Totale"),
            QStringLiteral("Note")};
}

bool DocumentLines::rightAligned(int column) {
    return column == Quantity || column == Price || column == Total;
}

QString DocumentLines::cellText(int row, int column) const {
    // row must lie in 0..count()-1, because QList::at does no bounds handling here.
    const documents::WorkLine& l = lines_.at(row);
    // A line is description only when it has no article code and a zero total. Its Quantity, Price
    // and Total cells are blank even if those fields hold values.
    const bool descriptionOnly = l.codart.isEmpty() && l.totale.isZero();
    switch (column) {
    case Code:
        return l.codart;
    case Description:
        return l.desart;
    case Half:
        // Only a half-portion line shows a mark. Every other line gets an empty cell, not a
        // negative word.
        return l.mezzaPorzione ? QStringLiteral("Sì") : QString();
    case Quantity:
        return descriptionOnly ? QString() : input::formatDocumentQuantity(l.quantita);
    case Price:
        return descriptionOnly ? QString() : input::formatAmount(l.prezzoUn);
    case Total:
        return descriptionOnly ? QString() : input::formatAmount(l.totale);
    case Notes:
        return l.note;
    // A column outside the enum gives an empty cell, not an error.
    default:
        return {};
    }
}

QStringList VatBreakdownLines::headings() {
    return {QStringLiteral("COD."), QStringLiteral("Imponibile"), QStringLiteral(" % "),
            QStringLiteral("Imposta"), QStringLiteral("Descrizione")};
}

bool VatBreakdownLines::rightAligned(int column) {
    return column == Taxable || column == Rate || column == Vat;
}

QString VatBreakdownLines::cellText(int row, int column) const {
    const documents::VatSlot& s = slots_.at(row);
    switch (column) {
    case Code:
        return s.code;
    case Taxable:
        return input::formatAmount(s.taxable);
    case Rate:
        // The rate is formatted with the quantity formatter rather than the amount formatter.
        return input::formatDocumentQuantity(s.rate);
    case Vat:
        return input::formatAmount(s.vat);
    case Description:
        return s.description;
    default:
        return {};
    }
}

} // namespace velmora
