#pragma once

#include "frame/dialogs.h"
#include "shared_windows/record_editor.h"

#include <QDate>
#include <QString>

namespace velmora {

struct RunContext;

// Opens the charges of a booking; hands back "total" (see bookingChargesClosed).
struct BookingChargesRequest {
    static constexpr const char* kScreenName = "Addebiti Prenotazione";
    int booking = 0;
    QString heading{}; // "Camera: " room and the guest's name
    QString arrival{}; // the stay's days as the booking screen shows them
    QString departure{};
    bool operator==(const BookingChargesRequest&) const = default;
};

// The stay a booking's charges must fall in: arrival to departure, both days
// included.
struct ChargedStay {
    int bookingId = 0;
    QString heading; // "Camera: " room and the guest's name, from the booking screen
    QDate arrival;
    QDate departure;
};

// The stay of a booking from what the booking screen hands over; days that
// do not read as dates are taken from the booking itself.
ChargedStay chargedStay(RunContext& run, const BookingChargesRequest& request);

// "Addebiti Prenotazione": the extra charges of one booking, one row each
// (two charges of the same article stay two rows). A known article code
// fills the description and the price; the total is quantity × price.
EditorDefinition bookingChargesScreen(RunContext& run, const ChargedStay& stay);

// What the charges screen hands back when it closes: "total", the sum of the
// booking's charges (a Decimal).
ScreenResult bookingChargesClosed(RunContext& run, int bookingId);

} // namespace velmora
