// The hotel situation's commands: reopening, totals, the workbook and the
// import from the previous database.
#include "frame/process_launcher.h"
#include "hotel/hotel_fixture.h"
#include "hotel/situation_export.h"
#include "hotel/situation_screen.h"
#include "support/workbook_cells.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QXmlStreamReader>
#include <algorithm>
#include <gtest/gtest.h>

namespace velmora {
namespace {

using test::cells;
using test::HotelData;
using test::RecordingOpener;

// The shared setup uses level 2 access and two priced rooms. It adds one booking in 101 at 50 per
// night with a board id of 1 and a discount of 5, plus two charges: a meal of 96 and a bar charge
// of 2 at 3.5, which makes 7. The screen period covers the whole month.
class SituationScreenTest : public ::testing::Test {
protected:
    SituationScreenTest() {
        data.run.TempDatabasePath = home.path() + QStringLiteral("/temp_risto.db");
        data.run.DatabasePath = data.tdb.location();
        data.run.AccessLevel = 2;
        data.pricedRoom(QStringLiteral("101"));
        data.pricedRoom(QStringLiteral("102"));
        // The helper's second date is treated as the last night: the totals later count three
        // nights, and the workbook shows a departure one day after it.
        stay = data.booking(QStringLiteral("101"), "01/12/2026", "03/12/2026", "50");
        data.db().execute(QStringLiteral("UPDATE alb_prenotazioni SET riferimento = 'ROSSI', "
                                         "idpensione = 1, sconto = 5 WHERE id = ?"),
                          {stay});
        // The meal charge is written straight into the charges table, with its amount and its
        // total both 96.
        data.db().insertRecord(QStringLiteral("Alb_PrenotazioniADD"),
                               {{QStringLiteral("IdPrenotazione"), stay},
                                {QStringLiteral("Desart"), QStringLiteral("PASTO 4 COPERTI")},
                                {QStringLiteral("Quantita"), 1},
                                {QStringLiteral("Importo"), HotelData::money("96").toVariant()},
                                {QStringLiteral("Totale"), HotelData::money("96").toVariant()}});
        data.charge(stay, QStringLiteral("BAR"), "2", "3.5");
        screen.fromDate = QStringLiteral("01/12/2026");
        screen.toDate = QStringLiteral("31/12/2026");
    }

