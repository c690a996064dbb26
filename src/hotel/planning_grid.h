#pragma once

#include "hotel/booking_store.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace velmora::planning {

constexpr int kDays = 7;

// One day of one room: empty and white, or a night of a booking.
struct Cell {
    QString text; // guest and reference in 60 characters, then " [" and the booking id
    QColor background{255, 255, 255};
    QColor foreground{0, 0, 0};
    bool bold = false; // the guest has arrived
    int bookingId = 0; // 0 for an empty day
    QString tooltip;   // the booking's two notes

    // The guest and the reference as a narrow cell shows them, without the
    // padding and the booking id.
    QString shown() const;
};

// The week shown: Monday to Sunday.
struct Week {
    QDate monday;

    // The week a day belongs to: from the Monday on or before it.
    static Week of(const QDate& day);
    QDate day(int index) const { return monday.addDays(index); }
    QDate sunday() const { return monday.addDays(kDays - 1); }
    // "SETTIMANA DAL " first day " AL " last day.
    QString caption() const;
    // A day's column heading: the day's name in 10 characters, then its date.
    QString heading(int index) const;
};

// What the rules of the grid depend on besides the bookings.
struct Viewer {
    bool ordinaryLevel = true; // the standard access level: older nights without a document hide
    QDate workingDate;
};

// The grid: a row per room in the given order, a cell per day.
struct Grid {
    Week week;
    QStringList rooms;
    QList<std::array<Cell, kDays>> cells;

    const Cell& cell(int row, int day) const { return cells.at(row).at(day); }
};

// The colours the legend repeats, by room type (Posti 1..6).
QColor typeColour(int posti);
const QColor& toConfirmColour();
const QColor& notReadyColour();

// The planning of the week: each booking's nights (the first to the last,
// the departure day left free) drawn in id order, so that a later booking
// of a room overwrites an earlier one on a shared day. Bookings of rooms not
// listed are left out.
Grid grid(const QStringList& rooms, const QList<PlannedStay>& stays, const Week& week,
          const Viewer& viewer);

// A night of a booking as its cell shows it.
Cell nightCell(const PlannedStay& stay);

// A stored document reference counts when its leading number is above 0.
bool documented(const QString& reference);

} // namespace velmora::planning
