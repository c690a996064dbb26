#pragma once

#include "frame/dialogs.h"
#include "shared_windows/record_editor.h"

#include <QDate>
#include <QString>

namespace velmora {

struct RunContext;

// The stay a booking's charges must fall in: arrival to departure, both days
// included.
struct ChargedStay {
    int bookingId = 0;
    QString heading; // "Camera: " room and the guest's name, from the booking screen
    QDate arrival;
    QDate departure;
};

// The stay of a booking from what the booking screen hands over: the 20
// characters of the arrival and departure days; days that do not read as
// dates are taken from the booking itself.
ChargedStay chargedStay(RunContext& run, int bookingId, const QString& heading,
                        const QString& dates);

// "Addebiti Prenotazione": the extra charges of one booking, one row each
// (two charges of the same article stay two rows). A known article code
// fills the description and the price; the total is quantity × price.
EditorDefinition bookingChargesScreen(RunContext& run, const ChargedStay& stay);

// What the charges screen hands back when it closes: "total", the sum of the
// booking's charges (a Decimal).
ScreenResult bookingChargesClosed(RunContext& run, int bookingId);

} // namespace velmora
