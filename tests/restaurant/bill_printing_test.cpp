/*
 * Tests how a bill is printed: kitchen tickets of new or changed lines, whole or grouped bills,
 * and the pre-bill that closes a bill for service. Each fixture builds a restaurant database with
 * five dishes and one open bill, points printing at a work database under a temporary home and at
 * a fake preview window, and adds lines the way the bill screen saves them. After a print, the
 * checks read three places: the lines copied into the work database, the send marks on the bill's
 * own lines, and the HTML the preview received. Dialog answers are queued on the fixture before
 * each call that asks a question.
 */
#include "frame/report/report_engine.h"
#include "restaurant/bill_printing.h"
#include "restaurant/bill_screen.h"
#include "restaurant/bill_totals.h"
#include "restaurant/restaurant_fixture.h"
#include "support/golden.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace velmora {
namespace {

using billprint::TicketLines;
using Option = BillPrinting::Option;
using test::RestaurantData;

// The preview window of the program: keeps what it was shown, or fails the
// way a printer does.
class Viewer : public ReportViewer {
public:
    // Each HTML page shown is recorded, even one then closed unprinted, so a test can count
    // previews and inspect headings.
    bool preview(const RenderedReport& report) override {
        if (failing) {
            throw ReportError(QStringLiteral("Stampante non pronta"));
        }
        shown << report.html;
        return !closedUnprinted;
    }
    // Grows by one for every preview that gets past the failure check; the tests count it to prove
    // that a refused or failed print shows nothing.
    QStringList shown;
    bool failing = false;
    bool closedUnprinted = false; // the preview closed without printing or saving
};

// Members are built in declaration order, so data exists before printing takes data.run; the run
// settings are filled in the constructor body.
class BillPrintingTest : public ::testing::Test {
protected:
    BillPrintingTest() {
        // The work database sits under the temporary home, so each test starts without one and the
        // files go when the home does.
        data.run.TempDatabasePath = home.path() + QStringLiteral("/temp_risto.db");
        data.run.InstallDir = QStringLiteral(VELMORA_SOURCE_DIR) + QStringLiteral("/layouts/");
        data.run.reportViewer = &viewer;
        // CARB has a half-portion price of 7.00; MENU is the only lump-sum dish ("FO"), and PESCE
        // is sold by weight.
        data.dish(QStringLiteral("CARB"), QStringLiteral("SPAGHETTI ALLA CARBONARA"), "11.00",
                  "7.00");
        data.dish(QStringLiteral("TAGL"), QStringLiteral("TAGLIATA DI MANZO"), "18.00");
        data.dish(QStringLiteral("ACQUA"), QStringLiteral("ACQUA MINERALE"), "2.00");
        data.dish(QStringLiteral("MENU"), QStringLiteral("MENU DEGUSTAZIONE"), "40.00", "", false,
                  "FO");
        data.dish(QStringLiteral("PESCE"), QStringLiteral("PESCE DEL GIORNO"), "30.00", "", true);
        // CARB and PESCE go in category PRI and TAGL in SEC; the other dishes stay without a
        // category, which is what the grouped copies and the goldens expect.
        data.db().execute(QStringLiteral("UPDATE articoli SET catmerce = ? WHERE codart IN "
                                         "('CARB', 'PESCE')"),
                          {QStringLiteral("PRI")});
        data.db().execute(QStringLiteral("UPDATE articoli SET catmerce = ? WHERE codart = ?"),
                          {QStringLiteral("SEC"), QStringLiteral("TAGL")});
        for (const auto& [code, description] :
             {std::pair{"PRI", "PRIMI PIATTI"}, std::pair{"SEC", "SECONDI"}}) {
            // The category descriptions that the grouped bill prints next to the codes above.
            data.db().insertRecord(QStringLiteral("risto_categ"),
                                   {{QStringLiteral("codice"), QLatin1String(code)},
                                    {QStringLiteral("descrizione"), QLatin1String(description)}});
        }
        billId = data.bill();
    }

