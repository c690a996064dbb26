#pragma once

#include "shared_windows/record_editor.h"

namespace velmora {

struct RunContext;

// "Anagrafica Clienti": the customers of the shared ledger with what their
// documents and electronic invoices need (address, VAT number or tax code,
// delivery code or PEC address).
EditorDefinition customerScreen(RunContext& run);

} // namespace velmora
