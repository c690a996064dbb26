/*
 * Converts a booking's status to and from the one character kept in its Status column, and gives
 * the pre-bill word whose first letter marks a pre-billed booking.
 */
#include "hotel/booking_status.h"

namespace velmora::bookingstatus {

namespace {
const QString kPreBill = QStringLiteral("PRE-CONTO");
} // namespace

QString toStored(BookingStatus status, const QString& reference) {
    switch (status) {
    case BookingStatus::Open:
        return QString();
    case BookingStatus::PreBilled:
        return kPreBill.left(1);
    case BookingStatus::Documented:
        return reference.trimmed().left(1);
    }
    return QString();
}

BookingStatus fromStored(const QString& status) {
    const QString t = status.trimmed();
    if (t.compare(kPreBill.left(1), Qt::CaseInsensitive) == 0) {
        return BookingStatus::PreBilled;
    }
    // Only one digit means documented: "12" or "X" fall through to Open, and " p " is pre-billed
    // because the text is trimmed and compared without case.
    if (t.size() == 1 && t[0].isDigit()) {
        return BookingStatus::Documented;
    }
    return BookingStatus::Open;
}

QString preBillWord() {
    return kPreBill;
}

} // namespace velmora::bookingstatus
