/*
 * Provides each test with its own empty database and a temporary home folder. When VELMORA_TEST_PG
 * is set, the constructor creates a uniquely named PostgreSQL database through an admin connection
 * to that server, and the destructor drops it. Otherwise the database is a SQLite file in a
 * temporary folder. serverAway and waitUntilHeldUp act on the same location string to simulate an
 * unreachable server or lock contention.
 */
#include "support/test_database.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QUrl>
#include <atomic>

namespace velmora::test {

namespace {

QString serverUri() {
    return qEnvironmentVariable("VELMORA_TEST_PG");
}

// Combined with the process id, this keeps names distinct across tests and parallel runs, e.g.
// vt_4321_0, then vt_4321_1.
std::atomic<int> counter{0};

} // namespace

bool TestDatabase::onPostgres() {
    return !serverUri().isEmpty();
}

TestDatabase::TestDatabase() {
    if (onPostgres()) {
        name_ = QStringLiteral("vt_%1_%2")
                    .arg(QCoreApplication::applicationPid())
                    .arg(counter.fetch_add(1));
        auto admin = Database::open(serverUri());
        admin->execute(QStringLiteral("CREATE DATABASE ") + name_);
        QUrl url(serverUri());
        url.setPath(QLatin1Char('/') + name_);
        location_ = url.toString();
    } else {
        location_ = dir_.filePath(QStringLiteral("test.db"));
    }
    db_ = Database::open(location_, Database::OpenMode::CreateIfMissing);
}

TestDatabase::~TestDatabase() {
    // Our own session is closed before the drop. FORCE ends any others. Exceptions are swallowed
    // because a destructor must not throw.
    db_.reset();
    if (!name_.isEmpty()) {
        try {
            auto admin = Database::open(serverUri());
            admin->execute(QStringLiteral("DROP DATABASE IF EXISTS ") + name_ +
                           QStringLiteral(" WITH (FORCE)"));
        } catch (...) {
        }
    }
}

void TestDatabase::reopen() {
    db_.reset();
    // Opens without CreateIfMissing, since the database already exists.
    db_ = Database::open(location_);
}

void serverAway(const QString& location, bool away) {
    // Strips the leading slash from the URL path to get the database name.
    const QString name = QUrl(location).path().mid(1);
    auto admin = Database::open(qEnvironmentVariable("VELMORA_TEST_PG"));
    admin->execute(QStringLiteral("ALTER DATABASE ") + name +
                   (away ? QStringLiteral(" ALLOW_CONNECTIONS false")
                         : QStringLiteral(" ALLOW_CONNECTIONS true")));
    // Sessions are ended only after new connections are refused, so they cannot reconnect in
    // between.
    if (away) {
        admin->selectValue(
            QStringLiteral(
                "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = ?"),
            {name});
    }
}

void waitUntilHeldUp(const QString& location) {
    if (!TestDatabase::onPostgres()) {
        // SQLite offers no outside view of waiting sessions, so this just waits a fixed 300 ms.
        QThread::msleep(300);
        return;
    }
    auto watcher = Database::open(location);
    QElapsedTimer waited;
    waited.start();
    // Polls every 20 ms for sessions in this database waiting on a lock. It returns at the first
    // nonzero count, or after 20 s either way.
    while (watcher->selectValue(QStringLiteral(
               "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
               "AND wait_event_type = 'Lock'")) == QLatin1String("0") &&
           waited.elapsed() < 20000) {
        QThread::msleep(20);
    }
}

TestHome::TestHome() {
    // Tracked separately because an empty value and an unset variable must be restored
    // differently.
    hadPrevious_ = qEnvironmentVariableIsSet("VELMORA_HOME");
    previous_ = qgetenv("VELMORA_HOME");
    qputenv("VELMORA_HOME", dir_.path().toUtf8());
}

TestHome::~TestHome() {
    if (hadPrevious_) {
        qputenv("VELMORA_HOME", previous_);
    } else {
        qunsetenv("VELMORA_HOME");
    }
}

QString TestHome::write(const QString& relative, const QByteArray& content) {
    const QString full = dir_.filePath(relative);
    // If the file cannot be opened, nothing is written and the path is still returned.
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile file(full);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(content);
    }
    return full;
}

} // namespace velmora::test
