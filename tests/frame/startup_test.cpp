/*
 * Tests Startup, which reads norva_loc/user.txt from the test home (database path, then operator
 * code), takes the access level from AccessScreen, opens the database and fills RunContext. It
 * also builds the window title and starts the start-up script through a ProcessLauncher. Refusals
 * are checked through ScriptedDialogs, and RecordingLauncher records programs instead of running
 * them. The fixture gives each test an initialised database with operator 01 and currency 1, and
 * calls start with a fixed date. Startup's static path and title rules and MainWindowModel's
 * assistance and menu-sending actions are tested as well.
 */
#include "admin/admin_commands.h"
#include "frame/access.h"
#include "frame/database.h"
#include "frame/main_window_model.h"
#include "frame/process_launcher.h"
#include "frame/run_context.h"
#include "frame/startup.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace velmora {
namespace {

using test::ScriptedDialogs;
using test::TestDatabase;
using test::TestHome;

struct RecordingLauncher : ProcessLauncher {
    // Records "program args" as one space-joined string and always reports success.
    bool startDetached(const QString& program, const QStringList& arguments) override {
        started << program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
        return true;
    }
    QStringList started;
};

class StartupTest : public ::testing::Test {
protected:
    // Every test starts from an initialised database with operator 01 named CASSA and currency 1
    // using two decimals.
    void SetUp() override {
        admin::init(tdb.location(), dialogs);
        tdb.db().insertRecord(QStringLiteral("operatori"),
                              {{QStringLiteral("codice"), QStringLiteral("01")},
                               {QStringLiteral("NOME"), QStringLiteral("CASSA")}});
        tdb.db().insertRecord(QStringLiteral("VALUTE"),
                              {{QStringLiteral("Codice"), QStringLiteral("1")},
                               {QStringLiteral("DecimaliPrezzi"), 2},
                               {QStringLiteral("DecimaliImporti"), 2}});
        run.dialogs = &dialogs;
    }
    void writeUserFile(const QString& database, const QString& op = QStringLiteral("01")) {
        // user.txt holds the database path and the operator code, each followed by CRLF.
        home.write(QStringLiteral("norva_loc/user.txt"),
                   (database + QStringLiteral("\r\n") + op + QStringLiteral("\r\n")).toUtf8());
    }
    bool start(const QString& password, const QString& commandLine = {},
               const QString& chosen = {}) {
        AccessScreen screen(passwords);
        screen.setPassword(password);
        screen.setDatabasePath(chosen);
        // The fixed date 12 December 2026 makes WorkingDate and the title predictable.
        return startup.start({screen.ok(), commandLine, QDate(2026, 12, 12)});
    }

