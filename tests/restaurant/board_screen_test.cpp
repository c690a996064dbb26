#include "frame/process_launcher.h"
#include "frame/report/report_engine.h"
#include "restaurant/board_data.h"
#include "restaurant/board_screen.h"
#include "support/schema_database.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace velmora {
namespace {

using test::addBill;
using test::addDocument;
using test::BillSpec;

struct RecordingLauncher : ProcessLauncher {
    bool startDetached(const QString& program, const QStringList&) override {
        started << program;
        return starts;
    }
    QStringList started;
    bool starts = true;
};

class RecordingViewer : public ReportViewer {
public:
    void preview(const RenderedReport& report) override { shown << report.html; }
    QStringList shown;
};

class BoardScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        data.run.TempDatabasePath = home.path() + QStringLiteral("/temp_risto.db");
        data.run.DatabasePath = data.tdb.location();
        data.run.AccessLevel = 2;
    }
    Database& db() { return data.db(); }
    test::ScriptedDialogs& dialogs() { return data.dialogs; }
    QList<int> listed() const {
        QList<int> out;
        for (const BoardRow& r : screen.rows()) {
            out << r.id;
        }
        return out;
    }
    void choose(int id) {
        for (int i = 0; i < screen.rows().size(); ++i) {
            if (screen.rows().at(i).id == id) {
                screen.select(i);
                return;
            }
        }
        ADD_FAILURE() << "bill " << id << " not listed";
    }
    std::unique_ptr<Database> temp() { return Database::open(data.run.TempDatabasePath); }

    test::TestHome home;
    test::SchemaDatabase data;
    RecordingLauncher launcher;
    BoardScreen screen{data.run, launcher};
};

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
    screen.totals();
    const auto messages = dialogs().takeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].title, QStringLiteral("Totali"));
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("non è ancora disponibile")));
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

TEST_F(BoardScreenTest, ReopeningARoomChargeClearsTheRoomAndTheBookingKeepsTheCharge) {
    const int bill = addBill(
        db(), {.state = QStringLiteral("ALBERGO"), .booking = 4, .room = QStringLiteral("101")});
    db().insertRecord(QStringLiteral("Alb_PrenotazioniADD"),
                      {{QStringLiteral("IdPrenotazione"), 4}, {QStringLiteral("IdConto"), bill}});
    ASSERT_TRUE(screen.extract());
    choose(bill);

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
        QStringLiteral("1"));
    // The listing that followed left it open.
    ASSERT_EQ(screen.rows().size(), 1);
    EXPECT_EQ(screen.rows()[0].state, QString());
}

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

    choose(closed);
    screen.remove();
    const auto refused = dialogs().takeMessages();
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused[0].text,
              QStringLiteral("Per questo conto è stato già emesso il documento 2026F100000003"));
    EXPECT_EQ(refused[0].title, QStringLiteral("Conto: %1").arg(closed));

    choose(served);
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
    EXPECT_FALSE(board::exists(db(), served));
    EXPECT_EQ(board::lineCount(db(), served), 0);
    EXPECT_EQ(listed(), QList<int>{closed});
}

TEST_F(BoardScreenTest, ABillDeletedAtAnotherWorkstationIsToldAndNotOpened) {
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
    dialogs().answerScreen([&](const ScreenRequest& request) {
        EXPECT_EQ(data.run.PickedText, QStringLiteral("1")); // the hall, as the opening reads it
        opened = addBill(db(), {.hall = request.params.value(QStringLiteral("hall")).toString()});
        data.run.PickedText = QString::number(opened);
        return ScreenResult{true, {{QStringLiteral("id"), opened}}};
    });
    screen.newBill();
    auto requests = dialogs().takeScreenRequests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].kind, ScreenKind::OpenBill);
    EXPECT_EQ(requests[0].params.value(QStringLiteral("hall")).toString(), QStringLiteral("1"));
    EXPECT_EQ(screen.selectedId(), opened);
    EXPECT_EQ(listed().size(), 2);

    // F2: a cancelled opening serves nothing, whatever PickedText held.
    dialogs().answerScreen([](const ScreenRequest&) { return ScreenResult{}; });
    screen.newBillAndService();
    requests = dialogs().takeScreenRequests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].kind, ScreenKind::OpenBill);
    EXPECT_EQ(data.run.PickedText, QString::number(opened));

    // F2: the new bill is served at once, then the board stands on it.
    int served = 0;
    dialogs().answerScreen([&](const ScreenRequest&) {
        served = addBill(db(), {.time = QStringLiteral("21:30")});
        data.run.PickedText = QString::number(served);
        return ScreenResult{true, {}};
    });
    dialogs().answerScreen([&](const ScreenRequest& request) {
        EXPECT_EQ(data.run.PickedText, QString::number(served));
        db().execute(
            QStringLiteral("UPDATE risto_contitesta SET rifdoc = 'PRE-CONTO' WHERE id = ?"),
            {request.params.value(QStringLiteral("id"))});
        return ScreenResult{true, {}};
    });
    screen.newBillAndService();
    requests = dialogs().takeScreenRequests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[1].kind, ScreenKind::Bill);
    EXPECT_EQ(requests[1].params.value(QStringLiteral("id")).toInt(), served);
    ASSERT_GE(screen.currentRow(), 0);
    EXPECT_EQ(screen.rows()[screen.currentRow()].id, served);
    EXPECT_EQ(screen.rows()[screen.currentRow()].state, QStringLiteral("PRE-CONTO"));

    // F3 serves the bill the board stands on.
    choose(existing);
    dialogs().answerScreen([](const ScreenRequest&) { return ScreenResult{true, {}}; });
    screen.manage();
    requests = dialogs().takeScreenRequests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].kind, ScreenKind::Bill);
    EXPECT_EQ(requests[0].params.value(QStringLiteral("id")).toInt(), existing);
    EXPECT_EQ(data.run.PickedText, QString::number(existing));
}

