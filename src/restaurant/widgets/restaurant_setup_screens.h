#pragma once

#include "frame/main_window_model.h"

#include <QString>

class QWidget;

namespace velmora {

class MainWindow;
class QtDialogs;
struct RunContext;

namespace commands {
inline const Command kHalls = QStringLiteral("restaurant.halls");
inline const Command kTables = QStringLiteral("restaurant.tables");
inline const Command kWaiters = QStringLiteral("restaurant.waiters");
inline const Command kPaymentTypes = QStringLiteral("restaurant.payment-types");
} // namespace commands

// Halls, tables, waiters and payment types, in the main window's menus and
// as screens other screens open.
void registerRestaurantSetupScreens(MainWindow& window, QtDialogs& dialogs, RunContext& run);

// The code-table screen in one of its restaurant modes (halls, tables of the
// hall, waiters).
void openCodeTable(RunContext& run, int mode, const QString& hall, QWidget* parent);

} // namespace velmora
