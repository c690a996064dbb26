/*
 * Copies rows of one table between two databases that may use different engines or schema
 * revisions. definition finds the table in the known schema, and sharedColumns narrows it to the
 * columns both databases actually have. readRows selects those columns in that order, and
 * insertRows writes the rows back through typed, so each value takes the form the destination
 * engine expects. Rows are positional lists matched to columns by index, so insertRows must get
 * the same column list that readRows used.
 */
#include "frame/row_copy_store.h"

#include "frame/database.h"
#include "frame/decimal.h"

#include <QDateTime>
#include <QSet>
#include <QSqlQuery>

namespace velmora::rowcopy {

namespace {

// "?, ?, ?" for n values.
QString marks(qsizetype n) {
    // n = 0 gives an empty text; n = 3 gives "?, ?, ?".
    QString out;
    for (qsizetype i = 0; i < n; ++i) {
        out += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    }
    return out;
}

} // namespace

const TableDef& definition(const QString& table) {
    // Built once on first use from the main and temporary tables; the first case-insensitive match
    // wins.
    static const QList<TableDef> tables = schema::mainTables() + schema::tempTables();
    for (const TableDef& t : tables) {
        if (t.name.compare(table, Qt::CaseInsensitive) == 0) {
            return t;
        }
    }
    // An unknown name throws instead of returning, so callers never see a missing definition.
    throw DbError(DbError::kGeneric, QStringLiteral("Trasferimento"),
                  QStringLiteral("Tabella sconosciuta: ") + table);
}

// The table's columns both databases have (an older one may lack the
// upgrade's), in the schema's order; only the named ones when given.
QList<ColumnDef> sharedColumns(Database& from, Database& to, const QString& table,
                               const QStringList& only) {
    QList<ColumnDef> all = definition(table).columns;
    // Upgrade fields are appended after the base columns, so a column added by an upgrade is still
    // a candidate.
    for (const UpgradeField& field : schema::upgradeFields()) {
        if (field.table.compare(table, Qt::CaseInsensitive) == 0) {
            all.append(field.column);
        }
    }
    // Lower-case sets make the match ignore how each database cases its column names.
    QSet<QString> inFrom;
    QSet<QString> inTo;
    for (const QString& name : from.columnNames(table)) {
        inFrom.insert(name.toLower());
    }
    for (const QString& name : to.columnNames(table)) {
        inTo.insert(name.toLower());
    }
    QList<ColumnDef> shared;
    QSet<QString> seen;
    for (const ColumnDef& column : all) {
        const QString name = column.name.toLower();
        // The filter matches schema names case-insensitively; a name in only that the schema lacks
        // selects nothing.
        const bool wanted = only.isEmpty() || only.contains(column.name, Qt::CaseInsensitive);
        // seen drops a column listed both in the definition and as an upgrade field.
        if (wanted && inFrom.contains(name) && inTo.contains(name) && !seen.contains(name)) {
            shared.append(column);
            seen.insert(name);
        }
    }
    return shared;
}

QString columnList(const QList<ColumnDef>& columns) {
    QStringList names;
    for (const ColumnDef& c : columns) {
        // Names with blanks are kept from the shared database, quoted in lower case.
        names << (c.name.contains(QLatin1Char(' '))
                      ? QLatin1Char('"') + c.name.toLower() + QLatin1Char('"')
                      : c.name);
    }
    return names.join(QStringLiteral(", "));
}

// A value read from one engine, as the other one takes it for the column's kind.
QVariant typed(const QVariant& value, ColumnType type, const SqlDialect& to) {
    // A null stays null whatever the column kind.
    if (value.isNull()) {
        return QVariant();
    }
    switch (type) {
    case ColumnType::Text:
    case ColumnType::Memo:
        return value.toString();
    case ColumnType::YesNo:
        return value.toBool();
    case ColumnType::Int16:
    case ColumnType::Int32:
    case ColumnType::Counter:
        return value.toLongLong();
    case ColumnType::Number:
    case ColumnType::Currency:
        // Number and Currency values go through Decimal rather than a double.
        return Decimal::fromVariant(value).toVariant();
    case ColumnType::Double:
        return value.toDouble();
    case ColumnType::Date:
        return to.date(SqlDialect::toDate(value));
    case ColumnType::DateTime: {
        // A QDateTime is used as it is; other values are parsed as ISO text. PostgreSQL receives
        // the QDateTime, other engines ISO text.
        QDateTime moment = value.typeId() == QMetaType::QDateTime
                               ? value.toDateTime()
                               : QDateTime::fromString(value.toString(), Qt::ISODate);
        return to.isPostgres() ? QVariant(moment) : QVariant(moment.toString(Qt::ISODate));
    }
    }
    // Reached only by a kind the switch does not name; the value passes through unchanged.
    return value;
}

Rows readRows(Database& from, const QString& table, const QList<ColumnDef>& columns,
              const QString& where, const QVariantList& params) {
    // where is appended as given, with params bound by exec.
    QSqlQuery q =
        from.exec(QStringLiteral("SELECT ") + columnList(columns) + QStringLiteral(" FROM ") +
                      table + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                  params);
    Rows rows;
    while (q.next()) {
        QVariantList row;
        row.reserve(columns.size());
        // Each row holds exactly columns.size() values, in column order.
        for (int i = 0; i < columns.size(); ++i) {
            row << q.value(i);
        }
        rows.append(row);
    }
    return rows;
}

// Inserts the rows; with a counter column, returns the new key of each row.
QList<int> insertRows(Database& to, const QString& table, const QList<ColumnDef>& columns,
                      const Rows& rows, const QString& newKey) {
    // The statement is built once and run for each row with new values.
    const QString sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") +
                        columnList(columns) + QStringLiteral(") VALUES (") + marks(columns.size()) +
                        QLatin1Char(')') +
                        (newKey.isEmpty() ? QString() : QStringLiteral(" RETURNING ") + newKey);
    QList<int> keys;
    for (const QVariantList& row : rows) {
        QVariantList values;
        values.reserve(columns.size());
        for (int i = 0; i < columns.size(); ++i) {
            values << typed(row.at(i), columns.at(i).type, to.dialect());
        }
        QSqlQuery q = to.exec(sql, values);
        if (!newKey.isEmpty()) {
            // A row that returns no key gets 0, keeping keys aligned by index with rows; without
            // newKey the list stays empty.
            keys << (q.next() ? q.value(0).toInt() : 0);
        }
    }
    return keys;
}

} // namespace velmora::rowcopy
