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

MainWindowModel::MainWindowModel(RunContext& run, ProcessLauncher& launcher, QString title)
    : run_(run), launcher_(launcher), title_(std::move(title)) {}

QList<Menu> MainWindowModel::menus() {
    return {
        {QStringLiteral("&Ristorante"),
         {{QStringLiteral("Sale"), Command::Halls},
          {QStringLiteral("Tavoli"), Command::Tables},
          {QStringLiteral("Camerieri"), Command::Waiters},
          {QStringLiteral("Categorie Piatti"), Command::DishCategories},
          {QStringLiteral("Piatti"), Command::Dishes},
          {QStringLiteral("Gestione Conti"), Command::Bills},
          {QStringLiteral("Statistica Piatti"), Command::DishStatistics}}},
        // Rooms come first on screen although the guests hold the group's index 0.
        {QStringLiteral("&Albergo"),
         {{QStringLiteral("Camere"), Command::Rooms},
          {QStringLiteral("&Anagrafica Ospiti"), Command::Guests},
          {QStringLiteral("Planning"), Command::Planning},
          {QStringLiteral("Prenotazioni"), Command::Bookings}}},
        {QStringLiteral("&Parametri"),
         {{QStringLiteral("Parametri Stampa Ricevute"), Command::ReceiptParameters},
          {QStringLiteral("Tipi di pagamento"), Command::PaymentTypes}}},
    };
}

QList<ToolButton> MainWindowModel::toolbar() {
    auto button = [](int position, const char* caption, const char* tag, const char* tooltip,
                     Command command) {
        ToolButton b;
        b.position = position;
        b.caption = QString::fromUtf8(caption);
        b.tag = QLatin1String(tag);
        b.tooltip = QLatin1String(tooltip);
        b.spacer = false;
        b.command = command;
        return b;
    };
    auto spacer = [](int position) {
        ToolButton b;
        b.position = position;
        return b;
    };
    return {button(1, "Sale", "Sale", "", Command::Halls),
            button(2, "Tavoli", "Tavoli", "", Command::Tables),
            button(3, "Piatti", "Piatti", "", Command::Dishes),
            button(4, "Conti", "Conti", "", Command::Bills),
            spacer(5),
            spacer(6),
            spacer(7),
            spacer(8),
            button(9, "Ospiti", "Ospiti", "", Command::Guests),
            button(10, "Camere", "CAMERE", "", Command::Rooms),
            button(11, "Planning", "PLANNING", "", Command::Planning),
            button(12, "Riepilogo", "Riepilogo", "Riepilogo", Command::HotelSummary),
            spacer(13),
            button(14, "Documenti", "Documenti", "Ricevute e fatture", Command::Documents),
            spacer(15),
            spacer(16),
            button(17, "Cambia Data", "Cambia Data", "Cambia data sistema", Command::ChangeDate),
            button(18, "Assistenza", "Assistenza", "", Command::Assistance),
            button(19, "Invia Menù ->", "Invia", "", Command::SendMenu),
            button(20, "Zoom Piatti", "ZOOM", "", Command::DishZoom)};
}

void MainWindowModel::workingDateChanged() {
    title_ = Startup::windowTitle(kRevision, run_.WorkingDate, run_.DatabasePath, false);
}

QColor MainWindowModel::background() const {
    return run_.AccessLevel == 2 ? QColor(0, 0, 255) : QColor();
}

bool MainWindowModel::toolButtonVisible(const ToolButton& button) const {
    // The reduced toolbar keeps Conti, Riepilogo and the commands from 15 on.
    if (run_.AccessLevel == 3) {
        const int p = button.position;
        if ((p >= 1 && p <= 3) || (p >= 9 && p <= 14 && p != 12)) {
            return false;
        }
    }
    return true;
}

bool MainWindowModel::menuItemEnabled(Command command) const {
    if (run_.AccessLevel == 3 && (command == Command::Halls || command == Command::Guests)) {
        return false;
    }
    return available(command);
}

void MainWindowModel::setAvailable(Command command, bool isAvailable) {
    if (isAvailable) {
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
