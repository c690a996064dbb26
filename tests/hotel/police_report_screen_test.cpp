/*
 * Tests the screen that lists the working day's arrivals, verifies them for the police file and
 * writes that file. A fixture loads the demo data through the admin commands, and RunContext ties
 * the screen to the test database and to scripted dialogs, which answer folder and screen requests
 * and record what the user is told. The tests drive extract, verify, openProblem and makeFile. A
 * written file records its guests in alloggiati_invii, so a second makeFile finds nobody to send,
 * even from another workstation. A last test covers remindUnsentGuests, which tells at start of
 * guests no longer sendable.
 */
#include "admin/admin_commands.h"
#include "frame/database.h"
#include "frame/paths.h"
#include "frame/run_context.h"
#include "frame/settings_store.h"
#include "frame/sql_dialect.h"
#include "hotel/guest_registry_screen.h"
#include "hotel/police_report_screen.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "support/workstation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

namespace velmora {
namespace {

using Message = test::ScriptedDialogs::Message;

// The demo's family and group, arriving on the working date.
class PoliceReportScreenTest : public ::testing::Test {
protected:
    // Builds a fresh schema and the demo data. The messages those commands raise are dropped so
    // that each test sees only its own.
    PoliceReportScreenTest() {
        admin::init(tdb.location(), dialogs);
        admin::demo(tdb.location(), dialogs);
        dialogs.takeMessages();
        run.db = &tdb.db();
        run.dialogs = &dialogs;
        run.OperatorCode = QStringLiteral("01");
        // The working date is set to the start of the booking of room 103, so the demo's family
        // and group arrive on it.
        run.setWorkingDate(SqlDialect::toDate(
            value(QStringLiteral("SELECT datainizio FROM alb_prenotazioni WHERE camera = '103'"))));
    }
    // Returns the first column of the first row, or an invalid QVariant when the query returns no
    // row.
    QVariant value(const QString& sql, const QVariantList& params = {}) {
        const auto row = tdb.db().selectRow(sql, params);
        return row ? row->value(0) : QVariant();
    }
    // The guest on the booking of room 103, which the listing shows as the family head.
    int familyHead() {
        return value(QStringLiteral("SELECT idospite FROM alb_prenotazioni WHERE camera = '103'"))
            .toInt();
    }
    void setSex(int guest, const QVariant& sex) {
        tdb.db().execute(QStringLiteral("UPDATE albergo_clienti SET sesso = ? WHERE id = ?"),
                         {sex, guest});
    }
    static QStringList surnames(const PoliceReportScreen& screen) {
        QStringList names;
        for (int row = 0; row < screen.guests().size(); ++row) {
            names << screen.cell(row, 1);
        }
        return names;
    }
    static QStringList filesIn(const QString& dir) {
        return QDir(dir).entryList(QDir::Files, QDir::Name);
    }
    // The name makeFile is expected to give the file: alloggiati_ followed by the working date as
    // yyyyMMdd, then .txt.
    QString fileName() const {
        return QStringLiteral("alloggiati_") +
               run.workingDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".txt");
    }

