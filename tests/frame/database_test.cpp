#include "frame/database.h"
#include "frame/decimal.h"
#include "frame/error_report.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace velmora {
namespace {

using test::ScriptedDialogs;
using test::TestDatabase;

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        db().execute(QStringLiteral("CREATE TABLE persone (id INTEGER, nome TEXT, note TEXT)"));
    }
    Database& db() { return tdb.db(); }
    TestDatabase tdb;
};

// Money is stored as the engine's own exact or floating type (numeric(19,4),
// SQLite's REAL) and comes back exact as Decimal; sums are made in Decimal.
TEST_F(DatabaseTest, MoneyReadsBackExactAndAddsUpInDecimal) {
    db().execute(QStringLiteral("CREATE TABLE importi (id INTEGER, importo ") +
                 db().dialect().columnType(ColumnType::Currency, 0) + QLatin1Char(')'));
    const QStringList stored{
        QStringLiteral("0.10"), QStringLiteral("0.20"), QStringLiteral("12.35"),
        // The widest amounts SQLite keeps exact: 15 significant digits.
        QStringLiteral("99999999999.9999"), QStringLiteral("-99999999999.9999")};
    for (qsizetype i = 0; i < stored.size(); ++i) {
        db().insertRecord(QStringLiteral("importi"),
                          {{QStringLiteral("id"), i},
                           {QStringLiteral("importo"), Decimal::parse(stored[i])->toVariant()}});
    }
    QList<Decimal> read;
    for (const QSqlRecord& row :
         db().selectRows(QStringLiteral("SELECT importo FROM importi ORDER BY id"))) {
        read << Decimal::fromVariant(row.value(0));
    }
    ASSERT_EQ(read.size(), stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(read[i], *Decimal::parse(stored[i])) << stored[i].toStdString();
    }
    EXPECT_EQ(read[0] + read[1] + read[2], *Decimal::parse(QStringLiteral("12.65")));
}

TEST_F(DatabaseTest, SelectValueAndPairOnNoRowAndNull) {
    EXPECT_EQ(db().selectValue(QStringLiteral("SELECT nome FROM persone WHERE id = ?"), {1}),
              QString());
    EXPECT_EQ(db().selectPair(QStringLiteral("SELECT nome, note FROM persone WHERE id = ?"), {1}),
              QString());
    db().insertRecord(QStringLiteral("persone"), {{QStringLiteral("id"), 1},
                                                  {QStringLiteral("nome"), QVariant()},
                                                  {QStringLiteral("note"), QStringLiteral("x")}});
    EXPECT_EQ(db().selectValue(QStringLiteral("SELECT nome FROM persone WHERE id = ?"), {1}),
              QString());
    EXPECT_EQ(db().selectPair(QStringLiteral("SELECT nome, note FROM persone WHERE id = ?"), {1}),
              QStringLiteral("|x"));
}

TEST_F(DatabaseTest, ApostrophesAndWildcardsAreData) {
    const QString name = QStringLiteral("D'Angelo'; DROP TABLE persone; --");
    db().insertRecord(QStringLiteral("persone"),
                      {{QStringLiteral("id"), 1}, {QStringLiteral("nome"), name}});
    EXPECT_EQ(db().selectValue(QStringLiteral("SELECT nome FROM persone WHERE nome = ?"), {name}),
              name);
    db().insertRecord(
        QStringLiteral("persone"),
        {{QStringLiteral("id"), 2}, {QStringLiteral("nome"), QStringLiteral("sconto 50%")}});
    db().insertRecord(
        QStringLiteral("persone"),
        {{QStringLiteral("id"), 3}, {QStringLiteral("nome"), QStringLiteral("sconto 500")}});
    EXPECT_EQ(db().selectValue(
                  QStringLiteral("SELECT count(*) FROM persone WHERE nome LIKE ? ESCAPE '\\'"),
                  {SqlDialect::containsPattern(QStringLiteral("50%"))}),
              QStringLiteral("1"));
}

