/*
 * Checks the hotel's monthly duties against one fixed set of stays: the tourist-tax return of a
 * month, how a typed month is read, the statistics month on screen, in print and as a file, and
 * the editing of tax rates and their rules. The fixture fills one database through HotelData with
 * a rate, an exemption, an exempt age and five bookings. Each test then builds a screen on
 * data.run and drives it. Printing reaches the fixture's Viewer, which keeps each rendered HTML
 * page. Exporting reaches the RecordingOpener, whose list of opened paths the tests read back,
 * while dialog texts collect in data.dialogs and are taken after each step.
 */
#include "frame/report/report_engine.h"
#include "frame/settings_store.h"
#include "hotel/duties/istat_store.h"
#include "hotel/hotel_fixture.h"
#include "hotel/istat_report_screen.h"
#include "hotel/tax_return_screen.h"
#include "hotel/tax_tables_screens.h"
#include "support/workbook_cells.h"
#include "support/workstation.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmora {
namespace {

using test::HotelData;

// Report viewer that displays nothing: each preview appends the rendered HTML to shown and returns
// true, so a test can count prints and search their text.
class Viewer : public ReportViewer {
public:
    bool preview(const RenderedReport& report) override {
        shown << report.html;
        return true;
    }
    QStringList shown;
};

// November 2026 at 2,00 a night, children under 14 exempt, and four stays
// leaving in the month or just around it:
// - leaving 01/11 (one adult, one night): 2,00;
// - 28/10 to 03/11, an adult and an 8-year-old: 6 nights taxed, 6 exempt, 12,00;
// - 27/11 to 30/11, the driver exempt for a reason and an adult: 3 and 3, 6,00;
// - leaving 01/12, and a test booking leaving in November: not in the return.
class MonthlyDutiesTest : public ::testing::Test {
protected:
    MonthlyDutiesTest() {
        // Report output goes to a database file under home, and layouts are read from the source
        // tree. viewer is already built here, since all members are constructed before the
        // constructor body runs.
        data.run.TempDatabasePath = home.path() + QStringLiteral("/temp_risto.db");
        data.run.InstallDir = QStringLiteral(VELMORA_SOURCE_DIR "/layouts/");
        data.run.reportViewer = &viewer;
        Database& db = data.db();
        // One rate of 2 covers all of 2026 and 2027, so every fixture night is taxed at 2. The
        // rate tests later load it as the single existing row and collide with its last day,
        // 31/12/2027.
        data.taxRate(QDate(2026, 1, 1), QDate(2027, 12, 31), Decimal(2));
        data.taxExemption(QStringLiteral("AUT"), QStringLiteral("Autista di pullman"));
        SettingsStore settings(db, data.dialogs);
        // Guests under 14 are exempt: the child born in 2018 is 8 in 2026 and falls under the
        // limit, while the adults born in 1980 do not.
        settings.WriteSetting(QStringLiteral("TASSA_ETA_ESENTE"), QStringLiteral("14"));
        // A stay takes its last night, not its departure: this one ends on 31/10 and leaves on
        // 01/11, so its single night belongs to November's return.
        first = stay("101", "31/10/2026", "31/10/2026", {adult("VERDI ADA")});
        // Nights 28/10 to 02/11 make six, with departure on 03/11. That gives six taxed nights for
        // the father and six exempt ones for the child, all counted in November although most fall
        // in October.
        family =
            stay("102", "28/10/2026", "02/11/2026", {adult("ROSSI MARIO"), child("ROSSI LUCA")});
        // The exemption code is stored on the booking row beside its own guest. The return counts
        // one exempt guest for 3 nights and taxes the other adult's 3.
        coach = stay("103", "27/11/2026", "29/11/2026", {adult("NERI UGO"), adult("BLU ANNA")},
                     QStringLiteral("AUT"));
        // Last night 30/11 means departure 01/12, so this stay belongs to December and is not
        // among November's three.
        stay("104", "28/11/2026", "30/11/2026", {adult("GIALLI PIO")});
        // Flagged as a test booking once created; it leaves within November, yet the return must
        // skip it.
        const int test = stay("105", "10/11/2026", "11/11/2026", {adult("PROVA")});
        db.execute(QStringLiteral("UPDATE alb_prenotazioni SET flgtest = ? WHERE id = ?"),
                   {true, test});
    }
    // Born in 1980 makes an adult and born in 2018 makes a child under the exempt age for any date
    // these tests use.
    int adult(const char* name) { return guestBorn(name, QDate(1980, 5, 5)); }
    int child(const char* name) { return guestBorn(name, QDate(2018, 5, 5)); }
    // Creates a guest from TRENTO whose birth date is written in the database dialect's date form,
    // and returns the new id.
    int guestBorn(const char* name, const QDate& born) {
        return data.guest(QLatin1String(name), QStringLiteral("TRENTO"),
                          {{QStringLiteral("DataNascita"), data.db().dialect().date(born)}});
    }
    // The first guest is the booking's own; the others follow it.
    int stay(const char* room, const char* arrival, const char* lastNight, QList<int> guests,
             const QString& ownExemption = {}) {
        // Arrival and last night are parsed by HotelData::day from text such as 31/10/2026.
        const int id =
            data.booking(QLatin1String(room), HotelData::day(arrival), HotelData::day(lastNight));
        // takeFirst removes the owner from guests, so guests must not be empty, and the loop below
        // sees only the further guests.
        data.db().execute(
            QStringLiteral("UPDATE alb_prenotazioni SET idospite = ?, esenzione = ? WHERE id = ?"),
            {guests.takeFirst(), ownExemption, id});
        for (int guest : guests) {
            // Each further guest becomes its own linked record; the return counts them together
            // with the owner, as the family's two guests show.
            data.db().insertRecord(QStringLiteral("Alb_Prenotazionisoggetti"),
                                   {{QStringLiteral("IdPrenotazione"), id},
                                    {QStringLiteral("IdCliente"), guest},
                                    {QStringLiteral("TipoAlloggiato"), 19}},
                                   QStringLiteral("id"));
        }
        return id;
    }

