#include "frame/database.h"

#include <QAtomicInt>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QUrl>
#include <QUrlQuery>
#include <chrono>
#include <cstring>
#include <random>
#include <sqlite3.h>
#include <thread>

namespace velmora {

namespace {

QAtomicInt connectionCounter;

// How long a statement waits for another workstation's write on a SQLite file
// before it reports the file busy.
constexpr std::chrono::milliseconds kSqliteBusyWait(10000);

// SQLite's own busy handler sleeps longer and longer between its tries, up to
// 100 ms; while other workstations write one after another, a workstation
// that sleeps that long seldom finds the file free and can wait to the end of
// the timeout. Short, uneven sleeps give each its turn.
int waitForTheFile(void*, int tries) {
    using Clock = std::chrono::steady_clock;
    thread_local Clock::time_point since;
    thread_local std::minstd_rand jitter(std::random_device{}());
    const Clock::time_point now = Clock::now();
    if (tries == 0) {
        since = now;
    } else if (now - since > kSqliteBusyWait) {
        return 0;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200 + jitter() % 1000));
    return 1;
}

// Puts waitForTheFile in place of the busy timeout given on opening.
void waitFairlyForTheFile(const QSqlDatabase& db) {
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) {
        return;
    }
    if (sqlite3* connection = *static_cast<sqlite3* const*>(handle.constData())) {
        sqlite3_busy_handler(connection, waitForTheFile, nullptr);
    }
}

// SQLite result codes that mean "this file is no database".
bool isForeignFile(const QSqlError& error, Engine engine) {
    const QString code = error.nativeErrorCode();
    return engine == Engine::SQLite &&
           (code == QLatin1String("26") || code == QLatin1String("11")); // NOTADB, CORRUPT
}

// The server ended the session (restart, administrator, network): the
// statement may run again on a new connection.
bool isConnectionLost(const QSqlError& error) {
    const QString code = error.nativeErrorCode();
    return error.type() == QSqlError::ConnectionError || code.startsWith(QLatin1String("08")) ||
           code.startsWith(QLatin1String("57P0")) ||
           error.text().contains(QLatin1String("closed the connection"), Qt::CaseInsensitive) ||
           error.text().contains(QLatin1String("no connection to the server"), Qt::CaseInsensitive);
}

// A null QString would be bound as Null; the shared tables tell "" from Null.
QVariant bindable(const QVariant& value) {
    if (value.typeId() == QMetaType::QString) {
        QString text = value.toString();
        if (text.isNull()) {
            return QVariant(QString::fromLatin1(""));
        }
        // No engine keeps a NUL inside a text: PostgreSQL refuses it, SQLite
        // cuts the text there.
        if (text.contains(QChar(0))) {
            return QVariant(text.remove(QChar(0)));
        }
    }
    return value;
}

QString fieldText(const QVariant& value) {
    if (value.isNull()) {
        return {};
    }
    if (value.typeId() == QMetaType::Bool) {
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    }
    if (value.typeId() == QMetaType::QDate) {
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    }
    return value.toString();
}

} // namespace

DbError::DbError(int number, QString source, QString description, QString nativeCode)
    : std::runtime_error(description.toStdString()), number_(number), source_(std::move(source)),
      description_(std::move(description)), nativeCode_(std::move(nativeCode)) {}

bool DbError::isConstraintViolation() const {
    // PostgreSQL: 23505 unique, 23P01 exclusion, 23503 foreign key. SQLite: the
    // CONSTRAINT family (19 and its extended codes, the triggers' 1811 among them).
    if (nativeCode_ == QLatin1String("23505") || nativeCode_ == QLatin1String("23P01") ||
        nativeCode_ == QLatin1String("23503")) {
        return true;
    }
    bool numeric = false;
    const int code = nativeCode_.toInt(&numeric);
    return numeric && (code & 0xff) == 19;
}

