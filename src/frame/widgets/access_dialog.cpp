/*
 * Shows the access screen as a modal Qt dialog over an AccessScreen model. The model decides when
 * the hidden database row with its browse button appears. Each time the password field is left, by
 * Enter or by losing focus, the dialog hands the password to the model, calls passwordFieldLeft
 * and shows or hides the row as the model says. ask() runs the dialog and returns either the
 * model's cancel result or, after passing it the final password and path, its ok result.
 */
#include "frame/widgets/access_dialog.h"

#include "frame/dialogs.h"
#include "frame/revision.h"
#include "frame/widgets/field_rules.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora {

AccessDialog::AccessDialog(AccessScreen& screen, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), screen_(screen), dialogs_(dialogs) {
    SetWindowTitle(this, AccessScreen::title(kRevision));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    password_ = new QLineEdit(this);
    password_->setEchoMode(QLineEdit::Password);
    // Filtered so that Enter and focus loss in the password field are handled here before the line
    // edit sees them.
    password_->installEventFilter(this);
    enterConfirms(password_);
    auto* passwordLabel = new QLabel(QStringLiteral("&Password:"), this);
    labelField(passwordLabel, password_);
    form->addRow(passwordLabel, password_);
    layout->addLayout(form);

    databaseGroup_ = new QWidget(this);
    auto* databaseRow = new QHBoxLayout(databaseGroup_);
    databaseRow->setContentsMargins(0, 0, 0, 0);
    auto* databaseLabel = new QLabel(QStringLiteral("&Database:"), databaseGroup_);
    databasePath_ = new QLineEdit(databaseGroup_);
    labelField(databaseLabel, databasePath_);
    auto* browse = new QPushButton(QStringLiteral("&Sfoglia..."), databaseGroup_);
    browse->setAccessibleName(QStringLiteral("Sfoglia"));
    // Keeps the button from becoming the dialog's default when focused, so Enter reaches OK
    // instead of opening the file chooser.
    browse->setAutoDefault(false);
    databaseRow->addWidget(databaseLabel);
    databaseRow->addWidget(databasePath_, 1);
    databaseRow->addWidget(browse);
    // Stays hidden until the model, after the password is left, says the database choice is
    // visible.
    databaseGroup_->setVisible(false);
    layout->addWidget(databaseGroup_);
    connect(browse, &QPushButton::clicked, this, &AccessDialog::browse);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annulla"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    setMinimumWidth(380);
}

bool AccessDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == password_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // The keypad flag is masked out, so the keypad Enter counts too; with Shift, Ctrl or Alt
        // held, Enter is left to normal handling.
        if (enter && (key->modifiers() & ~Qt::KeypadModifier) == 0) {
            // Enter logs in, unless the password opens the database choice:
            // then the database field comes next.
            screen_.setPassword(password_->text());
            screen_.passwordFieldLeft();
            databaseGroup_->setVisible(screen_.databaseChoiceVisible());
            if (databaseGroup_->isVisible()) {
                databasePath_->setFocus(Qt::TabFocusReason);
            } else {
                accept();
            }
            // Consumed, so neither the line edit nor the dialog's default button handles this
            // Enter as well.
            return true;
        }
        if (key->key() == Qt::Key_Up && key->modifiers() == Qt::NoModifier) {
            focusPreviousChild();
            return true;
        }
    }
    // Not consumed: the focus change still goes through to the base filter.
    if (watched == password_ && event->type() == QEvent::FocusOut) {
        const bool wasVisible = databaseGroup_->isVisible();
        screen_.setPassword(password_->text());
        screen_.passwordFieldLeft();
        databaseGroup_->setVisible(screen_.databaseChoiceVisible());
        // Tab and Enter had already chosen the next field before the group
        // appeared: the field that has just appeared comes next.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Only a Tab move is redirected. The redirect is deferred with a zero timer so it runs
        // after Qt finishes moving focus to the field it chose. QPointer turns null if that widget
        // is destroyed, and databasePath_ as the timer's context drops the call if the path field
        // goes first.
        if (!wasVisible && databaseGroup_->isVisible() && reason == Qt::TabFocusReason) {
            const QPointer<QWidget> chosen = QApplication::focusWidget();
            QTimer::singleShot(0, databasePath_, [this, chosen] {
                // Unless the operator has moved on meanwhile.
                if (QApplication::focusWidget() == chosen) {
                    databasePath_->setFocus(Qt::TabFocusReason);
                }
            });
        }
    }
    return QDialog::eventFilter(watched, event);
}

void AccessDialog::browse() {
    // A cancelled chooser returns an empty string and leaves the typed path unchanged.
    const QString chosen = dialogs_.chooseFile(QStringLiteral("Apri database"), QString(),
                                               QStringLiteral("Database (*.db *.mdb *.sqlite);;"
                                                              "Tutti i file (*)"));
    if (!chosen.isEmpty()) {
        databasePath_->setText(chosen);
    }
}

AccessScreen::Result AccessDialog::ask() {
    CenterWindow(this);
    if (exec() != QDialog::Accepted) {
        return AccessScreen::cancel();
    }
    // Both values are handed over again here because OK may be clicked without leaving the
    // password field, and the path is only read at this point.
    screen_.setPassword(password_->text());
    screen_.setDatabasePath(databasePath_->text());
    return screen_.ok();
}

} // namespace velmora
