#pragma once

#include "shared_windows/record_editor.h"

namespace velmora {

struct RunContext;

// Opens the dishes, showing one first.
struct DishEditorRequest {
    static constexpr const char* kScreenName = "Piatti";
    QString code{}; // the dish to show first (may be empty)
    bool operator==(const DishEditorRequest&) const = default;
};

// Opens the dishes' price list, by category and groups.
struct DishListRequest {
    static constexpr const char* kScreenName = "Listino piatti";
    bool operator==(const DishListRequest&) const = default;
};

// "Anagrafica Piatti": the dishes of the shared article table.
EditorDefinition dishEditorScreen(RunContext& run);

// The folder of the dish pictures.
QString dishPictureDir(const RunContext& run);

// "Vai al codice articolo o al Barcode:": the first dish whose code begins
// with the text or whose barcode is the text; -1 (and no move) when none.
int jumpTo(RecordEditor& editor, const QString& typed);

// "Frontalino" needs the label layout in the installation folder.
bool labelsAvailable(const RunContext& run);

} // namespace velmora