    // Members are built in declaration order, so the screen, which takes references to data.run
    // and opener, is constructed after both.
    test::TestHome home;
    HotelData data;
    RecordingOpener opener;
    SituationScreen screen{data.run, opener};
    int stay = 0;
};

// At the ordinary level "Qualsiasi" lists only the documented stays, and the
// screen says so: an empty list is not taken for an empty hotel.
TEST_F(SituationScreenTest, TheOrdinaryLevelIsToldWhatQualsiasiLists) {
    // At level 1 the state "Qualsiasi" (0) lists nothing and sets a note, while state 1 lists the
    // open booking. Levels 2 and 3 list it even in state 0.
    const struct {
        int level;
        int state;
        int listed;
        bool noted;
    } cases[] = {{1, 0, 0, true}, {1, 1, 1, false}, {2, 0, 1, false}, {3, 0, 1, false}};
    for (const auto& c : cases) {
        data.run.AccessLevel = c.level;
        screen.state = c.state;
        ASSERT_TRUE(screen.extract());
        EXPECT_EQ(screen.rows().size(), c.listed) << c.level << " " << c.state;
        // The note must be empty exactly when the case expects no note.
        EXPECT_EQ(screen.listNote().isEmpty(), !c.noted) << c.level << " " << c.state;
    }
}

// The list's columns in the words of the reception, not the columns' names.
TEST(SituationColumns, SayWhatTheReceptionReads) {
    // Eighteen captions in a fixed order. Index 15, "Documento", is the cell the reopen test
    // reads.
    EXPECT_EQ(
        SituationScreen::columns(),
        (QStringList{
            QStringLiteral("Arrivo"), QStringLiteral("Partenza"), QStringLiteral("Giorni"),
            QStringLiteral("Camera"), QStringLiteral("Tipo"), QStringLiteral("Riferimento"),
            QStringLiteral("Cod. ospite"), QStringLiteral("Conto ditta"), QStringLiteral("Ospite"),
            QStringLiteral("Ditta"), QStringLiteral("Prezzo giorno"), QStringLiteral("Sconto"),
            QStringLiteral("Tot. Pernott."), QStringLiteral("Addebiti"), QStringLiteral("Totale"),
            QStringLiteral("Documento"), QStringLiteral("Pagamento"), QStringLiteral("Note")}));
}

TEST_F(SituationScreenTest, ReopeningAPreBilledBookingTakesTheWord) {
    // Status 'P' marks the booking as pre-billed, and the Documento cell shows the pre-bill marker
    // for it.
    data.db().execute(QStringLiteral("UPDATE alb_prenotazioni SET status = 'P' WHERE id = ?"),
                      {stay});
    ASSERT_TRUE(screen.extract());
    ASSERT_EQ(screen.rows().size(), 1);
    EXPECT_EQ(screen.cell(0, 15), QStringLiteral("PRE-CONTO ***"));
    screen.select(0);
    // The password answer is case-sensitive: a lower-case answer leaves the status at 'P'.
    data.dialogs.answerPrompt(QStringLiteral("tolven"));
    screen.reopen();
    EXPECT_EQ(
        data.value(QStringLiteral("SELECT status FROM alb_prenotazioni WHERE id = ?"), {stay}),
        QStringLiteral("P"));
    data.dialogs.answerPrompt(QStringLiteral("TOLVEN"));
    screen.reopen();
    // Both attempts asked the same question, which names the booking's id.
    EXPECT_EQ(data.dialogs.takeQuestions(),
              QStringList(2, QStringLiteral("Digita la password se davvero vuoi riaprire la "
                                            "prenotazione %1. La password è TOLVEN")
                                 .arg(stay)));
    const auto done = data.dialogs.takeMessages();
    ASSERT_EQ(done.size(), 1);
    EXPECT_EQ(done[0].text, QStringLiteral("Record aggiornati: 1"));
    EXPECT_EQ(done[0].title, QStringLiteral("Attenzione!"));
    // A successful reopen clears the status to empty and reports one updated record.
    EXPECT_EQ(
        data.value(QStringLiteral("SELECT status FROM alb_prenotazioni WHERE id = ?"), {stay}),
        QString());
    // Open now, or with its document: nothing to reopen.
    screen.select(0);
    // An open booking cannot be reopened: the screen refuses it with a text.
    screen.reopen();
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList{QStringLiteral("Presente documento o documento già aperto")});
    // Deleted by another workstation while listed: told, and the list follows.
    data.db().execute(QStringLiteral("DELETE FROM alb_prenotazioniadd WHERE idprenotazione = ?"),
                      {stay});
    data.db().execute(QStringLiteral("DELETE FROM alb_prenotazioni WHERE id = ?"), {stay});
    screen.select(0);
    screen.reopen();
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList{QStringLiteral("La prenotazione %1 non esiste più.").arg(stay)});
    EXPECT_TRUE(screen.rows().isEmpty());
}

TEST_F(SituationScreenTest, TheTotalsGoToTheRoomsSummary) {
    // The summary screen is answered as accepted, so totals() runs to the end.
    data.dialogs.answerScreen([](const ScreenRequest&) { return ScreenResult{true, {}}; });
    screen.totals();
    const auto screens = data.dialogs.takeScreenRequests();
    ASSERT_EQ(screens.size(), 1);
    EXPECT_TRUE(screens[0].is<RoomsSummaryRequest>()) << screens[0].name();
    // The summary gets the period start from the screen's from-date.
    EXPECT_EQ(data.run.PeriodStart, QStringLiteral("01/12/2026"));
    auto temp = Database::open(data.run.TempDatabasePath);
    // 3 nights at 50, less 5, and 96 + 7 of charges.
    EXPECT_EQ(temp->selectValue(QStringLiteral("SELECT codpag || ' ' || descrpag || ' ' || "
                                               "totgiorni FROM conti_rieptotali")),
              QStringLiteral("XXX SOSPESI 3"));
    EXPECT_EQ(
        Decimal::fromVariant(
            temp->selectRow(QStringLiteral("SELECT totalbergo FROM conti_rieptotali"))->value(0)),
        HotelData::money("248"));
    // The single booking is copied into the temporary bookings table.
    EXPECT_EQ(temp->selectValue(QStringLiteral("SELECT count(*) FROM tmp_prenotazioni")),
              QStringLiteral("1"));
}

