#pragma once

namespace velmora {

class MainWindow;
struct RunContext;

// The dish screens of the main window.
void registerDishScreens(MainWindow& window, RunContext& run);

} // namespace velmora
