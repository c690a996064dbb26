/*
 * Runs the report of guests for the police portal. readDay turns the typed day into chosen_,
 * extract lists that day's guests still to send, verify checks them, and makeFile writes the day's
 * file into the configured folder. guests_ and problems_ are shared state read by the table
 * accessors. extract clears the problems, so verify and openProblem recompute them after it, and
 * makeFile replaces them with the writer's outcome. remindUnsentGuests is a separate warning given
 * at start.
 */
#include "hotel/police_report_screen.h"

#include "frame/database.h"
#include "frame/dialogs.h"
#include "frame/input_rules.h"
#include "frame/paths.h"
#include "frame/run_context.h"
#include "frame/settings_store.h"
#include "hotel/duties/police_report.h"
#include "hotel/duties/police_report_store.h"
#include "hotel/guest_registry_screen.h"

#include <QDir>

namespace velmora {

using hotel::police::Guest;
using hotel::police::Problem;

namespace {

QString dateText(const QDate& day) {
    return day.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

void remindUnsentGuests(RunContext& run, Database& db) {
    const QDate working = run.workingDate();
    // The reference day falls back to today without a valid working date; only a positive count
    // raises the warning.
    const int unsent =
        hotel::police::unsentBefore(db, working.isValid() ? working : QDate::currentDate(), 7);
    if (unsent > 0) {
        run.dialogs->tell(QStringLiteral("Ci sono %1 ospiti arrivati nei giorni scorsi non "
                                         "inviati alla Questura: il portale accetta solo gli "
                                         "arrivi di oggi e di ieri.")
                              .arg(unsent),
                          PoliceReportScreen::title(), MessageIcon::Warning);
    }
}

PoliceReportScreen::PoliceReportScreen(RunContext& run)
    : day(run.WorkingDate), run_(run), chosen_(run.workingDate()) {}

bool PoliceReportScreen::readDay() {
    // The text is completed with the working year, then parsed as dd/MM/yyyy. On failure the
    // operator is warned, and both chosen_ and the field keep their values.
    const QDate typed = QDate::fromString(input::NormalizeDate(day, run_.WorkingYear),
                                          QStringLiteral("dd/MM/yyyy"));
    if (!typed.isValid()) {
        run_.dialogs->tell(QStringLiteral("Data non valida: ") + day.trimmed(), title(),
                           MessageIcon::Warning);
        return false;
    }
    chosen_ = typed;
    // On success the field is rewritten in its full form, so later messages quote the same text.
    day = dateText(typed);
    return true;
}

bool PoliceReportScreen::extract() {
    if (!readDay()) {
        return false;
    }
    guests_ = hotel::police::ordered(hotel::police::guestsToSend(*run_.db, chosen_));
    // Problems found earlier belong to the previous list, so they are dropped with it.
    problems_.clear();
    return true;
}

QStringList PoliceReportScreen::columns() {
    return {QStringLiteral("Tipo"),   QStringLiteral("Cognome"), QStringLiteral("Nome"),
            QStringLiteral("Arrivo"), QStringLiteral("Notti"),   QStringLiteral("Camera")};
}

// Out-of-range rows and any column past 5 give an empty string; the column order matches
// columns().
QString PoliceReportScreen::cell(int row, int column) const {
    if (row < 0 || row >= guests_.size()) {
        return {};
    }
    const Guest& g = guests_[row];
    switch (column) {
    case 0:
        return hotel::police::typeLabel(g.type);
    case 1:
        return g.surname;
    case 2:
        return g.firstName;
    case 3:
        return dateText(g.arrival);
    case 4:
        return QString::number(g.days);
    case 5:
        return g.room;
    default:
        return {};
    }
}

bool PoliceReportScreen::verify() {
    if (!extract()) {
        return false;
    }
    const QDate today = run_.workingDate();
    // The checks use the working date and the codes valid on it, not the chosen day.
    problems_ = hotel::police::check(guests_, today, hotel::police::validCodes(*run_.db, today));
    if (problems_.isEmpty()) {
        // Only a clean check is told; when there are problems, the problem list is the feedback.
        // An empty guest list reports "nothing to send" rather than success.
        run_.dialogs->tell(guests_.isEmpty()
                               ? QStringLiteral("Nessun ospite da inviare per il ") + day
                               : QStringLiteral("Nessun problema: il file si può creare."),
                           title(), MessageIcon::Information);
    }
    return problems_.isEmpty();
}

QStringList PoliceReportScreen::problemColumns() {
    return {QStringLiteral("Ospite"), QStringLiteral("Campo"), QStringLiteral("Problema")};
}

QString PoliceReportScreen::problemCell(int row, int column) const {
    if (row < 0 || row >= problems_.size()) {
        return {};
    }
    const Problem& p = problems_[row];
    // Columns 0, 1 and 2 give guest, field and problem text; any other column gives an empty
    // string.
    return column == 0 ? p.guest : column == 1 ? p.field : column == 2 ? p.text : QString();
}

void PoliceReportScreen::openProblem(int row) {
    if (row < 0 || row >= problems_.size()) {
        return;
    }
    // After the registry closes, the list and its problems are rebuilt without the confirmation
    // verify gives.
    run_.dialogs->openScreen(GuestRegistryRequest{.id = problems_[row].guestId});
    // The guest as mended: the list and its problems again, quietly.
    if (!extract()) {
        return;
    }
    const QDate today = run_.workingDate();
    problems_ = hotel::police::check(guests_, today, hotel::police::validCodes(*run_.db, today));
}

QString PoliceReportScreen::folder() const {
    // An empty setting means the shared folder; any other value goes through paths::map.
    const QString chosen = SettingsStore(*run_.db, *run_.dialogs).read(folderSetting()).trimmed();
    return chosen.isEmpty() ? paths::sharedDir() : paths::map(chosen);
}

void PoliceReportScreen::chooseFolder() {
    const QString chosen =
        run_.dialogs->chooseFolder(QStringLiteral("Cartella delle schedine Alloggiati"), folder());
    // An empty choice is a cancel and leaves the setting unchanged; a chosen folder is stored with
    // native separators.
    if (chosen.isEmpty()) {
        return;
    }
    SettingsStore(*run_.db, *run_.dialogs)
        .WriteSetting(folderSetting(), QDir::toNativeSeparators(chosen));
}

void PoliceReportScreen::makeFile() {
    if (!readDay()) {
        return;
    }
    const QString dir = folder();
    // The setting is typed by hand too: only a whole path is taken.
    if (!QDir::isAbsolutePath(dir) || !QDir().mkpath(dir)) {
        run_.dialogs->tell(QStringLiteral("Impossibile creare la cartella ") +
                               QDir::toNativeSeparators(dir),
                           title(), MessageIcon::Warning);
        return;
    }
    hotel::police::Outcome outcome;
    try {
        // A constraint violation is reported as guests sent meanwhile by another workstation; any
        // other database error is rethrown.
        outcome = hotel::police::writeFile(*run_.db, chosen_, run_.workingDate(),
                                           hotel::police::fileNameFor(dir, chosen_));
    } catch (const DbError& error) {
        if (!error.isConstraintViolation()) {
            throw;
        }
        outcome.error = QStringLiteral("Un'altra postazione ha inviato nel frattempo alcuni di "
                                       "questi ospiti: il file non è stato creato.");
    }
    // The list is read again so that sent guests drop out. This must come first: extract clears
    // problems_, and the outcome's problems would otherwise be lost.
    extract();
    problems_ = outcome.problems;
    // Messages in order of priority: error, then problems, then no guests, then the file path with
    // the guest count.
    if (!outcome.error.isEmpty()) {
        run_.dialogs->tell(outcome.error, title(), MessageIcon::Warning);
    } else if (!outcome.problems.isEmpty()) {
        run_.dialogs->tell(
            QStringLiteral("Il file non è stato creato: correggere i problemi elencati."), title(),
            MessageIcon::Warning);
    } else if (outcome.guests == 0) {
        run_.dialogs->tell(QStringLiteral("Nessun ospite da inviare per il ") + day, title(),
                           MessageIcon::Information);
    } else {
        run_.dialogs->tell(QStringLiteral("File creato: %1\nOspiti: %2")
                               .arg(QDir::toNativeSeparators(outcome.path))
                               .arg(outcome.guests),
                           title(), MessageIcon::Information);
    }
}

} // namespace velmora
