/*
 * Tests the bill board screen over a schema test database. It checks which bills a filter lists at
 * each access level and the per-payment, per-meal totals with their copy to the temporary
 * database. It also covers reopening and deleting behind a typed word, opening and serving bills
 * through scripted screens, filter normalisation, printing and starting the terminal program. Last
 * comes the archive transfer between server databases and SQLite files in all four pairings.
 * Dialog answers are queued before a command, and the questions, texts, messages and screen
 * requests it produced are read afterwards with the take calls. A recording launcher and viewer
 * keep what would have been started or shown.
 */
#include "frame/process_launcher.h"
#include "frame/report/report_engine.h"
#include "frame/schema.h"
#include "restaurant/bill_screen.h"
#include "restaurant/board_data.h"
#include "restaurant/board_screen.h"
#include "restaurant/open_bill_screen.h"
#include "support/schema_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmora {
namespace {

using test::addBill;
using test::addDocument;
using test::BillSpec;

struct RecordingLauncher : ProcessLauncher {
    // Records each program asked for and returns starts, so a test can make the start fail by
    // clearing it.
    bool startDetached(const QString& program, const QStringList&) override {
        started << program;
        return starts;
    }
    QStringList started;
    bool starts = true;
};

class RecordingViewer : public ReportViewer {
public:
    // Keeps the rendered HTML of each preview and reports success, so a test can search what a
    // print showed.
    bool preview(const RenderedReport& report) override {
        shown << report.html;
        return true;
    }
    QStringList shown;
};

class BoardScreenTest : public ::testing::Test {
protected:
    // The temporary database goes into the test home, the main path is the test database, and
    // level 2 lets the listing include open and pre-bill rows of earlier days.
    void SetUp() override {
        data.run.TempDatabasePath = home.path() + QStringLiteral("/temp_risto.db");
        data.run.DatabasePath = data.tdb.location();
        data.run.AccessLevel = 2;
    }
    Database& db() { return data.db(); }
    test::ScriptedDialogs& dialogs() { return data.dialogs; }
    // The ids in the screen's row order, for comparing whole listings at once.
    QList<int> listed() const {
        QList<int> out;
        for (const BoardRow& r : screen.rows()) {
            out << r.id;
        }
        return out;
    }
    // Selects by index the row holding the id; an id not listed records a failure without stopping
    // the test.
    void choose(int id) {
        for (int i = 0; i < screen.rows().size(); ++i) {
            if (screen.rows().at(i).id == id) {
                screen.select(i);
                return;
            }
        }
        ADD_FAILURE() << "bill " << id << " not listed";
    }
    // Opens a new connection on each call, so the reads see whatever the screen last wrote to the
    // file.
    std::unique_ptr<Database> temp() { return Database::open(data.run.TempDatabasePath); }