    test::TestHome home;
    HotelData data;
    Viewer viewer;
    test::RecordingOpener opener;
    // Ids of the three stays the November return lists, in the order the return is expected to
    // give them.
    int first = 0;
    int family = 0;
    int coach = 0;
};

TEST_F(MonthlyDutiesTest, TheTaxReturnOfAMonthEqualsTheHandCount) {
    TaxReturnScreen screen(data.run, opener);
    screen.month = QStringLiteral("11/2026");
    ASSERT_TRUE(screen.extract());
    const hotel::tax::MonthlyReturn& r = screen.monthlyReturn();
    // Three of the five bookings: 104 leaves in December and 105 is a test booking.
    ASSERT_EQ(r.stays.size(), 3);
    // Expected amounts use a dot for HotelData::money, while the screen's cells and summary show a
    // comma.
    const struct {
        int booking;
        int guests;
        int taxed;
        int exempt;
        const char* amount;
    } expected[] = {{first, 1, 1, 0, "2.00"}, {family, 2, 6, 6, "12.00"}, {coach, 2, 3, 3, "6.00"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.stays[i].bookingId, expected[i].booking);
        EXPECT_EQ(r.stays[i].guests, expected[i].guests);
        EXPECT_EQ(r.stays[i].nightsTaxed, expected[i].taxed);
        EXPECT_EQ(r.stays[i].nightsExempt, expected[i].exempt);
        EXPECT_EQ(r.stays[i].amount, HotelData::money(expected[i].amount));
    }
    // Totals are sums of the rows: guests 1+2+2, taxed nights 1+6+3, exempt nights 0+6+3, and tax
    // 2+12+6 at 2 for each taxed night.
    EXPECT_EQ(r.guests, 5);
    EXPECT_EQ(r.nightsTaxed, 10);
    EXPECT_EQ(r.nightsExempt, 9);
    EXPECT_EQ(r.amount, HotelData::money("20.00"));
    // Exempt nights are grouped by reason, with the named exemption listed first. Its 3 nights
    // plus the age group's 6 make the 9 exempt nights.
    ASSERT_EQ(r.exempt.size(), 2);
    EXPECT_EQ(r.exempt[0].reason, QStringLiteral("Autista di pullman"));
    EXPECT_EQ(r.exempt[0].guests, 1);
    EXPECT_EQ(r.exempt[0].nights, 3);
    EXPECT_EQ(r.exempt[1].reason, QStringLiteral("Minore di 14 anni"));
    EXPECT_EQ(r.exempt[1].nights, 6);
    // Row 1 is the family: column 4 shows 03/11, the day after its last night, and column 8 shows
    // its amount with a comma.
    EXPECT_EQ(screen.cell(1, 4), QStringLiteral("03/11/2026"));
    EXPECT_EQ(screen.cell(1, 8), QStringLiteral("12,00"));
    // The summary opens with the totals and closes with each exempt group as nights and guests;
    // only its two ends are checked.
    EXPECT_TRUE(screen.summary().startsWith(
        QStringLiteral("Ospiti: 5 - Notti tassate: 10 - Notti esenti: 9 - Imposta: 20,00")));
    EXPECT_TRUE(screen.summary().endsWith(QStringLiteral(
        " - Esenti: Autista di pullman 3 notti (1 ospite); Minore di 14 anni 6 notti (1 ospite)")))
        << screen.summary().toStdString();

    // One print goes through the viewer, and its HTML must carry the month heading, both exempt
    // reasons, a guest name and the total.
    screen.print();
    ASSERT_EQ(viewer.shown.size(), 1);
    const QString& html = viewer.shown.first();
    for (const char* shown : {"Rendiconto del mese 11/2026", "Autista di pullman", "ROSSI MARIO",
                              "20,00", "Minore di 14 anni"}) {
        EXPECT_TRUE(html.contains(QString::fromUtf8(shown))) << shown;
    }

    // Exporting reports Fatto! and hands exactly one file to the opener, named after the month as
    // year then month digits.
    screen.exportFile();
    EXPECT_EQ(data.dialogs.takeMessages().value(0).title, QStringLiteral("Fatto!"));
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(QFileInfo(opener.opened[0]).fileName(),
              QStringLiteral("ImpostaSoggiorno_202611.xlsx"));
    // test::cells reads one sheet as a map from cell name to a prefixed value, s before text and n
    // before a number.
    const auto stays = test::cells(opener.opened[0], 1);
    // Row 3 holds the headings, rows 4 to 6 the three stays in order and row 7 the total. Its
    // amount sits in column I, like the family's 12 in I5.
    EXPECT_EQ(stays.value(QStringLiteral("A3")), QStringLiteral("s:Prenotazione"));
    EXPECT_EQ(stays.value(QStringLiteral("A4")), QStringLiteral("n:%1").arg(first));
    EXPECT_EQ(stays.value(QStringLiteral("I5")), QStringLiteral("n:12@"));
    EXPECT_EQ(stays.value(QStringLiteral("C7")), QStringLiteral("s:TOTALE"));
    EXPECT_EQ(stays.value(QStringLiteral("I7")), QStringLiteral("n:20@"));
    // The second sheet lists exempt groups from row 2, and C3 is the age group's 6 nights.
    const auto exempt = test::cells(opener.opened[0], 2);
    EXPECT_EQ(exempt.value(QStringLiteral("A2")), QStringLiteral("s:Autista di pullman"));
    EXPECT_EQ(exempt.value(QStringLiteral("C3")), QStringLiteral("n:6"));
}

// The month is typed as the offices write it; anything else is refused and
// nothing is read.
TEST_F(MonthlyDutiesTest, TheMonthIsReadAsTyped) {
    const struct {
        const char* typed;
        const char* read; // "" for refused
    } cases[] = {{"11/2026", "11/2026"}, {"1/2027", "01/2027"}, {"112026", "11/2026"},
                 {"13/2026", ""},        {"novembre", ""},      {"", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TaxReturnScreen screen(data.run, opener);
        screen.month = QLatin1String(c.typed);
        // An expected text with a first character marks a month that must be accepted.
        const bool read = *c.read != 0;
        EXPECT_EQ(screen.extract(), read);
        if (read) {
            // An accepted month is rewritten with a two-digit month and a slash, as 1/2027 and
            // 112026 show.
            EXPECT_EQ(screen.month, QLatin1String(c.read));
            EXPECT_TRUE(data.dialogs.takeTexts().isEmpty());
        } else {
            // A refused month leaves the list empty and shows one message giving the expected
            // form.
            EXPECT_EQ(screen.rowCount(), 0);
            EXPECT_EQ(data.dialogs.takeTexts(),
                      QStringList{QStringLiteral(
                          "Mese non valido: indicarlo come mm/aaaa, per esempio 11/2026")});
        }
    }
}

// The statistics' month on screen, printed and written: the same figures as
// the store's, and the file the command-line program writes.
TEST_F(MonthlyDutiesTest, TheStatisticsMonthIsListedPrintedAndWritten) {
    SettingsStore settings(data.db(), data.dialogs);
    // The structure code must appear in the printed heading and in the exported file name.
    settings.WriteSetting(QStringLiteral("ISTAT_CODICE"), QStringLiteral("TN0042"));
    IstatReportScreen screen(data.run, opener);
    screen.month = QStringLiteral("11/2026");
    ASSERT_TRUE(screen.extract());
    // One row per day of November.
    ASSERT_EQ(screen.rowCount(), 30);
    // 1 November: the family present the night before and after, one guest leaving.
    EXPECT_EQ(screen.cell(0, 1), QStringLiteral("3"));
    EXPECT_EQ(screen.cell(0, 3), QStringLiteral("1"));
    EXPECT_EQ(screen.cell(0, 4), QStringLiteral("2"));
    EXPECT_TRUE(screen.summary().startsWith(QStringLiteral("Arrivi: 3 (italiani 3, stranieri 0)")))
        << screen.summary().toStdString();

    screen.print();
    ASSERT_EQ(viewer.shown.size(), 1);
    EXPECT_TRUE(viewer.shown.first().contains(QStringLiteral("Mese 11/2026")));
    EXPECT_TRUE(viewer.shown.first().contains(QStringLiteral("Struttura TN0042")));

    screen.exportFile();
    EXPECT_EQ(data.dialogs.takeMessages().value(0).title, QStringLiteral("Fatto!"));
    ASSERT_EQ(opener.opened.size(), 1);
    // The file name joins the structure code and the month as year then month digits.
    EXPECT_EQ(QFileInfo(opener.opened[0]).fileName(), QStringLiteral("Istat_TN0042_202611.xml"));
    // The same month is written again straight from the statistics store, asked for 15 November, a
    // day inside the month. The test requires the writer's result to be empty before it compares
    // files.
    const QString expected = home.path() + QStringLiteral("/expected.xml");
    ASSERT_TRUE(hotel::istat_data::writeMonthXml(
                    hotel::istat_data::month(data.db(), settings, QDate(2026, 11, 15)), expected)
                    .isEmpty());
    QFile written(opener.opened[0]);
    QFile wanted(expected);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly) && wanted.open(QIODevice::ReadOnly));
    // The screen's file and the store's file must match byte for byte.
    EXPECT_EQ(written.readAll(), wanted.readAll());
}

