#include "dishes/widgets/dish_screens.h"

#include "dishes/dish_category_screen.h"
#include "dishes/dish_editor_screen.h"
#include "dishes/widgets/dish_search_windows.h"
#include "frame/report/print_report.h"
#include "frame/run_context.h"
#include "frame/widgets/frame_screens.h"
#include "frame/widgets/main_window.h"
#include "shared_windows/record_editor.h"
#include "shared_windows/widgets/record_editor_view.h"

#include <QPushButton>

namespace velmora {

void openDishEditor(RunContext& run, QWidget* parent, const QString& code) {
    safely(run, QStringLiteral("AnagraficaPiatti"), [&] {
        RecordEditor editor(run, dishEditorScreen(run));
        RecordEditorView view(editor, parent);
        view.addTopField(QStringLiteral("Vai al codice articolo o al Barcode:"),
                         [&editor](const QString& text) { jumpTo(editor, text); });
        QPushButton* labels = view.addCommand(QStringLiteral("Frontalino"), [&run, &editor] {
            if (editor.code().isEmpty()) {
                return;
            }
            ReportRequest request = layoutRequest(run, QStringLiteral("frontalini.rpt"));
            request.selection = {
                {QStringLiteral("ARTICOLI"), QStringLiteral("codart"), editor.code()}};
            request.dataFile = run.DatabasePath;
            printReport(run, request);
        });
        labels->setVisible(labelsAvailable(run));
        if (!code.isEmpty()) {
            jumpTo(editor, code);
            view.refresh();
        }
        view.exec();
    });
}

void registerDishScreens(MainWindow& window, RunContext& run) {
    window.registerOpener(Command::DishCategories, [&run](MainWindow& w) {
        safely(run, QStringLiteral("CategoriePiatti"), [&] {
            RecordEditor editor(run, dishCategoryScreen(run));
            RecordEditorView view(editor, &w);
            view.exec();
        });
    });
    window.registerOpener(Command::Dishes,
                          [&run](MainWindow& w) { openDishEditor(run, &w, QString()); });
    window.registerOpener(Command::DishZoom, [&run](MainWindow& w) {
        safely(run, QStringLiteral("ZoomPiatti"), [&] { openDishZoom(run, &w); });
    });
}

} // namespace velmora
