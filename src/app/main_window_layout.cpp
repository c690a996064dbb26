/*
 * Builds the main window's layout from three parts: the menus, a toolbar of twenty positions, and
 * a pair of commands given last to MainWindowLayout. menus() lists each menu's entries in screen
 * order with the command each runs. toolbar() turns a table of Button rows into ToolButton values,
 * filling every position from 1 to 20 so that empty slots keep their place, and marks the buttons
 * the level-3 toolbar hides. mainWindowLayout() joins the three, and the program's main hands the
 * result to MainWindowModel.
 */
#include "app/main_window_layout.h"

#include "dishes/widgets/dish_screens.h"
#include "documents/widgets/document_search_window.h"
#include "documents/widgets/fiscal_data_dialog.h"
#include "documents/widgets/receipt_parameters_dialog.h"
#include "hotel/widgets/booking_window.h"
#include "hotel/widgets/hotel_screens.h"
#include "hotel/widgets/planning_window.h"
#include "hotel/widgets/situation_window.h"
#include "restaurant/widgets/board_window.h"
#include "restaurant/widgets/dining_map_window.h"
#include "restaurant/widgets/restaurant_setup_screens.h"
#include "shared_windows/widgets/customer_editor.h"

#include <QStyle>

namespace velmora {

namespace {

// Each menu is a caption, where "&" marks its keyboard accelerator, followed by its entries as
// caption and command pairs, in the order they appear.
QList<Menu> menus() {
    return {
        {QStringLiteral("&Ristorante"),
         {{QStringLiteral("Sale"), commands::kHalls},
          {QStringLiteral("Tavoli"), commands::kTables},
          {QStringLiteral("Camerieri"), commands::kWaiters},
          {QStringLiteral("Categorie Piatti"), commands::kDishCategories},
          {QStringLiteral("Piatti"), commands::kDishes},
          {QStringLiteral("Gestione Conti"), commands::kBills},
          {QStringLiteral("Mappa"), commands::kDiningMap},
          {QStringLiteral("Statistica Piatti"), commands::kDishStatistics}}},
        // Rooms come first on screen although the guests hold the group's index 0.
        {QStringLiteral("&Albergo"),
         {{QStringLiteral("Camere"), commands::kRooms},
          {QStringLiteral("&Anagrafica Ospiti"), commands::kGuests},
          {QStringLiteral("Planning"), commands::kPlanning},
          {QStringLiteral("Prenotazioni"), commands::kBookings},
          {QStringLiteral("Tabelle Alloggiati"), commands::kPoliceTables},
          {QStringLiteral("Schedine Alloggiati"), commands::kPoliceReport},
          {QStringLiteral("Movimento ISTAT"), commands::kIstatReport},
          {QStringLiteral("Tariffe Imposta di Soggiorno"), commands::kTaxRates},
          {QStringLiteral("Esenzioni Imposta di Soggiorno"), commands::kTaxExemptions},
          {QStringLiteral("Rendiconto Imposta di Soggiorno"), commands::kTaxReturn}}},
        {QStringLiteral("&Parametri"),
         {{QStringLiteral("Parametri Stampa Ricevute"), commands::kReceiptParameters},
          {QStringLiteral("Tipi di pagamento"), commands::kPaymentTypes},
          {QStringLiteral("Anagrafica Clienti"), commands::kCustomers},
          {QStringLiteral("Dati Fattura Elettronica"), commands::kFiscalData}}},
    };
}

// One compact row of the table in toolbar(). toolButton() copies it field by field into the
// ToolButton the main window model takes.
struct Button {
    int position;
    const char* caption;
    const char* tag;
    const char* tooltip;
    Command command;
    const char* icon; // by the theme's name; the style's picture where no theme has it
    QStyle::StandardPixmap fallback;
};

ToolButton toolButton(const Button& b) {
    ToolButton button;
    button.position = b.position;
    // The caption is read as UTF-8 because captions may hold accented letters, as "Invia Menù ->"
    // does; tag, tooltip and icon are plain ASCII and are read as Latin-1.
    button.caption = QString::fromUtf8(b.caption);
    button.tag = QLatin1String(b.tag);
    button.tooltip = QLatin1String(b.tooltip);
    // Every table row is a real button, so none is a spacer; the empty slots made in toolbar()
    // keep the default ToolButton values.
    button.spacer = false;
    button.command = b.command;
    button.icon = QLatin1String(b.icon);
    button.fallbackIcon = b.fallback;
    return button;
}

QList<ToolButton> toolbar() {
    const Button buttons[] = {
        {1, "Sale", "Sale", "", commands::kHalls, "view-grid", QStyle::SP_FileDialogContentsView},
        {2, "Tavoli", "Tavoli", "", commands::kTables, "table", QStyle::SP_FileDialogDetailedView},
        {3, "Piatti", "Piatti", "", commands::kDishes, "food", QStyle::SP_FileDialogInfoView},
        {4, "Conti", "Conti", "", commands::kBills, "view-financial-list",
         QStyle::SP_FileDialogListView},
        {5, "Mappa", "Mappa", "Mappa dei tavoli", commands::kDiningMap, "view-list-icons",
         QStyle::SP_FileDialogDetailedView},
        {9, "Ospiti", "Ospiti", "", commands::kGuests, "system-users", QStyle::SP_DirHomeIcon},
        {10, "Camere", "CAMERE", "", commands::kRooms, "go-home", QStyle::SP_ComputerIcon},
        {11, "Planning", "PLANNING", "", commands::kPlanning, "view-calendar-week",
         QStyle::SP_FileDialogStart},
        {12, "Riepilogo", "Riepilogo", "Riepilogo", commands::kHotelSummary, "view-statistics",
         QStyle::SP_FileDialogToParent},
        {14, "Documenti", "Documenti", "Ricevute e fatture", commands::kDocuments,
         "document-multiple", QStyle::SP_FileIcon},
        {17, "Cambia Data", "Cambia Data", "Cambia data sistema", commands::kChangeDate,
         "view-calendar-day", QStyle::SP_BrowserReload},
        {18, "Assistenza", "Assistenza", "", commands::kAssistance,
         "preferences-system-network-remote", QStyle::SP_MessageBoxQuestion},
        {19, "Invia Menù ->", "Invia", "", commands::kSendMenu, "document-send",
         QStyle::SP_ArrowRight},
        {20, "Zoom Piatti", "ZOOM", "", commands::kDishZoom, "edit-find",
         QStyle::SP_FileDialogNewFolder},
    };
    QList<ToolButton> bar;
    // Positions run from 1 to 20 whether or not a row names them. Positions 6, 7, 8, 13, 15 and 16
    // have no row, so they become a ToolButton holding only its position.
    for (int position = 1; position <= 20; ++position) {
        // This is a linear search, so if two rows shared a position the first one would win. A row
        // numbered outside 1..20 would never be picked up.
        const auto it =
            std::find_if(std::begin(buttons), std::end(buttons),
                         [position](const Button& b) { return b.position == position; });
        ToolButton button;
        if (it != std::end(buttons)) {
            button = toolButton(*it);
        } else {
            button.position = position;
        }
        // The reduced toolbar keeps Conti, Riepilogo and the commands from 15 on.
        button.hiddenAtLevel3 = (position >= 1 && position <= 3) || position == 5 ||
                                (position >= 9 && position <= 14 && position != 12);
        bar << button;
    }
    return bar;
}

} // namespace

// The three parts go into the aggregate in its member order: menus, toolbar, then the two
// commands.
MainWindowLayout mainWindowLayout() {
    return {menus(), toolbar(), {commands::kHalls, commands::kGuests}};
}

} // namespace velmora
