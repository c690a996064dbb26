#pragma once

#include "shared_windows/widgets/picker_dialog.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace velmora {

class AccountSearchScreen;
class CodeLookupScreen;
class QtDialogs;
struct RunContext;

// The account search window over its screen model.
class AccountSearchDialog : public PickerDialog {
    Q_OBJECT
public:
    // The screen must be open already (AccountSearchScreen::open()).
    AccountSearchDialog(AccountSearchScreen& screen, RunContext& run, QWidget* parent = nullptr);

protected:
    void listEntered() override { runSearch(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runSearch();

    AccountSearchScreen& screen_;
    RunContext& run_;
    QLineEdit* find_;
    QListWidget* list_;
};

// The code-table lookup window over its screen model.
class CodeLookupDialog : public PickerDialog {
    Q_OBJECT
public:
    // The screen must be filled already (CodeLookupScreen::fill()).
    explicit CodeLookupDialog(CodeLookupScreen& screen, QWidget* parent = nullptr);
};

// Opens the account search and the code-table lookup for every screen that
// asks the dialogs port for them (PickerKind::AccountSearch, PickerKind::CodeLookup).
void registerSharedPickers(QtDialogs& dialogs, RunContext& run);

} // namespace velmora
