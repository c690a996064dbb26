/*
 * Translates between a bill's state and the text its rifdoc stores. toStored writes fixed marks
 * for a pre-bill and a room charge, an empty text for an open bill, and the reference for a
 * documented one. fromStored reads such text back, falling to open when nothing matches.
 */
#include "restaurant/bill_state.h"

#include "hotel/room_charge_marker.h"

namespace velmora::billstate {

namespace {
const QString kPreBilled = QStringLiteral("PRE-CONTO");
const QString kChargedToRoom = QStringLiteral("ALBERGO");
} // namespace

QString toStored(BillState state, const QString& reference) {
    switch (state) {
    case BillState::Open:
        return QString();
    case BillState::PreBilled:
        return kPreBilled;
    case BillState::ChargedToRoom:
        return kChargedToRoom;
    case BillState::Documented:
        return reference;
    }
    return QString();
}

BillState fromStored(const QString& rifdoc) {
    const QString t = rifdoc.trimmed();
    // The first three letters decide, as the board has always read them.
    if (t.startsWith(kPreBilled.left(3), Qt::CaseInsensitive)) {
        return BillState::PreBilled;
    }
    if (t.startsWith(kChargedToRoom.left(3), Qt::CaseInsensitive)) {
        return BillState::ChargedToRoom;
    }
    // For example, "2026F100000012" has 14 characters and its first four read as 2026, so it is
    // documented; text with no leading digits reads as 0 and never is.
    if (t.size() > 5 && t.left(4).toInt() > 2000 && !roomcharge::isMarker(t)) {
        return BillState::Documented;
    }
    return BillState::Open;
}

} // namespace velmora::billstate
