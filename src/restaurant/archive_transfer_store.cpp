/*
 * Moves a chosen set of records and their detail rows from one database to another, inside one
 * transaction on each side, after first replacing the target's master data. move() reads the
 * records, inserts them into the target under new keys and maps each old key to its new one, then
 * copies each detail table with its owner column renumbered through that map. It checks the counts
 * in the target, deletes exactly the moved rows from the source, and commits the target before the
 * source. If the source commit fails, it removes the copies from the target and throws Undone, or
 * throws Incomplete if that removal fails too. Statements over id lists are split into chunks of
 * at most kChunk values.
 */
#include "restaurant/archive_transfer_store.h"

#include "frame/schema.h"
#include "restaurant/row_copy_store.h"

#include <QHash>
#include <QSet>

namespace velmora::archive {

namespace {

using rowcopy::definition;
using rowcopy::insertRows;
using rowcopy::readRows;
using rowcopy::Rows;
using rowcopy::sharedColumns;

// Statements carry at most this many values of a list (both engines take far more).
constexpr int kChunk = 400;

// "?, ?, ?" for n values.
QString marks(qsizetype n) {
    // Example: n = 3 gives "?, ?, ?", and n = 0 gives an empty string.
    QString out;
    for (qsizetype i = 0; i < n; ++i) {
        out += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    }
    return out;
}

// After rows were written with their own keys, PostgreSQL's counter goes on
// from the highest one.
void restartCounter(Database& db, const QString& table) {
    // Only the first Counter column is handled, and only on PostgreSQL; other dialects return
    // without a statement. Names are lowered because PostgreSQL folds unquoted identifiers to
    // lower case. With false, the next value drawn is max + 1 itself: keys up to 57 make the next
    // insert 58, and an empty table starts at 1.
    const TableDef& def = definition(table);
    for (const ColumnDef& column : def.columns) {
        if (column.type == ColumnType::Counter && db.dialect().isPostgres()) {
            db.selectValue(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), "
                                          "COALESCE(max(%2), 0) + 1, false) FROM %1")
                               .arg(table.toLower(), column.name.toLower()));
            return;
        }
    }
}

// Replaces the target's rows of a table with the source's, keys included.
int replaceTable(Database& source, Database& target, const QString& table) {
    // Only the columns both databases have are copied. The delete comes before the insert, and the
    // counter is restarted because the keys were written explicitly. The returned count is the
    // number of rows read from the source.
    const QList<ColumnDef> columns = sharedColumns(source, target, table);
    const Rows rows = readRows(source, table, columns);
    target.execute(QStringLiteral("DELETE FROM ") + table);
    insertRows(target, table, columns, rows);
    restartCounter(target, table);
    return static_cast<int>(rows.size());
}

QVariantList valuesOf(const QList<int>& ids) {
    QVariantList params;
    for (int id : ids) {
        params << id;
    }
    return params;
}

// Runs a statement on the ids, a chunk at a time; returns the rows it touched.
int forIds(Database& db, const QString& sqlWithList, const QList<int>& ids) {
    int affected = 0;
    // Example: 950 ids run three statements of 400, 400 and 150 values; an empty list runs none
    // and returns 0.
    for (qsizetype start = 0; start < ids.size(); start += kChunk) {
        const auto chunk = ids.mid(start, kChunk);
        affected += db.execute(sqlWithList.arg(marks(chunk.size())), valuesOf(chunk));
    }
    return affected;
}

// Adds up the single value each chunk's query returns; with no ids no query runs and the total is
// 0.
int countForIds(Database& db, const QString& sqlWithList, const QList<int>& ids) {
    int total = 0;
    for (qsizetype start = 0; start < ids.size(); start += kChunk) {
        const auto chunk = ids.mid(start, kChunk);
        total += db.selectValue(sqlWithList.arg(marks(chunk.size())), valuesOf(chunk)).toInt();
    }
    return total;
}

// Throws on every call; in move() this leaves the function before any commit is reached.
[[noreturn]] void transferFailed(const QString& what) {
    throw DbError(DbError::kGeneric, QStringLiteral("Trasferimento"), what);
}

// Index of the first Counter column, or -1 when there is none.
int counterOf(const QList<ColumnDef>& columns) {
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).type == ColumnType::Counter) {
            return i;
        }
    }
    return -1;
}

