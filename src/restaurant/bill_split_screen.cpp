/*
 * Lets the operator pick, for each line of an open bill, a quantity to take out, plus a number of
 * covers, and splits them into a new bill of the same table. moving_ holds one typed text per row
 * of lines_, kept in step by reload, and covers holds the covers typed. movingAmount and
 * keptTotalText price the choice live, and split checks it before handing it to bills::split.
 * billmoves::moveAsked asks for a table, finds its hall and moves the bill there, telling the
 * operator when it was joined to the bill already open on that table.
 */
#include "restaurant/bill_split_screen.h"

#include "frame/dialogs.h"
#include "frame/run_context.h"
#include "restaurant/bill_moves_store.h"
#include "restaurant/bill_totals.h"
#include "restaurant/restaurant_setup_store.h"

namespace velmora {

namespace {

const QString kWarning = QStringLiteral("Attenzione!");

QString money(Decimal amount) {
    return QStringLiteral("€ ") + amount.toItalian(2);
}

// The quantity as the bill shows it: no decimals when whole.
QString quantityText(Decimal quantity) {
    return quantity.units() % 10000 == 0 ? QString::number(quantity.units() / 10000)
                                         : quantity.toItalian(2);
}

} // namespace

BillSplitScreen::BillSplitScreen(RunContext& run) : run_(run) {}

bool BillSplitScreen::open(int billId) {
    // Only a bill that exists and is still open can be split.
    const auto head = bills::header(*run_.db, billId);
    if (!head) {
        run_.dialogs->tell(QStringLiteral("Conto %1 inesistente ").arg(billId), kWarning);
        return false;
    }
    if (bills::billState(*run_.db, billId) != BillState::Open) {
        run_.dialogs->tell(QStringLiteral("Il conto %1 è chiuso: non si può dividere").arg(billId),
                           kWarning);
        return false;
    }
    header_ = *head;
    reload();
    return true;
}

void BillSplitScreen::reload() {
    // Every reload drops what was typed: moving_ gets one empty text per line, so rows index both
    // lists alike.
    lines_ = bills::lines(*run_.db, header_.id);
    moving_ = QStringList();
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        moving_ << QString();
    }
    covers.clear();
}

QString BillSplitScreen::title() const {
    return QStringLiteral("Dividi conto %1 - tavolo %2").arg(header_.id).arg(header_.tavolo);
}

QStringList BillSplitScreen::headings() {
    return {QStringLiteral("Portata"), QStringLiteral("Piatto"), QStringLiteral("Q.tà"),
            QStringLiteral("Importo"), QStringLiteral("Da spostare")};
}

QString BillSplitScreen::cellText(int row, int column) const {
    if (row < 0 || row >= lines_.size()) {
        return {};
    }
    const BillLine& l = lines_.at(row);
    switch (column) {
    case Course:
        return QString::number(l.portata);
    case Dish:
        return l.desart;
    case Quantity:
        return quantityText(l.quantita);
    case Amount:
        return l.totale.toItalian(2);
    case Moving:
        // QStringList::value yields an empty text for a row moving_ lacks.
        return moving_.value(row);
    default:
        return {};
    }
}

bool BillSplitScreen::setMoving(int row, const QString& typed) {
    if (row < 0 || row >= lines_.size()) {
        return false;
    }
    const QString text = typed.trimmed();
    // Empty means zero. The value must lie between 0 and the line's quantity: with quantity 3,
    // typing "4" is refused and the text is cleared.
    const auto value = text.isEmpty() ? std::optional<Decimal>(Decimal(0)) : Decimal::parse(text);
    const Decimal whole = lines_.at(row).quantita;
    if (!value || *value < Decimal(0) || *value > whole) {
        moving_[row].clear();
        run_.dialogs->tell(QStringLiteral("Quantità da spostare non valida: da 0 a ") +
                               quantityText(whole),
                           kWarning);
        return false;
    }
    // Zero is kept as an empty text, so an untouched row and a row set to 0 look the same.
    moving_[row] = value->isZero() ? QString() : quantityText(*value);
    return true;
}

void BillSplitScreen::toggleWhole(int row) {
    if (row < 0 || row >= lines_.size()) {
        return;
    }
    // Flips between all and nothing: with quantity 2, a text of "1" or an empty one becomes "2",
    // and "2" becomes empty.
    moving_[row] = movingOf(row) == lines_.at(row).quantita ? QString()
                                                            : quantityText(lines_.at(row).quantita);
}

bool BillSplitScreen::coversLeft() {
    const QString text = covers.trimmed();
    bool ok = true;
    // Empty means 0 covers; text that is not a number, or more covers than the bill has, is
    // refused and cleared.
    const int n = text.isEmpty() ? 0 : text.toInt(&ok);
    if (!ok || n < 0 || n > header_.coperti) {
        covers.clear();
        run_.dialogs->tell(
            QStringLiteral("Coperti da spostare non validi: da 0 a %1").arg(header_.coperti),
            kWarning);
        return false;
    }
    covers = n == 0 ? QString() : QString::number(n);
    return true;
}

Decimal BillSplitScreen::movingOf(int row) const {
    // Empty or unparsable text counts as 0.
    const auto value = Decimal::parse(moving_.value(row));
    return value ? *value : Decimal(0);
}

int BillSplitScreen::coversMoving() const {
    // Non-numeric text gives 0; coversLeft keeps the text valid before split uses it.
    return covers.trimmed().toInt();
}