    // A line as the bill screen writes it.
    int add(const QString& code, const QString& description, int course, const char* quantity,
            const char* price, bool half = false, int grams = 0, const QString& note = {}) {
        // Fields are set as the bill screen sets them; the total is computed first because
        // saveLine stores it as given.
        BillLine l;
        l.idtesta = billId;
        l.codart = code;
        l.desart = description;
        l.portata = course;
        l.quantita = RestaurantData::money(quantity);
        l.prezzoun = RestaurantData::money(price);
        l.flgMezzaporzione = half;
        l.pesogr = grams;
        l.note = note;
        // Only the code MENU is priced as a lump sum here, so its total stays 40.00 whatever its
        // quantity.
        l.totale = bills::lineTotal(l.prezzoun, l.quantita, code == QLatin1String("MENU"), grams);
        return bills::saveLine(data.db(), l).id;
    }
    // A fresh connection each time, so a test reads what the last print left in the work database,
    // not a cached state.
    std::unique_ptr<Database> temp() { return Database::open(data.run.TempDatabasePath); }
    QStringList copiedLines() {
        QStringList out;
        // Ordered by course, then id, as the ticket lists them; a line marked changed ends in "
        // *".
        for (const QSqlRecord& row : temp()->selectRows(QStringLiteral(
                 "SELECT desart, variatacomanda FROM risto_contiriga ORDER BY portata, id"))) {
            out << row.value(0).toString() +
                       (row.value(1).toBool() ? QStringLiteral(" *") : QString());
        }
        return out;
    }
    // Lines whose send mark is still empty, meaning the kitchen has not had them.
    int unsent() {
        return data
            .value(QStringLiteral("SELECT count(*) FROM risto_contiriga WHERE idtesta = ? AND "
                                  "inviocomanda IS NULL"),
                   {billId})
            .toInt();
    }
    // The bill's document reference, which a pre-bill or a document fills; empty while the bill is
    // open.
    QString state() {
        return data.value(QStringLiteral("SELECT rifdoc FROM risto_contitesta WHERE id = ?"),
                          {billId});
    }

