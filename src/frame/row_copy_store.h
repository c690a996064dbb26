#pragma once

#include "frame/schema.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace velmora {

class Database;

// Rows copied between two databases (the main one and the workstation's
// temporary one, or two main ones), column by column as the schema defines
// them, with each value converted for the engine it goes to.
namespace rowcopy {

using Rows = QList<QVariantList>;

// The definition of a table of the main database or of the temporary one.
// Throws DbError for a table the program does not know.
const TableDef& definition(const QString& table);

// The table's columns both databases have (an older one may lack the
// upgrade's), in the schema's order; only the named ones when given.
QList<ColumnDef> sharedColumns(Database& from, Database& to, const QString& table,
                               const QStringList& only = {});

// "a, b, c" for a SELECT or an INSERT.
QString columnList(const QList<ColumnDef>& columns);

// A value read from one engine, as the other one takes it for the column's kind.
QVariant typed(const QVariant& value, ColumnType type, const SqlDialect& to);

// The columns of the table's rows that meet the condition, in one statement.
Rows readRows(Database& from, const QString& table, const QList<ColumnDef>& columns,
              const QString& where = {}, const QVariantList& params = {});

// Inserts the rows; with a counter column named, returns the new key of each row.
QList<int> insertRows(Database& to, const QString& table, const QList<ColumnDef>& columns,
                      const Rows& rows, const QString& newKey = {});

} // namespace rowcopy
} // namespace velmora
