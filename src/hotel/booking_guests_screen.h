#pragma once

#include "shared_windows/record_editor.h"

#include <QString>

namespace velmora {

struct RunContext;

// "Prenotazione - Altri Nominativi": the further guests of one booking, one
// link row each; a guest is chosen with the guest search and never listed
// twice on the same booking, nor beside the booking's main guest.
EditorDefinition bookingGuestsScreen(RunContext& run, int bookingId, const QString& heading = {});

} // namespace velmora
