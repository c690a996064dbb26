#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <optional>

class QSqlRecord;

namespace velmora {

class Database;

// A column the list reads beside the written table's: an expression of the
// join, read under the column's name.
struct ListedColumn {
    QString column;
    QString expression;
};

// Where a maintenance screen's rows come from and go to. The written table
// is aliased "t" in the list; joins and the filter are the store's own text.
// Every name is a plain identifier checked before use.
struct RecordSource {
    QString table;                            // the table written
    QString keyColumn = QStringLiteral("id"); // identifies a row; may be the code itself
    QString codeColumn = QStringLiteral("codice");
    // The code is the key the database gives a new row (guests): shown, never typed.
    bool codeIsCounter = false;
    QString joins;  // e.g. "LEFT JOIN articoli a ON a.codart = t.codart"
    QString filter; // an extra condition of the list, with '?' marks
    QVariantList filterParams;
    QVariantMap fixedValues;    // part of every row's identity: listed by, written with
    QStringList order;          // columns of t, text; the key breaks ties
    QStringList dateOrder;      // the order's columns that hold dates (a missing date first)
    QList<ListedColumn> joined; // read from the joins, never written
};

// One listed row: its key and its values as read, by lower-case column.
struct StoredRow {
    QVariant key;
    QHash<QString, QVariant> values;

    QVariant value(const QString& column) const { return values.value(column.toLower()); }
};

// The statements of the record editor over one source. Rows are read a page
// at a time in the list's order; a row is written and deleted by its key.
class RecordStore {
public:
    // columns: the columns of t the screen shows.
    RecordStore(Database& db, RecordSource source, QStringList columns);

    const RecordSource& source() const { return source_; }
    Database& database() { return db_; }

    int count();
    QList<StoredRow> page(int offset, int limit);
    // The row, while it is still listed.
    std::optional<StoredRow> row(const QVariant& key);
    // Rows listed before this one.
    int position(const StoredRow& row);
    // The first listed row with that code.
    std::optional<StoredRow> firstWithCode(const QString& code);
    // Another row of the same identity (fixed values) has the code.
    bool codeTaken(const QString& code, const QVariant& exceptKey);

    // Returns the new row's key.
    QVariant insert(const QVariantMap& values);
    // Writes the values only when the compared columns still hold what was
    // read; false when the row changed or went away meanwhile.
    bool update(const QVariant& key, const QVariantMap& values, const QVariantMap& asRead);
    void remove(const QVariant& key);

    // Rows read so far, to show what paging saves.
    qint64 rowsRead() const { return rowsRead_; }

private:
    QString selectList() const;
    // " FROM ... WHERE ..." of the list; always has a WHERE to extend.
    QString fromWhere(QVariantList& params) const;
    QString orderBy() const;
    QString orderTerm(const QString& column) const;
    bool isDateOrder(const QString& column) const;
    StoredRow toRow(const QSqlRecord& record) const;
    // The first listed row whose column holds the value.
    std::optional<StoredRow> firstListed(const QString& column, const QVariant& value);

    Database& db_;
    RecordSource source_;
    QStringList columns_;
    qint64 rowsRead_ = 0;
};

} // namespace velmora