// Seasons never share a day; the rules are whole numbers.
TEST_F(MonthlyDutiesTest, ARateSharingADayWithAnotherIsRefused) {
    RecordEditor editor(data.run, taxRatesScreen(data.run));
    editor.load();
    // The list starts with the fixture's single 2026 to 2027 rate.
    ASSERT_EQ(editor.rowCount(), 1);
    // The first period shares only 31/12/2027 with the existing rate, and the second runs
    // backwards. Only the third, starting the day after the existing rate ends, may be stored.
    const struct {
        const char* from;
        const char* to;
        const char* told; // "" for saved
    } cases[] = {
        {"31/12/2027", "31/03/2028",
         "Il periodo ha giorni in comune con un'altra tariffa: ogni notte ha una sola tariffa."},
        {"01/04/2028", "01/03/2028", "L'ultimo giorno precede il primo"},
        {"01/01/2028", "31/03/2028", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        // Drops the refused record left by the previous case, so add starts a fresh one; on the
        // first pass there is no pending change.
        editor.cancelChange();
        editor.add();
        editor.setValue(QStringLiteral("DataInizio"), QLatin1String(c.from));
        editor.setValue(QStringLiteral("DataFine"), QLatin1String(c.to));
        editor.setValue(QStringLiteral("Importo"), QStringLiteral("1,50"));
        const bool saved = *c.told == 0;
        // A refused save returns false with exactly one message, and a stored row shows none.
        EXPECT_EQ(editor.save(), saved);
        EXPECT_EQ(data.dialogs.takeTexts(),
                  saved ? QStringList{} : QStringList{QString::fromUtf8(c.told)});
    }
    // The fixture's rate and the 2028 one; neither refused attempt left a row.
    EXPECT_EQ(data.count(QStringLiteral("Tassa_Soggiorno_Tariffe")), 2);

    // "&Regole...": a refused number changes nothing.
    data.dialogs.answerPrompt(QStringLiteral("12"));
    data.dialogs.answerPrompt(QStringLiteral("tre"));
    editor.definition().commands.value(0).run(editor);
    EXPECT_EQ(data.dialogs.takeTexts().size(), 1);
    SettingsStore settings(data.db(), data.dialogs);
    EXPECT_EQ(settings.read(QStringLiteral("TASSA_ETA_ESENTE")), QStringLiteral("14"));
    data.dialogs.answerPrompt(QStringLiteral("12"));
    data.dialogs.answerPrompt(QStringLiteral("7"));
    editor.definition().commands.value(0).run(editor);
    // Whatever the accepted run shows is taken without checking, so it cannot reach later
    // assertions.
    data.dialogs.takeTexts();
    EXPECT_EQ(settings.read(QStringLiteral("TASSA_ETA_ESENTE")), QStringLiteral("12"));
    EXPECT_EQ(settings.read(QStringLiteral("TASSA_NOTTI_MAX")), QStringLiteral("7"));
}

// Two workstations typing rates for the same season: the second to save finds
// the first's in its own writing transaction and is refused.
TEST_F(MonthlyDutiesTest, TwoWorkstationsNeverStoreTwoRatesForOneNight) {
    // A second workstation on the same database file, with its own run settings.
    test::Workstation other(data.tdb.location(), data.run);
    RecordEditor here(data.run, taxRatesScreen(data.run));
    RecordEditor there(other.run, taxRatesScreen(other.run));
    // Both editors load before either adds, so neither list holds the other's rate when saving.
    here.load();
    there.load();
    for (RecordEditor* editor : {&here, &there}) {
        editor->add();
        editor->setValue(QStringLiteral("DataInizio"), QStringLiteral("01/01/2028"));
        editor->setValue(QStringLiteral("DataFine"), QStringLiteral("31/03/2028"));
        editor->setValue(QStringLiteral("Importo"), QStringLiteral("1,50"));
    }
    // there saves first. here's identical period then meets that committed row inside its own
    // writing transaction and is refused, although here's loaded list never showed it.
    ASSERT_TRUE(there.save());
    EXPECT_FALSE(here.save());
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList{QStringLiteral("Il periodo ha giorni in comune con un'altra tariffa: "
                                         "ogni notte ha una sola tariffa.")});
    // The fixture's rate and the one from there only.
    EXPECT_EQ(data.count(QStringLiteral("Tassa_Soggiorno_Tariffe")), 2);
}

} // namespace
} // namespace velmora