Decimal BillSplitScreen::movingAmount() const {
    // The covers moving are priced at the bill's cover price, and each line adds the part of its
    // total that timesOver gives for the quantity moving.
    Decimal amount = Decimal(coversMoving()) * header_.prezzocoperti;
    for (int row = 0; row < lines_.size(); ++row) {
        const BillLine& l = lines_.at(row);
        amount += l.totale.timesOver(movingOf(row), l.quantita, 2);
    }
    return amount;
}

QString BillSplitScreen::movingTotalText() const {
    return money(movingAmount());
}

QString BillSplitScreen::keptTotalText() const {
    // Cover charges plus line totals; service and discount do not enter either figure.
    Decimal all = Decimal(header_.coperti) * header_.prezzocoperti;
    for (const BillLine& l : lines_) {
        all += l.totale;
    }
    return money(all - movingAmount());
}

bool BillSplitScreen::split() {
    // Covers are checked first; an invalid count stops the split, its text cleared.
    if (!coversLeft()) {
        return false;
    }
    QList<bills::SplitPart> parts;
    // Stays true only when every cover and every line's whole quantity move. A bill with no lines
    // whose covers all move is refused too.
    bool everything = coversMoving() == header_.coperti;
    for (int row = 0; row < lines_.size(); ++row) {
        const Decimal q = movingOf(row);
        everything = everything && q == lines_.at(row).quantita;
        if (q > Decimal(0)) {
            parts.append({lines_.at(row), q});
        }
    }
    // A split that moves neither lines nor covers is refused.
    if (parts.isEmpty() && coversMoving() == 0) {
        run_.dialogs->tell(
            QStringLiteral("Indicare le righe o i coperti da spostare nel nuovo conto"), kWarning);
        return false;
    }
    if (everything) {
        run_.dialogs->tell(QStringLiteral("Il nuovo conto prenderebbe tutto: deve restare "
                                          "qualcosa nel conto %1")
                               .arg(header_.id),
                           kWarning);
        return false;
    }
    const bills::MoveResult done = bills::split(*run_.db, header_.id, parts, coversMoving());
    switch (done.outcome) {
    case bills::MoveOutcome::Split:
        // newId_ keeps the id of the new bill created by the split.
        newId_ = done.id;
        run_.dialogs->tell(
            QStringLiteral("Creato il conto %1 del tavolo %2").arg(done.id).arg(header_.tavolo),
            QStringLiteral("Fatto!"));
        return true;
    case bills::MoveOutcome::BillClosed:
        run_.dialogs->tell(QStringLiteral("Il conto è stato chiuso da un'altra postazione: non è "
                                          "stato diviso."),
                           kWarning);
        return false;
    case bills::MoveOutcome::LineChanged: {
        run_.dialogs->tell(QStringLiteral("Il conto è stato modificato da un'altra postazione: "
                                          "le righe sono state lette di nuovo."),
                           kWarning);
        // The header is read again only when it still exists, then the lines and the typed choices
        // are reset.
        if (const auto head = bills::header(*run_.db, header_.id)) {
            header_ = *head;
        }
        reload();
        return false;
    }
    default:
        run_.dialogs->tell(QStringLiteral("Conto %1 inesistente ").arg(header_.id), kWarning);
        return false;
    }
}

namespace billmoves {

std::optional<QString> moveAsked(RunContext& run, int billId, const QString& hall) {
    const auto typed =
        run.dialogs->prompt(QStringLiteral("Sposta il conto %1 al tavolo:").arg(billId),
                            QStringLiteral("Sposta conto"));
    // A cancelled prompt or an empty answer moves nothing.
    if (!typed || typed->trimmed().isEmpty()) {
        return std::nullopt;
    }
    const QString table = bills::tableCode(typed->trimmed().toUpper());
    // A table of another hall takes the bill there; a code several halls
    // use is the bill's own hall's.
    const auto tableHall = restaurant_setup::tableHall(*run.db, table, hall);
    if (!tableHall) {
        run.dialogs->tell(QStringLiteral("Tavolo ") + table + QStringLiteral(" inesistente"),
                          kWarning);
        return std::nullopt;
    }
    const bills::MoveResult done = bills::moveToTable(*run.db, billId, *tableHall, table);
    switch (done.outcome) {
    // The table code is returned only when the bill moved or was joined; every refusal is told and
    // returns nullopt.
    case bills::MoveOutcome::Moved:
        return table;
    // Joined: the bill became part of bill done.id, so BillScreen then finds its own header gone
    // and closes.
    case bills::MoveOutcome::Joined:
        run.dialogs->tell(QStringLiteral("Il conto %1 è stato unito al conto %2 del tavolo %3")
                              .arg(billId)
                              .arg(done.id)
                              .arg(table),
                          QStringLiteral("Fatto!"));
        return table;
    case bills::MoveOutcome::BillClosed:
        run.dialogs->tell(QStringLiteral("Il conto è stato chiuso da un'altra postazione: non è "
                                         "stato spostato."),
                          kWarning);
        break;
    case bills::MoveOutcome::NoSuchTable:
        run.dialogs->tell(QStringLiteral("Tavolo ") + table + QStringLiteral(" inesistente"),
                          kWarning);
        break;
    case bills::MoveOutcome::SameTable:
        run.dialogs->tell(QStringLiteral("Il conto è già su questo tavolo"), kWarning);
        break;
    default:
        run.dialogs->tell(QStringLiteral("Conto %1 inesistente ").arg(billId), kWarning);
        break;
    }
    return std::nullopt;
}

} // namespace billmoves
} // namespace velmora
