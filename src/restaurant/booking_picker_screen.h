#pragma once

#include "hotel/room_charge_store.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace velmora {

struct RunContext;

// Opens the bookings a bill of a day can be charged to; hands back "id", the
// booking chosen (also in PickedValue), absent when none.
struct BookingPickerRequest {
    static constexpr const char* kScreenName = "Addebito in camera";
    QString date{}; // "dd/mm/yyyy"
    bool operator==(const BookingPickerRequest&) const = default;
};

// The booking picker of the bill header: the bookings whose stay covers the
// bill's day, one fixed-width row each (room, reference, board, id). A booking
// with half or full board asks its confirmation word first.
class BookingPickerScreen {
public:
    explicit BookingPickerScreen(RunContext& run);

    // The day as "dd/mm/yyyy"; false when it is not a date (the operator was
    // told, the list stays empty).
    bool load(const QString& dayText);
    const QDate& day() const { return day_; }
    QString title() const;

    // "CAM.", "RIFERIMENTO", "PENS." (the board) and "NUMERO" (the booking's)
    // over the rows' columns.
    static QString headerLine();
    static QString rowText(const ChargeableBooking& booking);
    const QStringList& rows() const { return rows_; }

    // Confirming a row: the booking id, after the board word when the booking
    // has one; 0 when refused. PickedValue receives it.
    int confirm(int row);

private:
    RunContext& run_;
    QDate day_;
    QList<ChargeableBooking> bookings_;
    QStringList rows_;
};

} // namespace velmora
