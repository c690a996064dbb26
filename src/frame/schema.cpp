#include "frame/schema.h"

#include "frame/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlRecord>

namespace velmora {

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
        out << QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
                   .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), index.name,
                        sqlName(table.name), columns.join(QStringLiteral(", ")));
    }
    return out;
}

// The database itself refuses a second booking of a room for overlapping nights.
QStringList bookingGuardSql(const SqlDialect& dialect) {
    if (dialect.isPostgres()) {
        return {QStringLiteral(
                    "ALTER TABLE alb_prenotazioni ADD CONSTRAINT alb_prenotazioni_camera_libera "
                    "EXCLUDE USING gist ((lower(camera::text)) WITH =, ") +
                stayNights() +
                QStringLiteral(" WITH &&) WHERE (id > 0 AND camera IS NOT NULL AND datainizio IS "
                               "NOT NULL AND datafine IS NOT NULL)")};
    }
    const QString overlap = QStringLiteral(
        " WHEN NEW.camera IS NOT NULL AND NEW.datainizio IS NOT NULL AND NEW.datafine IS NOT NULL"
        " BEGIN SELECT RAISE(ABORT, 'camera occupata nel periodo richiesto') WHERE EXISTS ("
        "SELECT 1 FROM alb_prenotazioni b WHERE b.id > 0 AND b.camera = NEW.camera"
        " AND (NEW.id IS NULL OR b.id <> NEW.id)"
        " AND b.datainizio <= NEW.datafine AND b.datafine >= NEW.datainizio); END");
    return {QStringLiteral("CREATE TRIGGER IF NOT EXISTS alb_prenotazioni_camera_libera_ins "
                           "BEFORE INSERT ON alb_prenotazioni") +
                overlap,
            QStringLiteral("CREATE TRIGGER IF NOT EXISTS alb_prenotazioni_camera_libera_upd "
                           "BEFORE UPDATE OF camera, datainizio, datafine ON alb_prenotazioni") +
                overlap};
}

void createTables(Database& db, const QList<TableDef>& tables) {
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
        existing.insert(table.name.toLower());
        if (table.name.compare(QLatin1String("Alb_Prenotazioni"), Qt::CaseInsensitive) == 0) {
            for (const QString& sql : bookingGuardSql(db.dialect())) {
                db.execute(sql);
            }
        }
    }
}

} // namespace

