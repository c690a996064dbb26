/*
 * Holds the main window's state: the title, the set of commands that have an opener, and the
 * access-level rules that hide toolbar buttons and disable menu items. The run context supplies
 * the working date, database path, access level and dialogs, while the process launcher starts the
 * external assistance and connector programs detached.
 */
#include "frame/main_window_model.h"

#include "frame/dialogs.h"
#include "frame/paths.h"
#include "frame/process_launcher.h"
#include "frame/revision.h"
#include "frame/run_context.h"
#include "frame/startup.h"

#include <QDir>
#include <QFileInfo>

namespace velmora {

namespace {
const QString kSupportContact = QStringLiteral("al numero 0575 123456 (assistenza@velmora.it)");
} // namespace

MainWindowModel::MainWindowModel(RunContext& run, ProcessLauncher& launcher, QString title,
                                 MainWindowLayout layout)
    : run_(run), launcher_(launcher), title_(std::move(title)), layout_(std::move(layout)) {}

void MainWindowModel::workingDateChanged() {
    // Rebuilt from the current working date and database path, with false as the last argument.
    title_ = Startup::windowTitle(kRevision, run_.WorkingDate, run_.DatabasePath, false);
}

QColor MainWindowModel::background() const {
    return run_.AccessLevel == 2 ? QColor(0, 0, 255) : QColor();
}

bool MainWindowModel::toolButtonVisible(const ToolButton& button) const {
    return !(run_.AccessLevel == 3 && button.hiddenAtLevel3);
}

bool MainWindowModel::menuItemEnabled(const Command& command) const {
    // Level 3 closes the items listed in the layout even when they have an opener; otherwise
    // availability alone decides.
    if (run_.AccessLevel == 3 && layout_.menuItemsOffAtLevel3.contains(command)) {
        return false;
    }
    return available(command);
}

void MainWindowModel::setAvailable(const Command& command, bool isAvailable) {
    if (isAvailable) {
        // A set, so registering a command twice keeps one entry, and a single removal turns it
        // off.
        available_.insert(command);
    } else {
        available_.remove(command);
    }
}

QString MainWindowModel::connectorProgram() {
    return paths::map(QStringLiteral("c:\\norva2000\\ConnettoreMenu.exe"));
}

void MainWindowModel::remoteAssistance() {
    const QString program = paths::remoteAssistance();
    // Started detached with no arguments, and only when the file exists; otherwise the operator is
    // told to contact support.
    if (QFileInfo::exists(program)) {
        launcher_.startDetached(program, {});
        return;
    }
    run_.dialogs->tell(QStringLiteral("Modulo ") + QStringLiteral("Teleassistenza") +
                           QStringLiteral(" non installato. Contattare assistenza ") +
                           kSupportContact,
                       QStringLiteral("Attenzione!"), MessageIcon::Information);
}

void MainWindowModel::sendMenuToTerminal() {
    const auto answer = run_.dialogs->prompt(
        QStringLiteral("Digita la password per eseguire invio al terminale. La password è 907 "),
        QStringLiteral("Invia Menù"));
    // A cancelled prompt or a wrong answer returns without any message.
    if (!answer || *answer != QLatin1String("907")) {
        return;
    }
    const QString program = connectorProgram();
    if (!QFileInfo::exists(program)) {
        // The password was right: the operator expects something to happen.
        run_.dialogs->tell(QStringLiteral("Modulo invio menù al terminale non installato: manca "
                                          "il programma ") +
                               QDir::toNativeSeparators(program) +
                               QStringLiteral(". Contattare assistenza ") + kSupportContact,
                           QStringLiteral("Attenzione!"), MessageIcon::Information);
        return;
    }
    launcher_.startDetached(program, {});
}

} // namespace velmora