// The workbook holds typed cells: numbers, dates as formatted serials,
// amounts as numbers; the header row is frozen.
TEST_F(SituationScreenTest, TheWorkbookReadBack) {
    // A successful export shows one "Fatto!" message naming the file, passes the same path to the
    // opener, and leaves no ".part" file beside it.
    screen.exportWorkbook();
    const auto told = data.dialogs.takeMessages();
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0].title, QStringLiteral("Fatto!"));
    ASSERT_EQ(opener.opened.size(), 1);
    const QString file = opener.opened[0];
    EXPECT_EQ(told[0].text, QStringLiteral("Fatto! - Creato file ") + file);
    EXPECT_TRUE(QFileInfo(file).fileName().startsWith(QLatin1String("AlbergoDettaglio")));
    EXPECT_TRUE(file.endsWith(QLatin1String(".xlsx")));
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral(".part")));

    // cells() maps each cell reference of a sheet to "type:value", with "pane" naming the frozen
    // pane's top-left cell. A trailing "@" marks a value with a number format, which is used for
    // dates and amounts.
    const auto detail = cells(file, 1);
    EXPECT_EQ(detail.value(QStringLiteral("pane")), QStringLiteral("A2"));
    EXPECT_EQ(detail.value(QStringLiteral("A1")), QStringLiteral("s:Prenotazione"));
    EXPECT_EQ(detail.value(QStringLiteral("L1")), QStringLiteral("s:Addebito"));
    // The stay: 3 nights at 50 less 5; then the meal and the bar.
    EXPECT_EQ(detail.value(QStringLiteral("A2")), QStringLiteral("n:%1").arg(stay));
    EXPECT_EQ(detail.value(QStringLiteral("B2")), QStringLiteral("s:101"));
    EXPECT_EQ(detail.value(QStringLiteral("C2")), QStringLiteral("n:46357@")); // 01/12/2026
    EXPECT_EQ(detail.value(QStringLiteral("D2")), QStringLiteral("n:46360@")); // 04/12/2026
    EXPECT_EQ(detail.value(QStringLiteral("E2")), QStringLiteral("n:2"));
    EXPECT_EQ(detail.value(QStringLiteral("F2")), QStringLiteral("n:3"));
    EXPECT_EQ(detail.value(QStringLiteral("G2")), QStringLiteral("s:MEZZA PENSIONE"));
    // This count has no number format, so it is written as 3 and not as "3.".
    EXPECT_EQ(detail.value(QStringLiteral("K2")), QStringLiteral("n:3")); // general: 3, not "3."
    // The first line is the stay itself, at 3 × 50 − 5 = 145. The meal and the bar charge follow
    // on rows 3 and 4.
    EXPECT_EQ(detail.value(QStringLiteral("L2")), QStringLiteral("n:145@"));
    EXPECT_EQ(detail.value(QStringLiteral("L3")), QStringLiteral("n:96@"));
    EXPECT_EQ(detail.value(QStringLiteral("M3")), QStringLiteral("n:4"));
    EXPECT_EQ(detail.value(QStringLiteral("N3")), QStringLiteral("s:PASTO 4 COPERTI"));
    EXPECT_EQ(detail.value(QStringLiteral("C3")), QStringLiteral("n:46357@"));
    EXPECT_EQ(detail.value(QStringLiteral("L4")), QStringLiteral("n:7@"));
    // Only three detail lines exist, so row 5 is empty.
    EXPECT_FALSE(detail.contains(QStringLiteral("A5")));

    // Only its owner reads it: it holds the guests' data.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    // None of the group or other permission bits may be set on the file.
    EXPECT_EQ(QFile::permissions(file) & others, QFileDevice::Permissions());
    EXPECT_TRUE(QFile::permissions(file) & QFileDevice::ReadOwner);

    // The board and the room type by name.
    const auto headers = cells(file, 2);
    EXPECT_EQ(headers.value(QStringLiteral("A2")), QStringLiteral("n:%1").arg(stay));
    EXPECT_EQ(headers.value(QStringLiteral("C2")), QStringLiteral("s:Mezza Pensione"));
    EXPECT_EQ(headers.value(QStringLiteral("H2")), QStringLiteral("s:Matrimoniale"));
    EXPECT_EQ(headers.value(QStringLiteral("E2")), QStringLiteral("n:46359@")); // last night
    EXPECT_EQ(headers.value(QStringLiteral("G2")), QStringLiteral("n:145@"));
    EXPECT_FALSE(headers.contains(QStringLiteral("A3")));
}