// Names match regardless of case; returns -1 when none matches.
int columnNamed(const QList<ColumnDef>& columns, const QString& name) {
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).name.compare(name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

// The master data: replaced, except the accounts, of which the target keeps
// its own and gains the source's it lacks (its suppliers of master 0104 go).
void replaceMasterData(Database& source, Database& target, Counts& counts) {
    counts.codes = replaceTable(source, target, QStringLiteral("multicodici"));
    // The target's rows of master '0104' are removed before the merge, so source rows with those
    // rifconto codes count as missing and come in.
    target.execute(QStringLiteral("DELETE FROM piacon WHERE mastro = '0104'"));
    // Only these four columns, as far as both sides have them, are carried for accounts.
    const QList<ColumnDef> columns =
        sharedColumns(source, target, QStringLiteral("piacon"),
                      {QStringLiteral("Mastro"), QStringLiteral("Codice"),
                       QStringLiteral("rifconto"), QStringLiteral("RagSoc")});
    // present holds the target's codes in upper case, and each copied code is added as well.
    // Example: with target "a1" and source "A1", "B2", "b2", only the "B2" row is copied.
    QSet<QString> present;
    for (const QVariantList& row :
         readRows(target, QStringLiteral("piacon"), {ColumnDef{QStringLiteral("rifconto")}})) {
        present.insert(row.value(0).toString().toUpper());
    }
    const int rifconto = columnNamed(columns, QStringLiteral("rifconto"));
    Rows missing;
    for (const QVariantList& row : readRows(source, QStringLiteral("piacon"), columns)) {
        const QString code = row.value(rifconto).toString().toUpper();
        // When no rifconto column is shared, no row is added.
        if (rifconto >= 0 && !present.contains(code)) {
            missing.append(row);
            present.insert(code);
        }
    }
    insertRows(target, QStringLiteral("piacon"), columns, missing);
    counts.accounts = static_cast<int>(missing.size());
    // The remaining master tables are replaced whole.
    counts.dishes = replaceTable(source, target, QStringLiteral("articoli"));
    counts.categories = replaceTable(source, target, QStringLiteral("risto_categ"));
    counts.guests = replaceTable(source, target, QStringLiteral("Albergo_clienti"));
}

// One table of details as read from the source: their keys there, and their
// values for the target (owner renumbered, key left out).
struct DetailCopy {
    QString keyName;
    // Entry i is the source key of values[i].
    QList<int> oldIds;
    Rows values;
    // Ends without the key column, matching the rows in values.
    QList<ColumnDef> columns;
};

// Reads the source's detail rows owned by owners, a chunk at a time. Each row's key is saved and
// then removed, its owner is mapped to the new number, and the listed cleared columns are set to
// 0. Example: with renumbered {7 → 112}, a row with key 30 and owner 7 becomes owner 112 with no
// key, and 30 joins oldIds. A missing key or owner column stops the transfer.
DetailCopy readDetails(Database& source, Database& target, const Details& details,
                       const QList<int>& owners, const QHash<int, int>& renumbered) {
    DetailCopy copy;
    copy.columns = sharedColumns(source, target, details.table);
    const int key = counterOf(copy.columns);
    const int owner = columnNamed(copy.columns, details.owner);
    if (key < 0 || owner < 0) {
        transferFailed(QStringLiteral("le righe di ") + details.table +
                       QStringLiteral(" non hanno il loro numero"));
    }
    QList<int> cleared;
    // Names in cleared that the shared columns lack are skipped.
    for (const QString& name : details.cleared) {
        const int at = columnNamed(copy.columns, name);
        if (at >= 0) {
            cleared << at;
        }
    }
    for (qsizetype start = 0; start < owners.size(); start += kChunk) {
        const auto chunk = owners.mid(start, kChunk);
        for (QVariantList row :
             readRows(source, details.table, copy.columns,
                      details.owner + QStringLiteral(" IN (%1)").arg(marks(chunk.size())),
                      valuesOf(chunk))) {
            copy.oldIds << row.at(key).toInt();
            row[owner] = renumbered.value(row.at(owner).toInt());
            for (int at : cleared) {
                row[at] = 0;
            }
            row.removeAt(key);
            copy.values.append(row);
        }
    }
    // The key column is removed only after the loop, because key and owner index into the full
    // column list while rows are read.
    copy.keyName = copy.columns.at(key).name;
    copy.columns.removeAt(key);
    return copy;
}

} // namespace

