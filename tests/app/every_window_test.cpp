#include "admin/admin_commands.h"
#include "app/main_window_layout.h"
#include "app/windows.h"
#include "frame/main_window_model.h"
#include "frame/process_launcher.h"
#include "frame/run_context.h"
#include "frame/widgets/field_rules.h"
#include "frame/widgets/main_window.h"
#include "frame/widgets/qt_dialogs.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QSet>
#include <QTimer>
#include <gtest/gtest.h>

namespace velmora {
namespace {

struct NoLauncher : ProcessLauncher {
    bool startDetached(const QString&, const QStringList&) override { return false; }
};

struct NoFiles : FileOpener {
    bool open(const QString&) override { return false; }
};

// Closes every modal window as soon as it is up, and keeps the titles seen.
class ModalCloser {
public:
    ModalCloser() {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                seen_ << dialog->windowTitle();
                // Past the window's own Esc rules: an editor adding a record
                // keeps Esc for itself.
                dialog->done(QDialog::Rejected);
            }
        });
        timer_.start();
    }
    QStringList take() { return std::exchange(seen_, {}); }

private:
    QTimer timer_;
    QStringList seen_;
};

// The program's windows on the demo database, as the desktop program
// registers them.
class EveryWindow : public ::testing::Test {
protected:
    EveryWindow() {
        admin::init(tdb.location(), scripted);
        admin::demo(tdb.location(), scripted);
        run.db = &tdb.db();
        run.dialogs = &dialogs;
        run.setWorkingDate(QDate(2026, 12, 12));
        run.OperatorCode = QStringLiteral("01");
        run.TempDatabasePath = home.path() + QStringLiteral("/temp_risto.db");
        FieldNavigation::install();
        registerWindows(window, dialogs, run, launcher, files);
        dialogs.setParent(&window);
    }

    test::TestHome home;
    test::TestDatabase tdb;
    test::ScriptedDialogs scripted;
    QtDialogs dialogs;
    RunContext run;
    NoLauncher launcher;
    NoFiles files;
    MainWindowModel model{run, launcher, QStringLiteral("Velmora"), mainWindowLayout()};
    MainWindow window{model};
};

// A screen one screen opens over another opens through its registration: an
// empty request shows its window, or tells what it lacks, and nothing breaks.
TEST_F(EveryWindow, EveryScreenOpensThroughItsRegistration) {
    const QList<ScreenRequest> screens = dialogs.registeredScreens();
    QSet<QString> names;
    for (const ScreenRequest& request : screens) {
        names.insert(QString::fromLatin1(request.name()));
    }
    EXPECT_EQ(names.size(), 20);
    ModalCloser closer;
    for (const ScreenRequest& request : screens) {
        SCOPED_TRACE(request.name());
        dialogs.openScreen(request);
        EXPECT_FALSE(closer.take().isEmpty()) << "no window shown";
    }
}

// Every command of the menus and the toolbar has its opener, and each one
// shows a window in the work area or over it.
TEST_F(EveryWindow, EveryCommandOfTheMenusAndTheToolbarOpensAWindow) {
    window.show();
    QList<Command> commands;
    for (const Menu& menu : model.menus()) {
        for (const MenuItem& item : menu.items) {
            commands << item.command;
        }
    }
    for (const ToolButton& button : model.toolbar()) {
        if (!button.spacer && !commands.contains(button.command)) {
            commands << button.command;
        }
    }
    EXPECT_EQ(commands.size(), 28);
    auto* area = window.findChild<QMdiArea*>();
    ModalCloser closer;
    for (const Command& command : commands) {
        SCOPED_TRACE(command.toStdString());
        ASSERT_TRUE(model.available(command)) << "no opener";
        const qsizetype before = area->subWindowList().size();
        QAction* action = window.actionFor(command, false);
        if (action == nullptr) {
            action = window.actionFor(command, true);
        }
        ASSERT_NE(action, nullptr);
        action->trigger();
        QApplication::processEvents();
        const bool modal = !closer.take().isEmpty();
        EXPECT_TRUE(modal || area->subWindowList().size() > before) << "no window shown";
        area->closeAllSubWindows();
    }
}

} // namespace
} // namespace velmora