    test::TestHome home;
    test::SchemaDatabase data;
    RecordingLauncher launcher;
    // Declared after data and launcher because members are built in declaration order and the
    // screen takes references to data.run and launcher.
    BoardScreen screen{data.run, launcher};
};

// From the filter's start date on, level 1 lists only the bill with a document and the bill of the
// working date; level 2 adds the open bill and the pre-bill of earlier days, in id order.
TEST_F(BoardScreenTest, TheNormalLevelSeesThePeriodsDocumentsAndTheWorkingDaysBills) {
    // Saving a document writes its reference into the bill.
    const int issued =
        addBill(db(), {.date = QDate(2026, 12, 5), .state = QStringLiteral("2026R100000001")});
    addDocument(db(), issued, QStringLiteral("2026R100000001"));
    const int open = addBill(db(), {.date = QDate(2026, 12, 6)});
    const int preBill =
        addBill(db(), {.date = QDate(2026, 12, 7), .state = QStringLiteral("PRE-CONTO")});
    const int today = addBill(db(), {.date = QDate(2026, 12, 12)});
    screen.fromDate = QStringLiteral("05/12/2026");

    data.run.AccessLevel = 1;
    ASSERT_TRUE(screen.extract());
    EXPECT_EQ(listed(), (QList<int>{issued, today}));
    data.run.AccessLevel = 2;
    ASSERT_TRUE(screen.extract());
    EXPECT_EQ(listed(), (QList<int>{issued, open, preBill, today}));
}

// Once a document exists for the bill, the row's state comes from the document's reference and its
// payment from the document's Codpag, overriding the PRE-CONTO still stored in rifdoc.
TEST_F(BoardScreenTest, APreBillKeepsItsStateUntilItsDocumentExists) {
    const int bill = addBill(db(), {.state = QStringLiteral("PRE-CONTO")});
    ASSERT_TRUE(screen.extract());
    ASSERT_EQ(screen.rows().size(), 1);
    EXPECT_EQ(screen.rows()[0].state, QStringLiteral("PRE-CONTO"));
    addDocument(db(), bill, QStringLiteral("2026R100000007"), QStringLiteral("POS1"));
    ASSERT_TRUE(screen.extract());
    EXPECT_EQ(screen.rows()[0].state, QStringLiteral("2026R100000007"));
    EXPECT_EQ(screen.rows()[0].payment, QStringLiteral("POS1"));
}

TEST(BoardTotals, EachBillCountsUnderItsPaymentAndItsMeal) {
    auto row = [](const char* time, const char* state, const char* payment, int covers,
                  const char* toPay) {
        BoardRow r;
        r.time = QLatin1String(time);
        r.state = QLatin1String(state);
        r.payment = QLatin1String(payment);
        r.covers = covers;
        r.toPay = *Decimal::parse(QLatin1String(toPay));
        return r;
    };
    // Payment codes are trimmed and uppercased, so " cont " joins CONT, and descriptions come from
    // the map. ALBERGO goes under ALB, a pre-bill under PRE, and an open bill under XXX SOSPESI.
    // The last row goes under DIFF, not its own code. Here 17:30 already counts as dinner while
    // 16:59 and an empty time count as lunch. The rows come out sorted by code.
    const QList<TotalsRow> totals = boardTotals(
        {row("17:30", "2026R100000001", "CONT", 2, "45,50"), // lunch on the bill, dinner here
         row("12:30", "2026R100000002", " cont ", 3, "30,10"),
         row("16:59", "2026R100000003", "POS1", 1, "10"),
         row("", "", "", 4, "80"),                   // open, no time: lunch, suspended
         row("20:00", "PRE-CONTO", "CONT", 2, "50"), // a pre-bill counts apart
         row("21:00", "ALBERGO", "", 5, "100,25"), row("9:15", "2026O100000001", "RDVF", 2, "60")},
        {{QStringLiteral("CONT"), QStringLiteral("CONTANTI")},
         {QStringLiteral("POS1"), QStringLiteral("BANCOMAT")}});
    QStringList shown;
    for (const TotalsRow& t : totals) {
        shown << QStringLiteral("%1 %2 %3/%4 %5/%6")
                     .arg(t.code, t.description)
                     .arg(t.lunchCovers)
                     .arg(t.dinnerCovers)
                     .arg(t.lunch.toItalian(), t.dinner.toItalian());
    }
    EXPECT_EQ(shown, (QStringList{QStringLiteral("ALB ALBERGO 0/5 0,00/100,25"),
                                  QStringLiteral("CONT CONTANTI 3/2 30,10/45,50"),
                                  QStringLiteral("DIFF DIFFERITI 2/0 60,00/0,00"),
                                  QStringLiteral("POS1 BANCOMAT 1/0 10,00/0,00"),
                                  QStringLiteral("PRE PRE-CONTO 0/2 0,00/50,00"),
                                  QStringLiteral("XXX SOSPESI 4/0 80,00/0,00")}));
}

// The description comes from the Pagamenti table. The 17:30 bill with a CONT document counts as
// dinner and the open bill as suspended lunch. totals() shows the summary screen, sets PeriodStart
// to the filter's start, and writes one row per group into conti_rieptotali of the temporary file.
TEST_F(BoardScreenTest, TheTotalsGoToTheTemporaryDatabase) {
    db().insertRecord(QStringLiteral("Pagamenti"),
                      {{QStringLiteral("codice"), QStringLiteral("CONT")},
                       {QStringLiteral("descrizione"), QStringLiteral("CONTANTI")}});
    const int late = addBill(
        db(), {.time = QStringLiteral("17:30"), .covers = 3, .toPay = QStringLiteral("45.5")});
    addDocument(db(), late, QStringLiteral("2026R100000001"), QStringLiteral("CONT"));
    addBill(db(), {.time = QStringLiteral("12:00"), .covers = 2, .toPay = QStringLiteral("20.25")});
    ASSERT_TRUE(screen.extract());
    EXPECT_EQ(screen.rows().size(), 2);
    dialogs().answerScreen([](const ScreenRequest&) { return ScreenResult{true, {}}; });
    screen.totals();
    // The summary screen shows them.
    EXPECT_TRUE(dialogs().takeMessages().isEmpty());
    const auto screens = dialogs().takeScreenRequests();
    ASSERT_EQ(screens.size(), 1);
    EXPECT_TRUE(screens[0].is<RestaurantSummaryRequest>()) << screens[0].name();
    EXPECT_EQ(data.run.PeriodStart, QStringLiteral("12/12/2026"));
    QStringList stored;
    for (const auto& r : temp()->selectRows(
             QStringLiteral("SELECT codpag, descrpag, coppranzi, copcene, totpranzi, totcene FROM "
                            "conti_rieptotali ORDER BY codpag"))) {
        stored << QStringLiteral("%1 %2 %3/%4 %5/%6")
                      .arg(r.value(0).toString(), r.value(1).toString())
                      .arg(r.value(2).toInt())
                      .arg(r.value(3).toInt())
                      .arg(Decimal::fromVariant(r.value(4)).toItalian(),
                           Decimal::fromVariant(r.value(5)).toItalian());
    }
    EXPECT_EQ(stored, (QStringList{QStringLiteral("CONT CONTANTI 0/3 0,00/45,50"),
                                   QStringLiteral("XXX SOSPESI 2/0 20,25/0,00")}));
}

// The charge row leaves the booking with the bill, so that the meal is not
// charged twice once the bill is closed again as a receipt.
TEST_F(BoardScreenTest, ReopeningARoomChargeClearsTheRoomAndTakesTheChargeBack) {
    const int bill = addBill(
        db(), {.state = QStringLiteral("ALBERGO"), .booking = 4, .room = QStringLiteral("101")});
    test::addRoomCharge(db(), bill, 4);
    ASSERT_TRUE(screen.extract());
    choose(bill);

    // Each attempt asks the same question. A lowercase answer is refused, so the match is case
    // sensitive, and a cancelled prompt also leaves the state as it was.
    dialogs().answerPrompt(QStringLiteral("tolven")); // not the word
    screen.reopen();
    dialogs().answerPrompt(std::nullopt);
    screen.reopen();
    EXPECT_EQ(board::state(db(), bill), QStringLiteral("ALBERGO"));
    dialogs().answerPrompt(QStringLiteral("TOLVEN"));
    screen.reopen();
    EXPECT_EQ(dialogs().takeQuestions(),
              QStringList(3, QStringLiteral("Addebitato alla camera. Digita la password se "
                                            "davvero vuoi togliere l'addebito alla camera. La "
                                            "password è TOLVEN")));
    EXPECT_EQ(dialogs().takeTexts(), QStringList{QStringLiteral("Record aggiornati: 1")});
    // id, state, payment, meal, room, booking
    EXPECT_EQ(test::billStates(db()), QStringList{QStringLiteral("%1  - C  0").arg(bill)});
    EXPECT_EQ(
        db().selectValue(
            QStringLiteral("SELECT count(*) FROM Alb_PrenotazioniADD WHERE IdConto = ?"), {bill}),
        QStringLiteral("0"));
    // The listing that followed left it open.
    ASSERT_EQ(screen.rows().size(), 1);
    EXPECT_EQ(screen.rows()[0].state, QString());
}

// Once the stay has its document the meal is on it: the bill stays charged.
TEST_F(BoardScreenTest, ARoomChargeOnADocumentedStayIsNotReopened) {
    // A TABFAT01 row whose NumBol is the booking id is the stay's document, so the reopen is
    // refused after the word and both the state and the charge row stay.
    const int bill = addBill(
        db(), {.state = QStringLiteral("ALBERGO"), .booking = 4, .room = QStringLiteral("101")});
    test::addRoomCharge(db(), bill, 4);
    db().insertRecord(QStringLiteral("TABFAT01"),
                      {{QStringLiteral("Rifdoc"), QStringLiteral("2026R200000003")},
                       {QStringLiteral("Anndoc"), QStringLiteral("2026")},
                       {QStringLiteral("TIPDOC"), QStringLiteral("R2")},
                       {QStringLiteral("Numdoc"), 3},
                       {QStringLiteral("NumBol"), 4}});
    ASSERT_TRUE(screen.extract());
    choose(bill);
    dialogs().answerPrompt(QStringLiteral("TOLVEN"));
    screen.reopen();
    dialogs().takeQuestions();
    EXPECT_EQ(dialogs().takeTexts(),
              QStringList{QStringLiteral("Il conto è addebitato a una prenotazione per la quale è "
                                         "già stato emesso il documento 2026R200000003: il conto "
                                         "non si può riaprire.")});
    EXPECT_EQ(board::state(db(), bill), QStringLiteral("ALBERGO"));
    EXPECT_EQ(
        db().selectValue(
            QStringLiteral("SELECT count(*) FROM Alb_PrenotazioniADD WHERE IdConto = ?"), {bill}),
        QStringLiteral("1"));
}

// A pre-bill reopens with a single question, leaving rifdoc empty. A bill that is already open is
// refused with a warning and no question. At level 1 reopenAvailable is false and reopen is called
// with no answer queued.
TEST_F(BoardScreenTest, ReopeningAPreBillAndTheStatesThatCannotBeReopened) {
    const int preBill = addBill(db(), {.state = QStringLiteral("PRE-CONTO")});
    const int open = addBill(db(), {.time = QStringLiteral("21:00")});
    ASSERT_TRUE(screen.extract());
    choose(preBill);
    dialogs().answerPrompt(QStringLiteral("TOLVEN"));
    screen.reopen();
    EXPECT_EQ(dialogs().takeQuestions(),
              QStringList{QStringLiteral("Digita la password se davvero vuoi riaprire il conto. "
                                         "La password è TOLVEN")});
    EXPECT_EQ(dialogs().takeTexts(), QStringList{QStringLiteral("Record aggiornati: 1")});
    EXPECT_EQ(board::state(db(), preBill), QString());

    choose(open);
    screen.reopen();
    const auto refused = dialogs().takeMessages();
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused[0].text,
              QStringLiteral("Questo conto è già aperto o è assegnato un documento "));
    EXPECT_EQ(refused[0].title, QStringLiteral("Attenzione!"));