// The workbook holds the rows the list's filters choose.
TEST_F(SituationScreenTest, TheWorkbookFollowsTheFilters) {
    // A pre-billed booking in 102 and a test booking in 101 (the last argument) are added. The
    // update gives both the same reference, sets 'P' on the first only, and sets an empty status
    // on the test one.
    const int preBilled = data.booking(QStringLiteral("102"), "05/12/2026", "06/12/2026", "60");
    const int test = data.booking(QStringLiteral("101"), "10/12/2026", "11/12/2026", "70", true);
    data.db().execute(QStringLiteral("UPDATE alb_prenotazioni SET riferimento = 'ALTRO', "
                                     "status = CASE WHEN id = ? THEN 'P' ELSE '' END "
                                     "WHERE id IN (?, ?)"),
                      {preBilled, preBilled, test});
    const struct {
        int state;
        int test;
        QList<int> listed;
    } cases[] = {
        {1, 0, {stay}},                  // "Aperti ", "No test"
        {1, 2, {stay, test}},            // "Aperti ", " Tutti "
        {2, 2, {preBilled}},             // "Preconto"
        {0, 1, {test}},                  // "Qualsiasi ", "Si Test"
        {0, 2, {stay, preBilled, test}}, // "Qualsiasi ", " Tutti "
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << ", test " << c.test);
        screen.state = c.state;
        screen.test = c.test;
        // Each case re-extracts under the new filters and then exports. The workbook's booking
        // sheet must hold the same ids as the list.
        ASSERT_TRUE(screen.extract());
        QList<int> listed;
        for (const SituationRow& row : screen.rows()) {
            listed << row.id;
        }
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, c.listed);

        opener.opened.clear();
        screen.exportWorkbook();
        EXPECT_EQ(data.dialogs.takeMessages().value(0).title, QStringLiteral("Fatto!"));
        ASSERT_EQ(opener.opened.size(), 1);
        QList<int> exported;
        // Column A of sheet 2, below its header, holds the booking ids; mid(2) strips the "n:"
        // prefix.
        for (const auto& [ref, value] : cells(opener.opened[0], 2).asKeyValueRange()) {
            if (ref.startsWith(QLatin1Char('A')) && ref != QLatin1String("A1")) {
                exported << value.mid(2).toInt();
            }
        }
        std::sort(exported.begin(), exported.end());
        EXPECT_EQ(exported, c.listed);
        // Each case removes its workbook after checking it.
        QFile::remove(opener.opened[0]);
    }
}

// A cell holds at most 32,767 characters: a longer text is cut, with a mark.
TEST(SituationWorkbook, ALongTextIsCutWithAMark) {
    // The emoji takes two UTF-16 units. Placed at limit − 2 and limit − 1, keeping limit − 1 units
    // would split it, so the text is cut at limit − 2 and the ellipsis is added there.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
    const struct {
        QString text;
        QString cell;
    } cases[] = {
        {QString(), QString()},
        {QString(kCellTextLimit, QLatin1Char('a')), QString(kCellTextLimit, QLatin1Char('a'))},
        {QString(kCellTextLimit + 1, QLatin1Char('a')),
         QString(kCellTextLimit - 1, QLatin1Char('a')) + QChar(0x2026)},
        // The cut never halves a character.
        {QString(kCellTextLimit - 2, QLatin1Char('a')) + emoji + QStringLiteral("b"),
         QString(kCellTextLimit - 2, QLatin1Char('a')) + QChar(0x2026)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cellText(c.text), c.cell) << c.text.size();
    }

    // Writing the workbook directly also applies the cut: on sheet 1 to the service text (column
    // N), and on sheet 2 to the reference (column I).
    test::TestHome home;
    SituationExport rows;
    ExportHeader header;
    header.booking = 7;
    header.reference = QString(40000, QLatin1Char('r'));
    rows.headers << header;
    ExportLine line;
    line.booking = 7;
    line.service = QString(40000, QLatin1Char('s'));
    rows.lines << line;
    const QString file = home.path() + QStringLiteral("/lungo.xlsx");
    // An empty returned string means the workbook was written.
    EXPECT_EQ(writeSituationWorkbook(file, rows), QString());
    const QString cut = QString(kCellTextLimit - 1, QLatin1Char('s')) + QChar(0x2026);
    EXPECT_EQ(cells(file, 1).value(QStringLiteral("N2")), QStringLiteral("s:") + cut);
    EXPECT_EQ(cells(file, 2).value(QStringLiteral("I2")),
              QStringLiteral("s:") + QString(kCellTextLimit - 1, QLatin1Char('r')) + QChar(0x2026));
}

TEST_F(SituationScreenTest, AnExportThatCannotBeWrittenLeavesNoFile) {
    // The export folder's name is taken by a file.
    home.write(QStringLiteral("norva2000/export"), "occupato");
    screen.exportWorkbook();
    const QStringList texts = data.dialogs.takeTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(QLatin1String("Impossibile creare"))) << texts[0].toStdString();
    EXPECT_TRUE(opener.opened.isEmpty());

    // Dates in the wrong order, or not dates.
    for (const auto& [from, to] :
         {std::pair{"10/12/2026", "01/12/2026"}, std::pair{"31/02/2026", "01/12/2026"}}) {
        screen.fromDate = QLatin1String(from);
        screen.toDate = QLatin1String(to);
        screen.exportWorkbook();
        EXPECT_EQ(data.dialogs.takeTexts().size(), 1);
    }
    EXPECT_TRUE(opener.opened.isEmpty());
}

