#pragma once

#include "shared_windows/record_editor.h"

namespace velmora {

struct RunContext;

// "Categorie Piatti": the dish categories with their macro-category and the
// order-terminal switch.
EditorDefinition dishCategoryScreen(RunContext& run);

} // namespace velmora