TEST_F(DatabaseTest, TransactionRollsBackUnlessCommitted) {
    {
        Transaction tx(db());
        db().execute(QStringLiteral("INSERT INTO persone (id, nome) VALUES (?, ?)"),
                     {1, QStringLiteral("a")});
    }
    EXPECT_EQ(db().selectValue(QStringLiteral("SELECT count(*) FROM persone")),
              QStringLiteral("0"));
    {
        Transaction outer(db());
        {
            Transaction inner(db());
            db().execute(QStringLiteral("INSERT INTO persone (id, nome) VALUES (?, ?)"),
                         {2, QStringLiteral("b")});
            inner.commit();
        }
        outer.commit();
    }
    EXPECT_EQ(db().selectValue(QStringLiteral("SELECT count(*) FROM persone")),
              QStringLiteral("1"));
}

// A second workstation's write waits for the first's transaction and goes
// through after its commit, seeing what it wrote, instead of being told that
// the database is busy.
TEST_F(DatabaseTest, AWriteWaitsForAnotherConnectionsTransaction) {
    db().execute(QStringLiteral("INSERT INTO persone (id, nome) VALUES (?, ?)"),
                 {1, QStringLiteral("prima")});
    Transaction first(db());
    db().execute(QStringLiteral("UPDATE persone SET nome = ? WHERE id = ?"),
                 {QStringLiteral("dopo"), 1});
    std::atomic<bool> done{false};
    QString problem;
    std::unique_ptr<QThread> second(QThread::create([&] {
        try {
            auto other = Database::open(tdb.location());
            Transaction tx(*other);
            other->execute(QStringLiteral("UPDATE persone SET note = nome WHERE id = ?"), {1});
            tx.commit();
        } catch (const DbError& error) {
            problem = error.description();
        }
        done = true;
    }));
    second->start();
    test::waitUntilHeldUp(tdb.location());
    QThread::msleep(500);
    EXPECT_FALSE(done.load());
    first.commit();
    second->wait();
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    EXPECT_EQ(db().selectValue(QStringLiteral("SELECT note FROM persone WHERE id = ?"), {1}),
              QStringLiteral("dopo"));
}

TEST_F(DatabaseTest, AFailedStatementReportsTheEngineError) {
    try {
        db().execute(QStringLiteral("SELECT nessuna FROM persone"));
        FAIL() << "no error";
    } catch (const DbError& error) {
        EXPECT_EQ(error.number(), DbError::kGeneric);
        EXPECT_TRUE(error.description().contains(QStringLiteral("nessuna")));
    }
    // A failure inside a transaction rolls the whole transaction back.
    EXPECT_THROW(
        {
            Transaction tx(db());
            db().execute(QStringLiteral("INSERT INTO persone (id) VALUES (1)"));
            db().execute(QStringLiteral("INSERT INTO tabella_assente (id) VALUES (1)"));
            tx.commit();
        },
        DbError);
    EXPECT_EQ(db().selectValue(QStringLiteral("SELECT count(*) FROM persone")),
              QStringLiteral("0"));
}

TEST_F(DatabaseTest, RecordAccessRefusesNamesThatAreNotIdentifiers) {
    EXPECT_THROW(db().findRecord(QStringLiteral("persone; DROP TABLE persone"), {}), DbError);
    EXPECT_THROW(db().insertRecord(QStringLiteral("persone"), {{QStringLiteral("nome) --"), 1}}),
                 DbError);
    EXPECT_TRUE(db().tableExists(QStringLiteral("PERSONE")));
    EXPECT_FALSE(db().tableExists(QStringLiteral("persona")));
}