TEST_F(BoardScreenTest, BadFiltersAreToldOrMadeRight) {
    const int seven = addBill(db(), {.table = QStringLiteral("007")});
    addBill(db(), {.table = QStringLiteral("A101")});
    ASSERT_TRUE(screen.extract());
    const qsizetype all = screen.rows().size();

    screen.fromDate = QStringLiteral("31/02/2026");
    EXPECT_FALSE(screen.extract());
    EXPECT_EQ(dialogs().takeTexts(), QStringList{QStringLiteral("Data non valida: 31/02/2026")});
    EXPECT_EQ(screen.rows().size(), all);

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
    screen.customer = QStringLiteral("0201zzzz");
    screen.customerLeft();
    EXPECT_EQ(screen.customer, QStringLiteral("0201ZZZZ"));
    EXPECT_EQ(screen.customerName(), QString());
    ASSERT_TRUE(screen.extract());
    EXPECT_TRUE(screen.rows().isEmpty());
}

TEST_F(BoardScreenTest, TheTestFilterIsOperator01s) {
    EXPECT_FALSE(screen.testFilterVisible());
    EXPECT_TRUE(screen.toggleTestFilter());
    EXPECT_TRUE(screen.testFilterVisible());
    data.run.OperatorCode = QStringLiteral("02");
    EXPECT_FALSE(screen.toggleTestFilter());
    EXPECT_TRUE(screen.testFilterVisible());
}

TEST_F(BoardScreenTest, PrintingCopiesTheSelectionForTheLayout) {
    data.run.InstallDir = QStringLiteral(VELMORA_SOURCE_DIR) + QStringLiteral("/layouts/");
    RecordingViewer viewer;
    data.run.reportViewer = &viewer;
    const int first = addBill(db(), {.reference = QStringLiteral("FAM. ROSSI")});
    const int second =
        addBill(db(), {.hall = QStringLiteral("2"), .reference = QStringLiteral("CENA BIANCHI")});
    addBill(db(), {.date = QDate(2026, 12, 1), .reference = QStringLiteral("ALTRO GIORNO")});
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

    screen.hall = QStringLiteral("2");
    screen.print();
    EXPECT_EQ(temp()->selectValue(QStringLiteral("SELECT count(*) FROM risto_contitesta")),
              QStringLiteral("1"));
}

TEST_F(BoardScreenTest, TheTerminalStartsWhenInstalledAndIsToldWhenNot) {
    data.run.InstallDir = home.path() + QLatin1Char('/');
    const QString program = BoardScreen::terminalProgram(data.run.InstallDir);
    screen.startTerminal();
    EXPECT_EQ(dialogs().takeTexts(),
              QStringList{QStringLiteral("Il programma del terminale non è installato: manca ") +
                          program});
    EXPECT_TRUE(launcher.started.isEmpty());

    home.write(QStringLiteral("Velmora_Net/") + QFileInfo(program).fileName(), "#!/bin/sh\n");
    screen.startTerminal();
    EXPECT_EQ(launcher.started, QStringList{program});
    launcher.starts = false;
    screen.startTerminal();
    EXPECT_EQ(
        dialogs().takeTexts(),
        QStringList{QStringLiteral("Impossibile avviare il programma del terminale ") + program});
}

} // namespace
} // namespace velmora
