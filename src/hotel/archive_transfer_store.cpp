#include "hotel/archive_transfer_store.h"

#include "frame/row_copy_store.h"
#include "frame/schema.h"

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
    QString out;
    for (qsizetype i = 0; i < n; ++i) {
        out += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    }
    return out;
}

// After rows were written with their own keys, PostgreSQL's counter goes on
// from the highest one.
void restartCounter(Database& db, const QString& table) {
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
    for (qsizetype start = 0; start < ids.size(); start += kChunk) {
        const auto chunk = ids.mid(start, kChunk);
        affected += db.execute(sqlWithList.arg(marks(chunk.size())), valuesOf(chunk));
    }
    return affected;
}

int countForIds(Database& db, const QString& sqlWithList, const QList<int>& ids) {
    int total = 0;
    for (qsizetype start = 0; start < ids.size(); start += kChunk) {
        const auto chunk = ids.mid(start, kChunk);
        total += db.selectValue(sqlWithList.arg(marks(chunk.size())), valuesOf(chunk)).toInt();
    }
    return total;
}

[[noreturn]] void transferFailed(const QString& what) {
    throw DbError(DbError::kGeneric, QStringLiteral("Trasferimento"), what);
}

int counterOf(const QList<ColumnDef>& columns) {
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).type == ColumnType::Counter) {
            return i;
        }
    }
    return -1;
}

