/*
 * Builds the two shared picker windows and registers them as pickers with the dialogs port.
 * AccountSearchDialog writes the search options of an AccountSearchScreen straight from its
 * controls. It runs the screen's search when the operator enters the list or presses Estrai.
 * CodeLookupDialog only shows a CodeLookupScreen that has already been filled. Each registered
 * picker builds its screen, runs the window modally and returns the dialog's PickResult; when the
 * window is not reached, it returns the default PickResult. run.LookupOpen is cleared after each
 * call.
 */
#include "shared_windows/widgets/picker_windows.h"

#include "frame/run_context.h"
#include "frame/widgets/field_rules.h"
#include "frame/widgets/frame_screens.h"
#include "frame/widgets/qt_dialogs.h"
#include "shared_windows/account_search_screen.h"
#include "shared_windows/code_lookup_screen.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velmora {

AccountSearchDialog::AccountSearchDialog(AccountSearchScreen& screen, RunContext& run,
                                         QWidget* parent)
    : PickerDialog(screen, parent), screen_(screen), run_(run) {
    SetWindowTitle(this, screen.title());
    auto* layout = new QVBoxLayout(this);

    // Each control starts from the value stored in the screen and writes its changes straight back
    // into it, so the next search uses them.
    find_ = new QLineEdit(screen.findText, this);
    find_->setAccessibleName(QStringLiteral("Testo da cercare"));
    layout->addWidget(find_);

    auto* options = new QHBoxLayout;
    auto* group = new QButtonGroup(this);
    const QList<QPair<AccountSearchBy, QString>> captions = {
        {AccountSearchBy::Description, screen.descriptionCaption()},
        {AccountSearchBy::AccountCode, QStringLiteral("&Codice conto")},
        {AccountSearchBy::City, QStringLiteral("C&ittà")},
        {AccountSearchBy::TaxNumber, QStringLiteral("&Part.IVA / Cod.Fisc.")},
    };
    for (const auto& [by, caption] : captions) {
        auto* option = new QRadioButton(caption, this);
        // The button id is the enum value, so idToggled below can cast it back to AccountSearchBy.
        group->addButton(option, static_cast<int>(by));
        option->setChecked(screen.searchBy == by);
        // In account mode only the description and account code options are visible; the City and
        // TaxNumber buttons stay in the group, hidden.
        option->setVisible(!(screen.accountMode() &&
                             (by == AccountSearchBy::City || by == AccountSearchBy::TaxNumber)));
        options->addWidget(option);
    }
    options->addStretch();
    layout->addLayout(options);
    connect(group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked) {
            // Only the newly checked button updates searchBy; the toggle of the button being
            // unchecked is ignored.
            screen_.searchBy = static_cast<AccountSearchBy>(id);
        }
    });

    auto* contains = new QCheckBox(
        QStringLiteral("&Trova anche quelli che contengono i caratteri indicati"), this);
    contains->setChecked(screen.contains);
    auto* withoutFiscalCode = new QCheckBox(QStringLiteral("Senza codice fiscale"), this);
    auto* deactivated = new QCheckBox(QStringLiteral("Mostra anche i &disattivati"), this);
    withoutFiscalCode->setVisible(!screen.accountMode());
    deactivated->setVisible(!screen.accountMode());
    auto* checks = new QHBoxLayout;
    for (QCheckBox* box : {contains, withoutFiscalCode, deactivated}) {
        checks->addWidget(box);
    }
    checks->addStretch();
    layout->addLayout(checks);
    connect(contains, &QCheckBox::toggled, this, [this](bool on) { screen_.contains = on; });
    connect(withoutFiscalCode, &QCheckBox::toggled, this,
            [this](bool on) { screen_.withoutFiscalCode = on; });
    connect(deactivated, &QCheckBox::toggled, this,
            [this](bool on) { screen_.showDeactivated = on; });

    // This class keeps its own list_ pointer to the list that makeList also stores in the base
    // class.
    list_ = makeList(QStringLiteral("Elenco dei conti"), 92);
    layout->addWidget(list_, 1);

    auto* commands = new QHBoxLayout;
    auto* extract = commandButton(QStringLiteral("&Estrai"), this);
    auto* ok = commandButton(QStringLiteral("&Ok [F12]"), this);
    auto* cancel = commandButton(QStringLiteral("&Annulla [ESC]"), this);
    commands->addWidget(extract);
    commands->addStretch();
    commands->addWidget(ok);
    commands->addWidget(cancel);
    layout->addLayout(commands);

    // Enter in the text field goes on to the list, which runs the search.
    setTabOrder(find_, list_);
    find_->installEventFilter(this);
    connect(find_, &QLineEdit::textChanged, this,
            [this](const QString& text) { screen_.findText = text; });
    // When the list already has the focus, Estrai searches at once. Otherwise the list is focused
    // with OtherFocusReason, which the base filter treats as entering the list, and so the search
    // runs through listEntered.
    connect(extract, &QPushButton::clicked, this, [this] {
        if (list_->hasFocus()) {
            runSearch();
        } else {
            list_->setFocus(Qt::OtherFocusReason);
        }
    });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // With a starting text the search has run on opening.
    showLines();
    // An empty starting text puts the operator in the text field; with a starting text, the focus
    // goes to the list of results.
    if (screen.findText.isEmpty()) {
        find_->setFocus();
    } else {
        list_->setFocus();
    }
    CenterWindow(this);
}

