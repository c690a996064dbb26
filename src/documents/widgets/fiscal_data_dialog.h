#pragma once

#include "frame/main_window_model.h"

#include <QDialog>

namespace velmora {

class FiscalDataScreen;
class MainWindow;
struct RunContext;

// "Dati Fattura Elettronica".
class FiscalDataDialog : public QDialog {
    Q_OBJECT
public:
    FiscalDataDialog(FiscalDataScreen& screen, QWidget* parent = nullptr);
};

namespace commands {
inline const Command kFiscalData = QStringLiteral("documents.fiscal-data");
} // namespace commands

// The main window's command that opens it.
void registerFiscalData(MainWindow& window, RunContext& run);

} // namespace velmora
