#pragma once

#include "hotel/duties/istat_movement.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

namespace velmora {

class Database;
class SettingsStore;

namespace hotel::istat_data {

// Every guest of the stays that touch `first`..`last` (the night before
// `first` included, for the guests present at its start), in one statement:
// each booking's own guest and its further guests, with their residence
// (Italians by the province of their municipality, foreigners by state).
// Test bookings stay out.
QList<istat::GuestStay> guestStays(Database& db, const QDate& first, const QDate& last);

// The rooms the structure declares: every room of the rooms' table.
int rooms(Database& db);

// A month's movement: its guests' stays, its days, and the structure as the
// settings "ISTAT_CODICE" and "ISTAT_LETTI" and the rooms' table declare it.
struct Month {
    QDate first;
    QList<istat::GuestStay> stays;
    QList<istat::Day> days;
    istat::Structure structure;
    QHash<QString, QString> stateNames; // the foreign residences' names, by code
};
Month month(Database& db, SettingsStore& settings, const QDate& day);
// Writes the month's upload file whole or not at all; returns why it could
// not, empty when done.
QString writeMonthXml(const Month& month, const QString& path);

// The month as its print reads it: Tmp_IstatGiorni (a row per day) and
// Tmp_IstatProvenienze (arrivals and presences of the month by residence).
void copyForPrint(Database& temp, const Month& month);

} // namespace hotel::istat_data
} // namespace velmora