    // Only the technician reopens.
    data.run.AccessLevel = 1;
    EXPECT_FALSE(screen.reopenAvailable());
    screen.reopen();
}

TEST_F(BoardScreenTest, DeletingAsksTheWordItShowsAndNeverDeletesAnIssuedBill) {
    const int closed = addBill(db(), {.time = QStringLiteral("21:00")});
    addDocument(db(), closed, QStringLiteral("2026F100000003"));
    const int served = addBill(db(), {.time = QStringLiteral("20:00")});
    test::addLine(db(), served, QStringLiteral("0000001"));
    ASSERT_TRUE(screen.extract());

    // A bill with a document is refused before any question, under a title naming its id.
    choose(closed);
    screen.remove();
    const auto refused = dialogs().takeMessages();
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused[0].text,
              QStringLiteral("Per questo conto è stato già emesso il documento 2026F100000003"));
    EXPECT_EQ(refused[0].title, QStringLiteral("Conto: %1").arg(closed));

    choose(served);
    // The word must match exactly: lowercase, a trailing space, empty and a cancelled prompt all
    // keep the bill. Each of the five attempts first tells that the bill has lines and then asks,
    // which makes the five texts and five questions.
    for (const char* wrong : {"canvero", "CANVERO ", ""}) {
        dialogs().answerPrompt(QLatin1String(wrong));
        screen.remove();
    }
    dialogs().answerPrompt(std::nullopt);
    screen.remove();
    EXPECT_TRUE(board::exists(db(), served));
    dialogs().answerPrompt(QStringLiteral("CANVERO"));
    screen.remove();
    EXPECT_EQ(dialogs().takeTexts(),
              QStringList(5, QStringLiteral("Ci sono delle righe nel conto")));
    EXPECT_EQ(dialogs().takeQuestions(),
              QStringList(5, QStringLiteral("Digita la password se davvero vuoi eliminare il "
                                            "conto. La password è CANVERO")));
    // A successful delete removes the lines too and refreshes the list, leaving only the
    // documented bill.
    EXPECT_FALSE(board::exists(db(), served));
    EXPECT_EQ(board::lineCount(db(), served), 0);
    EXPECT_EQ(listed(), QList<int>{closed});
}