// --- The import of the closed bookings from the previous database.
// The previous database is a file, or a database of the run's server (the
// working one is on the run's engine).
class SituationImportTest : public ::testing::TestWithParam<bool> {
protected:
    // The true parameter puts the previous database on the PostgreSQL server of the run, and is
    // skipped elsewhere. The false parameter uses a file in the test home.
    void SetUp() override {
        if (GetParam() && !test::TestDatabase::onPostgres()) {
            GTEST_SKIP() << "needs the PostgreSQL server of the run";
        }
        data.run.TempDatabasePath = home.path() + QStringLiteral("/temp_risto.db");
        data.run.DatabasePath = data.tdb.location();
        data.run.AccessLevel = 3;
        QString location = home.path() + QStringLiteral("/precedente.db");
        if (GetParam()) {
            server = std::make_unique<test::TestDatabase>();
            location = server->location();
        }
        // The previous database gets the main schema. The user file in the test home gives its
        // location on the first line, and the import reads the location from there.
        previous = Database::open(location, Database::OpenMode::CreateIfMissing);
        schema::createMain(*previous);
        home.write(QStringLiteral("norva_loc/user.txt"),
                   (location + QStringLiteral("\n01\n")).toUtf8());
        // Each booking starts two days before its last night, and uses its room code as its
        // reference.
        auto booking = [&](const char* room, const QDate& last, const char* status) {
            return previous
                ->insertRecord(
                    QStringLiteral("Alb_Prenotazioni"),
                    {{QStringLiteral("camera"), QLatin1String(room)},
                     {QStringLiteral("datainizio"), previous->dialect().date(last.addDays(-2))},
                     {QStringLiteral("datafine"), previous->dialect().date(last)},
                     {QStringLiteral("riferimento"), QLatin1String(room)},
                     {QStringLiteral("Status"), QLatin1String(status)}},
                    QStringLiteral("id"))
                .toInt();
        };
        // The previous database's guests are numbered from 1, as the working
        // database's own are.
        auto guest = [&](const char* name, const char* taxCode) {
            return previous
                ->insertRecord(QStringLiteral("Albergo_Clienti"),
                               {{QStringLiteral("Nominativo"), QLatin1String(name)},
                                {QStringLiteral("CodiceFiscale"), QLatin1String(taxCode)}},
                               QStringLiteral("ID"))
                .toInt();
        };
        // The second guest's name and tax code differ from the working database's matching guest
        // only in case and trailing space.
        const int stranger = guest("NERI LUCA", "");
        const int known = guest("Verdi Anna ", "vrdnna80a41h501x");
        // With the cutoff date set below, only the first booking is both pre-billed and ended
        // before the cutoff. The second is open, and the third ends after the cutoff.
        closed = booking("201", QDate(2026, 11, 30), "P");
        open = booking("202", QDate(2026, 11, 30), "");
        later = booking("203", QDate(2026, 12, 20), "P");
        // Every previous booking's main guest is the first guest, whose id 1 is also the id of a
        // different working guest.
        previous->execute(QStringLiteral("UPDATE alb_prenotazioni SET idospite = ?"), {stranger});
        // The first charge is a meal of that database's bill 17.
        int bill = 17;
        // The closed booking gets two charges, the first tied to bill 17 and the second to bill 0.
        // The open booking gets one charge with bill 0.
        for (int id : {closed, closed, open}) {
            previous->insertRecord(QStringLiteral("Alb_PrenotazioniADD"),
                                   {{QStringLiteral("IdPrenotazione"), id},
                                    {QStringLiteral("IdConto"), bill},
                                    {QStringLiteral("Totale"), 10}});
            bill = 0;
        }
        previous->insertRecord(
            QStringLiteral("Alb_Prenotazionisoggetti"),
            {{QStringLiteral("IdPrenotazione"), closed}, {QStringLiteral("IdCliente"), known}});
        // The working database has guests of its own, one of them the same
        // person as the previous database's second, and an open booking.
        data.guest(QStringLiteral("ROSSI MARIO"));
        data.guest(QStringLiteral("BIANCHI LAURA"));
        // The working database's copy of the same guest has the tax code in upper case.
        verdi = data.guest(QStringLiteral("VERDI ANNA"), {},
                           {{QStringLiteral("CodiceFiscale"), QStringLiteral("VRDNNA80A41H501X")}});
        // ... and a charge of its own bill 17.
        const int mine =
            data.booking(QStringLiteral("101"), QDate(2026, 12, 1), QDate(2026, 12, 2));
        // The working database also has a bill 17 of its own, on a booking whose main guest is its
        // guest 1.
        data.db().execute(QStringLiteral("UPDATE alb_prenotazioni SET idospite = 1 WHERE id = ?"),
                          {mine});
        data.db().insertRecord(
            QStringLiteral("Alb_PrenotazioniADD"),
            {{QStringLiteral("IdPrenotazione"), mine}, {QStringLiteral("IdConto"), 17}});
        screen.toDate = QStringLiteral("12/12/2026");
    }
    // Turns the bookings, charges and booking guests into ordered, pipe-joined strings, so that
    // the whole state can be compared before and after.
    QStringList snapshot(Database& db) {
        QStringList out;
        for (const char* sql :
             {"SELECT id, camera, status FROM alb_prenotazioni ORDER BY id",
              "SELECT id, idprenotazione, idconto FROM alb_prenotazioniadd ORDER BY id",
              "SELECT idprenotazione, idcliente FROM alb_prenotazionisoggetti ORDER BY 1, 2"}) {
            for (const auto& row : db.selectRows(QLatin1String(sql))) {
                QStringList fields;
                for (int i = 0; i < row.count(); ++i) {
                    fields << row.value(i).toString();
                }
                out << fields.join(QLatin1Char('|'));
            }
        }
        return out;
    }
    // The statement fails whenever it meets the table.
    void breakOn(Database& db, const char* statement, const char* table) {
        const QString when = QLatin1String(statement);
        const QString on = QLatin1String(table);
        if (db.dialect().isPostgres()) {
            db.execute(QStringLiteral("CREATE OR REPLACE FUNCTION guasto() RETURNS trigger "
                                      "LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'guasto "
                                      "simulato'; END $$"));
            db.execute(QStringLiteral("CREATE TRIGGER guasto BEFORE %1 ON %2 FOR EACH ROW "
                                      "EXECUTE FUNCTION guasto()")
                           .arg(when, on));
        } else {
            db.execute(QStringLiteral("CREATE TRIGGER guasto BEFORE %1 ON %2 BEGIN "
                                      "SELECT RAISE(ABORT, 'guasto simulato'); END")
                           .arg(when, on));
        }
    }
    // PostgreSQL's DROP TRIGGER needs the table name, while SQLite's takes only the trigger name.
    void mend(Database& db, const char* table) {
        db.execute(db.dialect().isPostgres()
                       ? QStringLiteral("DROP TRIGGER guasto ON %1").arg(QLatin1String(table))
                       : QStringLiteral("DROP TRIGGER guasto"));
    }
    // Answers the password prompt and checks that the one question names the cutoff date. It
    // returns the single message; value(0) gives an empty message when there is none.
    test::ScriptedDialogs::Message runImport() {
        data.dialogs.answerPrompt(QStringLiteral("Peltrix"));
        screen.importFromPrevious();
        EXPECT_EQ(data.dialogs.takeQuestions(),
                  QStringList{QStringLiteral("Importazione movimenti da versione precedente fino "
                                             "alla data 12/12/2026.Per eseguire digitare la "
                                             "password")});
        const auto messages = data.dialogs.takeMessages();
        EXPECT_EQ(messages.size(), 1);
        return messages.value(0);
    }