void AccountSearchDialog::runSearch() {
    // The lines are shown again even when the search does not finish, so the list shows whatever
    // the screen holds.
    safely(run_, QStringLiteral("RicercaConti"), [this] { screen_.search(); });
    showLines();
}

bool AccountSearchDialog::eventFilter(QObject* watched, QEvent* event) {
    // find_ is not the base class's search text, so its keys are handled here. Enter moves to the
    // list, Up moves to the previous control, and every other key goes on to the text field.
    if (watched == find_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (isEnter(key)) {
            list_->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (key == Qt::Key_Up) {
            focusNextPrevChild(false);
            return true;
        }
        return false;
    }
    return PickerDialog::eventFilter(watched, event);
}

CodeLookupDialog::CodeLookupDialog(CodeLookupScreen& screen, QWidget* parent)
    : PickerDialog(screen, parent) {
    SetWindowTitle(this, screen.title());
    auto* layout = new QVBoxLayout(this);
    // There is no search text, so the list, 60 characters wide, is the only input.
    QListWidget* list = makeList(QStringLiteral("Elenco dei codici"), 60);
    showLines();
    layout->addWidget(list, 1);
    auto* ok = commandButton(QStringLiteral("&Ok"), this);
    layout->addWidget(ok, 0, Qt::AlignRight);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    list->setFocus();
    CenterWindow(this);
}

void registerSharedPickers(QtDialogs& dialogs, RunContext& run) {
    dialogs.registerPicker(
        PickerKind::AccountSearch, [&run](const PickRequest& request, QWidget* parent) {
            PickResult picked;
            // The screen lives only inside this call, and the dialog reads and writes it while
            // exec runs.
            safely(run, QStringLiteral("RicercaConti"), [&] {
                AccountSearchScreen screen(run, request.accountKind, request.argument);
                screen.open();
                AccountSearchDialog dialog(screen, run, parent);
                dialog.exec();
                picked = dialog.picked();
            });
            // Cleared after safely returns, whether or not the body reached its end.
            run.LookupOpen = false;
            return picked;
        });
    dialogs.registerPicker(
        PickerKind::CodeLookup, [&run](const PickRequest& request, QWidget* parent) {
            PickResult picked;
            safely(run, QStringLiteral("RicercaCodici"), [&] {
                CodeLookupScreen screen(run, request.lookupKind, request.argument, request.title);
                screen.load();
                // When there is nothing to show, the screen's cancel runs and the picker returns
                // the default PickResult without opening a window.
                if (!screen.fill()) {
                    screen.cancel();
                    return;
                }
                CodeLookupDialog dialog(screen, parent);
                dialog.exec();
                picked = dialog.picked();
            });
            run.LookupOpen = false;
            return picked;
        });
}

} // namespace velmora