QString createTableSql(const TableDef& table, const SqlDialect& dialect) {
    QStringList parts;
    bool hasCounter = false;
    for (const ColumnDef& column : table.columns) {
        if (column.type == ColumnType::Counter && !hasCounter) {
            parts << dialect.counterKey(column.name);
            hasCounter = true;
        } else {
            parts << columnSql(column, dialect);
        }
    }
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

QList<TableDef> mainTables() {
    return frameTables() + suiteTables() + restaurantTables() + hotelTables() + documentTables();
}

QList<TableDef> tempTables() {
    return restaurantTempTables() + hotelTempTables() + documentTempTables() + dishTempTables();
}

// Schema work reads what is there and then adds what is missing. Two
// workstations starting together take turns, and each reads only once its
// turn has come: otherwise both see a field missing and the second one's
// addition fails (on SQLite the write transaction already gives the turns).
static void takeSchemaTurn(Database& db) {
    db.lockUntilTransactionEnds(QStringLiteral("schema"));
}

// Case-blind text and the booking guard need two extensions on PostgreSQL.
// Created in the schema turn: two first starts would otherwise both try.
static void ensureExtensions(Database& db) {
    if (db.dialect().isPostgres()) {
        db.execute(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"));
        db.execute(QStringLiteral("CREATE EXTENSION IF NOT EXISTS btree_gist"));
    }
}

QStringList guardCodes(Database& db) {
    Transaction tx(db);
    takeSchemaTurn(db);
    QStringList repeated;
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
    takeSchemaTurn(db);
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
        if (!db.tableExists(t.table) || db.indexExists(t.index)) {
            continue;
        }
        QStringList keys;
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
        repeated << keys;
    }
    tx.commit();
    return repeated;
}

QStringList guardRoomCharges(Database& db) {
    Transaction tx(db);
    takeSchemaTurn(db);
    QStringList repeated;
    if (db.tableExists(QStringLiteral("alb_prenotazioniadd")) &&
        !db.indexExists(QStringLiteral("alb_prenotazioniadd_conto_unico"))) {
        for (const QSqlRecord& row : db.selectRows(QStringLiteral(
                 "SELECT idconto FROM alb_prenotazioniadd WHERE idconto > 0 GROUP BY idconto "
                 "HAVING count(*) > 1 ORDER BY idconto"))) {
            repeated << row.value(0).toString();
        }
        if (repeated.isEmpty()) {
            db.execute(QStringLiteral("CREATE UNIQUE INDEX alb_prenotazioniadd_conto_unico ON "
                                      "alb_prenotazioniadd (idconto) WHERE idconto > 0"));
        }
    }
    tx.commit();
    return repeated;
}

void guardChargeBookings(Database& db) {
    Transaction tx(db);
    takeSchemaTurn(db);
    if (!db.tableExists(QStringLiteral("alb_prenotazioniadd")) ||
        !db.tableExists(QStringLiteral("alb_prenotazioni"))) {
        tx.commit();
        return;
    }
    if (db.dialect().isPostgres()) {
        // NOT VALID: rows an older release left without their booking stay
        // readable; every new or changed charge is checked.
        if (db.selectValue(QStringLiteral("SELECT count(*) FROM pg_constraint c JOIN pg_class t "
                                          "ON t.oid = c.conrelid WHERE t.relnamespace = "
                                          "current_schema()::regnamespace AND c.conname = ?"),
                           {QStringLiteral("alb_prenotazioniadd_prenotazione_esiste")}) ==
            QLatin1String("0")) {
            db.execute(QStringLiteral(
                "ALTER TABLE alb_prenotazioniadd ADD CONSTRAINT "
                "alb_prenotazioniadd_prenotazione_esiste FOREIGN KEY (idprenotazione) "
                "REFERENCES alb_prenotazioni (id) NOT VALID"));
        }
    } else {
        const QString noBooking = QStringLiteral(
            " WHEN NEW.idprenotazione IS NOT NULL AND NOT EXISTS (SELECT 1 FROM alb_prenotazioni b"
            " WHERE b.id = NEW.idprenotazione)"
            " BEGIN SELECT RAISE(ABORT, 'addebito senza la sua prenotazione'); END");
        db.execute(QStringLiteral("CREATE TRIGGER IF NOT EXISTS "
                                  "alb_prenotazioniadd_prenotazione_ins BEFORE INSERT ON "
                                  "alb_prenotazioniadd") +
                   noBooking);
        db.execute(QStringLiteral("CREATE TRIGGER IF NOT EXISTS "
                                  "alb_prenotazioniadd_prenotazione_upd BEFORE UPDATE OF "
                                  "idprenotazione ON alb_prenotazioniadd") +
                   noBooking);
        db.execute(QStringLiteral(
            "CREATE TRIGGER IF NOT EXISTS alb_prenotazioni_con_addebiti BEFORE DELETE ON "
            "alb_prenotazioni WHEN EXISTS (SELECT 1 FROM alb_prenotazioniadd c WHERE "
            "c.idprenotazione = OLD.id) BEGIN SELECT RAISE(ABORT, 'prenotazione con "
            "addebiti'); END"));
    }
    tx.commit();
}

QString stayNights(const QString& prefix) {
    return QStringLiteral("daterange(least(%1datainizio, %1datafine), greatest(%1datainizio, "
                          "%1datafine), '[]')")
        .arg(prefix);
}

bool bookingOverlapsGuarded(Database& db) {
    if (db.dialect().isPostgres()) {
        return db.selectValue(
                   QStringLiteral(
                       "SELECT count(*) FROM pg_constraint c JOIN pg_class t ON t.oid = c.conrelid "
                       "WHERE t.relnamespace = current_schema()::regnamespace AND c.conname = ?"),
                   {QStringLiteral("alb_prenotazioni_camera_libera")}) != QLatin1String("0");
    }
    return db.selectValue(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = "
                                         "'trigger' AND name IN (?, ?)"),
                          {QStringLiteral("alb_prenotazioni_camera_libera_ins"),
                           QStringLiteral("alb_prenotazioni_camera_libera_upd")}) ==
           QLatin1String("2");
}