    test::TestHome home;
    HotelData data;
    std::unique_ptr<test::TestDatabase> server;
    std::unique_ptr<Database> previous;
    RecordingOpener opener;
    SituationScreen screen{data.run, opener};
    // Ids of the previous database's closed, open and later bookings, and of the working
    // database's copy of the matched guest.
    int closed = 0, open = 0, later = 0, verdi = 0;
};

TEST_P(SituationImportTest, TheClosedBookingsMoveWithTheirChargesAndGuests) {
    const auto done = runImport();
    EXPECT_EQ(done.title, QStringLiteral("Fatto!"));
    // One closed booking, its two charges and one new guest are reported.
    EXPECT_EQ(done.text, QStringLiteral("Esportazione completata\n1 prenotazioni chiuse, 2 "
                                        "addebiti e 1 ospiti aggiunti importati."));
    // The previous database keeps the open one and the later one.
    EXPECT_EQ(snapshot(*previous).filter(QStringLiteral("|P")).size(), 1);
    EXPECT_EQ(previous->selectValue(QStringLiteral("SELECT count(*) FROM alb_prenotazioni")),
              QStringLiteral("2"));
    EXPECT_EQ(previous->selectValue(QStringLiteral("SELECT count(*) FROM alb_prenotazioniadd")),
              QStringLiteral("1"));
    // Here under a new number, its charges without the other database's bill.
    const auto moved =
        data.db().selectRow(QStringLiteral("SELECT id FROM alb_prenotazioni WHERE camera = '201'"));
    ASSERT_TRUE(moved);
    const int id = moved->value(0).toInt();
    // Both moved charges carry bill 0, so neither is tied to the working database's own bill 17.
    EXPECT_EQ(data.value(QStringLiteral("SELECT count(*) FROM alb_prenotazioniadd WHERE "
                                        "idprenotazione = ? AND idconto = 0"),
                         {id}),
              QStringLiteral("2"));
    // Its guests are the working database's: the same person found by name
    // and tax code, the other one added.
    EXPECT_EQ(data.value(QStringLiteral("SELECT idcliente FROM alb_prenotazionisoggetti WHERE "
                                        "idprenotazione = ?"),
                         {id}),
              QString::number(verdi));
    // The main guest is added as a new guest, and is not matched to working guest 1, which shared
    // its previous id.
    EXPECT_EQ(data.value(QStringLiteral("SELECT c.nominativo FROM alb_prenotazioni p JOIN "
                                        "albergo_clienti c ON c.id = p.idospite WHERE p.id = ?"),
                         {id}),
              QStringLiteral("NERI LUCA"));
}