    TestHome home;
    ScriptedDialogs dialogs;
    TestDatabase tdb;
    RunContext run;
    AccessPasswords passwords = AccessPasswords::defaults();
    RecordingLauncher launcher;
    // Declared last because it keeps references to run, passwords and launcher.
    Startup startup{run, passwords, launcher};
};

TEST_F(StartupTest, AccessLevelsFollowThePassword) {
    const struct {
        const char* password;
        int level;
    } cases[] = {{"corvane", 1}, {"CORVANE", 1}, {"dulmesa", 2},  {"peltrix", 3},
                 {"PELTRIX", 3}, {"Peltrix", 3}, {"corvanex", 0}, {"", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(passwords.levelFor(QLatin1String(c.password)), c.level) << c.password;
        AccessScreen screen(passwords);
        screen.setPassword(QLatin1String(c.password));
        // The database choice appears only at level 3, once the password field is left.
        screen.passwordFieldLeft();
        EXPECT_EQ(screen.databaseChoiceVisible(), c.level == 3) << c.password;
    }
}

TEST_F(StartupTest, ANormalStartPreparesTheRun) {
    writeUserFile(tdb.location());
    // The first line of report.txt becomes InstallDir.
    home.write(QStringLiteral("norva_loc/report.txt"), "/opt/velmora/layouts/\n");
    ASSERT_TRUE(start(QStringLiteral("corvane")));
    EXPECT_EQ(run.AccessLevel, 1);
    EXPECT_EQ(run.WorkingDate, QStringLiteral("12/12/2026"));
    EXPECT_EQ(run.WorkingYear, QStringLiteral("2026"));
    EXPECT_EQ(run.OperatorName, QStringLiteral("CASSA"));
    EXPECT_EQ(run.InstallDir, QStringLiteral("/opt/velmora/layouts/"));
    EXPECT_EQ(run.TempDatabasePath,
              QDir(home.path()).filePath(QStringLiteral("norva2000/temp_risto.mdb")));
    EXPECT_TRUE(startup.mainTitle().startsWith(QStringLiteral("Velmora rev. ")));
    // The company is the database name upper-cased: on Postgres the last path segment, otherwise
    // TEST.
    EXPECT_TRUE(startup.mainTitle().endsWith(
        QStringLiteral(" Data Accesso: 12/12/2026 Azienda: ") +
        (TestDatabase::onPostgres() ? tdb.location().section(QLatin1Char('/'), -1).toUpper()
                                    : QStringLiteral("TEST"))));
    EXPECT_TRUE(launcher.started.isEmpty());
    EXPECT_TRUE(dialogs.takeMessages().isEmpty());
    // The printing copies have their work database ready.
    EXPECT_TRUE(
        Database::open(run.TempDatabasePath)->tableExists(QStringLiteral("risto_docrighe")));
}

// Its processor time is measured by the start-up benchmark (bench/).
TEST_F(StartupTest, TheDemoDatabaseStartsWithoutAWord) {
    admin::demo(tdb.location(), dialogs);
    writeUserFile(tdb.location());
    ASSERT_TRUE(start(QStringLiteral("corvane")));
    EXPECT_TRUE(dialogs.takeMessages().isEmpty());
}

// An older database whose rows keep a guard off starts, and says what to mend.
TEST_F(StartupTest, RowsThatKeepAGuardOffAreToldAtTheStart) {
    // With the unique index gone, booking 101 can be charged twice to bill 77.
    tdb.db().execute(QStringLiteral("DROP INDEX alb_prenotazioniadd_conto_unico"));
    const QVariant booking = tdb.db().insertRecord(
        QStringLiteral("Alb_Prenotazioni"), {{QStringLiteral("camera"), QStringLiteral("101")}},
        QStringLiteral("id"));
    for (int i = 0; i < 2; ++i) {
        tdb.db().insertRecord(
            QStringLiteral("Alb_PrenotazioniADD"),
            {{QStringLiteral("IdPrenotazione"), booking}, {QStringLiteral("IdConto"), 77}});
    }
    writeUserFile(tdb.location());
    ASSERT_TRUE(start(QStringLiteral("corvane")));
    const QStringList told = dialogs.takeTexts();
    ASSERT_EQ(told.size(), 1);
    // The start still succeeds, with a single message that lists the bill ids.
    EXPECT_TRUE(told[0].contains(QStringLiteral("conti addebitati più volte alle camere (id "
                                                "conto): 77\n")))
        << told[0].toStdString();
}

TEST_F(StartupTest, RefusalsEndTheStartWithTheirMessage) {
    // A wrong password ends without a word.
    writeUserFile(tdb.location());
    EXPECT_FALSE(start(QStringLiteral("sbagliata")));
    EXPECT_TRUE(dialogs.takeMessages().isEmpty());

    // Each refusal is titled, with no icon.
    auto onlyMessage = [&] {
        const auto messages = dialogs.takeMessages();
        EXPECT_EQ(messages.size(), 1);
        const ScriptedDialogs::Message message = messages.value(0);
        EXPECT_EQ(message.title, QStringLiteral("Attenzione!")) << message.text.toStdString();
        EXPECT_EQ(message.icon, MessageIcon::None) << message.text.toStdString();
        return message.text;
    };
    // An unknown operator.
    writeUserFile(tdb.location(), QStringLiteral("77"));
    EXPECT_FALSE(start(QStringLiteral("corvane")));
    EXPECT_EQ(onlyMessage(), QStringLiteral("Operatore inesistente: 77"));

    // A missing database file.
    writeUserFile(QDir(home.path()).filePath(QStringLiteral("manca.db")));
    EXPECT_FALSE(start(QStringLiteral("corvane")));
    EXPECT_EQ(onlyMessage(), QStringLiteral("File database: ") +
                                 QDir(home.path()).filePath(QStringLiteral("manca.db")) +
                                 QStringLiteral(" inesistente!"));
}

TEST_F(StartupTest, AFileThatIsNoDatabaseEndsTheStart) {
    // 8192 bytes of 'x' form a file that cannot be opened as a database.
    const QString path =
        home.write(QStringLiteral("norva2000/dati/rotto.mdb"), QByteArray(8192, 'x'));
    writeUserFile(path);
    EXPECT_FALSE(start(QStringLiteral("corvane")));
    const auto messages = dialogs.takeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].title, QStringLiteral("Formato database non valido"));
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("Formato di database non corretto ")));
}

