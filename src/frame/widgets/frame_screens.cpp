/*
 * Runs each operator command through safely, which records the command's name on the run context
 * and turns any exception into an error report or a program exit, so none leaves the Qt event
 * loop. registerFrameScreens hangs the frame's own commands on the main window, and
 * registerDayPicker puts the day picker behind the dialogs port. The lambdas capture run by
 * reference, so the RunContext must outlive the window and the dialogs they are registered on.
 */
#include "frame/widgets/frame_screens.h"

#include "frame/database.h"
#include "frame/decimal.h"
#include "frame/error_report.h"
#include "frame/run_context.h"
#include "frame/widgets/frame_dialogs.h"
#include "frame/widgets/main_window.h"
#include "frame/widgets/qt_dialogs.h"
#include "frame/working_date_screens.h"

#include <QCoreApplication>

namespace velmora {

namespace {
// The number a failure outside the database is reported with.
constexpr int kUnexpectedError = 5;
} // namespace

// The name is set before the action runs, so any report raised inside it carries this command's
// name; nothing resets it afterwards.
void safely(RunContext& run, const QString& procName, const std::function<void()>& action) {
    run.CurrentProcName = procName;
    try {
        action();
    } catch (const DbError& error) {
        // A ProgramEnd thrown while reporting a database error is not caught by the sibling
        // handlers below, so this inner catch is needed to turn it into an exit.
        try {
            ErrorReport(*run.dialogs, error, procName);
        } catch (const ProgramEnd& end) {
            QCoreApplication::exit(end.exitCode);
        }
    } catch (const DecimalOverflow&) {
        // An amount out of range stops the command, not the program.
        ErrorReport(*run.dialogs, DecimalOverflow::kErrorNumber, QStringLiteral("Velmora"),
                    QStringLiteral("Overflow"), procName);
    } catch (const ProgramEnd& end) {
        // exit only makes the event loop return with this code; safely itself returns normally.
        QCoreApplication::exit(end.exitCode);
    } catch (const std::exception& error) {
        // Any other failure is told the same way; the screen stays open.
        ErrorReport(*run.dialogs, kUnexpectedError, QStringLiteral("Velmora"),
                    QString::fromUtf8(error.what()), procName);
    } catch (...) {
        ErrorReport(*run.dialogs, kUnexpectedError, QStringLiteral("Velmora"),
                    QStringLiteral("errore imprevisto"), procName);
    }
}

void registerFrameScreens(MainWindow& window, RunContext& run) {
    window.registerOpener(commands::kChangeDate, [&run](MainWindow& w) {
        // The dialog is modal: exec blocks until the operator closes it, and the screen lives only
        // for this call.
        safely(run, QStringLiteral("CambiaData"), [&] {
            WorkingDateScreen screen(run);
            WorkingDateDialog dialog(screen, &w);
            dialog.exec();
            // Closed either way, the title is built again (without the company).
            w.model().workingDateChanged();
            w.refreshTitle();
        });
    });
    window.registerOpener(commands::kAssistance, [&run](MainWindow& w) {
        safely(run, QStringLiteral("Assistenza"), [&] { w.model().remoteAssistance(); });
    });
    window.registerOpener(commands::kSendMenu, [&run](MainWindow& w) {
        safely(run, QStringLiteral("InviaMenu"), [&] { w.model().sendMenuToTerminal(); });
    });
}

void registerDayPicker(QtDialogs& dialogs, RunContext& run) {
    dialogs.registerScreen<DayPickerRequest>([&run](const DayPickerRequest&, QWidget* parent) {
        DayPickerScreen screen(run);
        DayPickerDialog dialog(screen, parent);
        // Accepted with empty PickedText counts as not chosen, the same as a cancel.
        const bool chosen = dialog.exec() == QDialog::Accepted && !run.PickedText.isEmpty();
        if (!chosen) {
            screen.close(); // closed from the title bar as with "Chiudi"
        }
        // The "date" field is always present; it is empty when nothing was chosen.
        return ScreenResult{chosen,
                            {{QStringLiteral("date"), chosen ? run.PickedText : QString()}}};
    });
}

void closeWindow(QWidget* window) {
    // window must not be null. Inside the work area its parent is the QMdiSubWindow, which
    // showChild sets to delete on close, so closing that frame leaves no empty frame behind.
    QWidget* frame = window->parentWidget();
    if (frame != nullptr && frame->inherits("QMdiSubWindow")) {
        frame->close();
    } else {
        window->close();
    }
}

} // namespace velmora
