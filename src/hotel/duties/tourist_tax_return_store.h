#pragma once

#include "hotel/duties/tourist_tax.h"

#include <QDate>
#include <QList>
#include <QString>

namespace velmora {

class Database;
class SettingsStore;

namespace hotel::tax {

// A stay of the month's return: the guests leave within the month, when the
// tax is collected.
struct ReturnStay {
    int bookingId = 0;
    QString room;
    QString guest; // the booking's own guest
    QDate arrival;
    QDate departure;
    int guests = 0;
    int nightsTaxed = 0;
    int nightsExempt = 0;
    Decimal amount;
};

// The nights exempt for one reason.
struct ExemptNights {
    QString reason; // the reason's description (or code when it has none)
    int guests = 0;
    int nights = 0;
};

// What the hotel owes the municipality for a month.
struct MonthlyReturn {
    QDate first; // the month's first and last day
    QDate last;
    QList<ReturnStay> stays; // by departure, then room
    QList<ExemptNights> exempt;
    int guests = 0;
    int nightsTaxed = 0;
    int nightsExempt = 0;
    Decimal amount;
};

// The return of the month of `day`: every stay (test bookings left out) whose
// guests leave in the month, its guests read in one statement.
MonthlyReturn monthlyReturn(Database& db, SettingsStore& settings, const QDate& day);

// The return as its print reads it: Tmp_TassaSoggiorno (the stays) and
// Tmp_TassaEsenzioni (the exempt nights) of the temporary database.
void copyForPrint(Database& temp, const MonthlyReturn& r);

} // namespace hotel::tax
} // namespace velmora
