#include "frame/change_watcher.h"
#include "frame/database.h"
#include "support/test_database.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <gtest/gtest.h>

namespace velmora {
namespace {

// Runs the event loop until `done` or `ms` pass.
bool waitFor(const std::function<bool()>& done, int ms) {
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

// Another workstation's committed change reaches the watcher within two
// seconds, naming the tables written where the engine can; an uncommitted or
// rolled-back one never does.
TEST(ChangeWatcher, AnotherWorkstationsCommittedChangeIsHeard) {
    test::TestDatabase tdb;
    tdb.db().execute(QStringLiteral("CREATE TABLE risto_contiriga (id INTEGER, testo TEXT)"));
    tdb.db().execute(QStringLiteral("CREATE TABLE alb_camere (codice TEXT)"));
    ChangeWatcher watcher(tdb.location());
    QList<QSet<QString>> heard;
    QObject::connect(&watcher, &ChangeWatcher::changed,
                     [&heard](const QSet<QString>& tables) { heard << tables; });
    auto other = Database::open(tdb.location());
    // Let the watcher settle on the file's version (or its session).
    waitFor([] { return false; }, 700);
    heard.clear();

    {
        Transaction tx(*other);
        other->execute(QStringLiteral("INSERT INTO risto_contiriga VALUES (1, 'a')"));
        EXPECT_FALSE(waitFor([&] { return !heard.isEmpty(); }, 1000)) << "heard before commit";
        tx.commit();
    }
    ASSERT_TRUE(waitFor([&] { return !heard.isEmpty(); }, 2000));
    if (test::TestDatabase::onPostgres()) {
        EXPECT_EQ(heard.first(), QSet<QString>{QStringLiteral("risto_contiriga")});
        EXPECT_TRUE(ChangeWatcher::concerns(heard.first(), {QStringLiteral("risto_contiriga")}));
        EXPECT_FALSE(ChangeWatcher::concerns(heard.first(), {QStringLiteral("alb_prenotazioni")}));
    } else {
        EXPECT_TRUE(heard.first().isEmpty()); // the file tells that, not what
    }
    heard.clear();

    {
        Transaction tx(*other);
        other->execute(QStringLiteral("INSERT INTO alb_camere VALUES ('101')"));
    } // rolled back
    EXPECT_FALSE(waitFor([&] { return !heard.isEmpty(); }, 1200));

    // A write of its own is announced too.
    other->execute(QStringLiteral("UPDATE risto_contiriga SET testo = 'b'"));
    ASSERT_TRUE(waitFor([&] { return !heard.isEmpty(); }, 2000));
    EXPECT_TRUE(ChangeWatcher::concerns(heard.last(), {QStringLiteral("risto_contiriga")}));
}

} // namespace
} // namespace velmora