bool DbError::isReadOnlyViolation() const {
    // PostgreSQL: 25006 read_only_sql_transaction. SQLite: the READONLY family (8).
    if (nativeCode_ == QLatin1String("25006")) {
        return true;
    }
    bool numeric = false;
    const int code = nativeCode_.toInt(&numeric);
    return numeric && (code & 0xff) == 8;
}

bool Database::isServerLocation(const QString& location) {
    return location.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           location.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

QString Database::displayLocation(const QString& location) {
    if (!isServerLocation(location)) {
        return location;
    }
    QUrl url(location);
    url.setPassword(QString());
    return url.toString();
}

bool Database::isIdentifier(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return pattern.match(name).hasMatch();
}

QString Database::columnSql(const QString& name) {
    if (isIdentifier(name)) {
        return name;
    }
    static const QRegularExpression words(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*( [A-Za-z0-9_]+)+$"));
    if (!words.match(name).hasMatch()) {
        throw DbError(DbError::kGeneric, QStringLiteral("Database"),
                      QStringLiteral("Nome di colonna non valido: ") + name);
    }
    return QLatin1Char('"') + name.toLower() + QLatin1Char('"');
}

Database::Database(QString location, Engine engine)
    : location_(std::move(location)),
      connectionName_(QStringLiteral("velmora-%1").arg(connectionCounter.fetchAndAddRelaxed(1))),
      dialect_(engine) {}

Database::~Database() {
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        if (db.isOpen()) {
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connectionName_);
}

std::unique_ptr<Database> Database::open(const QString& location, OpenMode mode) {
    const bool server = isServerLocation(location);
    std::unique_ptr<Database> db(
        new Database(location, server ? Engine::PostgreSQL : Engine::SQLite));
    db->connect(mode);
    return db;
}

void Database::connect(OpenMode mode) {
    const bool pg = dialect_.isPostgres();
    readOnly_ = mode == OpenMode::ReadOnly;
    QSqlDatabase db =
        QSqlDatabase::contains(connectionName_)
            ? QSqlDatabase::database(connectionName_, false)
            : QSqlDatabase::addDatabase(pg ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"),
                                        connectionName_);
    if (!db.isValid()) {
        throw DbError(DbError::kGeneric, QStringLiteral("Database"),
                      QStringLiteral("Driver del database non disponibile"));
    }
    if (pg) {
        const QUrl url(location_);
        if (!url.isValid() || url.host().isEmpty() || url.path().size() < 2) {
            throw DbError(DbError::kGeneric, QStringLiteral("Database"),
                          QStringLiteral("Indirizzo del database non valido: ") +
                              displayLocation(location_));
        }
        db.setHostName(url.host());
        db.setPort(url.port(5432));
        db.setDatabaseName(url.path().mid(1));
        db.setUserName(url.userName());
        // Normally empty: libpq then reads PGPASSWORD or ~/.pgpass.
        db.setPassword(url.password());
        QStringList options{QStringLiteral("connect_timeout=10")};
        for (const auto& item : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
            if (isIdentifier(item.first)) {
                options << item.first + QLatin1Char('=') + item.second;
            }
        }
        db.setConnectOptions(options.join(QLatin1Char(';')));
    } else {
        if (mode != OpenMode::CreateIfMissing && !QFileInfo::exists(location_)) {
            throw DbError(DbError::kGeneric, QStringLiteral("Database"),
                          QStringLiteral("File database: ") + location_ +
                              QStringLiteral(" inesistente!"));
        }
        if (mode == OpenMode::CreateIfMissing && !QFileInfo::exists(location_)) {
            // A new file is its owner's only: it will hold customers' and
            // guests' data (SQLite gives its journals the same permissions).
            QFile created(location_);
            if (!created.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
                !QFileInfo::exists(location_)) {
                throw DbError(DbError::kGeneric, QStringLiteral("Database"),
                              QStringLiteral("Impossibile creare il file database: ") + location_);
            }
        }
        db.setDatabaseName(location_);
        db.setConnectOptions(
            readOnly_ ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000;QSQLITE_OPEN_READONLY")
                      : QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    }
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!db.open()) {
        const QSqlError error = db.lastError();
        throw DbError(isForeignFile(error, engine()) ? DbError::kUnrecognizedDatabase
                                                     : DbError::kGeneric,
                      QStringLiteral("Database"), error.text(), error.nativeErrorCode());
    }
    if (pg && readOnly_) {
        // The statements outside an explicit transaction; begin() makes the
        // explicit ones read-only as well.
        QSqlQuery readOnly(db);
        if (!readOnly.exec(
                QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"))) {
            const QSqlError error = readOnly.lastError();
            db.close();
            throw DbError(DbError::kGeneric, QStringLiteral("Database"), error.text(),
                          error.nativeErrorCode());
        }
    }
    if (!pg) {
        waitFairlyForTheFile(db);
        // Reading the schema proves the file really is a database.
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
            const QSqlError error = probe.lastError();
            db.close();
            throw DbError(isForeignFile(error, engine()) ? DbError::kUnrecognizedDatabase
                                                         : DbError::kGeneric,
                          QStringLiteral("Database"), error.text(), error.nativeErrorCode());
        }
    }
}

QSqlDatabase Database::connection() {
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    if (!db.isOpen() && transactionDepth_ == 0) {
        connectAgain();
        db = QSqlDatabase::database(connectionName_, false);
    }
    return db;
}

void Database::fail(const QSqlError& error, const QString& sql) const {
    int number = DbError::kGeneric;
    if (isForeignFile(error, engine())) {
        number = DbError::kUnrecognizedDatabase;
    } else if (error.nativeErrorCode() == QLatin1String("22P02")) {
        number = DbError::kTypeMismatch;
    }
    QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    throw DbError(number, QStringLiteral("Database"),
                  text + QStringLiteral(" [") + sql + QLatin1Char(']'), error.nativeErrorCode());
}

namespace {

// A write that hands rows back. SQLite commits such a write made outside a
// transaction only once its rows have all been read, and a failure of that
// commit (a full disk, a busy file) reaches nobody: the caller has its new
// number already.
bool isRowWrite(const QString& sql) {
    static const QRegularExpression write(QStringLiteral("^\\s*(INSERT|UPDATE|DELETE)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    return write.match(sql).hasMatch();
}

bool writesAndReturns(const QString& sql) {
    static const QRegularExpression write(
        QStringLiteral("^\\s*(INSERT|UPDATE|DELETE)\\b.*\\bRETURNING\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return write.match(sql).hasMatch();
}

} // namespace

QSqlQuery Database::run(const QString& sql, const QVariantList& params) {
    if (transactionDepth_ == 0 && writesAndReturns(sql)) {
        throw DbError(DbError::kGeneric, QStringLiteral("Database"),
                      QStringLiteral("Scrittura con RETURNING fuori da una transazione [") + sql +
                          QLatin1Char(']'));
    }
    if (dialect_.isPostgres() && !readOnly_ && isRowWrite(sql)) {
        if (transactionDepth_ == 0) {
            // A write of its own is announced in its own transaction, and a
            // lost connection leaves it surely not done.
            Transaction tx(*this);
            QSqlQuery query = run(sql, params);
            tx.commit();
            return query;
        }
        noteWrite(sql);
    }
    for (int attempt = 0;; ++attempt) {
        QSqlDatabase db = connection();
        QSqlQuery query(db);
        query.setForwardOnly(true);
        bool ok = false;
        if (params.isEmpty()) {
            ok = query.exec(sql);
        } else {
            ok = query.prepare(sql);
            if (ok) {
                for (const QVariant& value : params) {
                    query.addBindValue(bindable(value));
                }
                ok = query.exec();
            }
        }
        if (ok) {
            return query;
        }
        const QSqlError error = query.lastError();
        if (dialect_.isPostgres() && (isConnectionLost(error) || !db.isOpen())) {
            // The next action opens a new session. A read outside a
            // transaction runs again at once; anything else is told: a
            // transaction cut off was not committed, a commit cut off may or
            // may not have been, and neither is repeated here.
            db.close();
            if (transactionDepth_ == 0 && attempt == 0 &&
                sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)) {
                continue;
            }
            if (transactionDepth_ > 0) {
                rollbackOnly_ = true;
            }
            const bool committing = sql == QLatin1String("COMMIT");
            throw DbError(DbError::kConnectionLost, QStringLiteral("Database"),
                          committing
                              ? QStringLiteral("La connessione al server del database si è "
                                               "interrotta mentre l'operazione veniva registrata: "
                                               "non è noto se sia stata registrata. Controllare "
                                               "prima di ripeterla.") +
                                    kKeptNote
                              : QStringLiteral("La connessione al server del database si è "
                                               "interrotta: l'operazione non è stata registrata. "
                                               "Riprovare.") +
                                    kKeptNote,
                          error.nativeErrorCode());
        }
        if (transactionDepth_ > 0) {
            rollbackOnly_ = true;
        }
        fail(error, sql);
    }
}

QSqlQuery Database::exec(const QString& sql, const QVariantList& params) {
    return run(sql, params);
}

int Database::execute(const QString& sql, const QVariantList& params) {
    QSqlQuery query = run(sql, params);
    return query.numRowsAffected();
}

QString Database::selectValue(const QString& sql, const QVariantList& params) {
    QSqlQuery query = run(sql, params);
    if (!query.next()) {
        return {};
    }
    return fieldText(query.value(0));
}

QString Database::selectPair(const QString& sql, const QVariantList& params) {
    QSqlQuery query = run(sql, params);
    if (!query.next()) {
        return {};
    }
    return fieldText(query.value(0)) + QLatin1Char('|') + fieldText(query.value(1));
}

std::optional<QSqlRecord> Database::selectRow(const QString& sql, const QVariantList& params) {
    QSqlQuery query = run(sql, params);
    if (!query.next()) {
        return std::nullopt;
    }
    return query.record();
}

QList<QSqlRecord> Database::selectRows(const QString& sql, const QVariantList& params) {
    QSqlQuery query = run(sql, params);
    // The drivers build a record's fields anew at every call: built once,
    // each row is a copy with its values set.
    const QSqlRecord shape = query.record();
    const int columns = shape.count();
    QList<QSqlRecord> rows;
    while (query.next()) {
        QSqlRecord row = shape;
        for (int i = 0; i < columns; ++i) {
            row.setValue(i, query.value(i));
        }
        rows.append(row);
    }
    return rows;
}

namespace {

// Table and column names come from the program; anything else is refused.
void requireName(const QString& name, const char* what) {
    if (!Database::isIdentifier(name)) {
        throw DbError(DbError::kGeneric, QStringLiteral("Database"),
                      QStringLiteral("Nome di ") + QLatin1String(what) +
                          QStringLiteral(" non valido: ") + name);
    }
}

void checkTable(const QString& table) {
    requireName(table, "tabella");
}
QString requireColumn(const QString& column) {
    return Database::columnSql(column);
}

} // namespace

QString Database::whereClause(const QVariantMap& key, QVariantList& params) {
    QStringList terms;
    for (auto it = key.cbegin(); it != key.cend(); ++it) {
        const QString column = requireColumn(it.key());
        if (it.value().isNull()) {
            terms << column + QStringLiteral(" IS NULL");
        } else {
            terms << column + QStringLiteral(" = ?");
            params << it.value();
        }
    }
    return terms.isEmpty() ? QString()
                           : QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
}

std::optional<QSqlRecord> Database::findRecord(const QString& table, const QVariantMap& key) {
    checkTable(table);
    QVariantList params;
    const QString where = whereClause(key, params);
    return selectRow(QStringLiteral("SELECT * FROM ") + table + where + QStringLiteral(" LIMIT 1"),
                     params);
}

QVariant Database::insertRecord(const QString& table, const QVariantMap& values,
                                const QString& idColumn) {
    checkTable(table);
    QStringList columns;
    QStringList marks;
    QVariantList params;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        columns << requireColumn(it.key());
        marks << QStringLiteral("?");
        params << it.value();
    }
    QString sql = QStringLiteral("INSERT INTO ") + table;
    sql += columns.isEmpty() ? QStringLiteral(" DEFAULT VALUES")
                             : QStringLiteral(" (") + columns.join(QStringLiteral(", ")) +
                                   QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) +
                                   QLatin1Char(')');
    if (idColumn.isEmpty()) {
        run(sql, params);
        return {};
    }
    return insertReturning(sql + QStringLiteral(" RETURNING ") + requireColumn(idColumn), params);
}

QVariant Database::insertReturning(const QString& sql, const QVariantList& params) {
    Transaction tx(*this);
    QVariant value;
    {
        QSqlQuery query = run(sql, params);
        if (query.next()) {
            value = query.value(0);
        }
        // The statement is done only once all its rows were read; a COMMIT
        // before that would be refused.
        while (query.next()) {
        }
        if (query.lastError().isValid()) {
            rollbackOnly_ = true;
            fail(query.lastError(), sql);
        }
    }
    tx.commit();
    return value;
}

int Database::updateRecords(const QString& table, const QVariantMap& key,
                            const QVariantMap& values) {
    checkTable(table);
    if (values.isEmpty()) {
        return 0;
    }
    QStringList sets;
    QVariantList params;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        sets << requireColumn(it.key()) + QStringLiteral(" = ?");
        params << it.value();
    }
    const QString where = whereClause(key, params);
    return execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") +
                       sets.join(QStringLiteral(", ")) + where,
                   params);
}

int Database::deleteRecords(const QString& table, const QVariantMap& key) {
    checkTable(table);
    QVariantList params;
    const QString where = whereClause(key, params);
    return execute(QStringLiteral("DELETE FROM ") + table + where, params);
}

QStringList Database::tableNames() {
    if (dialect_.isPostgres()) {
        QStringList names;
        for (const QSqlRecord& row :
             selectRows(QStringLiteral("SELECT table_name FROM information_schema.tables "
                                       "WHERE table_schema = current_schema()"))) {
            names << row.value(0).toString();
        }
        return names;
    }
    QStringList names;
    for (const QSqlRecord& row :
         selectRows(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view') "
                                   "AND name NOT LIKE 'sqlite_%'"))) {
        names << row.value(0).toString();
    }
    return names;
}

