/*
 * Tests the document search screen: choosing a type and period, completing typed dates, paging the
 * list and its totals, narrowing by customer, and opening, creating, printing, re-referencing and
 * deleting the selected document. The screen runs on the run context of a schema database whose
 * dialogs are scripted. Each test queues dialog answers first, acts on the screen, then reads back
 * the messages, questions and screen requests. The list is read again after each command that
 * changes a document, and the tests check the refreshed rows and the current row.
 */
#include "documents/document_data.h"
#include "documents/document_reference_screen.h"
#include "documents/document_search_screen.h"
#include "frame/report/report_engine.h"
#include "restaurant/board_data.h"
#include "shared_windows/document_editor_request.h"
#include "support/schema_database.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace velmora {
namespace {

using test::addDocumentWithLines;
using test::DocumentSpec;

// Stands in for the report viewer. It keeps the HTML of each previewed report in order and reports
// every preview as shown, so a test can compare exactly what was rendered.
class RecordingViewer : public ReportViewer {
public:
    bool preview(const RenderedReport& report) override {
        shown.append(report.html);
        return true;
    }
    QStringList shown;
};

// Expected message texts, compared whole, with kWarning as the title that goes with them in the
// refusal cases.
const QString kNotSelected = QStringLiteral("Documento non selezionato");
const QString kSent =
    QStringLiteral("Impossibile eseguire questa operazione. Documento inviato definitivamente");
const QString kInAccounts = QStringLiteral("Documento già contabilizzato, impossibile proseguire!");
const QString kPrinted =
    QStringLiteral("Impossibile proseguire, emesso scontrino per questa ricevuta");
const QString kWarning = QStringLiteral("Attenzione!");

// A message as "title: text".
QString said(const QString& text, const QString& title) {
    return title + QStringLiteral(": ") + text;
}

class DocumentSearchScreenTest : public ::testing::Test {
protected:
    Database& db() { return data.db(); }
    test::ScriptedDialogs& dialogs() { return data.dialogs; }
    // The messages shown since the last look, as "title: text".
    QStringList messages() {
        QStringList out;
        for (const auto& m : dialogs().takeMessages()) {
            out << said(m.text, m.title);
        }
        return out;
    }
    // Lists the type of the list's choices over the whole working year.
    void listType(const QString& code) {
        screen.typeIndex = static_cast<int>(
            DocumentSearchScreen::typeChoices().indexOf(QRegularExpression(code + "-.*")));
        ASSERT_GE(screen.typeIndex, 0);
        screen.fromDate.clear();
        screen.toDate.clear();
        ASSERT_TRUE(screen.extract());
    }
    // Row numbers in list order, with -1 for a row whose header has no number, so rows without a
    // number can still be compared.
    QList<int> listed() const {
        QList<int> out;
        for (const DocumentListRow& r : screen.rows()) {
            out << (r.number ? *r.number : -1);
        }
        return out;
    }
    // Selects the first row with that number, or fails the test without throwing, so the following
    // steps still run on the previous selection.
    void choose(int number) {
        for (int i = 0; i < screen.rows().size(); ++i) {
            if (screen.rows().at(i).number == number) {
                screen.select(i);
                return;
            }
        }
        ADD_FAILURE() << "document " << number << " not listed";
    }