    test::TestHome home;
    test::TestDatabase tdb;
    test::ScriptedDialogs dialogs;
    // Holds pointers to tdb's database and to dialogs. Declared last, it is destroyed before them.
    RunContext run;
};

// The day's guests listed; a guest without sex stops the file and is named;
// its problem opens the registry on it, and once mended the file is written
// into the chosen folder and the guests leave the list.
TEST_F(PoliceReportScreenTest, ListsMendsAndSendsTheDaysGuests) {
    PoliceReportScreen screen(run);
    EXPECT_EQ(screen.day, run.WorkingDate);
    // The three MÜLLER rows begin with the family head, and VERDI is the group head.
    ASSERT_TRUE(screen.extract());
    EXPECT_EQ(surnames(screen),
              (QStringList{QString::fromUtf8("MÜLLER"), QString::fromUtf8("MÜLLER"),
                           QString::fromUtf8("MÜLLER"), "VERDI", "GALLI", "NERI"}));
    const QStringList first{screen.cell(0, 0), screen.cell(0, 3), screen.cell(0, 5)};
    EXPECT_EQ(first, (QStringList{"17 - Capofamiglia", run.WorkingDate, "103"}));
    EXPECT_EQ(screen.cell(3, 0), QStringLiteral("18 - Capogruppo"));
    EXPECT_GT(screen.cell(0, 4).toInt(), 0);

    const int head = familyHead();
    // The sex is cleared after extract. verify still finds the fault, so it checks the guests as
    // they now stand in the database.
    setSex(head, QVariant());
    EXPECT_FALSE(screen.verify());
    ASSERT_EQ(screen.problems().size(), 1);
    EXPECT_EQ(screen.problems()[0].guestId, head);
    // Column 1 of a problem row names the field, and column 2 ends with the message built by
    // check().
    EXPECT_EQ(screen.problemCell(0, 1), QStringLiteral("Sesso"));
    EXPECT_TRUE(screen.problemCell(0, 2).endsWith(QStringLiteral(": manca il sesso")))
        << screen.problemCell(0, 2).toStdString();

    QTemporaryDir dir;
    dialogs.answerFolder(dir.path());
    screen.chooseFolder();
    // The chosen folder is stored in the setting with native separators, so it lasts beyond this
    // screen.
    EXPECT_EQ(SettingsStore(tdb.db(), dialogs).read(PoliceReportScreen::folderSetting()),
              QDir::toNativeSeparators(dir.path()));
    // With a problem pending, makeFile refuses, writes nothing and keeps the problem list.
    screen.makeFile();
    EXPECT_EQ(dialogs.takeTexts(),
              QStringList{"Il file non è stato creato: correggere i problemi elencati."});
    EXPECT_EQ(screen.problems().size(), 1);
    EXPECT_TRUE(filesIn(dir.path()).isEmpty());

    // The scripted registry mends the sex in the database and answers as saved with the guest's
    // id. After openProblem the problem list is empty while all six guests stay listed.
    dialogs.answerScreen([&](const ScreenRequest&) {
        setSex(head, 1);
        return ScreenResult{true, {{QStringLiteral("id"), head}}};
    });
    screen.openProblem(0);
    const auto opened = dialogs.takeScreenRequests();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(test::requestOf<GuestRegistryRequest>(opened[0]).id, head);
    EXPECT_TRUE(screen.problems().isEmpty());
    EXPECT_EQ(screen.guests().size(), 6);

    EXPECT_TRUE(screen.verify());
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"Nessun problema: il file si può creare."});
    // The message names the full native path and the guest count. Afterwards the sent guests leave
    // the list.
    screen.makeFile();
    const auto told = dialogs.takeMessages();
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0].text, QStringLiteral("File creato: ") +
                                QDir::toNativeSeparators(QDir(dir.path()).filePath(fileName())) +
                                QStringLiteral("\nOspiti: 6"));
    EXPECT_EQ(told[0].title, QStringLiteral("Schedine Alloggiati"));
    EXPECT_EQ(filesIn(dir.path()), QStringList{fileName()});
    EXPECT_TRUE(screen.guests().isEmpty());

    // Nobody is sent twice.
    screen.makeFile();
    // The third call finds all six already recorded as sent, so it says so and leaves the single
    // file untouched.
    EXPECT_EQ(dialogs.takeTexts(),
              QStringList{QStringLiteral("Nessun ospite da inviare per il ") + run.WorkingDate});
    EXPECT_EQ(filesIn(dir.path()), QStringList{fileName()});
}

// Where the file goes: the folder of the setting, the shared folder when the
// setting is empty; a folder that is not a whole path is refused; a day that
// is no date is told.
TEST_F(PoliceReportScreenTest, TheFolderOfTheFileAndTheDay) {
    // Cases: an empty setting writes into the shared folder, a full path writes there, and the
    // relative schedine is refused with nothing recorded as sent.
    QTemporaryDir chosen;
    const struct {
        QString setting;
        QString folder; // where the file is written; "" none
        QString message;
    } cases[] = {
        {QString(), paths::sharedDir(), QStringLiteral("File creato: ")},
        {chosen.path(), chosen.path(), QStringLiteral("File creato: ")},
        {QStringLiteral("schedine"), QString(),
         QStringLiteral("Impossibile creare la cartella schedine")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting.toStdString());
        // Forgetting earlier sends makes the six guests sendable again in each case.
        tdb.db().execute(QStringLiteral("DELETE FROM alloggiati_invii"));
        SettingsStore(tdb.db(), dialogs)
            .WriteSetting(PoliceReportScreen::folderSetting(), c.setting);
        PoliceReportScreen screen(run);
        screen.makeFile();
        const QStringList told = dialogs.takeTexts();
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told[0].startsWith(c.message)) << told[0].toStdString();
        // Where a file is written the guests leave the list. Where it is refused, no guest is
        // recorded as sent.
        if (!c.folder.isEmpty()) {
            EXPECT_TRUE(QFile::exists(QDir(c.folder).filePath(fileName())));
            EXPECT_TRUE(screen.guests().isEmpty());
        } else {
            EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM alloggiati_invii")).toInt(), 0);
        }
    }
    // A folder chooser cancelled keeps the folder.
    dialogs.answerFolder(QString());
    // The setting still holds schedine from the last case, and the empty answer from the chooser
    // must not replace it.
    PoliceReportScreen screen(run);
    screen.chooseFolder();
    EXPECT_EQ(screen.folder(), QStringLiteral("schedine"));

    // An unreadable day makes extract fail and tell the text as typed.
    screen.day = QStringLiteral("32/13");
    EXPECT_FALSE(screen.extract());
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"Data non valida: 32/13"});
}