// The working database's rows as they are, each after its table's name:
// its guests, bookings, charges and codes.
QStringList workingRows(Database& db) {
    QStringList out;
    for (const auto& [table, sql] :
         {std::pair{"guests", "SELECT id, nominativo, codicefiscale FROM albergo_clienti"},
          std::pair{"bookings", "SELECT id, camera, idospite, status, datainizio, datafine FROM "
                                "alb_prenotazioni"},
          std::pair{"charges", "SELECT id, idprenotazione, idconto FROM alb_prenotazioniadd"},
          std::pair{"codes", "SELECT id, gruppo, codice, descrizione FROM multicodici"},
          std::pair{"dishes", "SELECT codart, desart FROM articoli"},
          std::pair{"categories", "SELECT id, codice, descrizione FROM risto_categ"}}) {
        for (const auto& row : db.selectRows(QLatin1String(sql) + QStringLiteral(" ORDER BY 1"))) {
            QStringList fields{QLatin1String(table)};
            for (int i = 0; i < row.count(); ++i) {
                fields << row.value(i).toString();
            }
            out << fields.join(QLatin1Char('|'));
        }
    }
    return out;
}

TEST_P(SituationImportTest, TheWorkingDatabaseKeepsEveryRowItHasAndGainsWhatItLacks) {
    auto code = [](Database& db, const char* group, const char* value, const char* description) {
        db.insertRecord(QStringLiteral("multicodici"),
                        {{QStringLiteral("gruppo"), QLatin1String(group)},
                         {QStringLiteral("codice"), QLatin1String(value)},
                         {QStringLiteral("descrizione"), QLatin1String(description)}});
    };
    auto dish = [](Database& db, const char* value, const char* name) {
        db.insertRecord(QStringLiteral("articoli"),
                        {{QStringLiteral("codart"), QLatin1String(value)},
                         {QStringLiteral("desart"), QLatin1String(name)}});
    };
    auto category = [](Database& db, const char* value, const char* name) {
        db.insertRecord(QStringLiteral("risto_categ"),
                        {{QStringLiteral("codice"), QLatin1String(value)},
                         {QStringLiteral("descrizione"), QLatin1String(name)}});
    };
    // The previous database's codes, dishes and categories partly overlap the working ones. An
    // entry already present keeps its working description, and the category "pri" counts as the
    // working "PRI", so only one of each kind is new.
    code(*previous, "SAL", "1", "SALA VECCHIA");
    code(*previous, "TAV", "007", "Tavolo 007");
    dish(*previous, "0000001", "LASAGNE");
    dish(*previous, "0000002", "TIRAMISU");
    category(*previous, "pri", "PRIMI VECCHI");
    category(*previous, "SEC", "SECONDI");
    code(data.db(), "ADD", "1", "MARCO");
    code(data.db(), "SAL", "1", "SALA");
    dish(data.db(), "0000001", "LASAGNE AL FORNO");
    category(data.db(), "PRI", "PRIMI");
    const QStringList before = workingRows(data.db());

    // The import runs twice, and the gains are counted against the state before the first run. The
    // expected single gain per table shows that the second run adds nothing more.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        EXPECT_EQ(runImport().title, QStringLiteral("Fatto!"));
        QStringList after = workingRows(data.db());
        // removeOne consumes each earlier row once, so any row that changed or vanished fails
        // here.
        for (const QString& row : before) {
            EXPECT_TRUE(after.removeOne(row)) << "changed or gone: " << row.toStdString();
        }
        // What it gained, once: the guest it did not know, the codes it
        // lacked, the closed booking with its two charges.
        QMap<QString, int> gained;
        for (const QString& row : after) {
            ++gained[row.section(QLatin1Char('|'), 0, 0)];
        }
        EXPECT_EQ(gained, (QMap<QString, int>{{QStringLiteral("guests"), 1},
                                              {QStringLiteral("bookings"), 1},
                                              {QStringLiteral("charges"), 2},
                                              {QStringLiteral("codes"), 1},
                                              {QStringLiteral("dishes"), 1},
                                              {QStringLiteral("categories"), 1}}))
            << after.join(QLatin1Char(' ')).toStdString();
    }
    EXPECT_EQ(data.value(QStringLiteral("SELECT c.nominativo FROM alb_prenotazioni p JOIN "
                                        "albergo_clienti c ON c.id = p.idospite WHERE "
                                        "p.camera = '201'")),
              QStringLiteral("NERI LUCA"));
    EXPECT_EQ(
        data.value(QStringLiteral("SELECT descrizione FROM multicodici WHERE codice = '007'")),
        QStringLiteral("Tavolo 007"));
    EXPECT_EQ(data.value(QStringLiteral("SELECT desart FROM articoli WHERE codart = '0000002'")),
              QStringLiteral("TIRAMISU"));
    EXPECT_EQ(
        data.value(QStringLiteral("SELECT descrizione FROM risto_categ WHERE codice = 'SEC'")),
        QStringLiteral("SECONDI"));
}

