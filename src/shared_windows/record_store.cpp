/*
 * Builds and runs the SQL of a paged maintenance list over one table, aliased t, and writes that
 * table's rows by key. Separate helpers assemble the select list, the FROM/WHERE and the ORDER BY
 * from the RecordSource, and every reading query reuses them, so count, page, the single-row
 * lookups and position all see the same filtered, ordered list. Rows come back as StoredRow with
 * lower-cased column names and the key pulled out. rowsRead_ grows with every row that page and
 * firstListed return. An update also compares the values as read, so a row changed elsewhere
 * meanwhile is not overwritten.
 */
#include "shared_windows/record_store.h"

#include "frame/database.h"

#include <QDate>
#include <QSqlRecord>

namespace velmora {

namespace {

// Throws a DbError when Database::isIdentifier rejects the name, and otherwise hands the name back
// unchanged so it can be used inline.
const QString& checked(const QString& name) {
    if (!Database::isIdentifier(name)) {
        throw DbError(DbError::kGeneric, QStringLiteral("Archivio"),
                      QStringLiteral("Nome non valido: ") + name);
    }
    return name;
}

// Columns may have blanks in their names (kept from the shared database).
QString column(const QString& name) {
    return Database::columnSql(name);
}

QString qualified(const QString& name) {
    // The alias prefix ties the name to the written table, even when a joined table has a column
    // of the same name.
    return QStringLiteral("t.") + column(name);
}

} // namespace

RecordStore::RecordStore(Database& db, RecordSource source, QStringList columns)
    : db_(db), source_(std::move(source)), columns_(std::move(columns)) {
    // Only the table name is checked here, and a bad name throws out of the constructor.
    checked(source_.table);
    column(source_.keyColumn);
    column(source_.codeColumn);
}

QString RecordStore::selectList() const {
    // The key always comes first and is marked as seen, so no joined or listed column with the
    // key's name is read twice. The names are compared lower-cased, so "CODART" and "codart" count
    // as one column.
    QStringList parts{qualified(source_.keyColumn)};
    QStringList seen{source_.keyColumn.toLower()};
    auto add = [&](const ListedColumn& c) {
        if (seen.contains(c.column.toLower())) {
            return;
        }
        seen << c.column.toLower();
        parts << (c.expression.isEmpty()
                      ? qualified(c.column)
                      : c.expression + QStringLiteral(" AS ") + column(c.column));
    };
    // A joined column wins over a column of t with the same name.
    for (const ListedColumn& c : source_.joined) {
        add(c);
    }
    // The code column is added after the joined columns, so a joined column with the code's name
    // is read in its place.
    add({source_.codeColumn, {}});
    for (const QString& c : columns_) {
        add({c, {}});
    }
    return parts.join(QStringLiteral(", "));
}

QString RecordStore::fromWhere(QVariantList& params) const {
    QString sql = QStringLiteral(" FROM ") + source_.table + QStringLiteral(" t");
    if (!source_.joins.isEmpty()) {
        sql += QLatin1Char(' ') + source_.joins;
    }
    QStringList terms;
    // The parameters are pushed in the same order as the '?' marks. Callers must therefore append
    // their own parameters only after this call.
    for (auto it = source_.fixedValues.cbegin(); it != source_.fixedValues.cend(); ++it) {
        terms << qualified(it.key()) + QStringLiteral(" = ?");
        params << it.value();
    }
    if (!source_.filter.isEmpty()) {
        // The parentheses keep an OR inside the filter from escaping the AND with the fixed
        // values.
        terms << QLatin1Char('(') + source_.filter + QLatin1Char(')');
        params << source_.filterParams;
    }
    if (terms.isEmpty()) {
        // A WHERE is always present, so firstListed and position can append " AND ..." without
        // checking.
        terms << QStringLiteral("1 = 1");
    }
    return sql + QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
}

bool RecordStore::isDateOrder(const QString& column) const {
    return source_.dateOrder.contains(column, Qt::CaseInsensitive);
}

QString RecordStore::orderTerm(const QString& column) const {
    if (column.compare(source_.keyColumn, Qt::CaseInsensitive) == 0) {
        return qualified(column);
    }
    // A missing date sorts with the earliest day, first, on both engines.
    if (isDateOrder(column)) {
        // A row with no date sorts as 0001-01-01, before any real date. Postgres gets a DATE
        // literal and other engines get the text form.
        return QStringLiteral("COALESCE(") + qualified(column) +
               (db_.dialect().isPostgres() ? QStringLiteral(", DATE '0001-01-01')")
                                           : QStringLiteral(", '0001-01-01')"));
    }
    // Empty and missing texts sort together, first, on both engines.
    QString term = QStringLiteral("COALESCE(") + qualified(column) + QStringLiteral(", '')");
    if (!db_.dialect().isPostgres()) {
        // On other engines COLLATE NOCASE makes "abc" and "ABC" sort together.
        term += QStringLiteral(" COLLATE NOCASE");
    }
    return term;
}

QString RecordStore::orderBy() const {
    QStringList terms;
    for (const QString& column : source_.order) {
        terms << orderTerm(column);
    }
    // The key is added as the last tie-breaker unless the order already ends with it, so
    // consecutive pages neither overlap nor skip rows. For example, order {"descrizione"} gives
    // ORDER BY COALESCE(t.descrizione, '') COLLATE NOCASE, t.id.
    if (source_.order.isEmpty() ||
        source_.order.last().compare(source_.keyColumn, Qt::CaseInsensitive) != 0) {
        terms << qualified(source_.keyColumn);
    }
    return QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
}

StoredRow RecordStore::toRow(const QSqlRecord& record) const {
    StoredRow row;
    for (int i = 0; i < record.count(); ++i) {
        // Lower-casing lets StoredRow::value find a column whatever case the engine returns. The
        // key is Null when the key column was not read.
        row.values.insert(record.fieldName(i).toLower(), record.value(i));
    }
    row.key = row.values.value(source_.keyColumn.toLower());
    return row;
}

int RecordStore::count() {
    QVariantList params;
    const QString sql = QStringLiteral("SELECT count(*)") + fromWhere(params);
    // Uses the same FROM/WHERE as page, so the count and the pages agree.
    return db_.selectValue(sql, params).toInt();
}

QList<StoredRow> RecordStore::page(int offset, int limit) {
    QVariantList params;
    const QString sql = QStringLiteral("SELECT ") + selectList() + fromWhere(params) + orderBy() +
                        QStringLiteral(" LIMIT ? OFFSET ?");
    // The limit and offset are bound after the WHERE's parameters, matching the order of the
    // marks. For example, page(200, 100) returns list rows 201 to 300.
    params << limit << offset;
    QList<StoredRow> rows;
    for (const QSqlRecord& record : db_.selectRows(sql, params)) {
        rows << toRow(record);
    }
    rowsRead_ += rows.size();
    return rows;
}

std::optional<StoredRow> RecordStore::firstListed(const QString& column, const QVariant& value) {
    QVariantList params;
    // LIMIT 1 under the list's order gives the first listed match. A row that the filter or the
    // fixed values exclude is never returned.
    const QString sql = QStringLiteral("SELECT ") + selectList() + fromWhere(params) +
                        QStringLiteral(" AND ") + qualified(column) + QStringLiteral(" = ?") +
                        orderBy() + QStringLiteral(" LIMIT 1");
    params << value;
    const auto record = db_.selectRow(sql, params);
    if (!record) {
        return std::nullopt;
    }
    ++rowsRead_;
    return toRow(*record);
}

std::optional<StoredRow> RecordStore::row(const QVariant& key) {
    // A key whose row still exists but no longer passes the list's filter also gives nullopt.
    return firstListed(source_.keyColumn, key);
}

int RecordStore::position(const StoredRow& row) {
    // Rows before this one in the list's order: the order's columns compared
    // as a tuple, the key last.
    QStringList terms;
    QVariantList values;
    for (const QString& column : source_.order) {
        terms << orderTerm(column);
        const QVariant v = row.value(column);
        // A Null is replaced by the same fallback that the ORDER BY's COALESCE uses (the earliest
        // date or empty text), so the comparison matches the sort. The key is kept as it is.
        if (column.compare(source_.keyColumn, Qt::CaseInsensitive) == 0 || !v.isNull()) {
            values << v;
        } else {
            values << (isDateOrder(column) ? db_.dialect().date(QDate(1, 1, 1))
                                           : QVariant(QString()));
        }
    }
    if (source_.order.isEmpty() ||
        source_.order.last().compare(source_.keyColumn, Qt::CaseInsensitive) != 0) {
        terms << qualified(source_.keyColumn);
        values << row.key;
    }
    QVariantList params;
    QString sql = QStringLiteral("SELECT count(*)") + fromWhere(params);
    QStringList alternatives;
    for (int i = 0; i < terms.size(); ++i) {
        QStringList same;
        // Each alternative binds the earlier values again, so three terms need 1+2+3 = 6
        // parameters, all placed after those of fromWhere.
        for (int j = 0; j < i; ++j) {
            same << terms[j] + QStringLiteral(" = ?");
            params << values[j];
        }
        same << terms[i] + QStringLiteral(" < ?");
        params << values[i];
        alternatives << QLatin1Char('(') + same.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    }
    sql += QStringLiteral(" AND (") + alternatives.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    return db_.selectValue(sql, params).toInt();
}

std::optional<StoredRow> RecordStore::firstWithCode(const QString& code) {
    return firstListed(source_.codeColumn, code);
}

bool RecordStore::codeTaken(const QString& code, const QVariant& exceptKey) {
    // Queries the bare table with no alias, joins or filter. Only the code and the fixed values
    // decide, so a row hidden by the list's filter still takes its code.
    QString sql = QStringLiteral("SELECT 1 FROM ") + source_.table + QStringLiteral(" WHERE ") +
                  column(source_.codeColumn) + QStringLiteral(" = ?");
    QVariantList params{code};
    for (auto it = source_.fixedValues.cbegin(); it != source_.fixedValues.cend(); ++it) {
        sql += QStringLiteral(" AND ") + column(it.key()) + QStringLiteral(" = ?");
        params << it.value();
    }
    // An invalid or Null key (while adding) makes every row count. While editing, the row's own
    // key is excluded so the row does not collide with itself.
    if (exceptKey.isValid() && !exceptKey.isNull()) {
        sql += QStringLiteral(" AND ") + source_.keyColumn + QStringLiteral(" <> ?");
        params << exceptKey;
    }
    return db_.selectRow(sql + QStringLiteral(" LIMIT 1"), params).has_value();
}

QVariant RecordStore::insert(const QVariantMap& values) {
    QVariantMap row = values;
    // Fixed values overwrite same-named entries, so a new row always belongs to the screen's
    // group.
    for (auto it = source_.fixedValues.cbegin(); it != source_.fixedValues.cend(); ++it) {
        row.insert(it.key(), it.value());
    }
    return db_.insertRecord(source_.table, row, source_.keyColumn);
}

bool RecordStore::update(const QVariant& key, const QVariantMap& values,
                         const QVariantMap& asRead) {
    // With nothing to write this reports success without touching the database, even if the row
    // changed or went away meanwhile.
    if (values.isEmpty()) {
        return true;
    }
    QStringList sets;
    QVariantList params;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        sets << column(it.key()) + QStringLiteral(" = ?");
        params << it.value();
    }
    QString sql = QStringLiteral("UPDATE ") + source_.table + QStringLiteral(" SET ") +
                  sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + source_.keyColumn +
                  QStringLiteral(" = ?");
    params << key;
    const QString same = db_.dialect().sameValueOperator();
    for (auto it = asRead.cbegin(); it != asRead.cend(); ++it) {
        // A Null is compared with IS NULL, because "= ?" bound to a null never matches.
        if (it.value().isNull()) {
            sql += QStringLiteral(" AND ") + column(it.key()) + QStringLiteral(" IS NULL");
        } else {
            sql += QStringLiteral(" AND ") + column(it.key()) + QLatin1Char(' ') + same +
                   QStringLiteral(" ?");
            params << it.value();
        }
    }
    // Zero affected rows (the key is gone or a compared column differs) gives false.
    return db_.execute(sql, params) > 0;
}

void RecordStore::remove(const QVariant& key) {
    // Deletes by key alone, without the fixed values or the filter.
    db_.deleteRecords(source_.table, {{source_.keyColumn, key}});
}

} // namespace velmora
