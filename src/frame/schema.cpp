/*
 * Builds and upgrades the main and temporary databases from table definitions: the frame's own
 * tables and upgrade fields come first, then those of each registered part in registration order.
 * Table creation skips any table whose name already exists, compared case-blind. createMain, the
 * two guards and upgrade each open a transaction and take the shared "schema" turn before reading
 * what exists, so two workstations starting together never both see the same thing missing. The
 * guards add their unique indexes only when no stored rows repeat, and otherwise return the
 * repeats. openTemp prepares the local work file and rebuilds it once when it cannot be read.
 */
#include "frame/schema.h"

#include "frame/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlRecord>

namespace velmora {

// Each name becomes a Text column of the same size, in list order, so texts({"A", "B"}, 40)
// appends two 40-character columns.
TableBuilder& TableBuilder::texts(std::initializer_list<const char*> names, int size) {
    for (const char* name : names) {
        text(QLatin1String(name), size);
    }
    return *this;
}

TableBuilder& TableBuilder::yesNos(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        yesNo(QLatin1String(name));
    }
    return *this;
}

TableBuilder& TableBuilder::currencies(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        currency(QLatin1String(name));
    }
    return *this;
}

namespace schema {

namespace {

// Names with blanks (kept from the shared database) need quoting; both
// engines then match them exactly, so they are always written in lower case.
QString sqlName(const QString& name) {
    // Only a blank triggers quoting: "Data Ora" is written as "data ora" in double quotes, while a
    // name without blanks stays unquoted and keeps its case.
    if (name.contains(QLatin1Char(' '))) {
        return QLatin1Char('"') + name.toLower() + QLatin1Char('"');
    }
    return name;
}

QString columnSql(const ColumnDef& column, const SqlDialect& dialect) {
    return sqlName(column.name) + QLatin1Char(' ') + dialect.columnType(column.type, column.size);
}

QStringList indexSql(const TableDef& table) {
    QStringList out;
    for (const IndexDef& index : table.indexes) {
        QStringList columns;
        for (const QString& c : index.columns) {
            columns << sqlName(c);
        }
        // IF NOT EXISTS lets a repeated run pass over indexes already made; index names go in
        // unquoted, and their columns go through sqlName.
        out << QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
                   .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), index.name,
                        sqlName(table.name), columns.join(QStringLiteral(", ")));
    }
    return out;
}

void createTables(Database& db, const QList<TableDef>& tables) {
    // Names are lower-cased, so a stored "keshop" matches the definition "KESHOP"; an existing
    // table is skipped together with its indexes.
    QSet<QString> existing;
    for (const QString& name : db.tableNames()) {
        existing.insert(name.toLower());
    }
    for (const TableDef& table : tables) {
        if (existing.contains(table.name.toLower())) {
            continue;
        }
        db.execute(createTableSql(table, db.dialect()));
        for (const QString& sql : indexSql(table)) {
            db.execute(sql);
        }
        // Recording the new name means a second definition of the same table later in the list is
        // skipped instead of failing on CREATE TABLE.
        existing.insert(table.name.toLower());
    }
}

} // namespace