TEST_F(BoardScreenTest, ABillDeletedAtAnotherWorkstationIsToldAndNotOpened) {
    // A new pre-bill is made for each command because the previous one was deleted. Each command
    // must notice the missing row, report it, refresh to an empty list and open no screen.
    for (const auto& command : {std::function<void()>([this] { screen.manage(); }),
                                std::function<void()>([this] { screen.remove(); }),
                                std::function<void()>([this] { screen.reopen(); })}) {
        const int bill = addBill(db(), {.state = QStringLiteral("PRE-CONTO")});
        ASSERT_TRUE(screen.extract());
        choose(bill);
        board::deleteBill(db(), bill);
        command();
        EXPECT_EQ(dialogs().takeTexts(),
                  QStringList{QStringLiteral("Il conto n. %1 non esiste più: è stato eliminato "
                                             "da un'altra postazione.")
                                  .arg(bill)});
        EXPECT_TRUE(screen.rows().isEmpty());
    }
    EXPECT_TRUE(dialogs().takeScreenRequests().isEmpty());
}

TEST_F(BoardScreenTest, NewBillsOpenThroughTheOpeningScreenAndTheBillScreen) {
    const int existing = addBill(db(), {});
    ASSERT_TRUE(screen.extract());
    choose(existing);

    // "&Nuovo" needs the hall.
    screen.newBill();
    EXPECT_EQ(dialogs().takeTexts(), QStringList{QStringLiteral("Selezionare prima la sala")});
    EXPECT_TRUE(dialogs().takeScreenRequests().isEmpty());

    screen.hall = QStringLiteral("1");
    int opened = 0;
    // The opening screen sees the hall both in its request and in PickedText. The id it returns
    // becomes the selection, and the refreshed list holds two bills.
    dialogs().answerScreen([&](const ScreenRequest& request) {
        EXPECT_EQ(data.run.PickedText, QStringLiteral("1")); // the hall, as the opening reads it
        opened = addBill(db(), {.hall = test::requestOf<OpenBillRequest>(request).hall});
        data.run.PickedText = QString::number(opened);
        return ScreenResult{true, {{QStringLiteral("id"), opened}}};
    });
    screen.newBill();
    auto requests = dialogs().takeScreenRequests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(requests[0].is<OpenBillRequest>()) << requests[0].name();
    EXPECT_EQ(test::requestOf<OpenBillRequest>(requests[0]).hall, QStringLiteral("1"));
    EXPECT_EQ(screen.selectedId(), opened);
    EXPECT_EQ(listed().size(), 2);

    // F2: a cancelled opening serves nothing, whatever PickedText held.
    dialogs().answerScreen([](const ScreenRequest&) { return ScreenResult{}; });
    screen.newBillAndService();
    requests = dialogs().takeScreenRequests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(requests[0].is<OpenBillRequest>()) << requests[0].name();
    // A cancelled opening leaves PickedText as the earlier opening set it and requests no bill
    // screen.
    EXPECT_EQ(data.run.PickedText, QString::number(opened));

    // F2: the new bill is served at once, then the board stands on it.
    int served = 0;
    dialogs().answerScreen([&](const ScreenRequest&) {
        served = addBill(db(), {.time = QStringLiteral("21:30")});
        data.run.PickedText = QString::number(served);
        return ScreenResult{true, {}};
    });
    // Queued second, this answers the BillRequest for the id the opening left in PickedText. It
    // marks the bill PRE-CONTO so the current row proves the board re-read it after serving.
    dialogs().answerScreen([&](const ScreenRequest& request) {
        EXPECT_EQ(data.run.PickedText, QString::number(served));
        db().execute(
            QStringLiteral("UPDATE risto_contitesta SET rifdoc = 'PRE-CONTO' WHERE id = ?"),
            {test::requestOf<BillRequest>(request).id});
        return ScreenResult{true, {}};
    });
    screen.newBillAndService();
    requests = dialogs().takeScreenRequests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_TRUE(requests[1].is<BillRequest>()) << requests[1].name();
    EXPECT_EQ(test::requestOf<BillRequest>(requests[1]).id, served);
    ASSERT_GE(screen.currentRow(), 0);
    EXPECT_EQ(screen.rows()[screen.currentRow()].id, served);
    EXPECT_EQ(screen.rows()[screen.currentRow()].state, QStringLiteral("PRE-CONTO"));

    // F3 serves the bill the board stands on.
    choose(existing);
    dialogs().answerScreen([](const ScreenRequest&) { return ScreenResult{true, {}}; });
    // manage puts the selected id into PickedText before requesting the bill screen for it.
    screen.manage();
    requests = dialogs().takeScreenRequests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(requests[0].is<BillRequest>()) << requests[0].name();
    EXPECT_EQ(test::requestOf<BillRequest>(requests[0]).id, existing);
    EXPECT_EQ(data.run.PickedText, QString::number(existing));
}

