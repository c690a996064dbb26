// The database's session with a server: made again when lost, waited for
// while the server is away, and the announcements of committed changes.
#include "frame/database.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <chrono>
#include <thread>

namespace velmora {

namespace {

// A function-local static holds the one wait shared by every Database, and setReconnectWait
// replaces it. The default sleeps one second before each of four attempts and stops at the first
// success, so it blocks the calling thread for up to about four seconds.
Database::ReconnectWait& reconnectWait() {
    // Without an operator: a few tries, a second apart.
    static Database::ReconnectWait wait = [](const std::function<bool()>& attempt) {
        for (int tries = 0; tries < 4; ++tries) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            if (attempt()) {
                return true;
            }
        }
        return false;
    };
    return wait;
}

} // namespace

const QString Database::kChangeChannel = QStringLiteral("velmora_cambi");
const QString Database::kKeptNote = QStringLiteral(" Quanto scritto nella finestra è conservato.");

void Database::setReconnectWait(ReconnectWait wait) {
    reconnectWait() = std::move(wait);
}

void Database::connectAgain() {
    // A reopened session keeps the mode it had. A writable one reopens with ExistingOnly, so a
    // database that has gone away is not created anew.
    const OpenMode mode = readOnly_ ? OpenMode::ReadOnly : OpenMode::ExistingOnly;
    // SQLite gets a single attempt, and its DbError reaches the caller unchanged.
    if (!dialect_.isPostgres()) {
        connect(mode);
        return;
    }
    // A server away for a moment (a restart, the network) is waited for.
    QString reason;
    const auto attempt = [&] {
        try {
            connect(mode);
            return true;
        } catch (const DbError& error) {
            reason = error.description();
            return false;
        }
    };
    // One attempt is made at once. Only if it fails, and this connection waits for the server, is
    // the shared wait run with the same attempt. By then `reason` holds the description of the
    // last failed attempt.
    if (attempt() || (waitsForServer_ && reconnectWait()(attempt))) {
        return;
    }
    // 08006 is the standard SQLSTATE for a connection failure, so nativeCode() reads the same as a
    // failure reported by the server.
    throw DbError(DbError::kConnectionLost, QStringLiteral("Database"),
                  QStringLiteral("Il server del database non risponde (") +
                      displayLocation(location_) + QStringLiteral("): ") + reason +
                      QStringLiteral(". Riprovare tra poco.") + kKeptNote,
                  QStringLiteral("08006"));
}

bool Database::listen(QObject* receiver, std::function<void(const QString& payload)> notice) {
    if (!dialect_.isPostgres()) {
        return false;
    }
    QSqlDriver* driver = connection().driver();
    if (driver == nullptr) {
        return false;
    }
    // The subscription is checked on every call, so calling again after the session was made again
    // subscribes the new driver.
    if (!driver->subscribedToNotifications().contains(kChangeChannel) &&
        !driver->subscribeToNotification(kChangeChannel)) {
        return false;
    }
    // The signal is connected only on the first successful call. On later calls `receiver` and
    // `notice` are not used.
    if (noticesConnected_) {
        return true;
    }
    noticesConnected_ = true;
    QObject::connect(driver, &QSqlDriver::notification, receiver,
                     [notice = std::move(notice)](const QString& channel,
                                                  QSqlDriver::NotificationSource,
                                                  const QVariant& payload) {
                         // The driver reports every subscribed channel, so other channels are
                         // ignored here.
                         if (channel == kChangeChannel) {
                             notice(payload.toString());
                         }
                     });
    return true;
}

qint64 Database::dataVersion() {
    if (dialect_.isPostgres()) {
        return 0;
    }
    // The value changes when another connection commits to the file. Callers compare successive
    // readings.
    QSqlQuery query = run(QStringLiteral("PRAGMA data_version"), {});
    return query.next() ? query.value(0).toLongLong() : 0;
}

void Database::noteWrite(const QString& sql) {
    // Captures the table after INSERT INTO, UPDATE or DELETE FROM, with an optional leading double
    // quote. For example `UPDATE "Orders" SET ...` notes "orders". Statements that start any other
    // way are not noted.
    static const QRegularExpression write(
        QStringLiteral(
            "^\\s*(?:INSERT\\s+INTO|UPDATE|DELETE\\s+FROM)\\s+\"?([A-Za-z_][A-Za-z0-9_]*)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto match = write.match(sql);
    if (match.hasMatch()) {
        const QString table = match.captured(1).toLower();
        // Each table is kept once, in first-written order.
        if (!written_.contains(table)) {
            written_ << table;
        }
    }
}

bool Database::sessionAlive() const {
    // Passing false looks up the named connection without opening it, so the result tells whether
    // it is still open.
    return QSqlDatabase::database(connectionName_, false).isOpen();
}

QString Database::sessionId() {
    // pg_backend_pid() names the server process serving this session.
    return dialect_.isPostgres() ? selectValue(QStringLiteral("SELECT pg_backend_pid()"))
                                 : QString();
}

} // namespace velmora
