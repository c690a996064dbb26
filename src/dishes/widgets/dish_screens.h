#pragma once

#include "frame/main_window_model.h"

#include <QString>

class QWidget;

namespace velmora {

class MainWindow;
class QtDialogs;
struct RunContext;

// "Anagrafica Piatti", on the dish with that code when one is given.
void openDishEditor(RunContext& run, QWidget* parent, const QString& code);

namespace commands {
inline const Command kDishCategories = QStringLiteral("dishes.categories");
inline const Command kDishes = QStringLiteral("dishes.dishes");
inline const Command kDishZoom = QStringLiteral("dishes.zoom");
inline const Command kDishStatistics = QStringLiteral("dishes.statistics");
} // namespace commands

// The dish screens of the main window.
void registerDishScreens(MainWindow& window, QtDialogs& dialogs, RunContext& run);

} // namespace velmora
