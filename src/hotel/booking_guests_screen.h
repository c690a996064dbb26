#pragma once

#include "shared_windows/record_editor.h"

#include <QString>

namespace velmora {

struct RunContext;

// Opens the further guests of a booking.
struct BookingGuestsRequest {
    static constexpr const char* kScreenName = "Ospiti Prenotazione";
    int booking = 0;
    QString heading{}; // "Camera: " room and the guest's name
    bool operator==(const BookingGuestsRequest&) const = default;
};

// "Prenotazione - Altri Nominativi": the further guests of one booking, one
// link row each; a guest is chosen with the guest search and never listed
// twice on the same booking, nor beside the booking's main guest.
EditorDefinition bookingGuestsScreen(RunContext& run, int bookingId, const QString& heading = {});

} // namespace velmora
