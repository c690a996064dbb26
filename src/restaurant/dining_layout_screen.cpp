/*
 * Edits where a hall's tables stand and what shape they have, keeping an undo stack of earlier
 * table values and writing all tables at once. open loads the tables through diningmap::read and
 * fills in unplaced ones with placesOf. place, nudge and setShape all go through change, which
 * records the old value, makes the table current and marks the screen modified. save writes every
 * table and empties the undo stack.
 */
#include "restaurant/dining_layout_screen.h"

#include "frame/dialogs.h"
#include "frame/run_context.h"
#include "restaurant/dining_map_store.h"
#include "restaurant/restaurant_setup_store.h"

namespace velmora {

DiningLayoutScreen::DiningLayoutScreen(RunContext& run) : run_(run) {}

bool DiningLayoutScreen::open(const QString& hall) {
    hall_ = hall.trimmed().isEmpty() ? run_.PickedText.trimmed() : hall.trimmed();
    hallName_ = restaurant_setup::hallDescription(*run_.db, hall_);
    const QList<MapTable> read = diningmap::read(*run_.db, hall_, run_.workingDate());
    if (read.isEmpty()) {
        run_.dialogs->tell(QStringLiteral("La sala ") + hall_ +
                               QStringLiteral(" non ha tavoli: generarli con \"&Genera Tavoli\""),
                           QStringLiteral("Attenzione!"));
        return false;
    }
    QList<dininglayout::StoredPlace> stored;
    for (const MapTable& t : read) {
        stored.append({t.place, t.shape});
    }
    // placesOf returns one point per table in the same order, so places[i] belongs to read[i];
    // tables never placed get computed positions, which are stored only at the next save.
    const QList<QPoint> places = dininglayout::placesOf(stored);
    tables_.clear();
    for (qsizetype i = 0; i < read.size(); ++i) {
        tables_.append({read[i].code, places[i], read[i].shape, read[i].seats});
    }
    undo_.clear();
    current_ = 0;
    modified_ = false;
    return true;
}

QString DiningLayoutScreen::title() const {
    return QStringLiteral("Disposizione tavoli - sala %1 - %2").arg(hall_, hallName_);
}

void DiningLayoutScreen::setCurrent(int index) {
    if (index >= 0 && index < tables_.size()) {
        current_ = index;
    }
}

bool DiningLayoutScreen::change(int index, const Table& to) {
    // An unchanged table is refused, so no empty step lands on the undo stack.
    if (index < 0 || index >= tables_.size() || tables_[index] == to) {
        return false;
    }
    undo_.append({index, tables_[index]});
    tables_[index] = to;
    current_ = index;
    modified_ = true;
    return true;
}

bool DiningLayoutScreen::place(int index, const QPoint& point) {
    if (index < 0 || index >= tables_.size()) {
        return false;
    }
    Table moved = tables_[index];
    moved.place = dininglayout::snapped(point);
    return change(index, moved);
}

bool DiningLayoutScreen::nudge(int stepsRight, int stepsDown) {
    if (current_ < 0) {
        return false;
    }
    const QPoint by(stepsRight * dininglayout::kSnap, stepsDown * dininglayout::kSnap);
    // The target is snapped and clamped, so nudging a table already at x 0 to the left gives -10,
    // snaps back to 0 and changes nothing.
    return place(current_, tables_[current_].place + by);
}

void DiningLayoutScreen::setShape(TableShape shape) {
    if (current_ < 0) {
        return;
    }
    Table shaped = tables_[current_];
    shaped.shape = shape;
    change(current_, shaped);
}

void DiningLayoutScreen::undo() {
    if (undo_.isEmpty()) {
        return;
    }
    const auto [index, was] = undo_.takeLast();
    tables_[index] = was;
    current_ = index;
    // Stays modified even when every change has been taken back.
    modified_ = true;
}

void DiningLayoutScreen::save() {
    QList<TablePlace> places;
    for (const Table& t : tables_) {
        places.append({t.code, t.place, t.shape});
    }
    diningmap::savePlaces(*run_.db, hall_, places);
    // After saving, earlier steps can no longer be taken back.
    undo_.clear();
    modified_ = false;
}

void DiningLayoutScreen::leave() {
    if (modified_ && run_.dialogs->ask(QStringLiteral("Salvare la disposizione dei tavoli ?"),
                                       QStringLiteral("Attenzione"), true)) {
        save();
    }
}

} // namespace velmora
