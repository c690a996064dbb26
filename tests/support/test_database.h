#pragma once

#include "frame/database.h"
#include "support/qt_printers.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace velmora::test {

// A fresh, empty database for one test, on the engine of this run: SQLite by
// default, PostgreSQL when VELMORA_TEST_PG names a server's maintenance
// database (postgresql://user@host:port/postgres). Dropped at the end.
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    static bool onPostgres();
    const QString& location() const { return location_; }
    Database& db() { return *db_; }
    // Closes and opens the connection again (as a new run of the program would).
    void reopen();

private:
    QTemporaryDir dir_;
    QString name_;
    QString location_;
    std::unique_ptr<Database> db_;
};

// Returns once another connection to the database is held up by a lock, as a
// second workstation would be (seen from outside on PostgreSQL; on SQLite,
// after a moment for it to get there). Gives up after 20 seconds.
void waitUntilHeldUp(const QString& location);

// The test's PostgreSQL database refuses new connections and its sessions are
// ended, as when its server is away (false: it takes them again).
void serverAway(const QString& location, bool away);

// Points VELMORA_HOME at a temporary folder for the life of the object.
class TestHome {
public:
    TestHome();
    ~TestHome();
    QString path() const { return dir_.path(); }
    // Writes a file under the home (folders created); returns its full path.
    QString write(const QString& relative, const QByteArray& content);

private:
    QTemporaryDir dir_;
    QByteArray previous_;
    bool hadPrevious_ = false;
};

} // namespace velmora::test
