/*
 * Drives the weekly room planning: choose stores a day and its text form, then refresh rebuilds
 * the grid for the week containing that day. The rebuild uses the operator's access level and the
 * working date, and it also recounts the guests still to send to the police. Every navigation
 * action ends in choose, so the grid always follows chosen_. openDay opens the booking screen on a
 * cell and then reads the week again. print copies the current grid into a temporary table before
 * it runs the report. open reads the overlap guard flag once, and each later refresh passes it on.
 */
#include "hotel/planning_screen.h"

#include "frame/database.h"
#include "frame/dialogs.h"
#include "frame/input_rules.h"
#include "frame/report/print_report.h"
#include "frame/run_context.h"
#include "frame/schema.h"
#include "frame/working_date_screens.h"
#include "hotel/booking_screen.h"
#include "hotel/booking_store.h"
#include "hotel/duties/police_report_store.h"
#include "hotel/guest_registry_screen.h"
#include "hotel/hotel_schema.h"
#include "hotel/hotel_store.h"
#include "hotel/planning_store.h"

namespace velmora {

namespace {
const QString kDayFormat = QStringLiteral("dd/MM/yyyy");
} // namespace

PlanningScreen::PlanningScreen(RunContext& run) : run_(run) {}

void PlanningScreen::open() {
    // The flag is read only here, so every later refresh reuses the same value until the screen is
    // opened again.
    roomsGuarded_ = schema::bookingOverlapsGuarded(*run_.db);
    const QDate working = run_.workingDate();
    // Falls back to the system date when no valid working date is set, so the first week built is
    // always a real one.
    choose(working.isValid() ? working : QDate::currentDate());
}

void PlanningScreen::choose(const QDate& day) {
    chosen_ = day;
    // The date field is overwritten to mirror the week actually shown, whichever action chose it.
    dateText = day.toString(kDayFormat);
    refresh();
}

void PlanningScreen::refresh() {
    const planning::Week week = planning::Week::of(chosen_);
    // Level 1 counts as ordinary: its negation goes to the stay query, and the value itself goes
    // to the grid rules.
    const bool ordinary = run_.AccessLevel == 1;
    const QStringList rooms = hotel::planningRooms(*run_.db);
    const QList<PlannedStay> stays =
        bookings::staysBetween(*run_.db, week.monday, week.sunday(), !ordinary, roomsGuarded_);
    grid_ = planning::grid(rooms, stays, week, {ordinary, run_.workingDate()});
    const QDate working = run_.workingDate();
    // Counted again on every refresh, so policeNote reflects the last read; the reference day
    // falls back to today like in open.
    unsentGuests_ = static_cast<int>(
        hotel::police::guestsToSend(*run_.db, working.isValid() ? working : QDate::currentDate())
            .size());
    // The room list may have shrunk since the last read. A row past its end clears the whole
    // selection. The day needs no check because select only ever stores -1 or 0..6.
    if (row_ >= grid_.rooms.size()) {
        row_ = -1;
        day_ = -1;
    }
}

QString PlanningScreen::policeNote() const {
    return unsentGuests_ == 0
               ? QString()
               : QStringLiteral("Ospiti di oggi e di ieri da inviare alla Questura: %1")
                     .arg(unsentGuests_);
}

void PlanningScreen::previousWeek() {
    // Seven days from the chosen day always lands in the adjacent week, because Week::of maps any
    // day to its Monday; chosen_ keeps its weekday.
    choose(chosen_.addDays(-planning::kDays));
}

void PlanningScreen::nextWeek() {
    choose(chosen_.addDays(planning::kDays));
}

void PlanningScreen::goToDate() {
    // The typed text is completed with the working year. A result that is not 10 characters long
    // is refused as a date.
    const QString day = input::NormalizeDate(dateText, run_.WorkingYear);
    if (day.size() != 10) {
        input::ShowInvalid(*run_.dialogs);
        // On a refused text the field goes back to the week already shown, and nothing else
        // changes.
        dateText = chosen_.toString(kDayFormat);
        return;
    }
    choose(QDate::fromString(day, kDayFormat));
}

void PlanningScreen::pickDay() {
    const ScreenResult picked = run_.dialogs->openScreen(DayPickerRequest{});
    // The picker hands back its date as text under "date"; a cancel, or text that does not parse,
    // leaves the week as it is.
    const QDate day =
        QDate::fromString(picked.values.value(QStringLiteral("date")).toString(), kDayFormat);
    if (picked.accepted && day.isValid()) {
        choose(day);
    }
}

void PlanningScreen::select(int row, int day) {
    // An out-of-range cell clears the selection to -1/-1 rather than clamping it.
    const bool inside = row >= 0 && row < grid_.rooms.size() && day >= 0 && day < planning::kDays;
    row_ = inside ? row : -1;
    day_ = inside ? day : -1;
}

void PlanningScreen::openDay(int row, int day) {
    // Also covers openSelected with nothing selected, where row and day are both -1.
    if (row < 0 || row >= grid_.rooms.size() || day < 0 || day >= planning::kDays) {
        return;
    }
    select(row, day);
    const planning::Cell& cell = grid_.cell(row, day);
    BookingRequest request;
    // A booked cell opens its booking by id. An empty cell (id 0) asks for a new booking prefilled
    // with the row's room and the column's date.
    if (cell.bookingId > 0) {
        request.id = cell.bookingId;
    } else {
        request.room = grid_.rooms.at(row);
        request.date = grid_.week.day(day).toString(kDayFormat);
    }
    run_.dialogs->openScreen(request);
    // Read again whatever the booking screen did, since it may have added, moved or removed
    // nights.
    refresh();
}

void PlanningScreen::print() {
    // An invalid Monday means no week has been built yet, so there is nothing to print.
    if (!grid_.week.monday.isValid()) {
        return;
    }
    { planning::copyForPrint(*schema::openTemp(run_.TempDatabasePath), grid_); }
    ReportRequest request = layoutRequest(run_, QStringLiteral("alb-planning.rpt"));
    request.formulas << ReportRequest::formula(QStringLiteral("settimana"), caption());
    for (int day = 0; day < planning::kDays; ++day) {
        // A heading is the day name padded to 10 characters, then the date. Trimming the first 10
        // drops the padding, so a 5-letter name becomes name, one space, date. The formulas
        // intestazione1..7 follow Monday..Sunday.
        const QString heading = grid_.week.heading(day);
        request.formulas << ReportRequest::formula(QStringLiteral("intestazione%1").arg(day + 1),
                                                   heading.left(10).trimmed() + QLatin1Char(' ') +
                                                       heading.mid(10));
    }
    printReport(run_, request);
}

void PlanningScreen::guestRegistry() {
    run_.dialogs->openScreen(GuestRegistryRequest{.browse = true});
}

} // namespace velmora
