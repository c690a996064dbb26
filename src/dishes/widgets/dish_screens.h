#pragma once

#include <QString>

class QWidget;

namespace velmora {

class MainWindow;
class QtDialogs;
struct RunContext;

// "Anagrafica Piatti", on the dish with that code when one is given.
void openDishEditor(RunContext& run, QWidget* parent, const QString& code);

// The dish screens of the main window.
void registerDishScreens(MainWindow& window, QtDialogs& dialogs, RunContext& run);

} // namespace velmora
