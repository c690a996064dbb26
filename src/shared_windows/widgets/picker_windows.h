#pragma once

#include "frame/dialogs.h"

#include <QDialog>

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
class AccountSearchDialog : public QDialog {
    Q_OBJECT
public:
    // The screen must be open already (AccountSearchScreen::open()).
    AccountSearchDialog(AccountSearchScreen& screen, RunContext& run, QWidget* parent = nullptr);
    const PickResult& picked() const { return picked_; }

    void accept() override; // chooses the selected line
    void reject() override; // cancels

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runSearch();
    void showLines();

    AccountSearchScreen& screen_;
    RunContext& run_;
    PickResult picked_;
    QLineEdit* find_;
    QListWidget* list_;
};

// The code-table lookup window over its screen model.
class CodeLookupDialog : public QDialog {
    Q_OBJECT
public:
    // The screen must be filled already (CodeLookupScreen::fill()).
    explicit CodeLookupDialog(CodeLookupScreen& screen, QWidget* parent = nullptr);
    const PickResult& picked() const { return picked_; }

    void accept() override; // chooses the selected line
    void reject() override; // cancels

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CodeLookupScreen& screen_;
    PickResult picked_;
    QListWidget* list_;
};

// Opens the account search and the code-table lookup for every screen that
// asks the dialogs port for them (PickerKind::AccountSearch, PickerKind::CodeLookup).
void registerSharedPickers(QtDialogs& dialogs, RunContext& run);

} // namespace velmora
