#pragma once

#include "shared_windows/record_editor.h"

namespace velmora {

struct RunContext;

// "Tariffe Imposta di Soggiorno": the amount per person and night by season,
// seasons never sharing a day; its command "&Regole..." sets the age under
// which guests are exempt and the nights taxed at most per stay.
EditorDefinition taxRatesScreen(RunContext& run);

// "Esenzioni Imposta di Soggiorno": the reasons a guest of a stay may be
// exempt (residents, drivers and guides, patients' companions...).
EditorDefinition taxExemptionsScreen(RunContext& run);

} // namespace velmora