    test::SchemaDatabase data;
    // Built after data, because members are constructed in declaration order and the screen holds
    // the run context of the database.
    DocumentSearchScreen screen{data.run};
};

// Document 1 is dated 11/12, inside the default range from 10/12 to 12/12, yet nothing is listed
// until a type is chosen. With no choice made, type() reads "XX", so no document matches.
TEST_F(DocumentSearchScreenTest, OpensOnTheLastTwoDaysWithNothingListed) {
    addDocumentWithLines(db(), {.number = 1, .date = QDate(2026, 12, 11)});
    EXPECT_EQ(screen.fromDate, QStringLiteral("10/12/2026"));
    EXPECT_EQ(screen.toDate, QStringLiteral("12/12/2026"));
    EXPECT_TRUE(screen.datesEditable());
    EXPECT_EQ(screen.periodIndex(), DocumentSearchScreen::kFreePeriod);
    ASSERT_TRUE(screen.extract());
    EXPECT_EQ(screen.type(), QStringLiteral("XX"));
    EXPECT_TRUE(screen.rows().isEmpty());
    EXPECT_EQ(screen.currentRow(), -1);

    // The choices are compared exactly, including the double space in "F2- Fattura  Albergo",
    // because listType() matches them by their leading code.
    EXPECT_EQ(
        DocumentSearchScreen::typeChoices(),
        (QStringList{"R1- Ricevuta Ristorante", "F1- Fattura Ristorante", "R2- Ricevuta Albergo",
                     "F2- Fattura  Albergo", "O1- Prestazione Ristorante",
                     "O2- Prestazione Albergo", "FD- Fattura differita"}));
    // Choosing the first type (R1) and extracting again lists the document and selects its row.
    screen.typeIndex = 0;
    ASSERT_TRUE(screen.extract());
    EXPECT_EQ(listed(), QList<int>{1});
    EXPECT_EQ(screen.currentRow(), 0);
}

TEST_F(DocumentSearchScreenTest, AQuarterSetsTheDatesOfTheWorkingYear) {
    EXPECT_EQ(DocumentSearchScreen::periodChoices(),
              (QStringList{" 1° Trimestre", " 2° Trimestre", " 3° Trimestre", " 4° Trimestre",
                           " Libero "}));
    const struct {
        int index;
        const char* from;
        const char* to;
    } cases[] = {{0, "01/01/2026", "31/03/2026"},
                 {1, "01/04/2026", "30/06/2026"},
                 {2, "01/07/2026", "30/09/2026"},
                 {3, "01/10/2026", "31/12/2026"}};
    for (const auto& c : cases) {
        // Each quarter fills both dates from the working year 2026 and locks them, so the operator
        // cannot edit a quarter's bounds.
        screen.choosePeriod(c.index);
        EXPECT_EQ(screen.fromDate, QLatin1String(c.from)) << c.index;
        EXPECT_EQ(screen.toDate, QLatin1String(c.to)) << c.index;
        EXPECT_FALSE(screen.datesEditable());
    }
    // The free period keeps the dates for the operator to change.
    screen.choosePeriod(DocumentSearchScreen::kFreePeriod);
    EXPECT_TRUE(screen.datesEditable());
    EXPECT_EQ(screen.fromDate, QStringLiteral("01/10/2026"));

    // The documents sit on both bounds of the third quarter and one day outside each, so the list
    // shows that both ends are inclusive: 3 and 2 are listed, newest number first, while 1 (30/06)
    // and 4 (01/10) are left out.
    addDocumentWithLines(db(), {.number = 1, .date = QDate(2026, 6, 30)});
    addDocumentWithLines(db(), {.number = 2, .date = QDate(2026, 7, 1)});
    addDocumentWithLines(db(), {.number = 3, .date = QDate(2026, 9, 30)});
    addDocumentWithLines(db(), {.number = 4, .date = QDate(2026, 10, 1)});
    screen.typeIndex = 0;
    screen.choosePeriod(2);
    ASSERT_TRUE(screen.extract());
    EXPECT_EQ(listed(), (QList<int>{3, 2}));
}

TEST_F(DocumentSearchScreenTest, DatesAreCompletedOrRefused) {
    // Four digits are read as day and month and completed with the working year, so "0101" becomes
    // 01/01/2026 and "3112" becomes 31/12/2026.
    screen.fromDate = QStringLiteral("0101");
    screen.toDate = QStringLiteral("3112");
    ASSERT_TRUE(screen.extract());
    EXPECT_EQ(screen.fromDate, QStringLiteral("01/01/2026"));
    EXPECT_EQ(screen.toDate, QStringLiteral("31/12/2026"));
    // An impossible date stops extract() with a warning that quotes the text exactly as typed.
    screen.toDate = QStringLiteral("32/13");
    EXPECT_FALSE(screen.extract());
    EXPECT_EQ(messages(), QStringList{said(QStringLiteral("Data non valida: 32/13"), kWarning)});
}

// The totals read as the amounts of the list: a zero before the comma, the
// thousands grouped, rounded to the cent half to even.
TEST_F(DocumentSearchScreenTest, TheTotalsShowInTheAmountFormat) {
    // Worked cases: "1234567,891" drops the 1 and shows 1.234.567,89. "-12,345" sits exactly
    // halfway and goes to the even cent, giving -12,34 and not -12,35.
    const struct {
        const char* value;
        const char* shown;
    } cases[] = {{"0", "0,00"},
                 {"0,5", "0,50"},
                 {"-0,5", "-0,50"},
                 {"1234,5", "1.234,50"},
                 {"1234567,891", "1.234.567,89"},
                 {"-12,345", "-12,34"}};
    for (const auto& c : cases) {
        EXPECT_EQ(DocumentSearchScreen::totalText(*Decimal::parse(QLatin1String(c.value))),
                  QLatin1String(c.shown))
            << c.value;
    }
}

TEST_F(DocumentSearchScreenTest, TheCustomerNarrowsTheListAndShowsItsName) {
    test::addCustomer(db(), QStringLiteral("02010001"), QStringLiteral("ROSSI SRL"));
    addDocumentWithLines(db(), {.number = 1,
                                .customer = QStringLiteral("02010001"),
                                .total = QStringLiteral("12,50"),
                                .taxable = "10,25",
                                .vat = "2,25"});
    // Document 2 has no customer, so the customer filter must leave it out. The unfiltered total
    // is 12,50 + 7 = 19,50.
    addDocumentWithLines(db(), {.number = 2, .total = QStringLiteral("7")});
    listType(QStringLiteral("R1"));
    EXPECT_EQ(listed(), (QList<int>{2, 1}));
    EXPECT_EQ(screen.totals().total, *Decimal::parse(QStringLiteral("19,50")));

    // The spaces around the code are expected to be ignored: leaving the field finds the name and
    // narrows the list at once, with no extract() call.
    screen.customer = QStringLiteral(" 02010001 ");
    screen.customerLeft();
    EXPECT_EQ(screen.customerName(), QStringLiteral("ROSSI SRL"));
    EXPECT_EQ(listed(), QList<int>{1});
    EXPECT_EQ(DocumentSearchScreen::totalText(screen.totals().total), QStringLiteral("12,50"));
    EXPECT_EQ(DocumentSearchScreen::totalText(screen.totals().taxable), QStringLiteral("10,25"));
    EXPECT_EQ(DocumentSearchScreen::totalText(screen.totals().vat), QStringLiteral("2,25"));

    // An empty pick stands for a cancelled search. Searching on a cleared field asks for one pick,
    // leaves the name empty and lists every customer's documents again.
    dialogs().answerPick(QString());
    screen.customer.clear();
    screen.searchCustomer();
    EXPECT_EQ(dialogs().takePickRequests().size(), 1);
    EXPECT_EQ(screen.customerName(), QString());
    EXPECT_EQ(listed(), (QList<int>{2, 1}));
}

TEST_F(DocumentSearchScreenTest, TheListIsReadAPageAtATime) {
    {
        // One transaction around all the inserts, so the setup of a page and two more documents is
        // written in one go.
        Transaction tx(db());
        for (int n = 1; n <= DocumentSearchScreen::kPageSize + 2; ++n) {
            addDocumentWithLines(db(), {.number = n, .lines = 0});
        }
        tx.commit();
    }
    listType(QStringLiteral("R1"));
    EXPECT_EQ(screen.rows().size(), DocumentSearchScreen::kPageSize);
    EXPECT_TRUE(screen.hasMore());
    // Totals cover the whole selection and not just the page read. Each document with no lines
    // totals 10 here, so the sum is ten times kPageSize + 2.
    EXPECT_EQ(screen.totals().count, DocumentSearchScreen::kPageSize + 2);
    EXPECT_EQ(screen.totals().total, Decimal(10 * (DocumentSearchScreen::kPageSize + 2)));
    // more() appends the next page after the first. Since numbers are listed newest first, the
    // rows run from kPageSize + 2 down to 1, and no further page is left.
    screen.more();
    EXPECT_FALSE(screen.hasMore());
    ASSERT_EQ(screen.rows().size(), DocumentSearchScreen::kPageSize + 2);
    EXPECT_EQ(screen.rows().first().number, DocumentSearchScreen::kPageSize + 2);
    EXPECT_EQ(screen.rows().last().number, 1);
}

// Every command on no row, or on a row without a number, is told so.
TEST_F(DocumentSearchScreenTest, CommandsNeedADocument) {
    // A header with type, year and date but no number. Once listed, its row has no number and
    // reads as -1.
    db().insertRecord(QStringLiteral("TABFAT01"),
                      {{QStringLiteral("tipdoc"), QStringLiteral("R1")},
                       {QStringLiteral("anndoc"), QStringLiteral("2026")},
                       {QStringLiteral("datdoc"), db().dialect().date(QDate(2026, 12, 1))}});
    // On the first pass nothing is listed, and on the second the only row has no number. Each of
    // the four commands should show only the not-selected warning, and nothing else.
    for (const bool withRow : {false, true}) {
        if (withRow) {
            listType(QStringLiteral("R1"));
            ASSERT_EQ(listed(), QList<int>{-1});
        }
        screen.open();
        screen.print();
        screen.editReferences();
        screen.remove();
        EXPECT_EQ(messages(), QStringList(4, said(kNotSelected, kWarning))) << withRow;
    }
}

TEST_F(DocumentSearchScreenTest, OpeningSendsTheEditorTheDocumentsReference) {
    // The FD documents are added now but only listed later, after the R2 case.
    addDocumentWithLines(db(), {.type = QStringLiteral("R2"), .number = 4});
    addDocumentWithLines(db(), {.type = QStringLiteral("FD"), .number = 9});
    addDocumentWithLines(db(), {.type = QStringLiteral("FD"), .number = 10});
    listType(QStringLiteral("R2"));
    // The editor changes the document; the list shows it as saved.
    dialogs().answerScreen([this](const ScreenRequest&) {
        db().execute(QStringLiteral("UPDATE tabfat01 SET vsrifer = 'CAMERA 12' WHERE numdoc = 4"));
        return ScreenResult{true, {}};
    });
    screen.open();
    auto requests = dialogs().takeScreenRequests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(requests[0].is<DocumentEditorRequest>()) << requests[0].name();
    // The reference joins the year, the type and the number padded to eight digits: 2026 + R2 +
    // 00000004. R2 opens with mode "LOA2", while FD below opens with "LOAD".
    EXPECT_EQ(test::requestOf<DocumentEditorRequest>(requests[0]),
              (DocumentEditorRequest{.mode = QStringLiteral("LOA2"),
                                     .reference = QStringLiteral("2026R200000004")}));
    EXPECT_EQ(screen.rows().at(0).reference, QStringLiteral("CAMERA 12"));

    listType(QStringLiteral("FD"));
    choose(9);
    // An empty result reports no save. The screen should still keep the opened document selected.
    dialogs().answerScreen([](const ScreenRequest&) { return ScreenResult{}; });
    screen.open();
    requests = dialogs().takeScreenRequests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(test::requestOf<DocumentEditorRequest>(requests[0]),
              (DocumentEditorRequest{.mode = QStringLiteral("LOAD"),
                                     .reference = QStringLiteral("2026FD00000009")}));
    // Still on the document opened.
    EXPECT_EQ(screen.rows().at(screen.currentRow()).number, 9);
}

TEST_F(DocumentSearchScreenTest, ASentOrRegisteredDocumentIsNotOpened) {
    // Document 1 has an idsdi, and document 2 has an account movement for year 2026, type F1,
    // number 2. Each should be refused with its own warning, and the editor is never asked for.
    addDocumentWithLines(db(), {.type = QStringLiteral("F1"), .number = 1, .idsdi = 1});
    addDocumentWithLines(db(), {.type = QStringLiteral("F1"), .number = 2});
    test::addAccountMovement(db(), QStringLiteral("2026"), QStringLiteral("F1"), 2);
    listType(QStringLiteral("F1"));
    choose(1);
    screen.open();
    EXPECT_EQ(messages(), QStringList{said(kSent, kWarning)});
    choose(2);
    screen.open();
    EXPECT_EQ(messages(), QStringList{said(kInAccounts, kWarning)});
    EXPECT_TRUE(dialogs().takeScreenRequests().isEmpty());
}

TEST_F(DocumentSearchScreenTest, ANewDocumentIsAManualOneOfTheChosenType) {
    listType(QStringLiteral("O1"));
    dialogs().answerScreen([this](const ScreenRequest&) {
        addDocumentWithLines(db(), {.type = QStringLiteral("O1"), .number = 1});
        return ScreenResult{true, {{"reference", "2026O100000001"}}};
    });
    screen.newDocument();
    auto requests = dialogs().takeScreenRequests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(requests[0].is<DocumentEditorRequest>()) << requests[0].name();
    // A new document carries mode "N", the chosen type and the manual flag, and has no reference.
    EXPECT_EQ(test::requestOf<DocumentEditorRequest>(requests[0]),
              (DocumentEditorRequest{
                  .mode = QStringLiteral("N"), .type = QStringLiteral("O1"), .manual = true}));
    EXPECT_EQ(listed(), QList<int>{1});
    EXPECT_EQ(screen.currentRow(), 0);

    // Without a type chosen the editor is opened on none.
    screen.typeIndex = -1;
    dialogs().answerScreen([](const ScreenRequest&) { return ScreenResult{}; });
    screen.newDocument();
    requests = dialogs().takeScreenRequests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(test::requestOf<DocumentEditorRequest>(requests[0]).type, QString());
}

TEST_F(DocumentSearchScreenTest, DeletingAsksTheExactPassword) {
    // The bill's state names document R1 3. After the deletion the test checks that the bill no
    // longer refers to it.
    const int bill = test::addBill(db(), {.state = QStringLiteral("2026R100000003")});
    addDocumentWithLines(db(), {.number = 2, .total = QStringLiteral("5")});
    addDocumentWithLines(db(), {.number = 3, .total = QStringLiteral("7"), .bill = bill});
    listType(QStringLiteral("R1"));
    choose(3);
    const QString question =
        QStringLiteral("Per eliminare il documento R1 num. 3 digita la password che è CANVERO");
    // A wrong case, a trailing space and a cancelled prompt are each refused without a further
    // message. The same question is asked each time, and the list and the database keep both
    // documents.
    for (const std::optional<QString>& wrong :
         {std::optional<QString>(QStringLiteral("canvero")),
          std::optional<QString>(QStringLiteral("CANVERO ")), std::optional<QString>()}) {
        dialogs().answerPrompt(wrong);
        screen.remove();
        EXPECT_EQ(dialogs().takeQuestions(), QStringList{question});
        EXPECT_EQ(listed(), (QList<int>{3, 2}));
    }
    EXPECT_EQ(test::count(db(), QStringLiteral("SELECT count(*) FROM tabfat01")), 2);

    dialogs().answerPrompt(QStringLiteral("CANVERO"));
    screen.remove();
    EXPECT_EQ(dialogs().takeQuestions(), QStringList{question});
    EXPECT_EQ(messages(), QStringList{said(QStringLiteral("Eliminato documento R1 num. 3"),
                                           QStringLiteral("Elimina documento"))});
    EXPECT_EQ(listed(), QList<int>{2});
    EXPECT_EQ(screen.totals().total, Decimal(5));
    // Two lines are left: those of document 2. Document 3's lines went with its header.
    EXPECT_EQ(test::count(db(), QStringLiteral("SELECT count(*) FROM tabfat02")), 2);
    // The bill's link to the deleted document is cleared.
    EXPECT_EQ(db().selectValue(QStringLiteral("SELECT rifdoc FROM risto_contitesta")), QString());
}

// The refusals come before the password is asked.
TEST_F(DocumentSearchScreenTest, APrintedReceiptASentOrARegisteredDocumentIsNotDeleted) {
    // Each document meets one refusal: 1 has an idsdi, 2 and 5 have a fiscal receipt, and 3 has an
    // account movement. Document 4 has none of these.
    addDocumentWithLines(db(), {.number = 1, .idsdi = 2});
    addDocumentWithLines(db(), {.number = 2, .receipt = QStringLiteral("15")});
    addDocumentWithLines(db(), {.number = 3});
    test::addAccountMovement(db(), QStringLiteral("2026"), QStringLiteral("R1"), 3);
    addDocumentWithLines(db(), {.number = 4});
    // Whatever fiscal number is stored, the register printed the receipt.
    addDocumentWithLines(db(), {.number = 5, .receipt = QStringLiteral("0")});
    listType(QStringLiteral("R1"));
    // Each refusal is a single warning, and no question may be asked, so every check is made
    // before the password.
    for (const auto& [number, message] : {std::pair{1, kSent}, std::pair{2, kPrinted},
                                          std::pair{3, kInAccounts}, std::pair{5, kPrinted}}) {
        choose(number);
        screen.remove();
        EXPECT_EQ(messages(), QStringList{said(message, kWarning)}) << number;
    }
    EXPECT_TRUE(dialogs().takeQuestions().isEmpty());
    // A receipt not printed yet goes.
    choose(4);
    dialogs().answerPrompt(QStringLiteral("CANVERO"));
    screen.remove();
    EXPECT_EQ(dialogs().takeQuestions().size(), 1);
    // takeTexts() gets only the text of the confirmation, without its title as messages() would
    // give it.
    EXPECT_EQ(dialogs().takeTexts(), QStringList{"Eliminato documento R1 num. 4"});
    EXPECT_EQ(listed(), (QList<int>{5, 3, 2, 1}));
}

// An operator who does something else while the password is asked.
class PromptedDialogs : public test::ScriptedDialogs {
public:
    std::optional<QString> prompt(const QString& question, const QString& title,
                                  const QString& initial) override {
        if (meanwhile) {
            meanwhile();
        }
        return ScriptedDialogs::prompt(question, title, initial);
    }
    std::function<void()> meanwhile;
};

// Another workstation printed the receipt while the password was asked, or
// deleted the document before.
TEST_F(DocumentSearchScreenTest, TheDeletionLooksAgainAfterThePassword) {
    PromptedDialogs prompted;
    // The run context's dialogs are swapped for the prompted ones before anything is listed, so
    // both remove() calls use them.
    data.run.dialogs = &prompted;
    addDocumentWithLines(db(), {.number = 1});
    addDocumentWithLines(db(), {.number = 2});
    listType(QStringLiteral("R1"));
    choose(2);
    prompted.answerPrompt(QStringLiteral("CANVERO"));
    // Setting vsord while the password is asked is expected to make document 2 read as a printed
    // receipt. The deletion then refuses with that warning and both headers remain.
    prompted.meanwhile = [this] {
        db().execute(QStringLiteral("UPDATE tabfat01 SET vsord = '8' WHERE numdoc = 2"));
    };
    screen.remove();
    EXPECT_EQ(prompted.takeQuestions().size(), 1);
    EXPECT_EQ(prompted.takeTexts(), QStringList{kPrinted});
    EXPECT_EQ(test::count(db(), QStringLiteral("SELECT count(*) FROM tabfat01")), 2);

    choose(1);
    // The header is deleted behind the screen before remove() is called. The screen is expected to
    // report that the document no longer exists and to drop it from the list.
    db().execute(QStringLiteral("DELETE FROM tabfat01 WHERE numdoc = 1"));
    screen.remove();
    EXPECT_EQ(
        prompted.takeTexts(),
        QStringList{"Il documento non esiste più: è stato eliminato da un'altra postazione."});
    EXPECT_EQ(listed(), QList<int>{2});
}

TEST_F(DocumentSearchScreenTest, PrintingPrintsTheSelectedDocument) {
    QTemporaryDir layouts;
    // The report engine reads the database location and looks for layouts under the install
    // directory, so both are pointed at the test's own.
    data.run.DatabasePath = data.tdb.location();
    data.run.InstallDir = layouts.path() + QLatin1Char('/');
    QFile layout(layouts.filePath(QStringLiteral("ricevuta.rpt")));
    ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
    // The layout's query names every header, yet the expected output is only "R1 1". Printing is
    // expected to narrow the layout to the selected document.
    layout.write("<!--velmora\ndoc = SELECT * FROM TABFAT01\n-->\n"
                 "{{#doc}}{{tipdoc}} {{numdoc}}{{/doc}}");
    layout.close();
    // Links type R1 to the layout file, so printing an R1 finds ricevuta.rpt.
    db().insertRecord(QStringLiteral("Tipodoc"),
                      {{QStringLiteral("Codice"), QStringLiteral("R1")},
                       {QStringLiteral("Nomereport"), QStringLiteral("ricevuta.rpt")}});
    RecordingViewer viewer;
    data.run.reportViewer = &viewer;
    addDocumentWithLines(db(), {.number = 1});
    addDocumentWithLines(db(), {.number = 2});
    listType(QStringLiteral("R1"));
    choose(1);
    screen.print();
    EXPECT_EQ(viewer.shown, QStringList{"R1 1"});
}

TEST_F(DocumentSearchScreenTest, TheReferencesAreEditedOnTheirOwnScreen) {
    addDocumentWithLines(db(), {.type = QStringLiteral("F2"), .number = 6});
    listType(QStringLiteral("F2"));
    dialogs().answerScreen([this](const ScreenRequest&) {
        db().execute(QStringLiteral("UPDATE tabfat01 SET vsrifer = 'NUOVO', codpag = 'POS1'"));
        return ScreenResult{true, {}};
    });
    screen.editReferences();
    const auto requests = dialogs().takeScreenRequests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(requests[0].is<DocumentReferencesRequest>()) << requests[0].name();
    EXPECT_EQ(test::requestOf<DocumentReferencesRequest>(requests[0]).reference,
              QStringLiteral("2026F200000006"));
    EXPECT_EQ(screen.rows().at(0).reference, QStringLiteral("NUOVO"));
    EXPECT_EQ(screen.rows().at(0).payment, QStringLiteral("POS1"));
}

} // namespace
} // namespace velmora