TEST_F(StartupTest, AUserFileInTheWindowsCodePageKeepsItsAccents) {
    // The two accented bytes must come back as à and è in the message, so the path is not read as
    // UTF-8.
    home.write(QStringLiteral("norva_loc/user.txt"), "/dati/Societ\xE0 Caff\xE8.db\r\n01\r\n");
    EXPECT_FALSE(start(QStringLiteral("corvane")));
    EXPECT_EQ(dialogs.takeTexts(),
              QStringList{QStringLiteral("File database: /dati/Società Caffè.db inesistente!")});
}

TEST_F(StartupTest, AMissingUserFileLeavesTheDatabaseEmpty) {
    EXPECT_FALSE(start(QStringLiteral("dulmesa")));
    // With no user.txt the path is empty, leaving two spaces in the message.
    EXPECT_EQ(dialogs.takeTexts(), QStringList{QStringLiteral("File database:  inesistente!")});
}

TEST_F(StartupTest, TheCommandLineIsReadByPosition) {
    if (TestDatabase::onPostgres()) {
        GTEST_SKIP() << "the command line names a database file";
    }
    // The command line is read by position: 12 characters, the 2-character operator, a
    // 10-character date, then the database path.
    const QString line = QStringLiteral("ABC123456789") + QStringLiteral("01") +
                         QStringLiteral("15/03/2026") + tdb.location();
    ASSERT_TRUE(start(QStringLiteral("corvane"), line));
    EXPECT_EQ(run.WorkingDate, QStringLiteral("15/03/2026"));
    EXPECT_EQ(run.DatabasePath, tdb.location());

    const QString badDate = QStringLiteral("ABC123456789") + QStringLiteral("01") +
                            QStringLiteral("31/02/2026") + tdb.location();
    // A fresh RunContext and Startup, so nothing from the first start carries over.
    RunContext other;
    other.dialogs = &dialogs;
    Startup second(other, passwords, launcher);
    AccessScreen screen(passwords);
    screen.setPassword(QStringLiteral("corvane"));
    EXPECT_FALSE(second.start({screen.ok(), badDate, QDate(2026, 12, 12)}));
    const auto messages = dialogs.takeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, QStringLiteral("Data ricevuta non valida"));
    EXPECT_EQ(messages[0].title, QStringLiteral("Attenzione!"));
    // A bad date comes with the Information icon, unlike the refusals, which have none.
    EXPECT_EQ(messages[0].icon, MessageIcon::Information);
}

TEST_F(StartupTest, NothingIsWrittenBeforeTheUpgrade) {
    if (TestDatabase::onPostgres()) {
        GTEST_SKIP() << "compares the bytes of a database file";
    }
    // A database of an older release, with an operator the start refuses.
    const QString path = QDir(home.path()).filePath(QStringLiteral("vecchio.db"));
    {
        // The scope closes the connection before the file is hashed.
        auto old = Database::open(path, Database::OpenMode::CreateIfMissing);
        old->execute(QStringLiteral("CREATE TABLE operatori (codice TEXT, nome TEXT)"));
        old->execute(QStringLiteral("CREATE TABLE articoli (codart TEXT)"));
    }
    auto checksum = [&] {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    };
    const QByteArray before = checksum();
    writeUserFile(path, QStringLiteral("05"));
    EXPECT_FALSE(start(QStringLiteral("corvane")));
    EXPECT_EQ(dialogs.takeTexts(), QStringList{QStringLiteral("Operatore inesistente: 05")});
    // The refused start must leave the file's bytes unchanged.
    EXPECT_EQ(checksum(), before);
}

TEST_F(StartupTest, TheStartUpScriptRunsWithTheInstallFolder) {
    writeUserFile(tdb.location());
    const QString script = home.write(QStringLiteral("norva2000/aggrep.sh"), "#!/bin/sh\n");
    ASSERT_TRUE(start(QStringLiteral("corvane")));
    ASSERT_EQ(launcher.started.size(), 1);
    // The script in norva2000 is started with InstallDir as its only argument.
    EXPECT_EQ(launcher.started[0], script + QLatin1Char(' ') + run.InstallDir);
}

TEST_F(StartupTest, TheTechnicianMayOpenAnotherDatabase) {
    writeUserFile(QStringLiteral("/non/esiste.db"));
    // At level 3 the chosen database replaces the path in user.txt, which here does not exist.
    ASSERT_TRUE(start(QStringLiteral("peltrix"), QString(), tdb.location()));
    EXPECT_EQ(run.AccessLevel, 3);
    EXPECT_EQ(run.DatabasePath, tdb.location());

    AccessScreen screen(passwords);
    screen.setPassword(QStringLiteral("peltrix"));
    screen.setDatabasePath(QStringLiteral("/non/esiste/altro.db"));
    // A path that cannot be opened is reported by ok() as a warning.
    EXPECT_EQ(screen.ok().warning, QStringLiteral("Impossibile aprire /non/esiste/altro.db"));
}

