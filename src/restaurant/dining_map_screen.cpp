/*
 * Builds the hall map: reads the tables and their bills of the working day through
 * diningmap::read, places them with placesOf and turns each into a MapItem with the texts drawn
 * and a spoken description. current_ indexes tables_ and survives each refresh by table code; move
 * picks a neighbour by position. openCurrent, moveBill and splitBill pick a bill through
 * chooseBill and open another screen through run_.dialogs. They then read the hall again so that
 * states and amounts are up to date.
 */
#include "restaurant/dining_map_screen.h"

#include "frame/dialogs.h"
#include "frame/run_context.h"
#include "restaurant/bill_screen.h"
#include "restaurant/bill_split_screen.h"
#include "restaurant/board_store.h"
#include "restaurant/open_bill_screen.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace velmora {

namespace {

const QString kWarning = QStringLiteral("Attenzione!");

// Open, kitchen-sent and pre-billed count as in service; the other states do not, and itemOf
// prefers a bill in service.
bool inService(MapState state) {
    return state == MapState::Open || state == MapState::KitchenSent ||
           state == MapState::PreBilled;
}

// The minutes since the bill was opened, when it was opened today.
int minutesOpen(const QString& time, const QDate& day, const QDateTime& now) {
    const QTime opened = QTime::fromString(time, QStringLiteral("hh:mm"));
    // Gives -1 when the time does not parse as hh:mm, when the bill is of another day, or when the
    // clock is before the opening. Opened at 20:15 with now at 21:02 gives 2820 seconds, so 47.
    if (!opened.isValid() || day != now.date() || now.time() < opened) {
        return -1;
    }
    return opened.secsTo(now.time()) / 60;
}

// "12 (20:15, 2 coperti)" for each bill.
QString billList(const QList<MapBill>& bills) {
    QStringList out;
    for (const MapBill& b : bills) {
        out << QStringLiteral("%1 (%2, %3 coperti)").arg(b.id).arg(b.time).arg(b.covers);
    }
    return out.join(QStringLiteral(", "));
}

} // namespace

DiningMapScreen::DiningMapScreen(RunContext& run) : run_(run) {}

QString DiningMapScreen::stateName(MapState state) {
    switch (state) {
    case MapState::Free:
        return QStringLiteral("Libero");
    case MapState::Open:
        return QStringLiteral("Aperto");
    case MapState::KitchenSent:
        return QStringLiteral("Comanda inviata");
    case MapState::PreBilled:
        return QStringLiteral("Preconto");
    case MapState::ChargedToRoom:
        return QStringLiteral("Albergo");
    case MapState::Documented:
        return QStringLiteral("Documento emesso");
    }
    return {};
}

QString DiningMapScreen::stateWord(MapState state) {
    switch (state) {
    case MapState::KitchenSent:
        return QStringLiteral("In cucina");
    case MapState::Documented:
        return QStringLiteral("Emesso");
    default:
        break;
    }
    return stateName(state);
}

QList<MapState> DiningMapScreen::legend() {
    return {MapState::Free,      MapState::Open,          MapState::KitchenSent,
            MapState::PreBilled, MapState::ChargedToRoom, MapState::Documented};
}

bool DiningMapScreen::open(const QString& hall) {
    halls_ = board::halls(*run_.db);
    if (halls_.isEmpty()) {
        run_.dialogs->tell(QStringLiteral("Nessuna sala inserita: le sale si inseriscono in "
                                          "\"Sale\""),
                           kWarning);
        return false;
    }
    // Matching ignores case, but hall_ takes the stored code, so later exact comparisons such as
    // hallIndex's find it.
    const auto known = std::find_if(halls_.cbegin(), halls_.cend(), [&](const auto& h) {
        return h.first.compare(hall, Qt::CaseInsensitive) == 0;
    });
    hall_ = known != halls_.cend() ? known->first : halls_.first().first;
    // Resetting first makes refresh select the hall's first table rather than look up a code from
    // the previous list.
    current_ = -1;
    refresh();
    return true;
}