// A write that hands back its new number and then cannot be committed: a
// check deferred to the commit fails there (as a full disk or a busy file
// fails SQLite's commit). The number of a row that was never stored must not
// come back.
TEST_F(DatabaseTest, AWriteThatReturnsItsNumberReportsACommitThatFails) {
    const bool pg = db().dialect().isPostgres();
    if (!pg) {
        db().execute(QStringLiteral("PRAGMA foreign_keys = ON"));
    }
    db().execute(QStringLiteral("CREATE TABLE capi (id INTEGER PRIMARY KEY)"));
    db().execute(
        QStringLiteral("CREATE TABLE righe (id ") +
        (pg ? QStringLiteral("serial PRIMARY KEY") : QStringLiteral("INTEGER PRIMARY KEY")) +
        QStringLiteral(", capo INTEGER REFERENCES capi (id) DEFERRABLE INITIALLY "
                       "DEFERRED)"));
    db().execute(QStringLiteral("INSERT INTO capi VALUES (1)"));
    const QString returning = QStringLiteral("INSERT INTO righe (capo) VALUES (?) RETURNING id");
    const struct {
        const char* how;
        std::function<QVariant(int capo)> write;
    } writes[] = {
        {"insertRecord",
         [&](int capo) {
             return db().insertRecord(QStringLiteral("righe"), {{QStringLiteral("capo"), capo}},
                                      QStringLiteral("id"));
         }},
        {"insertReturning", [&](int capo) { return db().insertReturning(returning, {capo}); }},
        // Outside a transaction the write is refused before it runs.
        {"exec",
         [&](int capo) {
             QSqlQuery q = db().exec(returning, {capo});
             return q.next() ? q.value(0) : QVariant();
         }},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.how);
        EXPECT_THROW(w.write(2), DbError);
        EXPECT_FALSE(db().inTransaction());
        EXPECT_EQ(db().selectValue(QStringLiteral("SELECT count(*) FROM righe")),
                  QStringLiteral("0"));
    }
    // A write that can be committed gives the number of its stored row.
    for (const auto& w : {writes[0], writes[1]}) {
        SCOPED_TRACE(w.how);
        const int id = w.write(1).toInt();
        EXPECT_GT(id, 0);
        EXPECT_EQ(db().selectValue(QStringLiteral("SELECT capo FROM righe WHERE id = ?"), {id}),
                  QStringLiteral("1"));
    }
    // Inside a transaction the commit of the whole reports it.
    {
        Transaction tx(db());
        EXPECT_GT(db().insertReturning(returning, {3}).toInt(), 0);
        EXPECT_THROW(tx.commit(), DbError);
    }
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(db().selectValue(QStringLiteral("SELECT count(*) FROM righe")), QStringLiteral("2"));
}

TEST(DatabaseFiles, AFileThatIsNoDatabaseIsUnrecognized) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("conti.mdb"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    try {
        Database::open(path);
        FAIL() << "opened a foreign file";
    } catch (const DbError& error) {
        EXPECT_EQ(error.number(), DbError::kUnrecognizedDatabase);
    }
    EXPECT_THROW(Database::open(dir.filePath(QStringLiteral("assente.db"))), DbError);
}

// A database file the program creates, and its journal, are its owner's only.
TEST(DatabaseFiles, ANewFileIsReadByItsOwnerOnly) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nuovo.db"));
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    auto db = Database::open(path, Database::OpenMode::CreateIfMissing);
    db->useWriteAheadLog();
    db->execute(QStringLiteral("CREATE TABLE ospiti (nome TEXT)"));
    db->execute(QStringLiteral("INSERT INTO ospiti VALUES ('ROSSI MARIO')"));
    for (const QString& file : {path, path + QStringLiteral("-wal")}) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_TRUE(QFile::exists(file));
        EXPECT_EQ(QFile::permissions(file) & others, QFileDevice::Permissions());
        EXPECT_TRUE(QFile::permissions(file) & QFileDevice::WriteOwner);
    }
    // An existing file keeps the permissions it has.
    db.reset();
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ReadGroup);
    db = Database::open(path, Database::OpenMode::CreateIfMissing);
    EXPECT_TRUE(QFile::permissions(path) & QFileDevice::ReadGroup);
    EXPECT_EQ(db->selectValue(QStringLiteral("SELECT nome FROM ospiti")),
              QStringLiteral("ROSSI MARIO"));
}

TEST(DatabaseFiles, ServerLocationsHideThePassword) {
    EXPECT_TRUE(
        Database::isServerLocation(QStringLiteral("postgresql://cassa@server:5432/ristorante")));
    EXPECT_FALSE(Database::isServerLocation(QStringLiteral("/dati/ristorante.db")));
    EXPECT_FALSE(Database::displayLocation(QStringLiteral("postgresql://cassa:segreta@server/r"))
                     .contains(QStringLiteral("segreta")));
}

