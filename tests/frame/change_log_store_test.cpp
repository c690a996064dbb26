/*
 * Tests when `recordChange` writes a row to the variazioni table, using a schema database and a
 * temporary installation directory. `changes()` reads the recorded rows in id order as "type table
 * id". `askForChanges()` creates the variazioni.ini marker there, and recording happens only once
 * the marker exists. `recordChange` is called either with the database and a directory, or with
 * `data.run`, whose InstallDir supplies the directory.
 */
#include "frame/change_log.h"
#include "frame/database.h"
#include "support/schema_database.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmora {
namespace {

class ChangeLogTest : public ::testing::Test {
protected:
    QStringList changes() {
        QStringList out;
        for (const QSqlRecord& row : data.db().selectRows(
                 QStringLiteral("SELECT VARIAZIONETIPO, VARIAZIONETABELLA, IDVARIAZIONE FROM "
                                "variazioni ORDER BY id"))) {
            out << row.value(0).toString() + QLatin1Char(' ') + row.value(1).toString() +
                       QLatin1Char(' ') + row.value(2).toString();
        }
        return out;
    }
    void askForChanges() {
        // An empty file is enough: opening it for writing creates it, and it is closed when
        // `marker` goes out of scope.
        QFile marker(install.filePath(QStringLiteral("variazioni.ini")));
        // An ASSERT in a void helper leaves only the helper, not the calling test.
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    }

    test::SchemaDatabase data;
    QTemporaryDir install;
};

TEST_F(ChangeLogTest, ChangesAreRecordedOnlyWhereTheInstallationAsks) {
    // The directory is passed with a trailing slash.
    const QString installDir = install.path() + QLatin1Char('/');
    recordChange(data.db(), installDir, QStringLiteral("risto_categ"), QStringLiteral("ANT"),
                 QStringLiteral("I"));
    // Without the marker, nothing is recorded.
    EXPECT_TRUE(changes().isEmpty());

    askForChanges();
    recordChange(data.db(), installDir, QStringLiteral("risto_categ"), QStringLiteral("ANT"),
                 QStringLiteral("I"));
    // An empty directory records nothing even though the marker exists.
    recordChange(data.db(), QString(), QStringLiteral("risto_categ"), QStringLiteral("SEC"),
                 QStringLiteral("U"));
    // The run form takes the directory from `data.run.InstallDir`.
    data.run.InstallDir = installDir;
    recordChange(data.run, QStringLiteral("pagamenti"), QStringLiteral("RD"), QStringLiteral("U"));
    EXPECT_EQ(changes(),
              (QStringList{QStringLiteral("I risto_categ ANT"), QStringLiteral("U pagamenti RD")}));
}

TEST_F(ChangeLogTest, AChangeGoesWithTheCallersTransaction) {
    askForChanges();
    const QString installDir = install.path() + QLatin1Char('/');
    {
        // Destroyed without commit, the transaction takes the recorded change away with it.
        Transaction tx(data.db());
        recordChange(data.db(), installDir, QStringLiteral("risto_categ"), QStringLiteral("ANT"),
                     QStringLiteral("U"));
        // Not committed: the change goes with the row it describes.
    }
    EXPECT_TRUE(changes().isEmpty());
    {
        Transaction tx(data.db());
        recordChange(data.db(), installDir, QStringLiteral("risto_categ"), QStringLiteral("SEC"),
                     QStringLiteral("I"));
        tx.commit();
    }
    // Only the committed change remains.
    EXPECT_EQ(changes(), QStringList{QStringLiteral("I risto_categ SEC")});
}

} // namespace
} // namespace velmora