QStringList guardBookingOverlaps(Database& db) {
    Transaction tx(db);
    takeSchemaTurn(db);
    QStringList overlapping;
    if (db.tableExists(QStringLiteral("alb_prenotazioni")) && !bookingOverlapsGuarded(db)) {
        // The same pairs the guard refuses: a room's nights of two stays meet.
        const bool pg = db.dialect().isPostgres();
        const QString sameRoom =
            pg ? QStringLiteral("lower(a.camera::text) = lower(b.camera::text)")
               : QStringLiteral("a.camera = b.camera");
        const QString first = pg ? QStringLiteral("least(%1.datainizio, %1.datafine)")
                                 : QStringLiteral("min(%1.datainizio, %1.datafine)");
        const QString last = pg ? QStringLiteral("greatest(%1.datainizio, %1.datafine)")
                                : QStringLiteral("max(%1.datainizio, %1.datafine)");
        for (const QSqlRecord& row : db.selectRows(
                 QStringLiteral("SELECT a.id, b.id FROM alb_prenotazioni a JOIN alb_prenotazioni "
                                "b ON ") +
                 sameRoom + QStringLiteral(" AND a.id < b.id AND ") + first.arg(QLatin1Char('a')) +
                 QStringLiteral(" <= ") + last.arg(QLatin1Char('b')) + QStringLiteral(" AND ") +
                 last.arg(QLatin1Char('a')) + QStringLiteral(" >= ") + first.arg(QLatin1Char('b')) +
                 QStringLiteral(" WHERE a.id > 0 AND b.id > 0 AND a.datainizio IS NOT NULL AND "
                                "a.datafine IS NOT NULL AND b.datainizio IS NOT NULL AND "
                                "b.datafine IS NOT NULL ORDER BY a.id, b.id"))) {
            overlapping << row.value(0).toString() + QLatin1Char('/') + row.value(1).toString();
        }
        if (overlapping.isEmpty()) {
            for (const QString& sql : bookingGuardSql(db.dialect())) {
                db.execute(sql);
            }
        }
    }
    tx.commit();
    return overlapping;
}

QStringList unguardedFindings(Database& db) {
    const std::pair<QString, QStringList> findings[] = {
        {QStringLiteral("codici ripetuti di sale, tavoli o camerieri"), guardCodes(db)},
        {QStringLiteral("impostazioni ripetute (vale la prima)"), guardSettingKeys(db)},
        {QStringLiteral("conti addebitati più volte alle camere (id conto)"), guardRoomCharges(db)},
        {QStringLiteral("prenotazioni della stessa camera con notti in comune (id)"),
         guardBookingOverlaps(db)}};
    QStringList lines;
    for (const auto& [what, items] : findings) {
        if (!items.isEmpty()) {
            lines << what + QStringLiteral(": ") + items.join(QStringLiteral(", "));
        }
    }
    return lines;
}

void createMain(Database& db) {
    db.useWriteAheadLog();
    Transaction tx(db);
    takeSchemaTurn(db);
    ensureExtensions(db);
    createTables(db, mainTables());
    guardCodes(db);
    guardSettingKeys(db);
    guardRoomCharges(db);
    guardChargeBookings(db);
    guardBookingOverlaps(db);
    QSet<QString> existing;
    for (const QString& name : db.tableNames()) {
        existing.insert(name.toLower());
    }
    for (const ViewDef& view : hotelViews(db.dialect())) {
        if (!existing.contains(view.name.toLower())) {
            db.execute(QStringLiteral("CREATE VIEW ") + view.name + QStringLiteral(" AS ") +
                       view.select);
        }
    }
    for (const QString& sql : hotelSearchIndexes(db.dialect())) {
        db.execute(sql);
    }
    tx.commit();
}

namespace {

std::unique_ptr<Database> prepareTemp(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    auto temp = Database::open(path, Database::OpenMode::CreateIfMissing);
    createTemp(*temp);
    upgrade(*temp);
    if (!temp->dialect().isPostgres()) {
        temp->execute(QStringLiteral("PRAGMA synchronous = OFF"));
    }
    return temp;
}

} // namespace

std::unique_ptr<Database> openTemp(const QString& path) {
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
    Transaction tx(db);
    createTables(db, tempTables());
    tx.commit();
}