QString createTableSql(const TableDef& table, const SqlDialect& dialect) {
    QStringList parts;
    bool hasCounter = false;
    for (const ColumnDef& column : table.columns) {
        // Only the first Counter column becomes the dialect's counter key; any later Counter
        // column is written as an ordinary column of that type.
        if (column.type == ColumnType::Counter && !hasCounter) {
            parts << dialect.counterKey(column.name);
            hasCounter = true;
        } else {
            parts << columnSql(column, dialect);
        }
    }
    // Without a counter, key("Gruppo, Codice") becomes PRIMARY KEY (Gruppo, Codice), each name
    // trimmed and passed through sqlName; with a counter, the same text becomes a UNIQUE
    // constraint exactly as written.
    if (!hasCounter && !table.keyColumns.isEmpty()) {
        QStringList key;
        for (const QString& c : table.keyColumns.split(QLatin1Char(','))) {
            key << sqlName(c.trimmed());
        }
        parts << QStringLiteral("PRIMARY KEY (") + key.join(QStringLiteral(", ")) +
                     QLatin1Char(')');
    } else if (hasCounter && !table.keyColumns.isEmpty()) {
        parts << QStringLiteral("UNIQUE (") + table.keyColumns + QLatin1Char(')');
    }
    return QStringLiteral("CREATE TABLE ") + sqlName(table.name) + QStringLiteral(" (") +
           parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

namespace {

QList<SchemaPart>& parts() {
    // A function-local static is built on first use, so a registration made during other static
    // initialisation still finds the list constructed.
    static QList<SchemaPart> registered;
    return registered;
}

// The code tables' and VAT codes' fields an older database lacks.
QList<UpgradeField> frameUpgradeFields() {
    // No groupLast is set here, so upgrade tests each of these fields on its own.
    return {
        {QStringLiteral("Multicodici"), {QStringLiteral("TAVPOSTI"), ColumnType::Int16}},
        {QStringLiteral("Multicodici"), {QStringLiteral("TAVTIPO"), ColumnType::Text, 1}},
        {QStringLiteral("Multicodici"), {QStringLiteral("TAVMISURA"), ColumnType::Text, 40}},
        {QStringLiteral("Multicodici"), {QStringLiteral("RISTOLIVELLO"), ColumnType::Int16}},
        // Why a rate-0 code carries no VAT (the electronic invoice's Natura: N1 excluded, N4
        // exempt...).
        {QStringLiteral("Codiva"), {QStringLiteral("Natura"), ColumnType::Text, 4}},
    };
}

} // namespace

void registerPart(const SchemaPart& part) {
    // A replaced part keeps the position of its first registration, and with it the order of its
    // tables and fields.
    for (SchemaPart& known : parts()) {
        if (known.name == part.name) {
            known = part;
            return;
        }
    }
    parts().append(part);
}

QList<TableDef> mainTables() {
    // Frame tables come first, then each part's tables in registration order; a part without a
    // tables function adds nothing.
    QList<TableDef> tables = frameTables();
    for (const SchemaPart& part : parts()) {
        if (part.tables) {
            tables += part.tables();
        }
    }
    return tables;
}

QList<TableDef> tempTables() {
    // The frame contributes no temporary tables; only parts do.
    QList<TableDef> tables;
    for (const SchemaPart& part : parts()) {
        if (part.tempTables) {
            tables += part.tempTables();
        }
    }
    return tables;
}

// Otherwise both see a field missing and the second one's addition fails (on
// SQLite the write transaction already gives the turns).
void takeTurn(Database& db) {
    // Every caller uses the same lock name, and the lock lasts until the enclosing transaction
    // ends, so each caller opens its Transaction before calling this.
    db.lockUntilTransactionEnds(QStringLiteral("schema"));
}

// Case-blind text and the booking guard need two extensions on PostgreSQL.
// Created in the schema turn: two first starts would otherwise both try.
static void ensureExtensions(Database& db) {
    // On SQLite nothing is created.
    if (db.dialect().isPostgres()) {
        db.execute(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"));
        db.execute(QStringLiteral("CREATE EXTENSION IF NOT EXISTS btree_gist"));
    }
}

QStringList guardCodes(Database& db) {
    Transaction tx(db);
    takeTurn(db);
    QStringList repeated;
    // Groups are compared upper-cased and a null hall counts as empty, so "t1" and "T1" in the
    // same hall are a repeat, reported as "TAV sala 1 codice T1", or without " sala ..." when the
    // hall is empty.
    for (const QSqlRecord& row : db.selectRows(QStringLiteral(
             "SELECT upper(gruppo), upper(COALESCE(sala, '')), upper(codice) FROM multicodici "
             "WHERE gruppo IN ('SAL', 'TAV', 'ADD') GROUP BY upper(gruppo), "
             "upper(COALESCE(sala, '')), upper(codice) HAVING count(*) > 1 ORDER BY 1, 2, 3"))) {
        const QString hall = row.value(1).toString();
        repeated << row.value(0).toString() +
                        (hall.isEmpty() ? QString() : QStringLiteral(" sala ") + hall) +
                        QStringLiteral(" codice ") + row.value(2).toString();
    }
    if (repeated.isEmpty()) {
        // On SQLite, COLLATE NOCASE makes the index compare halls case-blind, as the query above
        // does. The WHERE clause limits uniqueness to the three groups, and no index is made while
        // any repeat remains.
        const QString hall = db.dialect().isPostgres()
                                 ? QStringLiteral("COALESCE(sala, '')")
                                 : QStringLiteral("COALESCE(sala, '') COLLATE NOCASE");
        db.execute(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS multicodici_codice_unico ON "
                                  "multicodici (gruppo, ") +
                   hall + QStringLiteral(", codice) WHERE gruppo IN ('SAL', 'TAV', 'ADD')"));
    }
    tx.commit();
    return repeated;
}

QStringList guardSettingKeys(Database& db) {
    Transaction tx(db);
    takeTurn(db);
    // For each table: its name in SQL, its name in the report, its key column and the name of its
    // unique index.
    const struct {
        QString table;
        QString shownAs;
        QString key;
        QString index;
    } tables[] = {{QStringLiteral("configurazione"), QStringLiteral("Configurazione"),
                   QStringLiteral("comando"), settingKeyIndex()},
                  {QStringLiteral("keshop"), QStringLiteral("KESHOP"), QStringLiteral("chiave"),
                   shopKeyIndex()}};
    QStringList repeated;
    for (const auto& t : tables) {
        // A table the database lacks, or one already guarded, is neither queried nor reported.
        if (!db.tableExists(t.table) || db.indexExists(t.index)) {
            continue;
        }
        QStringList keys;
        // Null keys are ignored and keys are compared upper-cased: rows "risto" and "RISTO" report
        // "Configurazione RISTO".
        for (const QSqlRecord& row :
             db.selectRows(QStringLiteral("SELECT upper(") + t.key + QStringLiteral(") FROM ") +
                           t.table + QStringLiteral(" WHERE ") + t.key +
                           QStringLiteral(" IS NOT NULL GROUP BY upper(") + t.key +
                           QStringLiteral(") HAVING count(*) > 1 ORDER BY 1"))) {
            keys << t.shownAs + QLatin1Char(' ') + row.value(0).toString();
        }
        if (keys.isEmpty()) {
            db.execute(QStringLiteral("CREATE UNIQUE INDEX ") + t.index + QStringLiteral(" ON ") +
                       t.table + QStringLiteral(" (") + t.key + QLatin1Char(')'));
        }
        // The repeats of both tables end up in one list, in table order.
        repeated << keys;
    }
    tx.commit();
    return repeated;
}

QStringList unguardedFindings(Database& db) {
    // Both frame guards run first, each trying its index again, then the parts' findings in
    // registration order; only a finding with items yields a line of the form "what: a, b".
    QList<Finding> findings{
        {QStringLiteral("codici ripetuti di sale, tavoli o camerieri"), guardCodes(db)},
        {QStringLiteral("impostazioni ripetute (vale la prima)"), guardSettingKeys(db)}};
    for (const SchemaPart& part : parts()) {
        if (part.findings) {
            findings += part.findings(db);
        }
    }
    QStringList lines;
    for (const Finding& finding : findings) {
        if (!finding.items.isEmpty()) {
            lines << finding.what + QStringLiteral(": ") + finding.items.join(QStringLiteral(", "));
        }
    }
    return lines;
}

void createMain(Database& db) {
    // Set before the transaction opens, since SQLite cannot change its journal mode inside one.
    db.useWriteAheadLog();
    Transaction tx(db);
    takeTurn(db);
    ensureExtensions(db);
    createTables(db, mainTables());
    // The repeats both guards return are dropped here; unguardedFindings reports them.
    guardCodes(db);
    guardSettingKeys(db);
    for (const SchemaPart& part : parts()) {
        // Runs once every table and both frame guards exist, in registration order.
        if (part.afterTables) {
            part.afterTables(db);
        }
    }
    tx.commit();
}

namespace {

std::unique_ptr<Database> prepareTemp(const QString& path) {
    // Creates every missing folder on the file's path.
    QDir().mkpath(QFileInfo(path).absolutePath());
    auto temp = Database::open(path, Database::OpenMode::CreateIfMissing);
    // A new file gets every table; an existing file from an older build gets its missing fields.
    createTemp(*temp);
    upgrade(*temp);
    if (!temp->dialect().isPostgres()) {
        // SQLite stops waiting for disk flushes, which is acceptable for a file that holds only
        // copies.
        temp->execute(QStringLiteral("PRAGMA synchronous = OFF"));
    }
    return temp;
}

} // namespace

std::unique_ptr<Database> openTemp(const QString& path) {
    // There is one retry only. Any other error, or a file that cannot be removed, rethrows the
    // original error, and a failure of the second attempt reaches the caller.
    try {
        return prepareTemp(path);
    } catch (const DbError& error) {
        // A work file left unreadable holds nothing but copies: it is made anew.
        if (error.number() != DbError::kUnrecognizedDatabase || !QFile::remove(path)) {
            throw;
        }
    }
    return prepareTemp(path);
}

void createTemp(Database& db) {
    // The file belongs to one workstation, so no schema turn is taken.
    Transaction tx(db);
    createTables(db, tempTables());
    tx.commit();
}

QList<UpgradeField> upgradeFields() {
    QList<UpgradeField> fields = frameUpgradeFields();
    for (const SchemaPart& part : parts()) {
        if (part.upgradeFields) {
            fields += part.upgradeFields();
        }
    }
    return fields;
}

int upgrade(Database& db) {
    const QList<UpgradeField> fields = upgradeFields();
    Transaction tx(db);
    takeTurn(db);
    ensureExtensions(db);
    // Each table's columns are read once, in the turn, upper-cased for comparison.
    QHash<QString, QSet<QString>> columnsOf;
    QSet<QString> tables;
    for (const QString& name : db.tableNames()) {
        tables.insert(name.toUpper());
    }
    auto columns = [&](const QString& table) -> QSet<QString>& {
        const QString key = table.toUpper();
        auto it = columnsOf.find(key);
        if (it == columnsOf.end()) {
            QSet<QString> names;
            for (const QString& c : db.columnNames(table)) {
                names.insert(c.toUpper());
            }
            it = columnsOf.insert(key, names);
        }
        return it.value();
    };

    int added = 0;
    for (const UpgradeField& field : fields) {
        // A field is skipped when the database lacks its table, so the frame's Multicodici fields
        // are passed over in the temporary database.
        if (!tables.contains(field.table.toUpper())) {
            continue;
        }
        QSet<QString>& existing = columns(field.table);
        // With groupLast set, a table that already has that last field gets no field of the group:
        // for group A, B, C tested on C, a table holding C but lacking A is left alone.
        if (existing.contains(field.column.name.toUpper()) ||
            (!field.groupLast.isEmpty() && existing.contains(field.groupLast.toUpper()))) {
            continue;
        }
        db.execute(QStringLiteral("ALTER TABLE ") + field.table + QStringLiteral(" ADD COLUMN ") +
                   columnSql(field.column, db.dialect()));
        // Recording the new column stops a field listed twice from issuing a second ALTER TABLE.
        existing.insert(field.column.name.toUpper());
        ++added;
    }
    tx.commit();
    // Returns 0 when the database was already current.
    return added;
}

} // namespace schema
} // namespace velmora
