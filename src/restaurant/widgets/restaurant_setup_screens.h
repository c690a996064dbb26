#pragma once

class QWidget;

namespace velmora {

class MainWindow;
struct RunContext;

// Halls, tables, waiters and payment types.
void registerRestaurantSetupScreens(MainWindow& window, RunContext& run);

// The code-table screen in one of its restaurant modes (halls, tables, waiters).
void openCodeTable(RunContext& run, int mode, QWidget* parent);

} // namespace velmora