bool Database::tableExists(const QString& table) {
    const QString wanted = table.toUpper();
    for (const QString& name : tableNames()) {
        if (name.toUpper() == wanted) {
            return true;
        }
    }
    return false;
}

QStringList Database::columnNames(const QString& table) {
    QStringList names;
    if (dialect_.isPostgres()) {
        for (const QSqlRecord& row : selectRows(
                 QStringLiteral("SELECT column_name FROM information_schema.columns "
                                "WHERE table_schema = current_schema() AND lower(table_name) = "
                                "lower(?) ORDER BY ordinal_position"),
                 {table})) {
            names << row.value(0).toString();
        }
        return names;
    }
    for (const QSqlRecord& row :
         selectRows(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table})) {
        names << row.value(0).toString();
    }
    return names;
}

bool Database::indexExists(const QString& index) {
    const QString sql =
        dialect_.isPostgres()
            ? QStringLiteral("SELECT count(*) FROM pg_indexes WHERE schemaname = current_schema() "
                             "AND lower(indexname) = lower(?)")
            : QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND "
                             "lower(name) = lower(?)");
    return selectValue(sql, {index}) != QLatin1String("0");
}

void Database::lockUntilTransactionEnds(const QString& name) {
    if (transactionDepth_ == 0) {
        throw DbError(DbError::kGeneric, QStringLiteral("Database"),
                      QStringLiteral("Blocco richiesto fuori da una transazione: ") + name);
    }
    if (!dialect_.isPostgres()) {
        return;
    }
    // The same name gives the same key on every workstation.
    const QByteArray digest = QCryptographicHash::hash(
        QByteArrayLiteral("velmora:") + name.toUtf8(), QCryptographicHash::Sha256);
    qint64 key = 0;
    std::memcpy(&key, digest.constData(), sizeof key);
    run(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {key});
}