int columnNamed(const QList<ColumnDef>& columns, const QString& name) {
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).name.compare(name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

// A row's code, as codes are compared: trimmed, in upper case, the columns
// of a code of several joined.
QString codeOf(const QVariantList& row, const QList<int>& at) {
    QStringList parts;
    for (int i : at) {
        parts << row.value(i).toString().trimmed().toUpper();
    }
    return parts.join(QChar(0x1f));
}

// Adds the source's rows whose code the target lacks (under the target's own
// numbers); the target's rows stay as they are. Returns how many were added.
int addMissing(Database& source, Database& target, const QString& table, const QStringList& code,
               const QStringList& only = {}) {
    QList<ColumnDef> columns = sharedColumns(source, target, table, only);
    const int counter = counterOf(columns);
    if (counter >= 0) {
        columns.removeAt(counter);
    }
    QList<int> at;
    for (const QString& name : code) {
        const int i = columnNamed(columns, name);
        if (i < 0) {
            transferFailed(QStringLiteral("le righe di ") + table +
                           QStringLiteral(" non hanno il loro codice"));
        }
        at << i;
    }
    QSet<QString> present;
    for (const QVariantList& row : readRows(target, table, columns)) {
        present.insert(codeOf(row, at));
    }
    Rows missing;
    for (const QVariantList& row : readRows(source, table, columns)) {
        const QString key = codeOf(row, at);
        if (!present.contains(key)) {
            missing.append(row);
            present.insert(key);
        }
    }
    insertRows(target, table, columns, missing);
    return static_cast<int>(missing.size());
}

// The accounts: the target keeps its own and gains the source's it lacks.
int addMissingAccounts(Database& source, Database& target) {
    return addMissing(source, target, QStringLiteral("piacon"), {QStringLiteral("rifconto")},
                      {QStringLiteral("Mastro"), QStringLiteral("Codice"),
                       QStringLiteral("rifconto"), QStringLiteral("RagSoc")});
}

// The master data: replaced, except the accounts, of which the target keeps
// its own and gains the source's it lacks (its suppliers of master 0104 go).
void replaceMasterData(Database& source, Database& target, Counts& counts) {
    counts.codes = replaceTable(source, target, QStringLiteral("multicodici"));
    target.execute(QStringLiteral("DELETE FROM piacon WHERE mastro = '0104'"));
    counts.accounts = addMissingAccounts(source, target);
    counts.dishes = replaceTable(source, target, QStringLiteral("articoli"));
    counts.categories = replaceTable(source, target, QStringLiteral("risto_categ"));
    counts.guests = replaceTable(source, target, QStringLiteral("Albergo_clienti"));
}

// A guest's card as compared between the databases: every column but the
// number, as the target would hold it.
QString cardOf(const QVariantList& row, const QList<ColumnDef>& columns, int key,
               const SqlDialect& to) {
    QStringList parts;
    for (int i = 0; i < columns.size(); ++i) {
        if (i != key) {
            parts << rowcopy::typed(row.at(i), columns.at(i).type, to).toString().trimmed();
        }
    }
    return parts.join(QChar(0x1f));
}

// The source's guests the target does not know are added under new numbers.
// A guest is taken for one the target has only when that is clear: the same
// name with the same tax code, or the very same card (as one an earlier
// import brought). Two cards of one person can be joined by hand later; a
// stay put on the wrong person would not be seen. Returns each source
// guest's number in the target.
QHash<int, int> addMissingGuests(Database& source, Database& target, Counts& counts) {
    const QString table = QStringLiteral("Albergo_clienti");
    QList<ColumnDef> columns = sharedColumns(source, target, table);
    const int key = counterOf(columns);
    const int name = columnNamed(columns, QStringLiteral("Nominativo"));
    const int taxCode = columnNamed(columns, QStringLiteral("CodiceFiscale"));
    if (key < 0 || name < 0) {
        transferFailed(QStringLiteral("gli ospiti non hanno il loro numero"));
    }
    const SqlDialect& to = target.dialect();
    auto identity = [&](const QVariantList& row) {
        const QString who = row.at(name).toString().trimmed().toUpper();
        const QString code =
            taxCode < 0 ? QString() : row.at(taxCode).toString().trimmed().toUpper();
        return who.isEmpty() || code.isEmpty() ? QString() : who + QChar(0x1f) + code;
    };
    QHash<QString, int> byIdentity;
    QHash<QString, int> byCard;
    for (const QVariantList& row : readRows(target, table, columns)) {
        const int id = row.at(key).toInt();
        const QString who = identity(row);
        if (!who.isEmpty() && !byIdentity.contains(who)) {
            byIdentity.insert(who, id);
        }
        const QString card = cardOf(row, columns, key, to);
        if (!byCard.contains(card)) {
            byCard.insert(card, id);
        }
    }
    QHash<int, int> numbers;
    QList<int> newcomers;
    Rows values;
    for (const QVariantList& row : readRows(source, table, columns)) {
        const int id = row.at(key).toInt();
        const QString who = identity(row);
        const QString card = cardOf(row, columns, key, to);
        if (!who.isEmpty() && byIdentity.contains(who)) {
            numbers.insert(id, byIdentity.value(who));
        } else if (byCard.contains(card)) {
            numbers.insert(id, byCard.value(card));
        } else {
            newcomers << id;
            QVariantList v = row;
            v.removeAt(key);
            values.append(v);
        }
    }
    const QString keyName = columns.at(key).name;
    columns.removeAt(key);
    const QList<int> added = insertRows(target, table, columns, values, keyName);
    for (int i = 0; i < newcomers.size(); ++i) {
        numbers.insert(newcomers.at(i), added.value(i));
    }
    counts.guests = static_cast<int>(newcomers.size());
    return numbers;
}

// The master data: the target keeps every row of its own and gains what it
// lacks, by code (halls, tables and waiters by group and code, accounts,
// dishes, categories) or, for the guests, as above.
QHash<int, int> addMasterData(Database& source, Database& target, Counts& counts) {
    counts.codes = addMissing(source, target, QStringLiteral("multicodici"),
                              {QStringLiteral("GRUPPO"), QStringLiteral("CODICE")});
    counts.accounts = addMissingAccounts(source, target);
    counts.dishes =
        addMissing(source, target, QStringLiteral("articoli"), {QStringLiteral("CODART")});
    counts.categories =
        addMissing(source, target, QStringLiteral("risto_categ"), {QStringLiteral("codice")});
    return addMissingGuests(source, target, counts);
}

// A guest's number in the target: the one it was given there, nobody (0) for
// a guest the source does not have; without renumbering, as it was.
void renumberGuest(QVariantList& row, int at, const QHash<int, int>* guests) {
    if (guests == nullptr || at < 0 || row.at(at).isNull()) {
        return;
    }
    const int id = row.at(at).toInt();
    if (id > 0) {
        row[at] = guests->value(id, 0);
    }
}

// One table of details as read from the source: their keys there, and their
// values for the target (owner renumbered, key left out).
struct DetailCopy {
    QString keyName;
    QList<int> oldIds;
    Rows values;
    QList<ColumnDef> columns;
};

DetailCopy readDetails(Database& source, Database& target, const Details& details,
                       const QList<int>& owners, const QHash<int, int>& renumbered,
                       const QHash<int, int>* guests) {
    DetailCopy copy;
    copy.columns = sharedColumns(source, target, details.table);
    const int key = counterOf(copy.columns);
    const int owner = columnNamed(copy.columns, details.owner);
    if (key < 0 || owner < 0) {
        transferFailed(QStringLiteral("le righe di ") + details.table +
                       QStringLiteral(" non hanno il loro numero"));
    }
    const int guest = details.guest.isEmpty() ? -1 : columnNamed(copy.columns, details.guest);
    QList<int> cleared;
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
            renumberGuest(row, guest, guests);
            for (int at : cleared) {
                row[at] = 0;
            }
            row.removeAt(key);
            copy.values.append(row);
        }
    }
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
    QHash<int, int> guestNumbers;
    const QHash<int, int>* guests = nullptr;
    if (m.masterData == MasterData::Replace) {
        replaceMasterData(source, target, counts);
    } else {
        guestNumbers = addMasterData(source, target, counts);
        guests = &guestNumbers;
    }

    // 2. The records, under new numbers.
    QList<ColumnDef> columns = sharedColumns(source, target, m.table);
    const int key = counterOf(columns);
    if (key < 0) {
        transferFailed(QStringLiteral("i record di ") + m.table +
                       QStringLiteral(" non hanno il loro numero"));
    }
    const int guest = m.guest.isEmpty() ? -1 : columnNamed(columns, m.guest);
    const Rows records = readRows(source, m.table, columns, m.where, m.params);
    QList<int> oldIds;
    Rows values;
    for (const QVariantList& row : records) {
        oldIds << row.at(key).toInt();
        QVariantList v = row;
        renumberGuest(v, guest, guests);
        v.removeAt(key);
        values.append(v);
    }
    const QString keyName = columns.at(key).name;
    columns.removeAt(key);
    const QList<int> newIds = insertRows(target, m.table, columns, values, keyName);
    QHash<int, int> renumbered;
    for (int i = 0; i < oldIds.size(); ++i) {
        renumbered.insert(oldIds.at(i), newIds.at(i));
    }
    QList<DetailCopy> details;
    for (const Details& d : m.details) {
        DetailCopy copy = readDetails(source, target, d, oldIds, renumbered, guests);
        insertRows(target, d.table, copy.columns, copy.values);
        details.append(std::move(copy));
    }

    // 3. The copy is checked before the source loses anything.
    counts.records = static_cast<int>(records.size());
    const QString byKey = QStringLiteral("SELECT count(*) FROM %1 WHERE %2 IN (%3)");
    if (countForIds(target, byKey.arg(m.table, keyName, QStringLiteral("%1")), newIds) !=
        counts.records) {
        transferFailed(QStringLiteral("la copia non corrisponde all'originale"));
    }
    for (int i = 0; i < m.details.size(); ++i) {
        const Details& d = m.details.at(i);
        counts.details << static_cast<int>(details.at(i).values.size());
        if (countForIds(target, byKey.arg(d.table, d.owner, QStringLiteral("%1")), newIds) !=
            counts.details.last()) {
            transferFailed(QStringLiteral("la copia non corrisponde all'originale"));
        }
    }

    // 4. Then the moved rows leave the source, and exactly those.
    for (int i = 0; i < m.details.size(); ++i) {
        const Details& d = m.details.at(i);
        if (forIds(source,
                   QStringLiteral("DELETE FROM %1 WHERE %2 IN (%3)")
                       .arg(d.table, details.at(i).keyName, QStringLiteral("%1")),
                   details.at(i).oldIds) != counts.details.at(i) ||
            countForIds(source, byKey.arg(d.table, d.owner, QStringLiteral("%1")), oldIds) != 0) {
            transferFailed(
                QStringLiteral("le righe da togliere non corrispondono a quelle copiate"));
        }
    }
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
            throw Incomplete(error.number(), QStringLiteral("Trasferimento"),
                             QStringLiteral("i record copiati sono rimasti anche nell'archivio "
                                            "di origine: ") +
                                 error.description() + QStringLiteral(" / ") +
                                 undoError.description());
        }
        throw Undone(error.number(), QStringLiteral("Trasferimento"), error.description(),
                     error.nativeCode());
    }
    return counts;
}

} // namespace velmora::archive
