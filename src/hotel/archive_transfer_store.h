#pragma once

#include "frame/database.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace velmora {

// Moving records with their detail rows from one database into another, all
// or nothing: the board's archive transfer of pre-bills and the hotel's
// import of closed bookings go this one way.
namespace archive {

// Detail rows that follow their record: the column holding the record's key,
// the columns whose values mean nothing in the other database (they arrive
// as 0), and the column naming a guest, when there is one.
struct Details {
    Details(QString table_, QString owner_, QStringList cleared_ = {}, QString guest_ = {})
        : table(std::move(table_)), owner(std::move(owner_)), cleared(std::move(cleared_)),
          guest(std::move(guest_)) {}
    QString table;
    QString owner;
    QStringList cleared;
    QString guest;
};

// What becomes of the target's halls, tables and waiters, dishes,
// categories, suppliers and guests.
enum class MasterData {
    // The source's take their place, keys included.
    Replace,
    // The target keeps every row and its number; it gains the source's rows
    // whose code it lacks, and the source's guests it does not know under new
    // numbers, to which the moved rows then point.
    AddMissing,
};

// The records of a table that move (a condition on the source's rows), with
// their details.
struct Movement {
    QString table;
    QString where;
    QVariantList params;
    QList<Details> details;
    MasterData masterData = MasterData::Replace;
    // The records' column naming a guest, when there is one.
    QString guest;
};

// How many rows moved: the master data replaced or added first, the records
// and each table of details.
struct Counts {
    int codes = 0;
    int accounts = 0;
    int dishes = 0;
    int categories = 0;
    int guests = 0;
    int records = 0;
    QList<int> details;
};

// Replaces the target's halls, tables and waiters, dishes, categories and
// guests with the source's, or adds those the target lacks (as the movement
// says), and adds the source's accounts the target lacks; then copies the records and their details
// into the target under new numbers, verifies the copy, and deletes exactly those rows from the
// source. The two databases commit together: a failure before the commits leaves both as they were
// (DbError). The target commits first; should the source then fail to commit, the copied records
// are taken out of the target again, so that every record stays in exactly one database (the copied
// master data remain): Undone, or Incomplete when taking them out failed too.
Counts move(Database& source, Database& target, const Movement& movement);

// The target committed, the source did not: the copied records were taken out
// of the target again and stay in the source; the master data stay copied.
class Undone : public DbError {
public:
    using DbError::DbError;
};
// ... and taking them out failed too: the records are now in both databases.
class Incomplete : public DbError {
public:
    using DbError::DbError;
};

} // namespace archive
} // namespace velmora
