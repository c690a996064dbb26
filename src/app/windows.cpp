/*
 * Wires every screen opener and picker of the program in one call. Each register function
 * receives, out of the main window, the dialog host, the run context, the process launcher and the
 * file opener, only those its screens need.
 */
#include "app/windows.h"

#include "dishes/dish_editor_screen.h"
#include "dishes/widgets/dish_screens.h"
#include "dishes/widgets/dish_search_windows.h"
#include "documents/widgets/document_editor_window.h"
#include "documents/widgets/document_search_window.h"
#include "documents/widgets/fiscal_data_dialog.h"
#include "documents/widgets/receipt_parameters_dialog.h"
#include "frame/widgets/frame_screens.h"
#include "frame/widgets/main_window.h"
#include "frame/widgets/qt_dialogs.h"
#include "hotel/widgets/booking_window.h"
#include "hotel/widgets/hotel_screens.h"
#include "hotel/widgets/planning_window.h"
#include "hotel/widgets/situation_window.h"
#include "restaurant/widgets/bill_windows.h"
#include "restaurant/widgets/board_window.h"
#include "restaurant/widgets/dining_layout_window.h"
#include "restaurant/widgets/dining_map_window.h"
#include "restaurant/widgets/restaurant_setup_screens.h"
#include "restaurant/widgets/summary_window.h"
#include "shared_windows/widgets/customer_editor.h"
#include "shared_windows/widgets/picker_windows.h"

namespace velmora {

// The program's main calls this after run holds the database, the launcher and the report viewer,
// and after the dialogs have been parented to the main window.
void registerWindows(MainWindow& window, QtDialogs& dialogs, RunContext& run,
                     ProcessLauncher& launcher, FileOpener& files) {
    registerSharedPickers(dialogs, run);
    // The dish pickers get a callback that opens the dish editor on the chosen code through the
    // dialog host, so a picker can lead straight into editing that dish.
    registerDishPickers(dialogs, run, [&dialogs](const QString& code) {
        dialogs.openScreen(DishEditorRequest{code});
    });
    registerFrameScreens(window, run);
    registerDayPicker(dialogs, run);
    registerRestaurantSetupScreens(window, dialogs, run);
    registerBillScreens(dialogs, run);
    registerBoardScreen(window, run, launcher);
    registerDiningMapScreens(window, dialogs, run);
    registerDiningLayoutScreen(dialogs, run);
    registerDishScreens(window, dialogs, run);
    registerHotelScreens(window, dialogs, run);
    registerBookingScreens(window, dialogs, run);
    registerDocumentEditor(dialogs, run);
    // Only the document lists, and below them the situation screen, receive the file opener.
    registerDocumentListScreens(window, dialogs, run, files);
    registerReceiptParameters(window, run);
    registerFiscalData(window, run);
    registerCustomerScreen(window, run);
    registerPlanningScreen(window, run);
    registerSituationScreen(window, run, files);
    registerSummaryScreens(dialogs, run);
}

} // namespace velmora
