#include "dishes/widgets/dish_screens.h"

#include "dishes/dish_category_screen.h"
#include "frame/widgets/frame_screens.h"
#include "frame/widgets/main_window.h"
#include "shared_windows/record_editor.h"
#include "shared_windows/widgets/record_editor_view.h"

namespace velmora {

void registerDishScreens(MainWindow& window, RunContext& run) {
    window.registerOpener(Command::DishCategories, [&run](MainWindow& w) {
        safely(run, QStringLiteral("CategoriePiatti"), [&] {
            RecordEditor editor(run, dishCategoryScreen(run));
            RecordEditorView view(editor, &w);
            view.exec();
        });
    });
}

} // namespace velmora
