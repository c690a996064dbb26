/*
 * Holds one bill's lines for the list view: reset swaps the whole list between the listener's two
 * calls, and the other methods read it by row or by line id.
 */
#include "restaurant/bill_lines.h"

#include "frame/input_rules.h"

namespace velmora {

QStringList BillLines::headings() {
    return {QStringLiteral("id"),      QStringLiteral("Articolo"), QStringLiteral("Descrizione"),
            QStringLiteral("Portata"), QStringLiteral("Mezza"),    QStringLiteral("Quantita"),
            QStringLiteral("Prezzo"),  QStringLiteral("Totale"),   QStringLiteral("Grammi"),
            QStringLiteral("Note")};
}

// The id, course, quantity, price, total and grams columns; every other column is left-aligned.
bool BillLines::rightAligned(int column) {
    switch (column) {
    case Id:
    case Course:
    case Quantity:
    case Price:
    case Total:
    case Grams:
        return true;
    default:
        return false;
    }
}

// The listener, when set, hears of the change before and after the swap.
void BillLines::reset(QList<BillLine> lines) {
    if (listener_ != nullptr) {
        listener_->linesAboutToChange();
    }
    lines_ = std::move(lines);
    if (listener_ != nullptr) {
        listener_->linesChanged();
    }
}

int BillLines::rowOf(int lineId) const {
    for (int i = 0; i < lines_.size(); ++i) {
        if (lines_[i].id == lineId) {
            return i;
        }
    }
    return -1;
}

// Grams show empty when 0 and Half as Sì or No; a column outside the enum gives an empty string.
QString BillLines::cellText(int row, int column) const {
    const BillLine& l = lines_.at(row);
    switch (column) {
    case Id:
        return QString::number(l.id);
    case Code:
        return l.codart;
    case Description:
        return l.desart;
    case Course:
        return QString::number(l.portata);
    case Half:
        return l.flgMezzaporzione ? QStringLiteral("Sì") : QStringLiteral("No");
    case Quantity:
        return input::formatQuantity(l.quantita);
    case Price:
        return input::formatAmount(l.prezzoun);
    case Total:
        return input::formatAmount(l.totale);
    case Grams:
        return l.pesogr > 0 ? QString::number(l.pesogr) : QString();
    case Notes:
        return l.note;
    default:
        return {};
    }
}

// Starts from a default Decimal and adds every line's total, so an empty list gives that default.
Decimal BillLines::dishesTotal() const {
    Decimal total;
    for (const BillLine& l : lines_) {
        total += l.totale;
    }
    return total;
}

} // namespace velmora
