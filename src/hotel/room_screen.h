#pragma once

#include "shared_windows/record_editor.h"

namespace velmora {

struct RunContext;

// "Tabella Camere": the rooms with their standard prices and their prices by
// guest price band, for one to five occupants.
EditorDefinition roomsScreen(RunContext& run);

} // namespace velmora