TEST_F(BoardScreenTest, BadFiltersAreToldOrMadeRight) {
    const int seven = addBill(db(), {.table = QStringLiteral("007")});
    addBill(db(), {.table = QStringLiteral("A101")});
    ASSERT_TRUE(screen.extract());
    const qsizetype all = screen.rows().size();

    // An impossible date is refused with a message and the earlier rows stay listed.
    screen.fromDate = QStringLiteral("31/02/2026");
    EXPECT_FALSE(screen.extract());
    EXPECT_EQ(dialogs().takeTexts(), QStringList{QStringLiteral("Data non valida: 31/02/2026")});
    EXPECT_EQ(screen.rows().size(), all);

    // "1212" is completed with the working year and a short table follows the tableCode padding.
    // tableLeft only normalises the field without listing.
    screen.fromDate = QStringLiteral("1212");
    screen.table = QStringLiteral("7");
    ASSERT_TRUE(screen.extract());
    EXPECT_EQ(screen.fromDate, QStringLiteral("12/12/2026"));
    EXPECT_EQ(screen.table, QStringLiteral("007"));
    EXPECT_EQ(listed(), QList<int>{seven});
    screen.table = QStringLiteral("a101");
    screen.tableLeft();
    EXPECT_EQ(screen.table, QStringLiteral("A101"));
    screen.table = QStringLiteral("99");
    ASSERT_TRUE(screen.extract());
    EXPECT_TRUE(screen.rows().isEmpty());

    // A customer that does not exist shows no name and finds no bill.
    screen.table.clear();
    // customerLeft uppercases the code; an unknown customer gives no name and no bills.
    screen.customer = QStringLiteral("0201zzzz");
    screen.customerLeft();
    EXPECT_EQ(screen.customer, QStringLiteral("0201ZZZZ"));
    EXPECT_EQ(screen.customerName(), QString());
    ASSERT_TRUE(screen.extract());
    EXPECT_TRUE(screen.rows().isEmpty());
}

TEST_F(BoardScreenTest, TheTestFilterIsOperator01s) {
    EXPECT_FALSE(screen.testFilterVisible());
    // Only operator "01" can toggle it: toggling shows the filter and returns true, while another
    // operator gets false and the visibility stays unchanged.
    EXPECT_TRUE(screen.toggleTestFilter());
    EXPECT_TRUE(screen.testFilterVisible());
    data.run.OperatorCode = QStringLiteral("02");
    EXPECT_FALSE(screen.toggleTestFilter());
    EXPECT_TRUE(screen.testFilterVisible());
}

TEST_F(BoardScreenTest, PrintingCopiesTheSelectionForTheLayout) {
    // The layout is read from the source tree's layouts folder.
    data.run.InstallDir = QStringLiteral(VELMORA_SOURCE_DIR) + QStringLiteral("/layouts/");
    RecordingViewer viewer;
    data.run.reportViewer = &viewer;
    const int first = addBill(db(), {.reference = QStringLiteral("FAM. ROSSI")});
    const int second =
        addBill(db(), {.hall = QStringLiteral("2"), .reference = QStringLiteral("CENA BIANCHI")});
    addBill(db(), {.date = QDate(2026, 12, 1), .reference = QStringLiteral("ALTRO GIORNO")});
    // The default filter is the working date in any hall, so the bill of another day is left out.
    // The two listed bills are copied into the temporary database, and the preview's 80,00 is the
    // engine's sum of the two toPay values of 40.
    screen.print();
    ASSERT_EQ(viewer.shown.size(), 1);
    const QString& html = viewer.shown[0];
    EXPECT_TRUE(html.contains(QStringLiteral("dal 12/12/2026 al 12/12/2026")));
    EXPECT_TRUE(html.contains(QStringLiteral("FAM. ROSSI")));
    EXPECT_TRUE(html.contains(QStringLiteral("CENA BIANCHI")));
    EXPECT_FALSE(html.contains(QStringLiteral("ALTRO GIORNO")));
    EXPECT_TRUE(html.contains(QStringLiteral("80,00"))); // the engine's total of the two
    const auto copy =
        temp()->selectRows(QStringLiteral("SELECT id FROM risto_contitesta ORDER BY id"));
    ASSERT_EQ(copy.size(), 2);
    EXPECT_EQ(copy[0].value(0).toInt(), first);
    EXPECT_EQ(copy[1].value(0).toInt(), second);

    // With hall 2 the copy holds one row, so each print replaces the earlier copy rather than
    // adding to it.
    screen.hall = QStringLiteral("2");
    screen.print();
    EXPECT_EQ(temp()->selectValue(QStringLiteral("SELECT count(*) FROM risto_contitesta")),
              QStringLiteral("1"));
}

TEST_F(BoardScreenTest, TheTerminalStartsWhenInstalledAndIsToldWhenNot) {
    data.run.InstallDir = home.path() + QLatin1Char('/');
    // The path is derived from the install dir. The test then writes the file under Velmora_Net/
    // with that file name, so the second start finds it installed.
    const QString program = BoardScreen::terminalProgram(data.run.InstallDir);
    screen.startTerminal();
    EXPECT_EQ(dialogs().takeTexts(),
              QStringList{QStringLiteral("Il programma del terminale non è installato: manca ") +
                          program});
    EXPECT_TRUE(launcher.started.isEmpty());

    home.write(QStringLiteral("Velmora_Net/") + QFileInfo(program).fileName(), "#!/bin/sh\n");
    screen.startTerminal();
    EXPECT_EQ(launcher.started, QStringList{program});
    // A start that fails gives its own message naming the program.
    launcher.starts = false;
    screen.startTerminal();
    EXPECT_EQ(
        dialogs().takeTexts(),
        QStringList{QStringLiteral("Impossibile avviare il programma del terminale ") + program});
}

// --- The archive transfer, between databases of either engine.

// One side of a transfer: a database of this run's server, or a SQLite file.
class Side {
public:
    // A server side takes its own TestDatabase, and a file side a SQLite file in a temporary
    // directory; both get the main schema so the transfer sees the same tables on either engine.
    explicit Side(bool onServer) {
        if (onServer) {
            server_ = std::make_unique<test::TestDatabase>();
            db_ = &server_->db();
            location_ = server_->location();
        } else {
            location_ = dir_.filePath(QStringLiteral("archivio.db"));
            file_ = Database::open(location_, Database::OpenMode::CreateIfMissing);
            db_ = file_.get();
        }
        schema::createMain(*db_);
    }
    Database& db() { return *db_; }
    const QString& location() const { return location_; }

