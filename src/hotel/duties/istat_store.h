#pragma once

#include "hotel/duties/istat_movement.h"

#include <QDate>
#include <QList>

namespace velmora {

class Database;

namespace hotel::istat_data {

// Every guest of the stays that touch `first`..`last` (the night before
// `first` included, for the guests present at its start), in one statement:
// each booking's own guest and its further guests, with their residence
// (Italians by the province of their municipality, foreigners by state).
// Test bookings stay out.
QList<istat::GuestStay> guestStays(Database& db, const QDate& first, const QDate& last);

// The rooms the structure declares: every room of the rooms' table.
int rooms(Database& db);

} // namespace hotel::istat_data
} // namespace velmora