Counts move(Database& source, Database& target, const Movement& m) {
    Counts counts;
    // The source is held from the first reading to the deletion: no record
    // moves or changes there meanwhile.
    Transaction sourceTx(source);
    Transaction targetTx(target);

    // 1. The master data.
    replaceMasterData(source, target, counts);

    // 2. The records, under new numbers.
    QList<ColumnDef> columns = sharedColumns(source, target, m.table);
    // The record table needs a counter column; it holds the key that gets renumbered.
    const int key = counterOf(columns);
    if (key < 0) {
        transferFailed(QStringLiteral("i record di ") + m.table +
                       QStringLiteral(" non hanno il loro numero"));
    }
    // m.where and m.params choose which source records move.
    const Rows records = readRows(source, m.table, columns, m.where, m.params);
    QList<int> oldIds;
    Rows values;
    for (const QVariantList& row : records) {
        oldIds << row.at(key).toInt();
        QVariantList v = row;
        v.removeAt(key);
        values.append(v);
    }
    const QString keyName = columns.at(key).name;
    columns.removeAt(key);
    // The pairing below takes newIds[i] as the new key of the record whose old key is oldIds[i],
    // so the order of newIds must follow the order of values.
    const QList<int> newIds = insertRows(target, m.table, columns, values, keyName);
    QHash<int, int> renumbered;
    for (int i = 0; i < oldIds.size(); ++i) {
        renumbered.insert(oldIds.at(i), newIds.at(i));
    }
    QList<DetailCopy> details;
    for (const Details& d : m.details) {
        // Details are looked up by the old owner keys, which is what the source holds, and written
        // with the renumbered owners.
        DetailCopy copy = readDetails(source, target, d, oldIds, renumbered);
        insertRows(target, d.table, copy.columns, copy.values);
        details.append(std::move(copy));
    }

    // 3. The copy is checked before the source loses anything.
    counts.records = static_cast<int>(records.size());
    // Each %3 is filled with a new %1, which forIds and countForIds replace with each chunk's
    // marks. Example: byKey.arg("T", "id", "%1") gives "SELECT count(*) FROM T WHERE id IN (%1)".
    const QString byKey = QStringLiteral("SELECT count(*) FROM %1 WHERE %2 IN (%3)");
    if (countForIds(target, byKey.arg(m.table, keyName, QStringLiteral("%1")), newIds) !=
        counts.records) {
        transferFailed(QStringLiteral("la copia non corrisponde all'originale"));
    }
    for (int i = 0; i < m.details.size(); ++i) {
        const Details& d = m.details.at(i);
        counts.details << static_cast<int>(details.at(i).values.size());
        // Details are checked by owner: the target rows of that table whose owner is among newIds
        // must number exactly the rows copied.
        if (countForIds(target, byKey.arg(d.table, d.owner, QStringLiteral("%1")), newIds) !=
            counts.details.last()) {
            transferFailed(QStringLiteral("la copia non corrisponde all'originale"));
        }
    }

    // 4. Then the moved rows leave the source, and exactly those.
    for (int i = 0; i < m.details.size(); ++i) {
        const Details& d = m.details.at(i);
        // For each detail table, the rows are deleted by their own old keys. The number deleted
        // must match the copy, and afterwards no row of that table may still point to a moved
        // owner.
        if (forIds(source,
                   QStringLiteral("DELETE FROM %1 WHERE %2 IN (%3)")
                       .arg(d.table, details.at(i).keyName, QStringLiteral("%1")),
                   details.at(i).oldIds) != counts.details.at(i) ||
            countForIds(source, byKey.arg(d.table, d.owner, QStringLiteral("%1")), oldIds) != 0) {
            transferFailed(
                QStringLiteral("le righe da togliere non corrispondono a quelle copiate"));
        }
    }
    // Records are deleted after their details, by old key, and the count must equal the records
    // copied.
    if (forIds(source,
               QStringLiteral("DELETE FROM %1 WHERE %2 IN (%3)")
                   .arg(m.table, keyName, QStringLiteral("%1")),
               oldIds) != counts.records) {
        transferFailed(QStringLiteral("i record da togliere non corrispondono a quelli copiati"));
    }

    // The target first: should the source then fail, the copies are taken
    // back out of the target and the source keeps its records.
    targetTx.commit();
    try {
        sourceTx.commit();
    } catch (const DbError& error) {
        try {
            // The undo runs in a new target transaction and removes the detail rows by owner
            // first, then the records by their new keys.
            Transaction undo(target);
            for (const Details& d : m.details) {
                forIds(target,
                       QStringLiteral("DELETE FROM %1 WHERE %2 IN (%3)")
                           .arg(d.table, d.owner, QStringLiteral("%1")),
                       newIds);
            }
            forIds(target,
                   QStringLiteral("DELETE FROM %1 WHERE %2 IN (%3)")
                       .arg(m.table, keyName, QStringLiteral("%1")),
                   newIds);
            undo.commit();
        } catch (const DbError& undoError) {
            // The copies are now in both databases, so both error descriptions are reported
            // together.
            throw Incomplete(error.number(), QStringLiteral("Trasferimento"),
                             QStringLiteral("i record copiati sono rimasti anche nell'archivio "
                                            "di origine: ") +
                                 error.description() + QStringLiteral(" / ") +
                                 undoError.description());
        }
        // Undone carries the source commit's error number, description and native code.
        throw Undone(error.number(), QStringLiteral("Trasferimento"), error.description(),
                     error.nativeCode());
    }
    return counts;
}

} // namespace velmora::archive
