#pragma once

#include "frame/schema.h"

namespace velmora::schema {

// The hotel's tables: rooms, guests, bookings with their guests and charges.
QList<TableDef> hotelTables();
// The hotel export's two stored queries.
QList<ViewDef> hotelViews(const SqlDialect& dialect);
// Indexes for searches by the beginning of a name that the engine needs
// besides the tables' own (PostgreSQL: case-blind text is not prefix-indexed).
QStringList hotelSearchIndexes(const SqlDialect& dialect);
// The situation's and the planning's work tables.
QList<TableDef> hotelTempTables();

// A restaurant bill is charged to a room once: one charge row per bill id
// above 0, guarded by the database once the stored rows allow it. Returns
// the bill ids charged more than once that keep the guard off; empty when
// guarded.
QStringList guardRoomCharges(Database& db);
// A booking's charge row always has its booking: the database refuses a
// charge of a booking that does not exist and the deletion of a booking that
// still has charges (a foreign key on PostgreSQL, triggers on SQLite). Rows
// stored before keep working.
void guardChargeBookings(Database& db);

// A room's stays never share a night: guarded by the database (a trigger on
// SQLite, an exclusion constraint on PostgreSQL). An older database gets the
// guard once its stored stays allow it. Returns the pairs of booking ids that
// keep the guard off ("12/40"); empty when guarded.
QStringList guardBookingOverlaps(Database& db);
// A stay's nights as a PostgreSQL date range, written as the guard and the
// nights index hold it; `prefix` names the table ("p.") or is empty.
QString stayNights(const QString& prefix = {});
bool bookingOverlapsGuarded(Database& db);

// The hotel's part of the databases.
void registerHotelSchema();

} // namespace velmora::schema