TEST(ErrorReport, TheThreeCases) {
    ScriptedDialogs dialogs;
    EXPECT_THROW(ErrorReport(dialogs, DbError::kUnrecognizedDatabase, QStringLiteral("DAO"),
                             QStringLiteral("x"), QStringLiteral("Avvio")),
                 ProgramEnd);
    auto messages = dialogs.takeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].title, QStringLiteral("Formato database non valido"));
    EXPECT_EQ(
        messages[0].text,
        QStringLiteral("Formato di database non corretto  eseguire un ripristino del database "
                       "( tramite il pulsante chiave inglese presente nella finestra di start ) "
                       "oppure contattare l'assistenza tecnica"));

    ErrorReport(dialogs, DbError::kTypeMismatch, QStringLiteral("DAO"), QStringLiteral("x"),
                QStringLiteral("Avvio"));
    EXPECT_TRUE(dialogs.takeMessages().isEmpty());

    ErrorReport(dialogs, 3021, QStringLiteral("DAO.Recordset"), QStringLiteral("Nessun record"),
                QStringLiteral("CaricaConto"));
    messages = dialogs.takeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].title, QStringLiteral("Errore"));
    EXPECT_EQ(messages[0].text,
              QStringLiteral(
                  "Errore # 3021 generato da DAO.Recordset\rNessun record In modulo CaricaConto"));
}

TEST(DatabaseServer, ALostConnectionIsOpenedAgain) {
    test::TestDatabase tdb;
    if (!test::TestDatabase::onPostgres()) {
        GTEST_SKIP() << "a file database has no connection to lose";
    }
    Database& db = tdb.db();
    const QString backend = db.selectValue(QStringLiteral("SELECT pg_backend_pid()"));
    auto admin = Database::open(qEnvironmentVariable("VELMORA_TEST_PG"));
    admin->selectValue(QStringLiteral("SELECT pg_terminate_backend(?::integer)"), {backend});
    EXPECT_EQ(db.selectValue(QStringLiteral("SELECT 1 + 1")), QStringLiteral("2"));
    const QString second = db.selectValue(QStringLiteral("SELECT pg_backend_pid()"));
    EXPECT_NE(second, backend);

    // A write after the session was lost begins on a new one: nothing of it
    // had reached the server.
    db.execute(QStringLiteral("CREATE TABLE note (testo TEXT)"));
    admin->selectValue(QStringLiteral("SELECT pg_terminate_backend(?::integer)"), {second});
    db.execute(QStringLiteral("INSERT INTO note VALUES ('a')"));

    // A transaction cut off is told as not done, and never repeated: the
    // next action works on a new session, and the row cut off is not there.
    {
        Transaction tx(db);
        db.execute(QStringLiteral("INSERT INTO note VALUES ('b')"));
        admin->selectValue(QStringLiteral("SELECT pg_terminate_backend(pid) FROM "
                                          "pg_stat_activity WHERE datname = ?"),
                           {QUrl(tdb.location()).path().mid(1)});
        try {
            tx.commit();
            ADD_FAILURE() << "a commit on a lost session went through";
        } catch (const DbError& error) {
            EXPECT_TRUE(error.isConnectionLost()) << error.description().toStdString();
            EXPECT_TRUE(error.description().contains(QStringLiteral("non è stata registrata")));
            EXPECT_TRUE(error.description().contains(QStringLiteral("conservato")));
        }
    }
    db.execute(QStringLiteral("INSERT INTO note VALUES ('c')"));
    EXPECT_EQ(db.selectValue(QStringLiteral("SELECT string_agg(testo, ',' ORDER BY testo) FROM "
                                            "note")),
              QStringLiteral("a,c"));
}

// The server away: an action waits a little, then tells the operator; the
// first action once it is back works again.
TEST(DatabaseServer, AServerAwayIsWaitedForThenTold) {
    test::TestDatabase tdb;
    if (!test::TestDatabase::onPostgres()) {
        GTEST_SKIP() << "a file database has no server";
    }
    Database& db = tdb.db();
    int waits = 0;
    Database::setReconnectWait([&waits](const std::function<bool()>& attempt) {
        ++waits;
        return attempt() || attempt();
    });
    test::serverAway(tdb.location(), true);
    try {
        db.selectValue(QStringLiteral("SELECT 1"));
        ADD_FAILURE() << "a statement ran on a server that refuses connections";
    } catch (const DbError& error) {
        EXPECT_TRUE(error.isConnectionLost());
        EXPECT_TRUE(
            error.description().startsWith(QStringLiteral("Il server del database non risponde")))
            << error.description().toStdString();
    }
    EXPECT_EQ(waits, 1);
    test::serverAway(tdb.location(), false);
    EXPECT_EQ(db.selectValue(QStringLiteral("SELECT 2")), QStringLiteral("2"));
    Database::setReconnectWait([](const std::function<bool()>& attempt) { return attempt(); });
}

} // namespace
} // namespace velmora
