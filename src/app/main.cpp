#include "app/main_window_layout.h"
#include "app/suite.h"
#include "app/windows.h"
#include "frame/access.h"
#include "frame/change_watcher.h"
#include "frame/database.h"
#include "frame/process_launcher.h"
#include "frame/qt_translations.h"
#include "frame/revision.h"
#include "frame/run_context.h"
#include "frame/startup.h"
#include "frame/widgets/access_dialog.h"
#include "frame/widgets/field_rules.h"
#include "frame/widgets/main_window.h"
#include "frame/widgets/qt_dialogs.h"
#include "frame/widgets/report_preview.h"

#include <QApplication>
#include <QLocale>
#include <QScreen>
#include <QTextStream>
#include <QTranslator>
#include <cstring>

namespace {

const char* const kHelp =
    "Uso: velmora [RIGA_DI_COMANDO]\n"
    "Senza argomenti il database e l'operatore si leggono da norva_loc/user.txt.\n"
    "Un programma chiamante può passare una riga letta per posizione:\n"
    "  1-3 azione, 4-12 valore, 13-14 operatore, 15-24 data gg/mm/aaaa, 25- database.\n"
    "  --help     questo testo\n"
    "  --version  la revisione del programma\n";

} // namespace

int main(int argc, char** argv) {
    velmora::registerSuite();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            QTextStream(stdout) << kHelp;
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            QTextStream(stdout) << "Velmora rev. " << velmora::kRevision << Qt::endl;
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    // Qt's own windows (file choosers, input boxes, print preview) in Italian too.
    QTranslator qtItalian;
    if (velmora::loadQtItalian(qtItalian)) {
        QApplication::installTranslator(&qtItalian);
    }
    velmora::FieldNavigation::install();

    velmora::QtDialogs dialogs;
    velmora::RunContext run;
    run.dialogs = &dialogs;

    const velmora::AccessPasswords passwords = velmora::AccessPasswords::load();
    velmora::AccessScreen accessScreen(passwords);
    velmora::AccessDialog accessDialog(accessScreen, dialogs);
    const auto access = accessDialog.ask();

    velmora::SystemProcessLauncher launcher;
    velmora::Startup startup(run, passwords, launcher);
    const QString commandLine = QApplication::arguments().mid(1).join(QLatin1Char(' '));
    if (!startup.start({access, commandLine, QDate::currentDate()})) {
        return 0;
    }
    const auto database = startup.takeDatabase();
    run.db = database.get();
    run.launcher = &launcher;
    // A server away for a moment is waited for with a message the operator
    // can give up on; what the windows hold stays.
    velmora::Database::setReconnectWait([&dialogs](const std::function<bool()>& attempt) {
        return dialogs.waitUntil(QStringLiteral("Il server del database non risponde: nuovo "
                                                "tentativo in corso..."),
                                 QStringLiteral("Connessione al database"), attempt, 30000,
                                 1000) == velmora::WaitEnd::Done;
    });
    // The lists of the day follow the other workstations' changes.
    velmora::ChangeWatcher changes(run.DatabasePath);
    run.changes = &changes;

    velmora::MainWindowModel model(run, launcher, startup.mainTitle(), velmora::mainWindowLayout());
    velmora::MainWindow window(model);
    dialogs.setParent(&window);
    velmora::ReportPreview preview(&window);
    run.reportViewer = &preview;
    velmora::DesktopFileOpener files;
    velmora::registerWindows(window, dialogs, run, launcher, files);
    // The lists of the day (board, hotel situation, planning) are wide: the
    // cashier starts on the whole screen, also where no window manager
    // maximises the window.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        window.setGeometry(screen->availableGeometry());
    }
    window.showMaximized();
    return QApplication::exec();
}