QList<UpgradeField> upgradeFields() {
    QList<UpgradeField> fields{
        {QStringLiteral("Articoli"), {QStringLiteral("CHKVENDITAAPESO"), ColumnType::YesNo}},
        {QStringLiteral("Articoli"), {QStringLiteral("GM2"), ColumnType::Text, 10}},
        {QStringLiteral("Multicodici"), {QStringLiteral("TAVPOSTI"), ColumnType::Int16}},
        {QStringLiteral("Multicodici"), {QStringLiteral("TAVTIPO"), ColumnType::Text, 1}},
        {QStringLiteral("Multicodici"), {QStringLiteral("TAVMISURA"), ColumnType::Text, 40}},
        {QStringLiteral("Multicodici"), {QStringLiteral("RISTOLIVELLO"), ColumnType::Int16}},
        {QStringLiteral("Alb_Prenotazioni"),
         {QStringLiteral("PrezzoGiorno"), ColumnType::Currency}},
        {QStringLiteral("Alb_Prenotazioni"), {QStringLiteral("Sconto"), ColumnType::Currency}},
        {QStringLiteral("Alb_Prenotazioni"), {QStringLiteral("FlgTest"), ColumnType::YesNo}},
        {QStringLiteral("Alb_Prenotazioni"), {QStringLiteral("Status"), ColumnType::Text, 1}},
        {QStringLiteral("Alb_Prenotazioni"), {QStringLiteral("ARRIVATO"), ColumnType::YesNo}},
        {QStringLiteral("Alb_Prenotazioni"), {QStringLiteral("NONPRONTA"), ColumnType::YesNo}},
        {QStringLiteral("Alb_Prenotazioni"), {QStringLiteral("NOTA2"), ColumnType::Text, 60}},
        {QStringLiteral("Alb_Prenotazioni"), {QStringLiteral("IDPENSIONE"), ColumnType::Int16}},
        {QStringLiteral("Alb_PrenotazioniADD"),
         {QStringLiteral("FlgNonAccorpare"), ColumnType::YesNo}},
        {QStringLiteral("Albergo_Clienti"), {QStringLiteral("Fascia"), ColumnType::Int16}},
    };
    for (const char band : {'A', 'B', 'C', 'D'}) {
        for (int n = 1; n <= 5; ++n) {
            fields.append({QStringLiteral("Alb_Camere"),
                           {QStringLiteral("Prezzo%1%2").arg(QLatin1Char(band)).arg(n),
                            ColumnType::Currency}});
        }
    }
    fields.append({QStringLiteral("risto_contitesta"),
                   {QStringLiteral("IdPrenotazione"), ColumnType::Int32}});
    fields.append(
        {QStringLiteral("risto_contitesta"), {QStringLiteral("CODPAG"), ColumnType::Text, 5}});
    fields.append(
        {QStringLiteral("risto_contitesta"), {QStringLiteral("POC"), ColumnType::Text, 1}});
    fields.append(
        {QStringLiteral("risto_contitesta"), {QStringLiteral("IDOSPITE"), ColumnType::Int32}});
    fields.append({QStringLiteral("risto_contiriga"),
                   {QStringLiteral("InvioComanda"), ColumnType::DateTime}});
    fields.append({QStringLiteral("risto_contiriga"),
                   {QStringLiteral("ImprontaComanda"), ColumnType::Text, 40}});
    fields.append(
        {QStringLiteral("risto_contiriga"), {QStringLiteral("VariataComanda"), ColumnType::YesNo}});
    return fields;
}

int upgrade(Database& db) {
    const QList<UpgradeField> fields = upgradeFields();
    Transaction tx(db);
    takeSchemaTurn(db);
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

    // The room prices are tested on their last field only: a table that has
    // PREZZOD5 gets none of them.
    const QString rooms = QStringLiteral("ALB_CAMERE");
    const bool roomPricesPresent =
        tables.contains(rooms) && columns(rooms).contains(QStringLiteral("PREZZOD5"));

    int added = 0;
    for (const UpgradeField& field : fields) {
        if (!tables.contains(field.table.toUpper())) {
            continue;
        }
        if (roomPricesPresent && field.table.toUpper() == rooms) {
            continue;
        }
        QSet<QString>& existing = columns(field.table);
        if (existing.contains(field.column.name.toUpper())) {
            continue;
        }
        db.execute(QStringLiteral("ALTER TABLE ") + field.table + QStringLiteral(" ADD COLUMN ") +
                   columnSql(field.column, db.dialect()));
        existing.insert(field.column.name.toUpper());
        ++added;
    }
    tx.commit();
    return added;
}

} // namespace schema
} // namespace velmora