TEST_P(SituationImportTest, AFailureLeavesBothDatabasesAsTheyWere) {
    // The import is made to fail once on the previous database, when deleting a booking, and once
    // on the working database, when inserting a booking's guest.
    for (const auto& [where, statement, table] :
         {std::tuple{"previous", "DELETE", "alb_prenotazioni"},
          std::tuple{"working", "INSERT", "alb_prenotazionisoggetti"}}) {
        SCOPED_TRACE(where);
        Database& broken =
            QLatin1String(where) == QLatin1String("previous") ? *previous : data.db();
        breakOn(broken, statement, table);
        const QStringList before = snapshot(*previous);
        const QStringList here = snapshot(data.db());
        const auto failed = runImport();
        // The failure message carries the trigger's error text, and both snapshots must match
        // their state before the run.
        EXPECT_TRUE(failed.text.contains(QStringLiteral("guasto simulato")))
            << failed.text.toStdString();
        EXPECT_EQ(snapshot(*previous), before);
        EXPECT_EQ(snapshot(data.db()), here);
        // The trigger is removed before the next case.
        mend(broken, table);
    }
}

TEST_P(SituationImportTest, OnlyTheAssistanceImportsAndASourceThatIsNoDatabaseIsRefused) {
    // At level 2 the import is not offered, and calling it asks nothing: no prompt is answered and
    // no question is queued.
    data.run.AccessLevel = 2;
    EXPECT_FALSE(screen.importAvailable());
    screen.importFromPrevious(); // nothing asked
    data.run.AccessLevel = 3;
    // The user file now points at a plain text file. The import is refused with one of two
    // messages, and the working database stays unchanged.
    const QString notADatabase = home.write(QStringLiteral("testo.db"), "non sono un database");
    home.write(QStringLiteral("norva_loc/user.txt"),
               (notADatabase + QStringLiteral("\n")).toUtf8());
    const QStringList here = snapshot(data.db());
    const auto refused = runImport();
    EXPECT_TRUE(refused.text.startsWith(QLatin1String("Impossibile aprire")) ||
                refused.text.startsWith(QLatin1String("Trasferimento non eseguito")))
        << refused.text.toStdString();
    EXPECT_EQ(snapshot(data.db()), here);
}

// Each test runs once with the previous database in a file and once on the server, with the suite
// named after each.
INSTANTIATE_TEST_SUITE_P(PreviousDatabase, SituationImportTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return std::string(param.param ? "OnTheServer" : "InAFile");
                         });

} // namespace
} // namespace velmora
