#pragma once

#include "frame/main_window_model.h"

#include <QDialog>

namespace velmora {

class MainWindow;
class ReceiptParametersScreen;
struct RunContext;

// "Parametri stampa Ricevute".
class ReceiptParametersDialog : public QDialog {
    Q_OBJECT
public:
    ReceiptParametersDialog(ReceiptParametersScreen& screen, QWidget* parent = nullptr);
};

namespace commands {
inline const Command kReceiptParameters = QStringLiteral("documents.receipt-parameters");
} // namespace commands

// The main window's command that opens it.
void registerReceiptParameters(MainWindow& window, RunContext& run);

} // namespace velmora
