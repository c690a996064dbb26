#pragma once

#include "hotel/planning_grid.h"

#include <QDate>
#include <QString>

namespace velmora {

struct RunContext;

// "Planning": a week of the rooms' occupation, read in one statement. A day
// opens its booking, or a new booking of that room from that day, in the
// booking screen; the week is read again afterwards. At the standard access
// level test bookings are left out, and so are the nights more than 15 days
// old of a booking without a document.
class PlanningScreen {
public:
    explicit PlanningScreen(RunContext& run);

    static QString title() { return QStringLiteral("Planning"); }

    // The week of the working date.
    void open();
    const planning::Grid& grid() const { return grid_; }
    QString caption() const { return grid_.week.caption(); }
    // The guests of today and yesterday not sent to the police portal yet,
    // read with the week: "" when none.
    QString policeNote() const;
    QDate chosenDate() const { return chosen_; }

    // "Vai alla data:": what the operator typed in the date field.
    QString dateText;

    // Back and forward one week.
    void previousWeek();
    void nextWeek();
    // "Vai alla data:": the typed date, completed, chooses the week; a text
    // that is no date is told and changes nothing.
    void goToDate();
    // The day picker chooses the week.
    void pickDay();
    // "Aggiorna": the week read again.
    void refresh();

    // The cell the operator stands on (room row, day 0 = Monday).
    void select(int row, int day);
    int selectedRow() const { return row_; }
    int selectedDay() const { return day_; }
    // A double click on a day, and "Prenotazioni" on the selected one: its
    // booking, or a new one of the room from that day; then the week again.
    void openDay(int row, int day);
    void openSelected() { openDay(row_, day_); }
    // "Anagrafica Ospiti".
    void guestRegistry();
    // "Stampa il foglio corrente": the week as the grid shows it, with its
    // caption, days, colours and bold marks.
    void print();

private:
    void choose(const QDate& day);

    RunContext& run_;
    QDate chosen_;
    planning::Grid grid_;
    int row_ = -1;
    int day_ = -1;
    int unsentGuests_ = 0;
    // Read once on opening: whether the week can be read room by room.
    bool roomsGuarded_ = false;
};

} // namespace velmora
