/*
 * Checks the schema layer and the commands that fill a database. schema::createMain must build
 * every table of schema::mainTables with its columns in order, and schema::upgrade must add only
 * the columns a database from an older release lacks and return how many it added.
 * ensureFixedRecords and admin::init/demo must add their rows once and be safe to run again. Two
 * workstations are simulated by a second connection on a std::thread that must block on the first
 * one's open transaction; test::waitUntilHeldUp runs before the first commits so that the order is
 * certain. Database guards are checked by catching a DbError that reports a constraint violation.
 */
#include "admin/admin_commands.h"
#include "documents/document_store.h"
#include "frame/fixed_records.h"
#include "frame/paths.h"
#include "frame/schema.h"
#include "support/schema_database.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <thread>

namespace velmora {
namespace {

using test::SchemaDatabase;
using test::ScriptedDialogs;
using test::TestDatabase;

// Both lists are upper-cased, so the case the engine stores names in does not matter, but order
// does: a column created out of definition order fails the comparison.
TEST(Schema, CreatesEveryTableWithItsColumnsOnce) {
    SchemaDatabase data;
    for (const TableDef& table : schema::mainTables()) {
        QStringList wanted;
        for (const ColumnDef& c : table.columns) {
            wanted << c.name.toUpper();
        }
        QStringList found;
        // Table names containing a space are looked up lower-cased; all others are looked up
        // exactly as defined.
        for (const QString& c : data.db().columnNames(
                 table.name.contains(QLatin1Char(' ')) ? table.name.toLower() : table.name)) {
            found << c.toUpper();
        }
        EXPECT_EQ(found, wanted) << table.name.toStdString();
    }
    // The two views are checked with tableExists, since they have no entry in mainTables.
    for (const char* view : {"Qry_DettaglioAlbergoTestata", "Qry_DettaglioAlbergo"}) {
        EXPECT_TRUE(data.db().tableExists(QLatin1String(view))) << view;
    }
    // Running it again changes nothing and does not fail.
    schema::createMain(data.db());
    // upgrade returns the number of columns it added, so a complete schema must give 0.
    EXPECT_EQ(schema::upgrade(data.db()), 0);
}

// A database written by an older release: the tables exist, the newer fields do not.
void createOlderDatabase(Database& db, bool withRoomPriceD5) {
    db.execute(QStringLiteral("CREATE TABLE articoli (codart TEXT, desart TEXT)"));
    db.execute(
        QStringLiteral("CREATE TABLE multicodici (gruppo TEXT, codice TEXT, tavposti INTEGER)"));
    // PrezzoD5 is added only on request, so the second upgrade test can show that this one column
    // alone decides whether the room prices are added.
    db.execute(QStringLiteral("CREATE TABLE alb_camere (codice TEXT, prezzo1 NUMERIC") +
               QString(withRoomPriceD5 ? QStringLiteral(", PrezzoD5 NUMERIC") : QString()) +
               QLatin1Char(')'));
    db.execute(QStringLiteral("CREATE TABLE risto_contitesta (id INTEGER, codpag TEXT)"));
    db.execute(QStringLiteral("CREATE TABLE codiva (codice TEXT, aliquota NUMERIC)"));
    // A row written before the upgrade, read back afterwards to show that adding columns keeps
    // existing data.
    db.execute(QStringLiteral("INSERT INTO articoli (codart, desart) VALUES ('A1', 'PANE')"));
}

TEST(SchemaUpgrade, AddsMissingFieldsOnceAndKeepsData) {
    TestDatabase tdb;
    createOlderDatabase(tdb.db(), false);
    // Articoli 2 (the weight sale and the second goods group), Multicodici 6
    // (TAVPOSTI exists), Alb_Camere 20, risto_contitesta 3, Codiva 1.
    EXPECT_EQ(schema::upgrade(tdb.db()), 32);
    const QStringList rooms = tdb.db().columnNames(QStringLiteral("alb_camere"));
    // The 2 original room columns plus the 20 added ones give 22.
    EXPECT_EQ(rooms.size(), 22);
    EXPECT_EQ(rooms.last().toUpper(), QStringLiteral("PREZZOD5"));
    // A second upgrade finds every column present and adds nothing.
    EXPECT_EQ(schema::upgrade(tdb.db()), 0);
    EXPECT_EQ(
        tdb.db().selectValue(QStringLiteral("SELECT desart FROM articoli WHERE codart = 'A1'")),
        QStringLiteral("PANE"));
    // Writing a bool into an added column proves it is usable; an exception thrown here would fail
    // the test.
    tdb.db().execute(QStringLiteral("UPDATE articoli SET chkvenditaapeso = ? WHERE codart = 'A1'"),
                     {true});
}

TEST(SchemaUpgrade, RoomPricesAreNotAddedWhenTheLastOneExists) {
    TestDatabase tdb;
    createOlderDatabase(tdb.db(), true);
    // With PrezzoD5 present the 20 room columns are skipped: 32 − 20 = 12 (Articoli 2, Multicodici
    // 6, risto_contitesta 3, Codiva 1), and alb_camere keeps only its 3 columns.
    EXPECT_EQ(schema::upgrade(tdb.db()), 12);
    EXPECT_EQ(tdb.db().columnNames(QStringLiteral("alb_camere")).size(), 3);
}

// Two workstations prepare the same database at once: the second starts while
// the first is still in the middle of its schema work, and must wait for it
// rather than add what the first is adding.
TEST(SchemaConcurrency, TwoWorkstationsStartingTogetherBothSucceed) {
    // Each case runs on its own fresh TestDatabase, so the two situations cannot affect each
    // other.
    const struct {
        const char* situation;
        bool older;
    } cases[] = {{"a new database", false}, {"an older database", true}};
    for (const auto& c : cases) {
        TestDatabase tdb;
        Database& first = tdb.db();
        if (c.older) {
            // The full schema minus two dropped columns, so the first workstation's upgrade adds
            // exactly 2.
            schema::createMain(first);
            first.execute(QStringLiteral("ALTER TABLE articoli DROP COLUMN chkvenditaapeso"));
            first.execute(QStringLiteral("ALTER TABLE risto_contitesta DROP COLUMN poc"));
        }
        // Both workstations run the same preparation; only the upgrade path reports a count, and
        // createMain reports 0.
        auto prepare = [&](Database& db) {
            if (c.older) {
                return schema::upgrade(db);
            }
            schema::createMain(db);
            return 0;
        };
        // The first workstation has done its work but not committed it yet.
        first.begin();
        EXPECT_EQ(prepare(first), c.older ? 2 : 0) << c.situation;

        // The failure text starts non-empty and is cleared only when the thread's work finishes,
        // so a thread that never reached the end still fails the check.
        QString secondFailure = QStringLiteral("non eseguito");
        // −1 makes an unset count fail the expectation of 0.
        int secondAdded = -1;
        std::thread second([&] {
            try {
                // The second workstation opens its own connection to the same location, so it
                // competes with the first's transaction.
                auto db = Database::open(tdb.location());
                secondAdded = prepare(*db);
                secondFailure.clear();
            } catch (const DbError& error) {
                secondFailure = error.description();
            }
        });
        // Returns once the second connection is held up, so the commit below happens while it is
        // waiting rather than before it starts.
        test::waitUntilHeldUp(tdb.location());
        first.commit();
        // Joined before any check so the shared variables are read only after the thread has
        // stopped writing them.
        second.join();
        EXPECT_EQ(secondFailure, QString()) << c.situation;
        // After waiting, the second sees the first's committed columns and adds none of its own.
        EXPECT_EQ(secondAdded, 0) << c.situation;
        EXPECT_TRUE(first.columnNames(QStringLiteral("articoli"))
                        .contains(QStringLiteral("chkvenditaapeso"), Qt::CaseInsensitive))
            << c.situation;
    }
}

// The service notes made at the start print as the restaurant invoice: in
// the preview, unless the invoice itself goes straight to the printer.
TEST(FixedRecords, ServiceNotesPrintAsTheRestaurantInvoice) {
    const struct {
        const char* name;
        // Empty means no F1 row is inserted at all.
        std::optional<bool> invoiceDirect; // nothing: no invoice type
        bool direct;
    } cases[] = {{"no invoice type", std::nullopt, false},
                 {"invoice through the preview", false, false},
                 {"invoice straight to the printer", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SchemaDatabase data;
        if (c.invoiceDirect) {
            data.db().insertRecord(QStringLiteral("Tipodoc"),
                                   {{QStringLiteral("Codice"), QStringLiteral("F1")},
                                    {QStringLiteral("Nomereport"), QStringLiteral("fattura.rpt")},
                                    {QStringLiteral("StampaDiretta"), *c.invoiceDirect}});
        }
        // Adds the service note types O1 and O2, whose direct printing must follow F1's
        // StampaDiretta and be false when F1 is missing.
        ensureFixedRecords(data.db(), data.dialogs);
        for (const char* type : {"O1", "O2"}) {
            const auto printing = documents::typePrinting(data.db(), QLatin1String(type));
            // ASSERT ends this case if the type has no printing data, before the dereference
            // below.
            ASSERT_TRUE(printing) << type;
            EXPECT_EQ(printing->direct, c.direct) << type;
        }
    }
}

TEST(FixedRecords, AreAddedOnlyTheFirstTime) {
    SchemaDatabase data;
    data.db().insertRecord(QStringLiteral("Tipodoc"),
                           {{QStringLiteral("Codice"), QStringLiteral("F1")},
                            {QStringLiteral("Nomereport"), QStringLiteral("fattura.rpt")}});
    // A pre-existing article with one of the fixed codes, whose own description must survive.
    data.db().insertRecord(QStringLiteral("Articoli"),
                           {{QStringLiteral("CODART"), QStringLiteral("PENS-M2")},
                            {QStringLiteral("DESART"), QStringLiteral("MIA DESCRIZIONE")}});
    // Called twice so the counts below prove that the second call adds no duplicates.
    ensureFixedRecords(data.db(), data.dialogs);
    ensureFixedRecords(data.db(), data.dialogs);
    Database& db = data.db();
    // Ten PENS- articles in total, the user's PENS-M2 among them.
    EXPECT_EQ(
        db.selectValue(QStringLiteral("SELECT count(*) FROM articoli WHERE codart LIKE 'PENS-%'")),
        QStringLiteral("10"));
    EXPECT_EQ(
        db.selectValue(QStringLiteral("SELECT desart FROM articoli WHERE codart = 'PENS-M2'")),
        QStringLiteral("MIA DESCRIZIONE"));
    EXPECT_EQ(
        db.selectValue(QStringLiteral("SELECT desart FROM articoli WHERE codart = 'PENS-C5'")),
        QStringLiteral("PENSIONE COMPLETA Quadrupla"));
    // selectPair joins the two columns with '|'.
    EXPECT_EQ(
        db.selectPair(QStringLiteral("SELECT unmis, aliva FROM articoli WHERE codart = 'PENS-M1'")),
        QStringLiteral("NR|10"));
    EXPECT_EQ(
        db.selectValue(QStringLiteral("SELECT tipoart FROM articoli WHERE codart = 'PENS-M1'")),
        QStringLiteral("99"));
    // F1 plus the added O1 and O2.
    EXPECT_EQ(db.selectValue(QStringLiteral("SELECT count(*) FROM tipodoc")), QStringLiteral("3"));
    // O2 takes the report name of the existing F1 invoice type.
    EXPECT_EQ(db.selectPair(QStringLiteral(
                  "SELECT descrizione, nomereport FROM tipodoc WHERE codice = 'O2'")),
              QStringLiteral("PRESTAZIONE ALBERGO|fattura.rpt"));
    EXPECT_EQ(db.selectValue(QStringLiteral("SELECT count(*) FROM configurazione")),
              QStringLiteral("2"));
    EXPECT_EQ(db.selectValue(QStringLiteral(
                  "SELECT parametro FROM configurazione WHERE comando = 'ALB_TIPDOC_O2'")),
              QStringLiteral("O2"));
}

// Numbers must be unique per year and document type together.
TEST(SchemaGuards, DocumentNumbersNeverRepeatPerTypeAndYear) {
    SchemaDatabase data;
    auto insert = [&](const char* year, const char* type, int number) {
        data.db().insertRecord(QStringLiteral("TABFAT01"),
                               {{QStringLiteral("Anndoc"), QLatin1String(year)},
                                {QStringLiteral("TIPDOC"), QLatin1String(type)},
                                {QStringLiteral("Numdoc"), number}});
    };
    // The same number 1 is accepted when either the year or the type differs.
    insert("2026", "R1", 1);
    insert("2026", "F1", 1);
    insert("2027", "R1", 1);
    try {
        insert("2026", "R1", 1);
        // FAIL returns from the test, so it is reached only when the repeat was accepted.
        FAIL() << "a repeated number was accepted";
    } catch (const DbError& error) {
        EXPECT_TRUE(error.isConstraintViolation()) << error.nativeCode().toStdString();
    }
}

TEST(SchemaGuards, ARoomIsNeverBookedTwiceForTheSameNight) {
    SchemaDatabase data;
    Database& db = data.db();
    // insertRecord is given "id" and returns it, so a booking can be edited later by its key.
    auto book = [&](const char* room, QDate first, QDate last) {
        return db.insertRecord(QStringLiteral("Alb_Prenotazioni"),
                               {{QStringLiteral("camera"), QLatin1String(room)},
                                {QStringLiteral("datainizio"), db.dialect().date(first)},
                                {QStringLiteral("datafine"), db.dialect().date(last)}},
                               QStringLiteral("id"));
    };
    const QVariant first = book("101", QDate(2026, 8, 1), QDate(2026, 8, 5));
    // Arriving on the departure day and other rooms are fine.
    book("101", QDate(2026, 8, 6), QDate(2026, 8, 7));
    book("102", QDate(2026, 8, 1), QDate(2026, 8, 5));
    // A single night on the first booking's last day, a stay ending on its first day, and one
    // enclosing it entirely; each overlaps 1–5 August.
    for (const auto& [from, to] : {std::pair{QDate(2026, 8, 5), QDate(2026, 8, 5)},
                                   std::pair{QDate(2026, 7, 30), QDate(2026, 8, 1)},
                                   std::pair{QDate(2026, 7, 1), QDate(2026, 9, 1)}}) {
        try {
            book("101", from, to);
            ADD_FAILURE() << "overlap accepted from " << from.toString().toStdString();
        } catch (const DbError& error) {
            EXPECT_TRUE(error.isConstraintViolation()) << error.nativeCode().toStdString();
        }
    }
    // A booking may be saved again over its own nights, and moved onto another's.
    db.updateRecords(QStringLiteral("Alb_Prenotazioni"), {{QStringLiteral("id"), first}},
                     {{QStringLiteral("datafine"), db.dialect().date(QDate(2026, 8, 4))}});
    EXPECT_THROW(
        db.updateRecords(QStringLiteral("Alb_Prenotazioni"), {{QStringLiteral("id"), first}},
                         {{QStringLiteral("datafine"), db.dialect().date(QDate(2026, 8, 6))}}),
        DbError);
    // Room codes compare without regard to case, like every text.
    book("SUITE", QDate(2026, 8, 2), QDate(2026, 8, 3));
    // "suite" on the 3rd overlaps "SUITE"'s 2–3 August.
    EXPECT_THROW(book("suite", QDate(2026, 8, 3), QDate(2026, 8, 3)), DbError);
}

// Init and demo are each run twice; the counts below are those of a single run, so any duplicated
// row would show.
TEST(AdminCommands, InitAndDemoBuildAWorkingDatabaseTwice) {
    test::TestHome home;
    TestDatabase tdb;
    ScriptedDialogs dialogs;
    const QString location = tdb.location();
    QElapsedTimer timer;
    timer.start();
    admin::init(location, dialogs);
    // The one-second limit on init is checked only outside Postgres.
    if (!TestDatabase::onPostgres()) {
        EXPECT_LT(timer.elapsed(), 1000);
    }
    admin::demo(location, dialogs);
    admin::init(location, dialogs);
    admin::demo(location, dialogs);
    Database& db = tdb.db();
    // Fifty goods articles of type 99, outside the SER category and with codes starting with '0'.
    EXPECT_EQ(db.selectValue(QStringLiteral("SELECT count(*) FROM articoli WHERE tipoart = 99 AND "
                                            "catmerce <> 'SER' AND codart LIKE '0%'")),
              QStringLiteral("50"));
    // The guests' town search has a short list of towns, made once.
    auto towns = Database::open(paths::municipalities());
    EXPECT_EQ(towns->selectValue(QStringLiteral("SELECT count(*) FROM Comuni WHERE Comune = ?"),
                                 {QStringLiteral("TORINO")}),
              QStringLiteral("1"));
    // The towns database must be created under the test home, not in a shared location.
    EXPECT_TRUE(QFileInfo(paths::municipalities()).absoluteFilePath().startsWith(home.path()));
    EXPECT_EQ(db.selectValue(QStringLiteral("SELECT count(*) FROM tipodoc")), QStringLiteral("7"));
    EXPECT_EQ(db.selectValue(QStringLiteral("SELECT nomereport FROM tipodoc WHERE codice = 'O1'")),
              QStringLiteral("fattura.rpt"));
    // The service notes open in the preview, as the invoices do.
    for (const char* type : {"F1", "O1", "O2"}) {
        // Dereferenced directly: each of the three types must have printing data.
        EXPECT_FALSE(documents::typePrinting(db, QLatin1String(type))->direct) << type;
    }
    EXPECT_EQ(db.selectValue(QStringLiteral(
                  "SELECT count(*) FROM multicodici WHERE gruppo = 'TAV' AND sala = '1'")),
              QStringLiteral("12"));
    EXPECT_EQ(db.selectValue(QStringLiteral("SELECT count(*) FROM operatori WHERE codice = '01'")),
              QStringLiteral("1"));
    EXPECT_EQ(db.selectValue(QStringLiteral("SELECT parametro FROM configurazione WHERE comando = "
                                            "'RISTO' AND codice = 'CODCOPERTO'")),
              QStringLiteral("COPERTO"));
    // Bookings around this week with a few charges, added once.
    EXPECT_EQ(db.selectValue(QStringLiteral("SELECT count(*) FROM alb_prenotazioni")),
              QStringLiteral("9"));
    EXPECT_EQ(db.selectValue(QStringLiteral("SELECT count(*) FROM alb_prenotazioniadd")),
              QStringLiteral("4"));
    // The police tables, every guest's data for the report, and a family and
    // a group (a head and two members each) arriving on the same day.
    EXPECT_EQ(db.selectValue(QStringLiteral("SELECT count(*) FROM alloggiati_luoghi")),
              QStringLiteral("19"));
    EXPECT_EQ(db.selectValue(QStringLiteral("SELECT count(*) FROM alloggiati_documenti")),
              QStringLiteral("4"));
    EXPECT_EQ(db.selectValue(QStringLiteral("SELECT count(*) FROM albergo_clienti WHERE sesso IS "
                                            "NULL OR statonascita IS NULL OR statoresidenza IS "
                                            "NULL OR codcittadinanza IS NULL")),
              QStringLiteral("0"));
    // Counts distinct arrival dates and matching head/member rows, joined as "dates/rows": "1/4"
    // means two heads with two members each, all arriving on one date.
    EXPECT_EQ(db.selectValue(QStringLiteral(
                  "SELECT count(DISTINCT p.datainizio) || '/' || count(*) FROM alb_prenotazioni "
                  "p JOIN alb_prenotazionisoggetti s ON s.idprenotazione = p.id WHERE "
                  "(p.tipoalloggiato = 17 AND s.tipoalloggiato = 19) OR (p.tipoalloggiato = 18 "
                  "AND s.tipoalloggiato = 20)")),
              QStringLiteral("1/4"));
    // A day of bills and the day before, added once; the closed ones have their document.
    EXPECT_EQ(db.selectValue(QStringLiteral("SELECT count(*) FROM risto_contitesta")),
              QStringLiteral("11"));
    // Seven of the eleven bills are joined to a tabfat01 document by id and rifdoc.
    EXPECT_EQ(
        db.selectValue(QStringLiteral("SELECT count(*) FROM risto_contitesta t JOIN "
                                      "tabfat01 d ON d.webid = t.id AND d.rifdoc = t.rifdoc")),
        QStringLiteral("7"));
    // After init and demo nothing is left for the upgrade to add.
    EXPECT_EQ(admin::upgrade(location), 0);
}

TEST(AdminCommands, ReportErrorsWithANonZeroExit) {
    TestDatabase tdb;
    // Exit code 1 when a command fails on its database, here demo on an uninitialised database or
    // upgrade on a missing file; 2 for an unknown command or a missing argument.
    EXPECT_EQ(admin::run({QStringLiteral("demo"), tdb.location()}), 1);
    EXPECT_EQ(admin::run({QStringLiteral("sconosciuto"), tdb.location()}), 2);
    EXPECT_EQ(admin::run({QStringLiteral("init")}), 2);
    EXPECT_EQ(admin::run({QStringLiteral("upgrade"), QStringLiteral("/percorso/inesistente.db")}),
              1);
}

} // namespace
} // namespace velmora
