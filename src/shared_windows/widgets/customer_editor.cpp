/*
 * Registers the customers command on the main window. Each time the command runs, a new
 * RecordEditor over the customer screen's definition is shown in a modal RecordEditorView, and
 * both live only for that call.
 */
#include "shared_windows/widgets/customer_editor.h"

#include "frame/widgets/frame_screens.h"
#include "frame/widgets/main_window.h"
#include "shared_windows/customer_screen.h"
#include "shared_windows/widgets/record_editor_view.h"

namespace velmora {

void registerCustomerScreen(MainWindow& window, RunContext& run) {
    window.registerOpener(commands::kCustomers, [&run](MainWindow& w) {
        safely(run, QStringLiteral("AnagraficaClienti"), [&] {
            RecordEditor editor(run, customerScreen(run));
            RecordEditorView view(editor, &w);
            view.exec();
        });
    });
}

} // namespace velmora
