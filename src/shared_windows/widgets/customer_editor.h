#pragma once

#include "frame/main_window_model.h"

namespace velmora {

class MainWindow;
struct RunContext;

namespace commands {
inline const Command kCustomers = QStringLiteral("shared.customers");
} // namespace commands

// The main window's command that opens "Anagrafica Clienti".
void registerCustomerScreen(MainWindow& window, RunContext& run);

} // namespace velmora
