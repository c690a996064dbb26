#pragma once

#include "frame/lookup_kinds.h"
#include "shared_windows/record_store.h"

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace velmora {

class Database;

// The statements of the restaurant's setup: halls, tables and waiters in the
// code table, and the payment types.
namespace restaurant_setup {

// The restaurant's own code tables, for "&Trova" on their screens: the
// waiters (the suite's "Addetti"), the halls, a hall's tables (argument: the
// hall). Only codes above "0" are the restaurant's.
inline constexpr LookupKind kWaiterLookup{62};
inline constexpr LookupKind kHallLookup{801};
inline constexpr LookupKind kHallTableLookup{802};
// Registers them with the code lookup.
void registerLookups();

// The rows of one group of the code table ("SAL", "TAV", "ADD"); the tables
// of one hall when a hall is given. Codes up to "0" are never listed.
RecordSource codeTableSource(const QString& group,
                             const std::optional<QString>& hall = std::nullopt);
// The hall's description; "" when there is no such hall.
QString hallDescription(Database& db, const QString& hall);
// The hall of a table; a table code that several halls use is taken in the
// preferred hall when that hall has it. Nothing when no hall has the table.
std::optional<QString> tableHall(Database& db, const QString& table,
                                 const QString& preferredHall = {});
// The halls, code and description, by description.
QList<QPair<QString, QString>> halls(Database& db);
// Adds "Tavolo 001"... for the numbers the hall has no code for yet, in one
// transaction; returns how many were added.
int generateTables(Database& db, const QString& hall, int first, int last);

RecordSource paymentTypeSource();
// Accounting entries use the payment type.
bool paymentTypeUsed(Database& db, const QString& code);

} // namespace restaurant_setup
} // namespace velmora