    test::TestHome home;
    RestaurantData data;
    Viewer viewer;
    BillPrinting printing{data.run};
    int billId = 0;
};

// The waiter sends the order in rounds: each ticket carries what the kitchen
// has not had yet, and a line changed after it was sent goes again, marked.
TEST_F(BillPrintingTest, TheTicketOfNewLinesCarriesOnlyWhatTheKitchenHasNotHad) {
    // Courses 1, 1 and 2, so the copy reads pasta, water, steak; the steak carries a note.
    const int pasta =
        add(QStringLiteral("CARB"), QStringLiteral("SPAGHETTI ALLA CARBONARA"), 1, "2", "11.00");
    const int water = add(QStringLiteral("ACQUA"), QStringLiteral("ACQUA MINERALE"), 1, "1", "2");
    add(QStringLiteral("TAGL"), QStringLiteral("TAGLIATA DI MANZO"), 2, "1", "18.00", false, 0,
        QStringLiteral("al sangue"));
    // The defaults: a kitchen ticket carrying new lines only.
    ASSERT_EQ(printing.option, Option::Ticket);
    ASSERT_TRUE(printing.newLinesOnly);

    ASSERT_TRUE(printing.print(billId));
    EXPECT_EQ(copiedLines(),
              (QStringList{QStringLiteral("SPAGHETTI ALLA CARBONARA"),
                           QStringLiteral("ACQUA MINERALE"), QStringLiteral("TAGLIATA DI MANZO")}));
    EXPECT_EQ(unsent(), 0);
    ASSERT_EQ(viewer.shown.size(), 1);
    EXPECT_TRUE(viewer.shown[0].contains(QStringLiteral("RIGHE NUOVE")));

    // A second steak, added after the first round: the only line the kitchen has not seen.
    add(QStringLiteral("TAGL"), QStringLiteral("TAGLIATA DI MANZO"), 2, "1", "18.00");
    ASSERT_TRUE(printing.print(billId));
    EXPECT_EQ(copiedLines(), QStringList{QStringLiteral("TAGLIATA DI MANZO")});

    // More pasta goes again, marked; a new price of the water is no news to the kitchen.
    BillLine more = *bills::line(data.db(), pasta);
    more.quantita = Decimal(3);
    ASSERT_EQ(bills::saveLine(data.db(), more).outcome, bills::LineWrite::Saved);
    // The water's price goes from 2 to 3; no kitchen field changes, so the water is not copied
    // again.
    BillLine dearer = *bills::line(data.db(), water);
    dearer.prezzoun = Decimal(3);
    ASSERT_EQ(bills::saveLine(data.db(), dearer).outcome, bills::LineWrite::Saved);
    ASSERT_TRUE(printing.print(billId));
    EXPECT_EQ(copiedLines(), QStringList{QStringLiteral("SPAGHETTI ALLA CARBONARA *")});
    EXPECT_TRUE(viewer.shown.last().contains(QStringLiteral("*** VARIATA ***")));
    const QString sentAt = data.value(
        QStringLiteral("SELECT inviocomanda FROM risto_contiriga WHERE id = ?"), {pasta});

    // Nothing new: the last ticket again, on request, without touching the marks.
    data.dialogs.answerAsk(false);
    EXPECT_FALSE(printing.print(billId));
    data.dialogs.answerAsk(true);
    ASSERT_TRUE(printing.print(billId));
    // Both calls asked the same question, the declined one and the accepted one.
    EXPECT_EQ(data.dialogs.takeQuestions(),
              QStringList(2, QStringLiteral("Nessuna riga nuova da inviare in cucina. "
                                            "Ristampare l'ultima comanda ?")));
    EXPECT_EQ(copiedLines(), QStringList{QStringLiteral("SPAGHETTI ALLA CARBONARA *")});
    EXPECT_TRUE(viewer.shown.last().contains(QStringLiteral("RISTAMPA")));
    // The reprint leaves the send time of the pasta as it was.
    EXPECT_EQ(data.value(QStringLiteral("SELECT inviocomanda FROM risto_contiriga WHERE id = ?"),
                         {pasta}),
              sentAt);

    // The whole bill, as it is now: nothing is news any more.
    printing.newLinesOnly = false;
    ASSERT_TRUE(printing.print(billId));
    EXPECT_EQ(copiedLines().size(), 4);
    EXPECT_FALSE(viewer.shown.last().contains(QStringLiteral("VARIATA")));
    EXPECT_FALSE(viewer.shown.last().contains(QStringLiteral("RIGHE NUOVE")));
    EXPECT_EQ(viewer.shown.size(), 5);
}

// A ticket only looked at in the preview never reached the kitchen: its
// lines stay new for the next ticket. The kitchen reads the waiter's name.
TEST_F(BillPrintingTest, ATicketClosedUnprintedLeavesItsLinesNew) {
    // Waiter code 3 is given a name; the header keeps the code, and the ticket prints the name it
    // resolves to.
    data.codeRow("ADD", QStringLiteral("3"), QStringLiteral("MARCO"));
    data.db().execute(QStringLiteral("UPDATE risto_contitesta SET cameriere = '3' WHERE id = ?"),
                      {billId});
    add(QStringLiteral("CARB"), QStringLiteral("SPAGHETTI ALLA CARBONARA"), 1, "2", "11.00");
    // The print call still succeeds, but the line keeps an empty send mark.
    viewer.closedUnprinted = true;
    ASSERT_TRUE(printing.print(billId));
    EXPECT_EQ(unsent(), 1);
    EXPECT_TRUE(viewer.shown.last().contains(QStringLiteral("Cameriere: <b>MARCO</b>")));
    EXPECT_EQ(
        data.value(QStringLiteral("SELECT cameriere FROM risto_contitesta WHERE id = ?"), {billId}),
        QStringLiteral("3"));

    // The next ticket carries the same line, now really sent.
    viewer.closedUnprinted = false;
    ASSERT_TRUE(printing.print(billId));
    EXPECT_EQ(copiedLines(), QStringList{QStringLiteral("SPAGHETTI ALLA CARBONARA")});
    EXPECT_EQ(unsent(), 0);
}

TEST_F(BillPrintingTest, ABillWithoutLinesSendsNothingToTheKitchen) {
    // Returns false, tells the operator why, and opens no preview.
    EXPECT_FALSE(printing.print(billId));
    EXPECT_EQ(data.dialogs.takeTexts(), QStringList{QStringLiteral("Nessuna riga da inviare in "
                                                                   "cucina")});
    EXPECT_TRUE(viewer.shown.isEmpty());
}

// Grouping merges courses, keeps half portions apart and prices by the unit.
TEST(BillGrouping, OneLinePerDishAndPortionAtTheHighestPrice) {
    // Lines built by hand, none as a lump sum, so each total is price × quantity, or the weighed
    // price when grams are given.
    const auto line = [](const char* code, const char* qty, const char* price, bool half = false,
                         int grams = 0, const char* description = "PIATTO") {
        BillLine l;
        l.codart = QLatin1String(code);
        l.desart = QLatin1String(description);
        l.quantita = RestaurantData::money(qty);
        l.prezzoun = RestaurantData::money(price);
        l.flgMezzaporzione = half;
        l.pesogr = grams;
        l.totale = bills::lineTotal(l.prezzoun, l.quantita, false, grams);
        return l;
    };
    // Dishes by code: the sale kind ("NR" or the lump-sum "FO") and the category; a code missing
    // here has neither.
    const QHash<QString, billprint::LineDish> dishes{
        {QStringLiteral("CARB"), {QStringLiteral("NR"), QStringLiteral("PRI")}},
        {QStringLiteral("MENU"), {QStringLiteral("FO"), QString()}},
        {QStringLiteral("PESCE"), {QStringLiteral("NR"), QStringLiteral("SEC")}}};
    const struct {
        const char* what;
        QList<BillLine> lines;
        bool categories;
        QList<billprint::GroupedLine> expected;
    } cases[] = {
        {"2 at 8.00 and 1 at 9.00 are 3 at 9.00",
         {line("CARB", "2", "8"), line("CARB", "1", "9")},
         false,
         {{"CARB", Decimal(3), Decimal(9), Decimal(27), "PIATTO", false, {}}}},
        {"half portions apart, with their category",
         {line("carb", "1", "11", false, 0, "SPAGHETTI"),
          line("CARB", "2", "7", true, 0, "SPAGHETTI (MEZZA)")},
         true,
         {{"CARB", Decimal(1), Decimal(11), Decimal(11), "SPAGHETTI", false, "PRI"},
          {"CARB|Mz", Decimal(2), Decimal(7), Decimal(14), "SPAGHETTI (MEZZA)", true, "PRI"}}},
        {"a lump sum is its price; an unknown dish has no category",
         {line("MENU", "3", "40"), line("ALTRO", "0.5", "3.33")},
         true,
         {{"ALTRO",
           RestaurantData::money("0.5"),
           RestaurantData::money("3.33"),
           RestaurantData::money("1.67"), // 1,665 to the cent, half away from zero
           "PIATTO",
           false,
           {}},
          {"MENU", Decimal(3), Decimal(40), Decimal(40), "PIATTO", false, {}}}},
        {"weighed dishes cost what was weighed",
         {line("PESCE", "2", "8", false, 250), line("PESCE", "1", "12", false, 400)},
         false,
         {{"PESCE", Decimal(3), Decimal(12), Decimal(20), "PIATTO", false, {}}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(billprint::groupLines(c.lines, dishes, c.categories), c.expected) << c.what;
    }
}

// The lines lie in courses 1, 3 and 1, so grouping must merge across courses; the half portion and
// the lump sum stay their own groups.
TEST_F(BillPrintingTest, GroupedCopiesWithAndWithoutCategories) {
    add(QStringLiteral("CARB"), QStringLiteral("SPAGHETTI ALLA CARBONARA"), 1, "2", "8");
    add(QStringLiteral("CARB"), QStringLiteral("SPAGHETTI ALLA CARBONARA"), 3, "1", "9");
    add(QStringLiteral("CARB"), QStringLiteral("SPAGHETTI (MEZZA)"), 1, "1", "5", true);
    add(QStringLiteral("MENU"), QStringLiteral("MENU DEGUSTAZIONE"), 2, "3", "40");
    const struct {
        Option option;
        QStringList groups;
        int categories;
    } cases[] = {
        {Option::Bill, {"CARB 3 9 27 -", "CARB|Mz 1 5 5 -", "MENU 3 40 40 -"}, 0},
        {Option::GroupedBill, {"CARB 3 9 27 PRI", "CARB|Mz 1 5 5 PRI", "MENU 3 40 40 -"}, 2},
    };
    for (const auto& c : cases) {
        // prepare only builds the copy; nothing is previewed here.
        ASSERT_TRUE(printing.prepare(billId, c.option).has_value());
        QStringList groups;
        const auto copy = temp();
        // Each group row is read as "code quantity price total category", with "-" for no
        // category.
        for (const QSqlRecord& row : copy->selectRows(
                 QStringLiteral("SELECT codart, quantita, prezzoun, totale, macrocateg, idtesta "
                                "FROM risto_raggrrigo ORDER BY codart"))) {
            EXPECT_EQ(row.value(5).toInt(), billId);
            groups << QStringList{row.value(0).toString(),
                                  Decimal::fromVariant(row.value(1)).toPlainString(),
                                  Decimal::fromVariant(row.value(2)).toPlainString(),
                                  Decimal::fromVariant(row.value(3)).toPlainString(),
                                  row.value(4).isNull() ? QStringLiteral("-")
                                                        : row.value(4).toString()}
                          .join(QLatin1Char(' '));
        }
        EXPECT_EQ(groups, c.groups) << BillPrinting::captionOf(c.option).toStdString();
        EXPECT_EQ(copy->selectValue(QStringLiteral("SELECT count(*) FROM riep_catme")).toInt(),
                  c.categories);
        // The grouped bill reads the header and the groups; the lines are not copied.
        EXPECT_EQ(copy->selectValue(QStringLiteral("SELECT id FROM risto_contitesta")).toInt(),
                  billId);
        EXPECT_EQ(copy->selectValue(QStringLiteral("SELECT count(*) FROM risto_contiriga")),
                  QStringLiteral("0"));
    }
}

// The pre-bill closes the bill for service only once it has been printed.
TEST_F(BillPrintingTest, ThePreBillClosesTheBillOnceItIsPrinted) {
    EXPECT_EQ(printing.preBill(billId), std::nullopt); // no lines: nothing, not even a question
    add(QStringLiteral("CARB"), QStringLiteral("SPAGHETTI ALLA CARBONARA"), 1, "1", "11");

    // Declining the close question leaves the bill open and prints nothing.
    data.dialogs.answerAsk(false);
    EXPECT_EQ(printing.preBill(billId), std::nullopt);
    EXPECT_EQ(state(), QString());
    EXPECT_TRUE(viewer.shown.isEmpty());

    // The List option prints the pre-bill heading; the bill's reference becomes "PRE-CONTO", and
    // preBill returns it.
    printing.option = Option::List;
    data.dialogs.answerAsk(true);
    EXPECT_EQ(printing.preBill(billId), QStringLiteral("PRE-CONTO"));
    EXPECT_EQ(data.dialogs.takeQuestions(),
              QStringList(2, QStringLiteral("Vuoi proprio chiudere questo conto ?")));
    EXPECT_EQ(state(), QStringLiteral("PRE-CONTO"));
    ASSERT_EQ(viewer.shown.size(), 1);
    EXPECT_TRUE(viewer.shown[0].contains(QStringLiteral("PRECONTO")));
    // A pre-bill does not send anything to the kitchen.
    EXPECT_EQ(unsent(), 1); // the kitchen has not been told

    // A document issued meanwhile: no pre-bill, the bill takes its reference.
    data.document(billId, QStringLiteral("2026RI00000012"));
    EXPECT_EQ(printing.preBill(billId), QStringLiteral("2026RI00000012"));
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList{QStringLiteral("Per questo conto è stato già emesso il documento "
                                         "2026RI00000012")});
    EXPECT_EQ(state(), QStringLiteral("2026RI00000012"));
    EXPECT_EQ(viewer.shown.size(), 1);
}

// The pre-bill prints the option chosen, whichever it is.
TEST_F(BillPrintingTest, ThePreBillPrintsTheOptionChosen) {
    add(QStringLiteral("CARB"), QStringLiteral("SPAGHETTI ALLA CARBONARA"), 1, "1", "11");
    const struct {
        Option option;
        const char* heading;
    } cases[] = {{Option::Ticket, "COMANDA"}, {Option::List, "PRECONTO"}};
    for (const auto& c : cases) {
        // An empty reference reopens the bill, so each option gets its own pre-bill.
        bills::setReference(data.db(), billId, QString());
        printing.option = c.option;
        data.dialogs.answerAsk(true);
        EXPECT_EQ(printing.preBill(billId), QStringLiteral("PRE-CONTO"));
        data.dialogs.takeQuestions();
        EXPECT_TRUE(viewer.shown.last().contains(QLatin1String(c.heading))) << c.heading;
    }
}

// A print that fails leaves the bill as it was: no line counts as sent, the
// bill stays open, and the operator reads why.
TEST_F(BillPrintingTest, AFailedPrintChangesNothing) {
    add(QStringLiteral("CARB"), QStringLiteral("SPAGHETTI ALLA CARBONARA"), 1, "1", "11");
    add(QStringLiteral("ACQUA"), QStringLiteral("ACQUA MINERALE"), 1, "1", "2");
    const QString installDir = data.run.InstallDir;
    const QString tempPath = data.run.TempDatabasePath;
    // An existing but empty folder, so the layout path resolves and the file is absent.
    const QString missingDir = home.path() + QStringLiteral("/senza_modelli/");
    QDir().mkpath(missingDir);
    // What the operator reads, for the layout printed.
    const struct {
        const char* fault;
        std::function<void()> make;
        std::function<QString(const QString& layout)> message;
    } cases[] = {
        {"a missing layout", [&] { data.run.InstallDir = missingDir; },
         [&](const QString& layout) {
             return QStringLiteral("il file ") + missingDir + layout +
                    QStringLiteral(" non esiste");
         }},
        {"a temporary database that cannot be written",
         [&] { data.run.TempDatabasePath = home.path(); },
         [&](const QString&) {
             // The database's own reason follows.
             return QStringLiteral("Impossibile preparare la stampa: l'archivio temporaneo ") +
                    home.path() + QStringLiteral(" non può essere scritto.\n");
         }},
        {"a printer that fails", [&] { viewer.failing = true; },
         [](const QString&) { return QStringLiteral("Stampante non pronta"); }},
    };
    for (const auto& c : cases) {
        c.make();
        // Ticket prints through risto_comanda.rpt, and a pre-bill with Bill through
        // risto_contoragg.rpt.
        printing.option = Option::Ticket;
        EXPECT_FALSE(printing.print(billId)) << c.fault;
        // The pre-bill's close question is answered Yes, so the fault is hit after the bill was
        // about to be closed.
        data.dialogs.answerAsk(true);
        printing.option = Option::Bill;
        EXPECT_EQ(printing.preBill(billId), std::nullopt) << c.fault;
        const QStringList told = data.dialogs.takeTexts();
        ASSERT_EQ(told.size(), 2) << c.fault;
        EXPECT_TRUE(told[0].startsWith(c.message(QStringLiteral("risto_comanda.rpt"))))
            << c.fault << ": " << told[0].toStdString();
        EXPECT_TRUE(told[1].startsWith(c.message(QStringLiteral("risto_contoragg.rpt"))))
            << c.fault << ": " << told[1].toStdString();
        data.dialogs.takeQuestions();
        // Both lines stay unsent and the reference stays empty: the failure undid everything.
        EXPECT_EQ(unsent(), 2) << c.fault;
        EXPECT_EQ(state(), QString()) << c.fault;
        EXPECT_TRUE(viewer.shown.isEmpty()) << c.fault;
        // Restored each round, so each case meets one fault only.
        data.run.InstallDir = installDir;
        data.run.TempDatabasePath = tempPath;
        viewer.failing = false;
    }
    // Once the fault is gone, the same commands work.
    printing.option = Option::Ticket;
    EXPECT_TRUE(printing.print(billId));
    EXPECT_EQ(unsent(), 0);
}

// The work file as an older release left it (without the kitchen columns of
// its copy), or as a crash of the machine may leave it (unreadable): the
// ticket prints all the same.
TEST_F(BillPrintingTest, AnOlderOrSpoiledWorkFileIsMadeGoodAgain) {
    const struct {
        const char* file;
        std::function<void(const QString& path)> leave;
    } cases[] = {
        {"older",
         [](const QString& path) {
             // A work database with the current schema, minus the three columns that hold the
             // kitchen copy's send data.
             auto old = Database::open(path, Database::OpenMode::CreateIfMissing);
             schema::createTemp(*old);
             for (const char* column : {"inviocomanda", "improntacomanda", "variatacomanda"}) {
                 old->execute(QStringLiteral("ALTER TABLE risto_contiriga DROP COLUMN ") +
                              QLatin1String(column));
             }
         }},
        {"spoiled",
         [](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
             // 4096 bytes that are no database at all.
             file.write(QByteArray(4096, 'x'));
         }},
    };
    add(QStringLiteral("TAGL"), QStringLiteral("TAGLIATA DI MANZO"), 2, "1", "18");
    for (const auto& c : cases) {
        // Each case starts from its own file, not the one the last print repaired.
        QFile::remove(data.run.TempDatabasePath);
        c.leave(data.run.TempDatabasePath);
        // Whole bill, so the check does not depend on send marks.
        printing.newLinesOnly = false;
        ASSERT_TRUE(printing.print(billId)) << c.file;
        EXPECT_EQ(copiedLines(), QStringList{QStringLiteral("TAGLIATA DI MANZO")}) << c.file;
    }
}

// The shipped layouts as they print a real bill, compared with the HTML in
// tests/golden/restaurant.
TEST_F(BillPrintingTest, TheLayoutsPrintARealBillAsExpected) {
    // Company name, address and city for the bill's heading.
    data.setting(QStringLiteral("DITTA_RAGSOC"), {}, QStringLiteral("TRATTORIA DA LINO"));
    data.setting(QStringLiteral("DITTA_INDIRIZZO"), {}, QStringLiteral("VIA ROMA 1"));
    data.setting(QStringLiteral("DITTA_CITTA"), {}, QStringLiteral("40100 BOLOGNA"));
    // The header gets a reference, a discount of 5, a service rate of 10 and a service charge of
    // 10, so every totals row of the layouts has a value.
    data.db().execute(QStringLiteral("UPDATE risto_contitesta SET riferimento = ?, totsconto = ?, "
                                     "percserv = ?, totservizio = ? WHERE id = ?"),
                      {QStringLiteral("FAM. ROSSI"), Decimal(5).toVariant(),
                       Decimal(10).toVariant(), Decimal(10).toVariant(), billId});
    const int pasta =
        add(QStringLiteral("CARB"), QStringLiteral("SPAGHETTI ALLA CARBONARA"), 1, "2", "11.00");
    add(QStringLiteral("CARB"), QStringLiteral("SPAGHETTI ALLA CARBONARA"), 1, "1", "7.00", true);
    add(QStringLiteral("TAGL"), QStringLiteral("TAGLIATA DI MANZO"), 2, "1", "18.00", false, 0,
        QStringLiteral("al sangue"));
    add(QStringLiteral("PESCE"), QStringLiteral("PESCE DEL GIORNO"), 2, "1", "7.50", false, 250);
    add(QStringLiteral("MENU"), QStringLiteral("MENU DEGUSTAZIONE"), 3, "2", "40.00");
    add(QStringLiteral("ACQUA"), QStringLiteral("ACQUA MINERALE"), 1, "2", "2.00");

    // prepare returns nothing when it cannot build the copy; the empty HTML then fails the check
    // below.
    const auto render = [&](Option option, TicketLines which) {
        const auto prepared = printing.prepare(billId, option, which);
        return prepared ? report::render(prepared->request).html : QString();
    };
    struct Printed {
        QString file;
        QString html;
    };
    QList<Printed> printed{
        {QStringLiteral("risto_comanda"), render(Option::Ticket, TicketLines::Whole)},
        {QStringLiteral("risto_preconto"), render(Option::List, TicketLines::Whole)},
        {QStringLiteral("risto_contoragg"), render(Option::Bill, TicketLines::Whole)},
        {QStringLiteral("risto_contoragg2"), render(Option::GroupedBill, TicketLines::Whole)},
    };
    // The second round: one line added, one changed after it was sent.
    ASSERT_TRUE(printing.print(billId));
    // A new steak with its own note, and the pasta raised from 2 to 3 (total 33 = 3 × 11).
    add(QStringLiteral("TAGL"), QStringLiteral("TAGLIATA DI MANZO"), 2, "1", "18.00", false, 0,
        QStringLiteral("ben cotta"));
    BillLine more = *bills::line(data.db(), pasta);
    more.quantita = Decimal(3);
    more.totale = Decimal(33);
    bills::saveLine(data.db(), more);
    printed.append(
        {QStringLiteral("risto_comanda_righe_nuove"), render(Option::Ticket, TicketLines::New)});

    for (const Printed& p : printed) {
        ASSERT_FALSE(p.html.isEmpty()) << p.file.toStdString();
        EXPECT_TRUE(test::matchesGolden(QStringLiteral("restaurant"),
                                        p.file + QStringLiteral(".html"), p.html));
    }
}

// From the bill screen: the pre-bill leaves the bill read-only; level 3
// prints but never closes a bill.
TEST_F(BillPrintingTest, TheBillScreensCommandsFollowThePreBill) {
    add(QStringLiteral("CARB"), QStringLiteral("SPAGHETTI ALLA CARBONARA"), 1, "1", "11");
    // Level 3 first: it may print, but the pre-bill is not offered.
    for (const int level : {3, 2}) {
        data.run.AccessLevel = level;
        BillScreen screen(data.run);
        ASSERT_TRUE(screen.open(QString::number(billId)));
        EXPECT_TRUE(screen.canPrint()) << level;
        EXPECT_EQ(screen.canPreBill(), level != 3) << level;
        if (level == 3) {
            continue;
        }
        data.dialogs.answerAsk(true);
        // After the pre-bill, the screen shows the new state, locks the bill, takes no lines and
        // still prints.
        screen.preBill();
        data.dialogs.takeQuestions();
        EXPECT_EQ(screen.stateLabel(), QStringLiteral("PRE-CONTO"));
        EXPECT_TRUE(screen.readOnly());
        EXPECT_FALSE(screen.canPreBill());
        EXPECT_FALSE(screen.canAdd());
        EXPECT_TRUE(screen.canPrint());
    }
}

} // namespace
} // namespace velmora