// Two workstations make the day's file at once: the later waits for the
// earlier and finds nobody left; one file, every guest in it once.
TEST_F(PoliceReportScreenTest, TwoWorkstationsMakingTheFileTakeTurns) {
    QTemporaryDir dir;
    SettingsStore(tdb.db(), dialogs).WriteSetting(PoliceReportScreen::folderSetting(), dir.path());
    // An open transaction keeps the first makeFile's records of sent guests uncommitted, so the
    // second workstation's makeFile has to wait on them.
    tdb.db().begin();
    PoliceReportScreen first(run);
    first.makeFile();
    QStringList secondTold;
    // The other workstation opens its own connection to the same database and records its own
    // dialog texts.
    std::thread second([&] {
        test::Workstation other(tdb.location(), run);
        PoliceReportScreen screen(other.run);
        screen.makeFile();
        secondTold = other.dialogs.takeTexts();
    });
    // Commits only once the second thread is blocked on the database, so the wait really takes
    // place.
    test::waitUntilHeldUp(tdb.location());
    tdb.db().commit();
    second.join();
    const QStringList firstTold = dialogs.takeTexts();
    ASSERT_EQ(firstTold.size(), 1);
    EXPECT_TRUE(firstTold[0].endsWith(QStringLiteral("Ospiti: 6"))) << firstTold[0].toStdString();
    EXPECT_EQ(secondTold,
              QStringList{QStringLiteral("Nessun ospite da inviare per il ") + run.WorkingDate});
    EXPECT_EQ(filesIn(dir.path()), QStringList{fileName()});
    // Equal counts mean no guest is recorded twice, and six means each demo guest appears once.
    EXPECT_EQ(value(QStringLiteral("SELECT count(DISTINCT idcliente) FROM alloggiati_invii")),
              value(QStringLiteral("SELECT count(*) FROM alloggiati_invii")));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM alloggiati_invii")).toInt(), 6);
}

// At start the guests the portal no longer takes are told of: arrived two
// days ago or more, within a week, and not sent.
TEST_F(PoliceReportScreenTest, TheStartRemindsOfGuestsNoLongerSendable) {
    const QDate arrival = run.workingDate();
    // The demo's arrivals of that day only: the others as test bookings.
    tdb.db().execute(
        QStringLiteral("UPDATE alb_prenotazioni SET flgtest = ? WHERE datainizio <> ?"),
        {true, tdb.db().dialect().date(arrival)});
    const QString reminder = QStringLiteral(
        "Ci sono 6 ospiti arrivati nei giorni scorsi non inviati alla Questura: il portale "
        "accetta solo gli arrivi di oggi e di ieri.");
    // Days 0 and 1 are still sendable, days 2 to 7 bring the reminder, and day 8 is past the week.
    // The last case sends first and gets no reminder.
    const struct {
        int daysAfterArrival;
        bool sentBefore;
        QStringList told;
    } cases[] = {
        {0, false, {}},         {1, false, {}}, {2, false, {reminder}},
        {7, false, {reminder}}, {8, false, {}}, {2, true, {}},
    };
    QTemporaryDir dir;
    SettingsStore(tdb.db(), dialogs).WriteSetting(PoliceReportScreen::folderSetting(), dir.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.daysAfterArrival);
        // Sending on the arrival day records all six, so the reminder finds none. These sends
        // persist, which is why this case is last.
        if (c.sentBefore) {
            run.setWorkingDate(arrival);
            PoliceReportScreen(run).makeFile();
            dialogs.takeTexts();
        }
        // Moves the working date to the case's day after arrival; remindUnsentGuests reads it from
        // run.
        run.setWorkingDate(arrival.addDays(c.daysAfterArrival));
        remindUnsentGuests(run, tdb.db());
        EXPECT_EQ(dialogs.takeTexts(), c.told);
    }
}

} // namespace
} // namespace velmora