void Database::useWriteAheadLog() {
    if (dialect_.isPostgres() || readOnly_ || transactionDepth_ > 0 ||
        selectValue(QStringLiteral("PRAGMA journal_mode")) == QLatin1String("wal")) {
        return;
    }
    try {
        run(QStringLiteral("PRAGMA journal_mode=WAL"), {});
    } catch (const DbError& error) {
        // Another program is writing (busy, locked): the switch waits for a
        // later start rather than holding this one up.
        const int code = error.nativeCode().toInt() & 0xff;
        if (code != 5 && code != 6) {
            throw;
        }
    }
}

void Database::begin() {
    if (transactionDepth_++ > 0) {
        return;
    }
    rollbackOnly_ = false;
    written_.clear();
    if (dialect_.isPostgres() && !sessionAlive()) {
        // The session was lost after the last action: a new one first.
        try {
            connectAgain();
        } catch (...) {
            transactionDepth_ = 0;
            throw;
        }
    }
    // SQLite writers take the write lock at once; a read-only file has none to take.
    const QString sql =
        dialect_.isPostgres()
            ? (readOnly_ ? QStringLiteral("BEGIN READ ONLY") : QStringLiteral("BEGIN"))
            : (readOnly_ ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
    try {
        run(sql, {});
    } catch (const DbError& error) {
        transactionDepth_ = 0;
        rollbackOnly_ = false;
        if (!error.isConnectionLost()) {
            throw;
        }
        // Nothing was done yet: the transaction begins on a new session.
        connectAgain();
        transactionDepth_ = 1;
        try {
            run(sql, {});
        } catch (...) {
            transactionDepth_ = 0;
            rollbackOnly_ = false;
            throw;
        }
    }
}

void Database::commit() {
    if (transactionDepth_ == 0) {
        return;
    }
    // Other workstations hear of the change when, and only if, it is committed.
    if (transactionDepth_ == 1 && !rollbackOnly_ && !written_.isEmpty()) {
        run(QStringLiteral("SELECT pg_notify(?, ?)"), {kChangeChannel, written_.join(u',')});
        written_.clear();
    }
    if (--transactionDepth_ > 0) {
        return;
    }
    if (rollbackOnly_) {
        rollbackOnly_ = false;
        written_.clear();
        if (sessionAlive()) {
            run(QStringLiteral("ROLLBACK"), {});
        }
        throw DbError(DbError::kGeneric, QStringLiteral("Database"),
                      QStringLiteral("Transazione annullata dopo un errore"));
    }
    try {
        run(QStringLiteral("COMMIT"), {});
    } catch (const DbError&) {
        // SQLite keeps a transaction open when its commit fails (a deferred
        // check, a busy file): nothing of it may be committed later.
        // PostgreSQL has ended it already.
        if (!dialect_.isPostgres()) {
            try {
                run(QStringLiteral("ROLLBACK"), {});
            } catch (const DbError&) {
            }
        }
        throw;
    }
}

void Database::rollback() {
    if (transactionDepth_ == 0) {
        return;
    }
    if (--transactionDepth_ > 0) {
        rollbackOnly_ = true;
        return;
    }
    rollbackOnly_ = false;
    written_.clear();
    // A session the server ended has nothing left to roll back.
    if (sessionAlive()) {
        run(QStringLiteral("ROLLBACK"), {});
    }
}

} // namespace velmora