TEST(StartupRules, InstallFolderAndTitles) {
    EXPECT_EQ(Startup::installDirFor(QStringLiteral("c:\\norva2000\\dati\\ditta.mdb")),
              QStringLiteral("c:\\norva20"));
    // For UNC and Unix paths the folder is the file's directory with a trailing separator.
    EXPECT_EQ(Startup::installDirFor(QStringLiteral("\\\\server\\dati\\ditta.mdb")),
              QStringLiteral("\\\\server\\dati\\"));
    EXPECT_EQ(Startup::installDirFor(QStringLiteral("/srv/dati/ditta.db")),
              QStringLiteral("/srv/dati/"));
    // With the flag set, the file name without extension is appended upper-cased; without it, the
    // company is left out.
    EXPECT_EQ(Startup::windowTitle(7, QStringLiteral("01/02/2026"),
                                   QStringLiteral("/srv/dati/Bar Sport.db"), true),
              QStringLiteral("Velmora rev. 7 Data Accesso: 01/02/2026 Azienda: BAR SPORT"));
    EXPECT_EQ(Startup::windowTitle(7, QStringLiteral("01/02/2026"),
                                   QStringLiteral("/srv/dati/Bar Sport.db"), false),
              QStringLiteral("Velmora rev. 7 Data Accesso: 01/02/2026"));
    EXPECT_TRUE(Startup::isOnNetworkShare(QStringLiteral("\\\\server\\dati\\ditta.mdb")));
    // Only the UNC path counts as a network share; the local temp folder does not.
    EXPECT_FALSE(Startup::isOnNetworkShare(QDir::tempPath()));
}

TEST(MainWindowModel, AssistanceAndSendingTheMenu) {
    TestHome home;
    ScriptedDialogs dialogs;
    RunContext run;
    run.dialogs = &dialogs;
    RecordingLauncher launcher;
    MainWindowModel model(run, launcher, {}, {});
    // Without supremo.exe the call shows a warning; once the file is written, the second call
    // launches it.
    model.remoteAssistance();
    const auto messages = dialogs.takeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.startsWith(
        QStringLiteral("Modulo Teleassistenza non installato. Contattare assistenza ")));
    EXPECT_EQ(messages[0].title, QStringLiteral("Attenzione!"));
    const QString assistance = home.write(QStringLiteral("norva2000/supremo.exe"), "x");
    model.remoteAssistance();

    // The right password without the connector says what is missing and where.
    const QString connector = MainWindowModel::connectorProgram();
    // The right answer while the connector is missing gives the message naming its native path.
    dialogs.answerPrompt(QStringLiteral("907"));
    model.sendMenuToTerminal();
    const auto missing = dialogs.takeMessages();
    ASSERT_EQ(missing.size(), 1);
    EXPECT_EQ(missing[0].text,
              QStringLiteral("Modulo invio menù al terminale non installato: manca il programma ") +
                  QDir::toNativeSeparators(connector) +
                  QStringLiteral(". Contattare assistenza al numero 0575 123456 "
                                 "(assistenza@velmora.it)"));
    EXPECT_EQ(missing[0].title, QStringLiteral("Attenzione!"));
    EXPECT_EQ(missing[0].icon, MessageIcon::Information);

    home.write(QDir(home.path()).relativeFilePath(connector), "x");
    // An empty answer, a wrong number and " 907" with a leading space each launch nothing, and so
    // does a cancelled prompt.
    for (const char* wrong : {"", "908", " 907"}) {
        dialogs.answerPrompt(QString::fromLatin1(wrong));
        model.sendMenuToTerminal();
    }
    dialogs.answerPrompt(std::nullopt);
    model.sendMenuToTerminal();
    dialogs.answerPrompt(QStringLiteral("907"));
    model.sendMenuToTerminal();
    EXPECT_EQ(
        dialogs.takeQuestions().first(),
        QStringLiteral("Digita la password per eseguire invio al terminale. La password è 907 "));
    EXPECT_EQ(launcher.started,
              (QStringList{assistance + QLatin1Char(' '), connector + QLatin1Char(' ')}));
    EXPECT_TRUE(dialogs.takeMessages().isEmpty());
}

} // namespace
} // namespace velmora