int DiningMapScreen::hallIndex() const {
    for (qsizetype i = 0; i < halls_.size(); ++i) {
        if (halls_.at(i).first == hall_) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void DiningMapScreen::chooseHall(const QString& hall) {
    if (hall == hall_) {
        return;
    }
    // The hall is taken as given; a code with no tables reads an empty list, and refresh leaves
    // current_ at -1.
    hall_ = hall;
    current_ = -1;
    refresh();
}

MapItem DiningMapScreen::itemOf(const MapTable& table, const QPoint& place,
                                const QDateTime& now) const {
    MapItem item;
    item.code = table.code;
    item.shape = table.shape;
    item.seats = table.seats;
    item.area = QRect(place, dininglayout::tableSize(table.shape));
    item.bills = table.bills;
    item.number = table.code;
    item.seatsText = table.seats > 0 ? QStringLiteral("%1 posti").arg(table.seats) : QString();
    QStringList words{QStringLiteral("Tavolo ") + table.code};
    if (!item.seatsText.isEmpty()) {
        words << item.seatsText;
    }
    // The bill still in service shows, the latest of them; else the latest.
    const MapBill* shown = nullptr;
    for (const MapBill& b : table.bills) {
        // A later bill replaces the shown one when it is in service or the shown one is not, so
        // the result is the last bill in service, else the last bill. With an open bill followed
        // by a documented one, the open bill is shown.
        if (shown == nullptr || inService(b.state) || !inService(shown->state)) {
            shown = &b;
        }
    }
    // With no bill of the day, item.state keeps its Free default and no covers, amount or minutes
    // texts are set.
    if (shown == nullptr) {
        words << stateName(MapState::Free).toLower();
        item.accessibleName = words.join(QStringLiteral(", "));
        return item;
    }
    item.state = shown->state;
    item.coversText = QStringLiteral("%1 cop.").arg(shown->covers);
    item.amountText = QStringLiteral("€ ") + shown->toPay.toItalian(2);
    const int minutes = minutesOpen(shown->time, run_.workingDate(), now);
    if (minutes >= 0) {
        item.minutesText = QStringLiteral("%1'").arg(minutes);
    }
    words << stateName(shown->state).toLower() << QStringLiteral("conto %1").arg(shown->id)
          << QStringLiteral("%1 coperti").arg(shown->covers)
          << shown->toPay.toItalian(2) + QStringLiteral(" euro");
    if (minutes >= 0) {
        words << QStringLiteral("aperto da %1 minuti").arg(minutes);
    }
    if (table.bills.size() > 1) {
        words << QStringLiteral("%1 conti").arg(table.bills.size());
    }
    item.accessibleName = words.join(QStringLiteral(", "));
    return item;
}

void DiningMapScreen::refresh(const QDateTime& now) {
    // The current table is remembered by code, because the re-read list can hold other tables at
    // each index.
    const QString currentCode = current_ >= 0 ? tables_.at(current_).code : QString();
    const QList<MapTable> read = diningmap::read(*run_.db, hall_, run_.workingDate());
    QList<dininglayout::StoredPlace> stored;
    stored.reserve(read.size());
    for (const MapTable& t : read) {
        stored.append({t.place, t.shape});
    }
    const QList<QPoint> places = dininglayout::placesOf(stored);
    tables_.clear();
    tables_.reserve(read.size());
    for (qsizetype i = 0; i < read.size(); ++i) {
        tables_.append(itemOf(read.at(i), places.at(i), now));
    }
    const int kept = indexOf(currentCode);
    // When that table is gone, the first table becomes current, or none when the hall has no
    // tables.
    current_ = kept >= 0 ? kept : (tables_.isEmpty() ? -1 : 0);
}

QRect DiningMapScreen::extent() const {
    QRect all;
    for (const MapItem& t : tables_) {
        // Uniting a null rect with another returns the other, so the first table starts the
        // extent; with no tables the result is a null rect.
        all = all.united(t.area);
    }
    return all;
}

void DiningMapScreen::setCurrent(int index) {
    if (index >= 0 && index < tables_.size()) {
        current_ = index;
    }
}

int DiningMapScreen::indexOf(const QString& code) const {
    for (qsizetype i = 0; i < tables_.size(); ++i) {
        if (tables_.at(i).code == code) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void DiningMapScreen::move(Direction direction) {
    if (current_ < 0) {
        return;
    }
    const QPoint from = tables_.at(current_).area.center();
    int best = -1;
    long long bestScore = std::numeric_limits<long long>::max();
    for (qsizetype i = 0; i < tables_.size(); ++i) {
        const QPoint to = tables_.at(i).area.center();
        const int dx = to.x() - from.x();
        const int dy = to.y() - from.y();
        // Along the way asked, and how far off it the table stands.
        int along = 0;
        int across = 0;
        switch (direction) {
        case Direction::Left:
            along = -dx;
            across = dy;
            break;
        case Direction::Right:
            along = dx;
            across = dy;
            break;
        case Direction::Up:
            along = -dy;
            across = dx;
            break;
        case Direction::Down:
            along = dy;
            across = dx;
            break;
        }
        // The current table itself, and tables behind it or level with it in the asked direction,
        // are skipped.
        if (i == current_ || along <= 0) {
            continue;
        }
        // Tables off the line count as farther: the one straight ahead wins.
        const long long score = static_cast<long long>(along) + 3LL * std::abs(across);
        // Each unit off the line counts three times. Moving right from (55,50), a table at
        // (205,50) scores 150, while one at (105,190) scores 50 + 3·140 = 470. The strict
        // comparison keeps the earlier index on a tie.
        if (score < bestScore) {
            bestScore = score;
            best = static_cast<int>(i);
        }
    }
    if (best >= 0) {
        current_ = best;
    }
}

int DiningMapScreen::chooseBill(const QString& why) {
    if (current_ < 0) {
        return 0;
    }
    const MapItem& table = tables_.at(current_);
    if (table.bills.isEmpty()) {
        run_.dialogs->tell(
            QStringLiteral("Il tavolo ") + table.code + QStringLiteral(" non ha conti"), kWarning);
        return 0;
    }
    if (table.bills.size() == 1) {
        return table.bills.first().id;
    }
    // The last bill's number is offered as the default answer.
    const auto answer =
        run_.dialogs->prompt(QStringLiteral("Il tavolo %1 ha più conti: %2.\nNumero del conto %3:")
                                 .arg(table.code, billList(table.bills), why),
                             title(), QString::number(table.bills.last().id));
    if (!answer || answer->trimmed().isEmpty()) {
        return 0;
    }
    // Text that is not a number gives 0, which matches no bill because read skips rows with id 0,
    // so the operator is told the bill is not this table's.
    const int id = answer->trimmed().toInt();
    for (const MapBill& b : table.bills) {
        if (b.id == id) {
            return id;
        }
    }
    run_.dialogs->tell(QStringLiteral("Il conto ") + answer->trimmed() +
                           QStringLiteral(" non è di questo tavolo"),
                       kWarning);
    return 0;
}

bool DiningMapScreen::openCurrent() {
    if (current_ < 0) {
        return false;
    }
    // Taken by value; refresh at the end replaces the contents of tables_.
    const MapItem table = tables_.at(current_);
    if (table.bills.isEmpty()) {
        // A free table opens the open-bill screen first; the new bill opens only when that screen
        // is accepted and returns a positive id. The map is read again and true is returned even
        // when it was cancelled.
        const ScreenResult opened = run_.dialogs->openScreen(OpenBillRequest{hall_, table.code});
        const int id = opened.values.value(QStringLiteral("id")).toInt();
        if (opened.accepted && id > 0) {
            run_.dialogs->openScreen(BillRequest{id});
        }
        refresh();
        return true;
    }
    const int id = chooseBill(QStringLiteral("da aprire"));
    if (id == 0) {
        return false;
    }
    run_.dialogs->openScreen(BillRequest{id});
    refresh();
    return true;
}

bool DiningMapScreen::moveBill() {
    const int id = chooseBill(QStringLiteral("da spostare"));
    if (id == 0) {
        return false;
    }
    const auto moved = billmoves::moveAsked(run_, id, hall_);
    refresh();
    if (moved) {
        // After the re-read, the moved bill's table becomes current when it is in this hall;
        // otherwise indexOf gives -1, which setCurrent ignores.
        setCurrent(indexOf(*moved));
    }
    return moved.has_value();
}

bool DiningMapScreen::splitBill() {
    const int id = chooseBill(QStringLiteral("da dividere"));
    if (id == 0) {
        return false;
    }
    const ScreenResult done = run_.dialogs->openScreen(BillSplitRequest{id});
    // Read again whether or not the split was accepted.
    refresh();
    return done.accepted;
}

} // namespace velmora