    // Every row the transfer may touch, in a fixed order.
    QStringList snapshot() {
        QStringList out;
        for (const char* sql :
             {"SELECT id, data, rifdoc, tavolo FROM risto_contitesta ORDER BY id",
              "SELECT id, idtesta, codart FROM risto_contiriga ORDER BY id",
              "SELECT gruppo, codice, descrizione FROM multicodici ORDER BY gruppo, codice",
              "SELECT rifconto, ragsoc FROM piacon ORDER BY rifconto",
              "SELECT codart, desart FROM articoli ORDER BY codart",
              "SELECT codice FROM risto_categ ORDER BY codice",
              "SELECT id, nominativo FROM albergo_clienti ORDER BY id"}) {
            out << QLatin1String(sql);
            for (const auto& row : db().selectRows(QLatin1String(sql))) {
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
    void breakOn(const char* statement, const char* table) {
        const QString when = QLatin1String(statement);
        const QString on = QLatin1String(table);
        if (db().dialect().isPostgres()) {
            db().execute(QStringLiteral("CREATE FUNCTION guasto() RETURNS trigger LANGUAGE plpgsql "
                                        "AS $$ BEGIN RAISE EXCEPTION 'guasto simulato'; END $$"));
            db().execute(QStringLiteral("CREATE TRIGGER guasto BEFORE %1 ON %2 FOR EACH ROW "
                                        "EXECUTE FUNCTION guasto()")
                             .arg(when, on));
        } else {
            db().execute(QStringLiteral("CREATE TRIGGER guasto BEFORE %1 ON %2 BEGIN "
                                        "SELECT RAISE(ABORT, 'guasto simulato'); END")
                             .arg(when, on));
        }
    }

private:
    // Declared first so it is destroyed last, after file_ has closed the SQLite file inside it.
    QTemporaryDir dir_;
    std::unique_ptr<test::TestDatabase> server_;
    std::unique_ptr<Database> file_;
    Database* db_ = nullptr;
    QString location_;
};

struct Pairing {
    bool sourceOnServer;
    bool targetOnServer;
};

class BoardTransferTest : public ::testing::TestWithParam<Pairing> {
protected:
    // Pairings that touch a server are skipped when the run has no PostgreSQL. The run is built by
    // hand with the source as its database, level 3 and operator 01. user.txt in the home names
    // the target's location on its first line, which is where the transfer finds its target.
    void SetUp() override {
        const Pairing p = GetParam();
        if ((p.sourceOnServer || p.targetOnServer) && !test::TestDatabase::onPostgres()) {
            GTEST_SKIP() << "needs the PostgreSQL server of the run";
        }
        source = std::make_unique<Side>(p.sourceOnServer);
        target = std::make_unique<Side>(p.targetOnServer);
        run.db = &source->db();
        run.DatabasePath = source->location();
        run.dialogs = &dialogs;
        run.AccessLevel = 3;
        run.OperatorCode = QStringLiteral("01");
        run.setWorkingDate(QDate(2026, 12, 12));
        run.TempDatabasePath = home.path() + QStringLiteral("/temp_risto.db");
        home.write(QStringLiteral("norva_loc/user.txt"),
                   (target->location() + QStringLiteral("\n01\n")).toUtf8());
        fill();
        screen = std::make_unique<BoardScreen>(run, launcher);
        screen->fromDate = QStringLiteral("01/12/2026");
    }

    void code(Database& db, const char* group, const char* value, const char* description,
              const char* hall = "") {
        db.insertRecord(QStringLiteral("multicodici"),
                        {{QStringLiteral("gruppo"), QLatin1String(group)},
                         {QStringLiteral("codice"), QLatin1String(value)},
                         {QStringLiteral("descrizione"), QLatin1String(description)},
                         {QStringLiteral("sala"), QLatin1String(hall)}});
    }
    void account(Database& db, const char* code, const char* name) {
        db.insertRecord(QStringLiteral("piacon"),
                        {{QStringLiteral("mastro"), QLatin1String(code).left(4)},
                         {QStringLiteral("codice"), QLatin1String(code).mid(4)},
                         {QStringLiteral("rifconto"), QLatin1String(code)},
                         {QStringLiteral("ragsoc"), QLatin1String(name)}});
    }
    void dish(Database& db, const char* code, const char* name) {
        db.insertRecord(QStringLiteral("articoli"),
                        {{QStringLiteral("codart"), QLatin1String(code)},
                         {QStringLiteral("desart"), QLatin1String(name)}});
    }

    // The source gets master data and four bills: moved (an earlier pre-bill with two lines),
    // later (a pre-bill after the working date), issued (with a document) and empty (a pre-bill
    // without lines). The target gets outdated master data and three bills with one line each.
    void fill() {
        Database& s = source->db();
        code(s, "SAL", "1", "SALA");
        code(s, "TAV", "007", "Tavolo 007", "1");
        code(s, "ADD", "1", "MARCO");
        account(s, "01040001", "FORNITORE VECCHIO");
        account(s, "02010001", "ROSSI SRL");
        account(s, "02010002", "BIANCHI SNC");
        dish(s, "0000001", "LASAGNE");
        dish(s, "0000002", "TIRAMISU");
        s.insertRecord(QStringLiteral("risto_categ"),
                       {{QStringLiteral("codice"), QStringLiteral("PRI")}});
        s.insertRecord(QStringLiteral("albergo_clienti"),
                       {{QStringLiteral("id"), 7},
                        {QStringLiteral("nominativo"), QStringLiteral("VERDI MARIO")}});
        moved = addBill(s, {.date = QDate(2026, 12, 10), .state = QStringLiteral("PRE-CONTO")});
        test::addLine(s, moved, QStringLiteral("0000001"));
        test::addLine(s, moved, QStringLiteral("0000002"));
        later = addBill(s, {.date = QDate(2026, 12, 13), .state = QStringLiteral("PRE-CONTO")});
        issued =
            addBill(s, {.date = QDate(2026, 12, 10), .state = QStringLiteral("2026R100000001")});
        test::addLine(s, issued, QStringLiteral("0000001"));
        empty = addBill(s, {.date = QDate(2026, 12, 11), .state = QStringLiteral("PRE-CONTO")});

        Database& t = target->db();
        code(t, "SAL", "9", "VECCHIA SALA");
        account(t, "01040009", "DA TOGLIERE");
        account(t, "02010001", "ROSSI SRL NUOVA");
        dish(t, "0000009", "DA TOGLIERE");
        for (int i = 0; i < 3; ++i) {
            test::addLine(t, addBill(t, {.date = QDate(2026, 12, 12)}), QStringLiteral("0000009"));
        }
    }

    // Confirms the transfer; returns the one message shown.
    test::ScriptedDialogs::Message transfer() {
        // Given in lowercase, which the transfer accepts; the failing cases below give it
        // uppercase.
        dialogs.answerPrompt(QStringLiteral("peltrix"));
        screen->transfer();
        EXPECT_EQ(dialogs.takeQuestions(),
                  QStringList{QStringLiteral("Importazione movimenti da versione precedente "
                                             "fino alla data 12/12/2026.Per eseguire digitare "
                                             "la password")});
        const auto messages = dialogs.takeMessages();
        EXPECT_EQ(messages.size(), 1);
        return messages.value(0);
    }

    test::TestHome home;
    test::ScriptedDialogs dialogs;
    RunContext run;
    RecordingLauncher launcher;
    std::unique_ptr<Side> source;
    std::unique_ptr<Side> target;
    std::unique_ptr<BoardScreen> screen;
    int moved = 0, later = 0, issued = 0, empty = 0;
};

TEST_P(BoardTransferTest, ThePreBillsMoveWithTheirLinesAndTheMasterDataIsReplaced) {
    const auto done = transfer();
    EXPECT_EQ(done.title, QStringLiteral("Fatto!"));
    // Only pre-bills up to the working date move, so moved and empty make 2 bills and moved's 2
    // lines. The source keeps later and issued with its one line, and the target ends with 3 + 2
    // lines.
    EXPECT_EQ(done.text,
              QStringLiteral("Esportazione completata\n2 conti in preconto e 2 righe trasferiti."));

    Database& s = source->db();
    Database& t = target->db();
    EXPECT_EQ(test::billStates(s).size(), 2);
    EXPECT_TRUE(board::exists(s, later));
    EXPECT_TRUE(board::exists(s, issued));
    EXPECT_FALSE(board::exists(s, moved));
    EXPECT_EQ(s.selectValue(QStringLiteral("SELECT count(*) FROM risto_contiriga")),
              QStringLiteral("1"));

    // The moved bills take new numbers after the target's own three.
    const auto bills = t.selectRows(QStringLiteral(
        "SELECT id, data, rifdoc FROM risto_contitesta WHERE rifdoc = 'PRE-CONTO' ORDER BY id"));
    ASSERT_EQ(bills.size(), 2);
    const int movedThere = bills[0].value(0).toInt();
    EXPECT_GT(movedThere, 3);
    EXPECT_EQ(SqlDialect::toDate(bills[0].value(1)), QDate(2026, 12, 10));
    EXPECT_EQ(SqlDialect::toDate(bills[1].value(1)), QDate(2026, 12, 11));
    QStringList lines;
    for (const auto& row : t.selectRows(
             QStringLiteral("SELECT codart FROM risto_contiriga WHERE idtesta = ? ORDER BY codart"),
             {movedThere})) {
        lines << row.value(0).toString();
    }
    EXPECT_EQ(lines, (QStringList{QStringLiteral("0000001"), QStringLiteral("0000002")}));
    EXPECT_EQ(t.selectValue(QStringLiteral("SELECT count(*) FROM risto_contiriga")),
              QStringLiteral("5"));

    const QStringList there = target->snapshot();
    // The rows between the query text and the next text starting with SELECT.
    auto section = [&](const char* sql) {
        const qsizetype from = there.indexOf(QLatin1String(sql)) + 1;
        QStringList rows;
        for (qsizetype i = from; i < there.size() && !there[i].startsWith(QLatin1String("SELECT"));
             ++i) {
            rows << there[i];
        }
        return rows;
    };
    // multicodici is replaced by the source's rows. In piacon the target's 0201 account keeps its
    // own name over the source's, the target's 0104 account is gone, and the source's other
    // accounts are added. articoli and albergo_clienti become the source's rows, ids included.
    EXPECT_EQ(
        section("SELECT gruppo, codice, descrizione FROM multicodici ORDER BY gruppo, codice"),
        (QStringList{QStringLiteral("ADD|1|MARCO"), QStringLiteral("SAL|1|SALA"),
                     QStringLiteral("TAV|007|Tavolo 007")}));
    // The target's own customer keeps its data; its old suppliers go.
    EXPECT_EQ(section("SELECT rifconto, ragsoc FROM piacon ORDER BY rifconto"),
              (QStringList{QStringLiteral("01040001|FORNITORE VECCHIO"),
                           QStringLiteral("02010001|ROSSI SRL NUOVA"),
                           QStringLiteral("02010002|BIANCHI SNC")}));
    EXPECT_EQ(section("SELECT codart, desart FROM articoli ORDER BY codart"),
              (QStringList{QStringLiteral("0000001|LASAGNE"), QStringLiteral("0000002|TIRAMISU")}));
    EXPECT_EQ(section("SELECT id, nominativo FROM albergo_clienti ORDER BY id"),
              QStringList{QStringLiteral("7|VERDI MARIO")});
    // The guests' numbers go on after the copied ones.
    EXPECT_GT(t.insertRecord(QStringLiteral("albergo_clienti"),
                             {{QStringLiteral("nominativo"), QStringLiteral("NUOVO")}},
                             QStringLiteral("id"))
                  .toInt(),
              7);
}

TEST_P(BoardTransferTest, AFailureWhileTheSourceLosesItsBillsLeavesBothDatabasesAsTheyWere) {
    // The trigger fires when the source's bills are deleted, after their lines were already
    // removed. Equal snapshots on both sides show that every step was undone on both databases
    // together.
    source->breakOn("DELETE", "risto_contitesta"); // after the lines went
    const QStringList sourceBefore = source->snapshot();
    const QStringList targetBefore = target->snapshot();
    const auto failed = transfer();
    EXPECT_TRUE(failed.text.startsWith(
        QStringLiteral("Trasferimento non eseguito: i due database sono rimasti come prima.\n")))
        << failed.text.toStdString();
    EXPECT_TRUE(failed.text.contains(QStringLiteral("guasto simulato")));
    EXPECT_EQ(source->snapshot(), sourceBefore);
    EXPECT_EQ(target->snapshot(), targetBefore);
}

TEST_P(BoardTransferTest, AFailureWhileCopyingLeavesBothDatabasesAsTheyWere) {
    target->breakOn("INSERT", "risto_contiriga");
    const QStringList sourceBefore = source->snapshot();
    const QStringList targetBefore = target->snapshot();
    const auto failed = transfer();
    EXPECT_TRUE(failed.text.contains(QStringLiteral("guasto simulato")));
    EXPECT_EQ(source->snapshot(), sourceBefore);
    EXPECT_EQ(target->snapshot(), targetBefore);
}

TEST_P(BoardTransferTest, WhenTheSourceCannotCommitTheCopiedBillsLeaveTheTargetAgain) {
    // A check the source makes only at its commit: the moved bill is still referred to.
    Database& s = source->db();
    if (!s.dialect().isPostgres()) {
        s.execute(QStringLiteral("PRAGMA foreign_keys = ON"));
    }
    s.execute(QStringLiteral("CREATE TABLE pin (bill INTEGER REFERENCES risto_contitesta (id) "
                             "DEFERRABLE INITIALLY DEFERRED)"));
    s.execute(QStringLiteral("INSERT INTO pin VALUES (?)"), {moved});
    const QStringList sourceBefore = source->snapshot();
    const QStringList targetBills = test::billStates(target->db());
    const auto failed = transfer();
    EXPECT_TRUE(failed.text.startsWith(
        QStringLiteral("Trasferimento non eseguito: i conti sono rimasti nel database di origine")))
        << failed.text.toStdString();
    EXPECT_EQ(source->snapshot(), sourceBefore);
    EXPECT_EQ(test::billStates(target->db()), targetBills);
    EXPECT_EQ(target->db().selectValue(QStringLiteral("SELECT count(*) FROM risto_contiriga")),
              QStringLiteral("3"));
    // The source still works: its transaction is over.
    s.execute(QStringLiteral("DELETE FROM pin"));
    EXPECT_EQ(board::deleteBill(s, empty), board::Deletion::Deleted);
}

INSTANTIATE_TEST_SUITE_P(Pairings, BoardTransferTest,
                         ::testing::Values(Pairing{false, false}, Pairing{true, true},
                                           Pairing{true, false}, Pairing{false, true}),
                         [](const ::testing::TestParamInfo<Pairing>& param) {
                             // Names each instance by engine, such as FileToServer.
                             auto name = [](bool server) { return server ? "Server" : "File"; };
                             return std::string(name(param.param.sourceOnServer)) + "To" +
                                    name(param.param.targetOnServer);
                         });

TEST_F(BoardScreenTest, TheTransferIsTheAssistancesAndNeedsAnotherDatabase) {
    // At level 2 the transfer is unavailable and asks nothing.
    data.run.AccessLevel = 2;
    EXPECT_FALSE(screen.transferAvailable());
    screen.transfer(); // nothing asked
    data.run.AccessLevel = 3;

    // The wrong password does nothing.
    dialogs().answerPrompt(QStringLiteral("dulmesa"));
    screen.transfer();
    dialogs().takeQuestions();

    const QString userFile = home.path() + QStringLiteral("/norva_loc/user.txt");
    const struct {
        QByteArray content; // none: no file
        QString message;
    } cases[] = {
        {QByteArray(), QStringLiteral("Impossibile aprire ") + userFile},
        {QByteArray("\n01\n"), QStringLiteral("Impossibile aprire ") + userFile},
        {(home.path() + QStringLiteral("/manca.db\n")).toUtf8(),
         QStringLiteral("Impossibile aprire ") + home.path() + QStringLiteral("/manca.db")},
        {(data.tdb.location() + QStringLiteral("\n")).toUtf8(),
         QStringLiteral("Il database di destinazione (") +
             Database::displayLocation(data.tdb.location()) +
             QStringLiteral(") è quello in uso: aprire con il livello 3 il database della "
                            "versione precedente.")},
    };
    // Cases run in order: first with no user.txt yet written, then with an empty first line, then
    // a path to a missing file, then the database in use. Only the first line of the file counts
    // as the target location, and each case expects exactly one text.
    for (const auto& c : cases) {
        if (!c.content.isNull()) {
            home.write(QStringLiteral("norva_loc/user.txt"), c.content);
        }
        dialogs().answerPrompt(QStringLiteral("PELTRIX"));
        screen.transfer();
        dialogs().takeQuestions();
        EXPECT_EQ(dialogs().takeTexts(), QStringList{c.message});
    }
}

} // namespace
} // namespace velmora
