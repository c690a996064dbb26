#pragma once

#include "frame/sql_dialect.h"

#include <QObject>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace velmora {

// A failure of the database engine, carried up to the shared error report.
class DbError : public std::runtime_error {
public:
    // Error numbers the error report treats apart.
    static constexpr int kUnrecognizedDatabase = 3343;
    static constexpr int kTypeMismatch = 13;
    static constexpr int kGeneric = 3146;
    // The server's connection was lost or cannot be made again.
    static constexpr int kConnectionLost = 3151;

    DbError(int number, QString source, QString description, QString nativeCode = {});

    int number() const { return number_; }
    const QString& source() const { return source_; }
    const QString& description() const { return description_; }
    // SQLSTATE on PostgreSQL, the result code on SQLite.
    const QString& nativeCode() const { return nativeCode_; }
    // A unique index or exclusion constraint refused the write.
    bool isConstraintViolation() const;
    // A write was tried on a database opened read-only.
    bool isReadOnlyViolation() const;
    bool isConnectionLost() const { return number_ == kConnectionLost; }

private:
    int number_;
    QString source_;
    QString description_;
    QString nativeCode_;
};

// One database, SQLite file or PostgreSQL server, reached through one
// connection that is reopened when lost. Every statement binds its inputs.
class Database {
public:
    enum class OpenMode {
        ExistingOnly,
        CreateIfMissing,
        // An existing database that this connection never changes: a SQLite
        // file opened read-only, a PostgreSQL session whose transactions are
        // read-only. A statement that writes fails (DbError::isReadOnlyViolation).
        ReadOnly,
    };

    // A SQLite file path or "postgresql://user@host:port/dbname". Throws DbError.
    static std::unique_ptr<Database> open(const QString& location,
                                          OpenMode mode = OpenMode::ExistingOnly);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    static bool isServerLocation(const QString& location);
    // The location without any password, fit to show or log.
    static QString displayLocation(const QString& location);

    const QString& location() const { return location_; }
    const SqlDialect& dialect() const { return dialect_; }
    Engine engine() const { return dialect_.engine(); }
    bool isReadOnly() const { return readOnly_; }

    // Runs a statement with positional '?' parameters; throws DbError.
    QSqlQuery exec(const QString& sql, const QVariantList& params = {});
    // Rows affected by an action statement.
    int execute(const QString& sql, const QVariantList& params = {});
    // First column of the first row as text; "" for no row or Null.
    QString selectValue(const QString& sql, const QVariantList& params = {});
    // First two columns of the first row joined by "|"; "" for no row.
    QString selectPair(const QString& sql, const QVariantList& params = {});
    std::optional<QSqlRecord> selectRow(const QString& sql, const QVariantList& params = {});
    QList<QSqlRecord> selectRows(const QString& sql, const QVariantList& params = {});

    // Record access by column values. Table and column names come from the
    // program itself, never from input; they are checked as plain identifiers.
    std::optional<QSqlRecord> findRecord(const QString& table, const QVariantMap& key);
    // Inserts and returns the new value of idColumn when given (read back from
    // the insert itself, in a transaction of its own when none is open).
    QVariant insertRecord(const QString& table, const QVariantMap& values,
                          const QString& idColumn = {});
    // Runs a write that hands back a value ("... RETURNING id") and returns
    // the first column of its first row. It runs in a transaction (its own
    // when none is open), so that a write that cannot be committed is
    // reported (DbError), never a number of a row that was not stored. A
    // write with RETURNING passed to exec() outside a transaction is refused.
    QVariant insertReturning(const QString& sql, const QVariantList& params = {});
    int updateRecords(const QString& table, const QVariantMap& key, const QVariantMap& values);
    int deleteRecords(const QString& table, const QVariantMap& key);

    bool tableExists(const QString& table);
    bool indexExists(const QString& index);
    QStringList tableNames();
    // Column names of a table as the engine reports them.
    QStringList columnNames(const QString& table);

    // Lets readers work while another workstation writes (SQLite). It changes
    // the file, so it is done with the first writes of a run, not on opening.
    void useWriteAheadLog();

    // Inside a transaction: waits until no other connection holds the lock of
    // that name, and holds it until the transaction ends, so that writers that
    // read before they write take turns (PostgreSQL; a SQLite write
    // transaction already holds the whole file).
    void lockUntilTransactionEnds(const QString& name);

    // Transactions nest: only the outermost begins and commits. On a
    // read-only database every transaction is read-only.
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return transactionDepth_ > 0; }

    static bool isIdentifier(const QString& name);

    // The channel on which every committed change is announced (PostgreSQL):
    // its payload names the tables written, separated by commas.
    static const QString kChangeChannel;
    // Told with every refusal of a lost server: the windows keep their data.
    static const QString kKeptNote;
    // Calls `notice` with each announcement's payload while `receiver` lives
    // (PostgreSQL; the program's event loop delivers them). A session made
    // again needs listening again (the receiver is kept from the first call).
    // False on SQLite, whose changes are seen through dataVersion().
    bool listen(QObject* receiver, std::function<void(const QString& payload)> notice);
    // SQLite's count of the changes other connections committed to the file;
    // 0 on PostgreSQL.
    qint64 dataVersion();
    // The server process of this connection's session ("" on SQLite): a new
    // one after the session was made again.
    QString sessionId();

    // How a lost server is waited for before an action gives up: `attempt`
    // tries to connect once and says whether it did. The default tries a few
    // times a second apart; the program shows a message meanwhile.
    using ReconnectWait = std::function<bool(const std::function<bool()>& attempt)>;
    static void setReconnectWait(ReconnectWait wait);
    // A connection that only watches (the change watcher's) gives up at once
    // instead of waiting: it tries again on its own.
    void setWaitsForServer(bool waits) { waitsForServer_ = waits; }
    // A column's name as a statement spells it: a plain identifier as it is,
    // a name of words with single blanks (kept from the shared database)
    // quoted in lower case, as the schema creates it. Throws for anything else.
    static QString columnSql(const QString& name);

private:
    Database(QString location, Engine engine);
    void connect(OpenMode mode);
    QSqlDatabase connection();
    [[noreturn]] void fail(const QSqlError& error, const QString& sql) const;
    QSqlQuery run(const QString& sql, const QVariantList& params);
    static QString whereClause(const QVariantMap& key, QVariantList& params);

    void connectAgain();
    bool sessionAlive() const;
    void noteWrite(const QString& sql);

    QString location_;
    QString connectionName_;
    QStringList written_; // the tables written in the open transaction
    bool noticesConnected_ = false;
    bool waitsForServer_ = true;
    SqlDialect dialect_;
    int transactionDepth_ = 0;
    bool rollbackOnly_ = false;
    bool readOnly_ = false;
};

// Rolls back unless committed.
class Transaction {
public:
    explicit Transaction(Database& db) : db_(db) { db_.begin(); }
    ~Transaction() {
        if (!done_) {
            try {
                db_.rollback();
            } catch (...) {
            }
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit() {
        db_.commit();
        done_ = true;
    }

private:
    Database& db_;
    bool done_ = false;
};

} // namespace velmora
