/*
 * Connects the dish screens to the main window and the dialogs port. Four menu commands each get
 * an opener that builds a screen model and a modal view over it, and two request types get
 * handlers. openDishEditor is shared by the dishes command and by DishEditorRequest. Every lambda
 * captures run by reference, so the RunContext must outlive the window and the dialogs that keep
 * them.
 */
#include "dishes/widgets/dish_screens.h"

#include "dishes/dish_category_screen.h"
#include "dishes/dish_editor_screen.h"
#include "dishes/dish_statistics_screen.h"
#include "dishes/widgets/dish_search_windows.h"
#include "dishes/widgets/dish_statistics_window.h"
#include "frame/run_context.h"
#include "frame/widgets/frame_screens.h"
#include "frame/widgets/main_window.h"
#include "frame/widgets/qt_dialogs.h"
#include "shared_windows/record_editor.h"
#include "shared_windows/widgets/record_editor_view.h"

namespace velmora {

// The editor model is built before its view, and the jump to the given code happens before exec,
// so the dialog opens on that dish. refresh() makes the view show the record the jump reached. An
// empty code skips the jump.
void openDishEditor(RunContext& run, QWidget* parent, const QString& code) {
    safely(run, QStringLiteral("AnagraficaPiatti"), [&] {
        RecordEditor editor(run, dishEditorScreen(run));
        RecordEditorView view(editor, parent);
        // Text typed in the top field goes through the same jumpTo as the code argument.
        view.addTopField(QStringLiteral("Vai al codice articolo o al Barcode:"),
                         [&editor](const QString& text) { jumpTo(editor, text); });
        if (!code.isEmpty()) {
            jumpTo(editor, code);
            view.refresh();
        }
        view.exec();
    });
}

void registerDishScreens(MainWindow& window, QtDialogs& dialogs, RunContext& run) {
    window.registerOpener(commands::kDishCategories, [&run](MainWindow& w) {
        safely(run, QStringLiteral("CategoriePiatti"), [&] {
            RecordEditor editor(run, dishCategoryScreen(run));
            RecordEditorView view(editor, &w);
            view.exec();
        });
    });
    window.registerOpener(commands::kDishes,
                          [&run](MainWindow& w) { openDishEditor(run, &w, QString()); });
    window.registerOpener(commands::kDishZoom, [&run](MainWindow& w) {
        safely(run, QStringLiteral("ZoomPiatti"), [&] { openDishZoom(run, &w); });
    });
    window.registerOpener(commands::kDishStatistics, [&run](MainWindow& w) {
        safely(run, QStringLiteral("StatisticaPiatti"), [&] {
            DishStatisticsScreen screen(run);
            DishStatisticsWindow view(screen, run, &w);
            view.exec();
        });
    });
    // Both request handlers return {true, {}} whatever the operator did in the window. The price
    // list handler does not read its request.
    dialogs.registerScreen<DishListRequest>([&run](const DishListRequest&, QWidget* parent) {
        DishListScreen screen(run);
        DishListWindow view(screen, run, parent);
        view.exec();
        return ScreenResult{true, {}};
    });
    dialogs.registerScreen<DishEditorRequest>(
        [&run](const DishEditorRequest& request, QWidget* parent) {
            openDishEditor(run, parent, request.code);
            return ScreenResult{true, {}};
        });
}

} // namespace velmora
