#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace velmora {

class MainWindow;
class ProcessLauncher;
class QtDialogs;
struct RunContext;

// Runs one operator command: engine errors go to the shared error report and
// the screen stays open; an unreadable database ends the program.
void safely(RunContext& run, const QString& procName, const std::function<void()>& action);

// Closes a window: inside the main window the frame around it closes with it.
void closeWindow(QWidget* window);

// The frame's own commands: working date, receipt printing parameters,
// remote assistance and sending the menu to the order terminal.
void registerFrameScreens(MainWindow& window, RunContext& run);
// The day picker that other screens open through the dialogs port.
void registerDayPicker(QtDialogs& dialogs, RunContext& run);

} // namespace velmora
