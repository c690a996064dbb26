/*
 * Runs the police report window end to end over an initialised demo database. The working date is
 * set to the arrival of the room 103 booking, and a temporary output folder is stored as the
 * screen's setting. The main window's only menu item is the police report command. Triggering that
 * action opens the window inside the main window, and Alt+C writes one file named after the
 * working date. The test then checks the message shown, the folder contents and the emptied guest
 * list.
 */
#include "admin/admin_commands.h"
#include "frame/main_window_model.h"
#include "frame/process_launcher.h"
#include "frame/run_context.h"
#include "frame/settings_store.h"
#include "frame/sql_dialect.h"
#include "frame/widgets/field_rules.h"
#include "frame/widgets/main_window.h"
#include "frame/widgets/qt_dialogs.h"
#include "hotel/police_report_screen.h"
#include "hotel/widgets/hotel_screens.h"
#include "hotel/widgets/police_report_window.h"
#include "support/keyboard.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmora {
namespace {

// A launcher whose startDetached starts nothing and always reports failure, handed to the main
// window model.
struct NoLauncher : ProcessLauncher {
    bool startDetached(const QString&, const QStringList&) override { return false; }
};

// "Schedine Alloggiati" from the "&Albergo" menu on the demo's arrivals: the
// day's guests listed, and the file made with Alt+C.
TEST(PoliceReportWindow, OpensFromItsCommandAndMakesTheFileFromTheKeyboard) {
    test::TestHome home;
    test::TestDatabase tdb;
    test::ScriptedDialogs scripted;
    admin::init(tdb.location(), scripted);
    admin::demo(tdb.location(), scripted);
    // Drops whatever init and demo posted to the scripted dialogs, so the checks below see only
    // the test's own output.
    scripted.takeMessages();
    RunContext run;
    run.db = &tdb.db();
    run.dialogs = &scripted;
    run.OperatorCode = QStringLiteral("01");
    run.TempDatabasePath = home.path() + QStringLiteral("/temp_risto.db");
    const auto arrival = tdb.db().selectRow(
        QStringLiteral("SELECT datainizio FROM alb_prenotazioni WHERE camera = '103'"));
    ASSERT_TRUE(arrival);
    // The working date becomes the stored start of room 103's booking, converted from the
    // database's date form, so the listing covers that day.
    run.setWorkingDate(SqlDialect::toDate(arrival->value(0)));
    QTemporaryDir folder;
    SettingsStore(tdb.db(), scripted)
        .WriteSetting(PoliceReportScreen::folderSetting(), folder.path());

    FieldNavigation::install();
    NoLauncher launcher;
    MainWindowModel model(run, launcher, QStringLiteral("Velmora"),
                          {{{QStringLiteral("&Albergo"),
                             {{QStringLiteral("Schedine Alloggiati"), commands::kPoliceReport}}}},
                           {},
                           {}});
    MainWindow window(model);
    QtDialogs dialogs;
    registerHotelScreens(window, dialogs, run);
    window.resize(1600, 1000);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QAction* action = window.actionFor(commands::kPoliceReport, false);
    ASSERT_NE(action, nullptr);
    action->trigger();
    QApplication::processEvents();
    auto* police = window.findChild<PoliceReportWindow*>();
    ASSERT_NE(police, nullptr);
    EXPECT_EQ(police->windowTitle(), QStringLiteral("Schedine Alloggiati"));
    // The demo data has six guests on that day; the same count appears in the file message below.
    EXPECT_EQ(police->guests()->model()->rowCount(), 6);
    EXPECT_EQ(police->folder()->text(),
              QStringLiteral("Cartella: ") + QDir::toNativeSeparators(folder.path()));

    test::pressCommand(Qt::Key_C);
    const QString file = QStringLiteral("alloggiati_") +
                         run.workingDate().toString(QStringLiteral("yyyyMMdd")) +
                         QStringLiteral(".txt");
    EXPECT_EQ(scripted.takeTexts(),
              QStringList{QStringLiteral("File creato: ") +
                          QDir::toNativeSeparators(QDir(folder.path()).filePath(file)) +
                          QStringLiteral("\nOspiti: 6")});
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{file});
    // Once the file is made, the list empties.
    EXPECT_EQ(police->guests()->model()->rowCount(), 0);
}

} // namespace
} // namespace velmora
