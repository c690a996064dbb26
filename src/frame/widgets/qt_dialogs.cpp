/*
 * Implements the dialogs port with modal Qt dialogs. Each dialog is parented to parent_ or, when
 * that is null, to whatever window is active at call time. Pickers and screens are looked up in
 * tables other subsystems fill through registerPicker and registerScreen; a kind or request type
 * with no entry gives an empty result and shows nothing.
 */
#include "frame/widgets/qt_dialogs.h"

#include "frame/widgets/wait_window.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace velmora {

namespace {

QMessageBox::Icon toQt(MessageIcon icon) {
    // MessageIcon::None and any value not listed fall through to NoIcon.
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QWidget* owner(QWidget* parent) {
    // activeWindow can itself be null, and the dialog is then top-level.
    return parent != nullptr ? parent : QApplication::activeWindow();
}

} // namespace

void QtDialogs::tell(const QString& message, const QString& title, MessageIcon icon) {
    QMessageBox box(toQt(icon), title, message, QMessageBox::Ok, owner(parent_));
    box.setAccessibleName(title);
    box.exec();
}

bool QtDialogs::ask(const QString& question, const QString& title, bool defaultYes) {
    QMessageBox box(QMessageBox::Question, title, question, QMessageBox::Yes | QMessageBox::No,
                    owner(parent_));
    box.setDefaultButton(defaultYes ? QMessageBox::Yes : QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Sì"));
    box.button(QMessageBox::No)->setText(QStringLiteral("No"));
    // Only the Yes button returns true; Esc or closing the box counts as No.
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> QtDialogs::prompt(const QString& question, const QString& title,
                                         const QString& initial) {
    bool ok = false;
    const QString answer =
        QInputDialog::getText(owner(parent_), title, question, QLineEdit::Normal, initial, &ok);
    // Cancel gives nullopt, while an accepted empty answer gives an empty string, so callers can
    // tell them apart.
    if (!ok) {
        return std::nullopt;
    }
    return answer;
}

QString QtDialogs::chooseFile(const QString& title, const QString& startDir,
                              const QString& filters) {
    // Qt returns an empty string when the operator cancels.
    return QFileDialog::getOpenFileName(owner(parent_), title, startDir, filters);
}

QString QtDialogs::chooseFolder(const QString& title, const QString& startDir) {
    return QFileDialog::getExistingDirectory(owner(parent_), title, startDir);
}

PickResult QtDialogs::pick(const PickRequest& request) {
    const auto it = pickers_.find(request.kind);
    // An unregistered kind returns a default PickResult without showing any window.
    return it == pickers_.end() ? PickResult{} : it.value()(request, owner(parent_));
}

ScreenResult QtDialogs::openScreen(const ScreenRequest& request) {
    // Looked up by the request's type index, the same key registerScreen stored from its template
    // argument.
    const auto it = screens_.find(request.type());
    if (it == screens_.end()) {
        qWarning("Finestra non disponibile: %s", request.name());
        return {};
    }
    return it->second.open(request, owner(parent_));
}

QList<ScreenRequest> QtDialogs::registeredScreens() const {
    QList<ScreenRequest> out;
    // Each entry is the empty request stored at registration; the order follows the unordered map,
    // so it is unspecified.
    for (const auto& [type, screen] : screens_) {
        out.append(screen.empty);
    }
    return out;
}

WaitEnd QtDialogs::waitUntil(const QString& message, const QString& title,
                             const std::function<bool()>& done, int timeoutMs, int pollMs) {
    // Here parent_ is passed as it is, without the active-window fallback the other dialogs use.
    WaitWindow window(message, title, done, timeoutMs, pollMs, parent_);
    return window.wait();
}

} // namespace velmora
