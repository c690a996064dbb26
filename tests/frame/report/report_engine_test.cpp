/*
 * Tests the report engine: layouts written to a temporary folder carry a "<!--velmora" header of
 * named queries, computed columns, groups and settings, then a brace-tagged body. report::render
 * runs them against a fixture or test database and returns HTML, or throws ReportError with an
 * Italian message that names the layout. The parsers are also checked on their own: caller
 * formulas, selection conditions, the tables a query reads and the one-statement rule. report::run
 * wraps render, showing failures through a dialogs object and successes through a ReportViewer.
 * Selection conditions narrow every query reading their table, and values are escaped and
 * formatted the Italian way.
 */
#include "frame/report/report_engine.h"
#include "frame/report/report_layout.h"
#include "frame/report/report_sql.h"
#include "report_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmora {
namespace {

// A viewer that keeps what it was asked to show.
class RecordingViewer : public ReportViewer {
public:
    // Only the HTML is kept, so a test can tell whether anything reached the viewer. Returning
    // true reports the preview as shown.
    bool preview(const RenderedReport& report) override {
        shown.append(report.html);
        return true;
    }
    QStringList shown;
};

// Layouts written for one test, read against the bill fixture.
class ReportEngineTest : public ::testing::Test {
protected:
    // Writes into the temporary folder, replacing any file of the same name, and returns the path
    // for the request.
    QString writeLayout(const QString& name, const QString& text) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        return path;
    }
    // The print date is fixed, so a data_stampa tag renders the same text on every run.
    ReportRequest requestFor(const QString& layoutPath) {
        ReportRequest request;
        request.reportFile = layoutPath;
        request.windowTitle = layoutPath;
        request.dataFile = data.path();
        request.printDate = QDate(2026, 3, 15);
        return request;
    }
    // Every render writes its layout as prova.rpt, which is why the messages checked below name
    // prova.rpt.
    QString render(const QString& layoutText, const QList<SelectionCondition>& selection = {},
                   const QStringList& formulas = {}) {
        ReportRequest request = requestFor(writeLayout(QStringLiteral("prova.rpt"), layoutText));
        request.selection = selection;
        request.formulas = formulas;
        return report::render(request).html;
    }
    // The message of a report that cannot be printed.
    QString failure(const QString& layoutText, const QList<SelectionCondition>& selection = {}) {
        // Returns the engine's message. If render succeeds instead, the test is marked failed and
        // an empty string comes back, so the caller's text checks fail too.
        try {
            render(layoutText, selection);
        } catch (const ReportError& error) {
            return error.message();
        }
        ADD_FAILURE() << "il report è stato stampato";
        return {};
    }

    QTemporaryDir dir;
    // The bill.sql script fills a temporary database. Row counts expected below, such as seven
    // bill lines, come from it.
    test::FixtureDatabase data{test::FixtureDatabase::Kind::Temp, {"bill.sql"}};
};

// Accepted forms are a name, '=' with optional spaces, and a value in single or double quotes.
// Inside single quotes a doubled apostrophe stands for one. An empty quoted value and an unquoted
// number are accepted too.
TEST(ReportFormulas, FormulasAsTheCallersWriteThem) {
    const struct {
        const char* text;
        const char* name;
        const char* value;
    } valid[] = {
        {"datainizio= '01/03/2026'", "datainizio", "01/03/2026"},
        {"categoria='PRI - PRIMI PIATTI'", "categoria", "PRI - PRIMI PIATTI"},
        {"nota = 'l''ultima sera'", "nota", "l'ultima sera"},
        {"titolo=\"Cena di gala\"", "titolo", "Cena di gala"},
        {"vuota=''", "vuota", ""},
        {"copie=2", "copie", "2"},
    };
    for (const auto& c : valid) {
        SCOPED_TRACE(c.text);
        const auto formula = report::parseFormula(QString::fromUtf8(c.text));
        ASSERT_TRUE(formula.has_value());
        EXPECT_EQ(formula->name, QLatin1String(c.name));
        EXPECT_EQ(formula->value, QString::fromUtf8(c.value));
    }
    // Refused in turn: no name, a name starting with a digit, no '=', an unclosed quote, and text
    // after the closing quote.
    for (const char* bad : {"= 'x'", "1nome='x'", "nome 'x'", "nome='aperta", "nome='a' b"}) {
        EXPECT_FALSE(report::parseFormula(QLatin1String(bad)).has_value()) << bad;
    }
    // What the callers build round-trips through the parser.
    const auto back = report::parseFormula(ReportRequest::formula(
        QStringLiteral("categoria"), QStringLiteral("DOL - DOLCI DELL'ORTO")));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->value, QStringLiteral("DOL - DOLCI DELL'ORTO"));
}

TEST(ReportSelection, ParsesTheFormsThePrintingScreensUse) {
    // A quoted value stays text, keeping its leading zeros.
    auto one = report::parseSelection(QStringLiteral("{ARTICOLI.codart}='0000012'"));
    ASSERT_TRUE(one.has_value());
    ASSERT_EQ(one->size(), 1);
    EXPECT_EQ(one->at(0).table, QStringLiteral("ARTICOLI"));
    EXPECT_EQ(one->at(0).column, QStringLiteral("codart"));
    EXPECT_EQ(one->at(0).value, QVariant(QStringLiteral("0000012")));

    auto two = report::parseSelection(
        QStringLiteral(" {TABFAT01.Tipdoc} = 'F1' AND {TABFAT01.Rifdoc}='l''altro' "));
    ASSERT_TRUE(two.has_value());
    ASSERT_EQ(two->size(), 2);
    EXPECT_EQ(two->at(1).value, QVariant(QStringLiteral("l'altro")));

    // A bare whole number becomes a number, not text.
    auto number = report::parseSelection(QStringLiteral("{risto_contitesta.id}=7"));
    ASSERT_TRUE(number.has_value());
    EXPECT_EQ(number->at(0).value.toLongLong(), 7);

    // An empty text gives an empty list of conditions, not a refusal.
    EXPECT_TRUE(report::parseSelection(QString())->isEmpty());
    // Refused in turn: no comparison, OR, a space in the name, an unquoted word, a trailing AND,
    // anything after the value, and a column name that is not plain.
    for (const char* bad : {"{T.c}", "{T.c}='x' or {T.c}='y'", "{T c}='x'", "{T.c}=x",
                            "{T.c}='x' and", "{T.c}='x'; DROP TABLE T", "{T.c-1}='x'"}) {
        EXPECT_FALSE(report::parseSelection(QLatin1String(bad)).has_value()) << bad;
    }

    // The text the messages show reads back as the same conditions.
    const QList<SelectionCondition> typed{
        {QStringLiteral("TABFAT01"), QStringLiteral("Rifdoc"), QStringLiteral("l'anno 2026")},
        {QStringLiteral("risto_contitesta"), QStringLiteral("id"), qlonglong(7)}};
    // selectionText joins conditions with lowercase "and", quotes text with apostrophes doubled
    // and writes numbers bare. Parsing that text gives equal conditions back.
    EXPECT_EQ(report::selectionText(typed),
              QStringLiteral("{TABFAT01.Rifdoc}='l''anno 2026' and {risto_contitesta.id}=7"));
    EXPECT_EQ(report::parseSelection(report::selectionText(typed)), typed);
}

// tablesRead returns each table once, in lowercase, in the order first met. Aliases are left out.
// Joins, comma lists and subqueries count. FROM inside a string literal or a comment does not, and
// square brackets are stripped.
TEST(ReportSql, FindsTheTablesAQueryReads) {
    const struct {
        const char* sql;
        QStringList tables;
    } cases[] = {
        {"SELECT * FROM risto_contiriga ORDER BY portata", {"risto_contiriga"}},
        {"SELECT r.*, c.Descrizione FROM risto_raggrrigo r LEFT JOIN Riep_Catme c ON c.Codice = "
         "r.Macrocateg",
         {"risto_raggrrigo", "riep_catme"}},
        {"SELECT * FROM gruppi1 AS g, gruppi2 WHERE g.codice = 'FROM x'", {"gruppi1", "gruppi2"}},
        {"SELECT (SELECT sum(totale) FROM risto_contiriga) AS t FROM risto_contitesta",
         {"risto_contiriga", "risto_contitesta"}},
        {"SELECT a FROM TABFAT01 UNION ALL SELECT b FROM TABFAT01", {"tabfat01"}},
        {"SELECT * FROM [RISTO_CONTIRIGA] -- FROM commento", {"risto_contiriga"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(report::tablesRead(QLatin1String(c.sql)), c.tables) << c.sql;
    }
}

// Whether a query writes is the database's to say (the data is opened
// read-only); the text is only checked for being one statement.
// A damaged or hostile layout is refused with a message, never by a crash.
TEST(ReportLayoutLimits, DeepSectionsAndHugeFilesAreRefused) {
    // 5000 opening tags with no closing ones: the refusal is the 64-level message, naming the
    // layout.
    QString deep;
    for (int i = 0; i < 5000; ++i) {
        deep += QStringLiteral("{{#a}}");
    }
    try {
        ReportLayout::parse(deep, QStringLiteral("annidato.rpt"));
        ADD_FAILURE() << "a layout nested 5000 deep was accepted";
    } catch (const ReportError& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("Il report annidato.rpt ha sezioni annidate oltre 64 livelli"));
    }
    // 3 MiB of text is refused. Only the exception type is checked.
    EXPECT_THROW(ReportLayout::parse(QString(3 * 1024 * 1024, QLatin1Char('x')),
                                     QStringLiteral("enorme.rpt")),
                 ReportError);
    // Deep enough for any paper, and closed again: accepted.
    QString nested;
    for (int i = 0; i < 20; ++i) {
        nested += QStringLiteral("{{#a}}");
    }
    for (int i = 0; i < 20; ++i) {
        nested += QStringLiteral("{{/a}}");
    }
    // An accepted layout keeps its body text exactly as written.
    EXPECT_EQ(ReportLayout::parse(nested, QStringLiteral("ok.rpt")).body, nested);
}

// An empty result means accepted. A trailing semicolon, and semicolons inside quotes, comments or
// dollar-quoted strings, do not split the text. A '?' placeholder, blank text, or a real semicolon
// after a closed dollar quote or block comment is refused.
TEST(ReportSql, ALayoutQueryIsOneStatement) {
    for (const char* good : {"SELECT * FROM x ;", "SELECT 'a;b' AS t FROM x -- ; commento",
                             "WITH x AS (SELECT 1) SELECT * FROM x", "SELECT $$a;b$$ AS t",
                             "SELECT $tag$'; x$tag$ AS t"}) {
        EXPECT_EQ(report::checkLayoutQuery(QLatin1String(good)), QString()) << good;
    }
    for (const char* bad : {"SELECT 1; DELETE FROM risto_contiriga", "SELECT * FROM x WHERE id = ?",
                            "SELECT $a$'$a$; COMMIT; DELETE FROM x; SELECT $b$'$b$", "  ",
                            "SELECT 1 /* ; */ ; SELECT 2"}) {
        EXPECT_FALSE(report::checkLayoutQuery(QLatin1String(bad)).isEmpty()) << bad;
    }
}

TEST_F(ReportEngineTest, SelectionFormulaRestrictsEveryQueryReadingItsTable) {
    // Two more bills are added beside the fixture's bill at table 005: bill 9 at 011 with one 99
    // line, and bill 10 at 012 with one line of 1.
    data.db().execute(QStringLiteral(
        "INSERT INTO risto_contitesta (id, tavolo, coperti) VALUES (9, '011', 5), (10, '012', 1)"));
    data.db().execute(QStringLiteral(
        "INSERT INTO risto_contiriga (idtesta, desart, portata, quantita, totale) VALUES "
        "(9, 'ALTRO CONTO', 1, 1, 99), (10, 'TERZO CONTO', 1, 1, 1)"));
    const QString layout =
        QStringLiteral("<!--velmora\n"
                       "testa = SELECT * FROM risto_contitesta ORDER BY id\n"
                       "righe = SELECT r.desart, r.totale, t.tavolo FROM risto_contiriga r\n"
                       "  INNER JOIN risto_contitesta AS t ON t.id = r.idtesta ORDER BY r.id\n"
                       "-->\n"
                       "{{#testa}}[{{tavolo}}]{{/testa}}{{#righe}}<{{desart}}@{{tavolo}}>{{/righe}}"
                       " {{righe_count}} {{righe_sum.totale}}");

    // With no selection all three headers appear, in id order.
    const QString all = render(layout);
    EXPECT_TRUE(all.contains(QStringLiteral("[005][011][012]")));
    EXPECT_TRUE(all.contains(QStringLiteral("ALTRO CONTO")));

    // The joined table is restricted through its alias; the value is bound,
    // so an apostrophe in it is just a character.
    const QString one = render(layout, {{QStringLiteral("risto_contitesta"),
                                         QStringLiteral("tavolo"), QStringLiteral("011")}});
    // One header, its one line, a count of 1 and the sum written with a decimal comma.
    EXPECT_EQ(one, QStringLiteral("[011]<ALTRO CONTO@011> 1 99,00"));

    // Each condition narrows the queries that read its own table: coperti = 1 keeps bill 10, and
    // totale = 1 keeps its single line.
    const QString both =
        render(layout, {{QStringLiteral("risto_contitesta"), QStringLiteral("coperti"), 1},
                        {QStringLiteral("risto_contiriga"), QStringLiteral("totale"), 1}});
    EXPECT_EQ(both, QStringLiteral("[012]<TERZO CONTO@012> 1 1,00"));

    const QString none = render(layout, {{QStringLiteral("risto_contitesta"),
                                          QStringLiteral("tavolo"), QStringLiteral("x' OR 1=1")}});
    // The quoted text matches no table, so both sections are empty, the count is 0 and the sum
    // renders as nothing.
    EXPECT_EQ(none, QStringLiteral(" 0 "));
}

// The data of a report on the engine of this run (SQLite, or PostgreSQL when
// VELMORA_TEST_PG is set), as a document's print reads the main database:
// two bills, the second at table 011.
class ReportDataTest : public ::testing::Test {
protected:
    // Creates the main schema with bills 7 (table 005) and 9 (table 011), and five lines, four of
    // them on bill 7.
    void SetUp() override {
        Database& db = tdb.db();
        schema::createMain(db);
        for (const auto& [id, table] : {std::pair{7, "005"}, std::pair{9, "011"}}) {
            db.insertRecord(QStringLiteral("risto_contitesta"),
                            {{QStringLiteral("id"), id}, {QStringLiteral("tavolo"), table}});
        }
        const struct {
            int bill;
            const char* dish;
            int course;
            int quantity;
            const char* total;
        } lines[] = {{7, "BRUSCHETTA", 1, 2, "10"},
                     {7, "CARBONARA", 2, 2, "22"},
                     {7, "TIRAMISU'", 3, 3, "18"},
                     {7, "CAFFE' ESPRESSO", 3, 3, "4.5"},
                     {9, "ALTRO CONTO", 1, 3, "99"}};
        for (const auto& l : lines) {
            db.insertRecord(QStringLiteral("risto_contiriga"),
                            {{QStringLiteral("idtesta"), l.bill},
                             {QStringLiteral("desart"), QString::fromUtf8(l.dish)},
                             {QStringLiteral("portata"), l.course},
                             {QStringLiteral("quantita"), l.quantity},
                             {QStringLiteral("totale"), QLatin1String(l.total)}});
        }
    }
    // Unlike ReportEngineTest there is no print date or formula. dataFile is the test database's
    // location, which the engine opens itself.
    QString render(const QString& layoutText, const QList<SelectionCondition>& selection = {}) {
        const QString path = dir.filePath(QStringLiteral("dati.rpt"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(layoutText.toUtf8());
        file.close();
        ReportRequest request;
        request.reportFile = path;
        request.dataFile = tdb.location();
        request.selection = selection;
        return report::render(request).html;
    }
    // Count and sum of portata as "count|sum", a fingerprint of the table compared before and
    // after the writing queries.
    QString lines() {
        return tdb.db().selectPair(
            QStringLiteral("SELECT count(*), sum(portata) FROM risto_contiriga"));
    }

    QTemporaryDir dir;
    test::TestDatabase tdb;
};

TEST_F(ReportDataTest, TheSelectionRestrictsTheRows) {
    const QString layout =
        QStringLiteral("<!--velmora\n"
                       "righe = SELECT r.desart, r.totale FROM risto_contiriga r\n"
                       "  JOIN risto_contitesta t ON t.id = r.idtesta ORDER BY r.id\n"
                       "-->\n"
                       "{{#righe}}{{desart}};{{/righe}}{{righe_sum.totale}}");
    EXPECT_EQ(render(layout, {{QStringLiteral("risto_contitesta"), QStringLiteral("tavolo"),
                               QStringLiteral("011")}}),
              QStringLiteral("ALTRO CONTO;99,00"));
    // Bill 7 at course 3 keeps two lines, 18 + 4.5 = 22,50. The apostrophes in the names come out
    // as &#39;.
    EXPECT_EQ(render(layout, {{QStringLiteral("risto_contitesta"), QStringLiteral("id"), 7},
                              {QStringLiteral("risto_contiriga"), QStringLiteral("portata"), 3}}),
              QStringLiteral("TIRAMISU&#39;;CAFFE&#39; ESPRESSO;22,50"));
    EXPECT_EQ(render(layout, {{QStringLiteral("risto_contitesta"), QStringLiteral("tavolo"),
                               QStringLiteral("011' OR '1'='1")}}),
              QStringLiteral(""));
}

TEST_F(ReportDataTest, AQueryThatWritesIsRefusedAndWritesNothing) {
    const QString before = lines();
    // Each layout's query "righe" writes in some way, and each must be refused with the same
    // message quoting that statement.
    QStringList queries{
        QStringLiteral("righe = DELETE FROM risto_contiriga"),
        QStringLiteral("righe = UPDATE risto_contiriga SET portata = 0"),
        QStringLiteral("righe = INSERT INTO risto_contiriga (idtesta, portata) VALUES (7, 5)"),
        QStringLiteral("righe = DROP TABLE risto_contiriga"),
        QStringLiteral("righe = CREATE TABLE intrusa (a integer)"),
        // Ending the read-only transaction does not reach the next query.
        QStringLiteral("prima = COMMIT\nrighe = DELETE FROM risto_contiriga"),
    };
    // PostgreSQL adds three routes: switching the transaction to read write, turning off the
    // read-only default through set_config, and a DELETE inside a WITH that a SELECT reads.
    if (test::TestDatabase::onPostgres()) {
        queries << QStringLiteral("prima = SET TRANSACTION READ WRITE\n"
                                  "righe = DELETE FROM risto_contiriga")
                << QStringLiteral("prima = SELECT set_config('default_transaction_read_only', "
                                  "'off', false) AS x\nrighe = DELETE FROM risto_contiriga")
                << QStringLiteral("righe = WITH d AS (DELETE FROM risto_contiriga RETURNING id) "
                                  "SELECT count(*) AS n FROM d");
    }
    for (const QString& query : queries) {
        SCOPED_TRACE(query.toStdString());
        try {
            render(QStringLiteral("<!--velmora\n") + query + QStringLiteral("\n-->\n"));
            ADD_FAILURE() << "il report è stato stampato";
        } catch (const ReportError& error) {
            // section() keeps the text after "righe = ", so in two-query layouts the message
            // quotes only the DELETE and names righe, not prima.
            EXPECT_EQ(error.message(),
                      QStringLiteral("Il report dati.rpt non può essere stampato: la richiesta "
                                     "\"righe\" cerca di modificare l'archivio dei dati, che un "
                                     "report può soltanto leggere.\n") +
                          query.section(QStringLiteral("righe = "), 1));
        }
    }
    EXPECT_EQ(lines(), before);
    // 5 rows whose courses add up to 1 + 2 + 3 + 3 + 1 = 10.
    EXPECT_EQ(before, QStringLiteral("5|10"));
    EXPECT_FALSE(tdb.db().tableExists(QStringLiteral("intrusa")));
}

TEST_F(ReportDataTest, MoneyTotalsAreExactDecimals) {
    Database& db = tdb.db();
    db.insertRecord(QStringLiteral("risto_contitesta"),
                    {{QStringLiteral("id"), 11},
                     {QStringLiteral("coperti"), 2},
                     {QStringLiteral("prezzocoperti"), QStringLiteral("1.5")},
                     {QStringLiteral("totsconto"), QStringLiteral("0.05")}});
    // Totals go in through Decimal, so the stored amounts are exactly these.
    for (const char* total : {"0.10", "0.20", "12.35"}) {
        db.insertRecord(
            QStringLiteral("risto_contiriga"),
            {{QStringLiteral("idtesta"), 11},
             {QStringLiteral("totale"), Decimal::parse(QLatin1String(total))->toVariant()}});
    }
    // righe_sum.totale = 0.10 + 0.20 + 12.35 = 12,65. doppio triples each line, and its sum is
    // 37,95. dapagare = 12.65 + 2 × 1.5 − 0.05 = 15,60.
    const QString html = render(
        QStringLiteral("<!--velmora\n"
                       "testa = SELECT * FROM risto_contitesta\n"
                       "righe = SELECT * FROM risto_contiriga ORDER BY id\n"
                       "righe.doppio = totale * 3\n"
                       "testa.dapagare = righe_sum.totale + coperti * prezzocoperti - totsconto\n"
                       "-->\n"
                       "{{righe_sum.totale}}|{{righe_sum.doppio}}|{{testa.dapagare}}"),
        {{QStringLiteral("risto_contitesta"), QStringLiteral("id"), 11},
         {QStringLiteral("risto_contiriga"), QStringLiteral("idtesta"), 11}});
    EXPECT_EQ(html, QStringLiteral("12,65|37,95|15,60"));
}

TEST_F(ReportEngineTest, SelectionOnATableTheLayoutDoesNotReadIsRefused) {
    // A condition on a table that no query reads is an error, not ignored. The message quotes the
    // condition in the form selectionText writes.
    const QString message = failure(
        QStringLiteral("<!--velmora\nrighe = SELECT * FROM risto_contiriga\n-->\n"),
        {{QStringLiteral("TABFAT01"), QStringLiteral("Rifdoc"), QStringLiteral("2026F100000001")}});
    EXPECT_EQ(message, QStringLiteral("Il report prova.rpt non può essere stampato: la formula di "
                                      "selezione {TABFAT01.Rifdoc}='2026F100000001' riguarda la "
                                      "tabella TABFAT01, che il report non legge"));
    // Names are written into the query, so only plain names pass.
    EXPECT_TRUE(failure(QStringLiteral("<!--velmora\nrighe = SELECT * FROM risto_contiriga\n-->\n"),
                        {{QStringLiteral("risto_contiriga"), QStringLiteral("id = 1 OR 1"), 1}})
                    .contains(QStringLiteral("formula di selezione non valida")));
}

TEST_F(ReportEngineTest, ValuesAndFormulasAreEscaped) {
    const QString html =
        render(QStringLiteral(
                   "<!--velmora\nrighe = SELECT desart FROM risto_contiriga WHERE id = 22\n-->\n"
                   "<p>{{#righe}}{{desart}}{{/righe}}</p><p>{{nota}}</p>"),
               {}, {QStringLiteral("nota= '<b>l''ospite</b> & co'")});
    // The query value and the formula value are both escaped. The formula's doubled apostrophe is
    // read as one and printed as &#39;.
    EXPECT_EQ(html, QStringLiteral("<p>Pasta &amp; &quot;fagioli&quot; &lt;al forno&gt;</p>"
                                   "<p>&lt;b&gt;l&#39;ospite&lt;/b&gt; &amp; co</p>"));
    // A tag that would print a value as markup is not allowed at all.
    for (const char* unsafe : {"{{{desart}}}", "{{& desart}}", "{{=<% %>=}}"}) {
        EXPECT_TRUE(failure(QStringLiteral("<!--velmora\nrighe = SELECT * FROM "
                                           "risto_contiriga\n-->\n{{#righe}}") +
                            QLatin1String(unsafe) + QStringLiteral("{{/righe}}"))
                        .contains(QStringLiteral("non sono ammessi")))
            << unsafe;
    }
}

TEST_F(ReportEngineTest, ValuesArriveFormattedTheItalianWay) {
    // Rows 30 and 31 join bill 7. Row 30 has a half quantity and the flag set. Row 31 has no price
    // and a zero total.
    data.db().execute(QStringLiteral(
        "INSERT INTO risto_contiriga (id, idtesta, desart, quantita, prezzoun, totale, "
        "flgMezzaporzione) VALUES (30, 7, 'GRANDE', 0.5, 2469, 1234.5, 1), "
        "(31, 7, 'VUOTA', 1, NULL, 0, 0)"));
    const QString html = render(QStringLiteral(
        "<!--velmora\n"
        "money: doppio\n"
        "righe = SELECT id, desart, quantita, prezzoun, totale, flgMezzaporzione,\n"
        "   totale * 2 AS doppio, totale * 2 AS grezzo, '2026-03-14' AS giorno\n"
        "   FROM risto_contiriga WHERE id >= 30 ORDER BY id\n"
        "testa = SELECT data, coperti FROM risto_contitesta\n"
        "-->\n"
        "{{#righe}}{{Desart}}|{{quantita}}|{{prezzoun}}|{{#has_prezzoun}}si{{/"
        "has_prezzoun}}|{{totale}}|"
        "{{totale_raw}}|{{#flgmezzaporzione}}mezza{{/flgmezzaporzione}}{{^flgmezzaporzione}}"
        "intera{{/flgmezzaporzione}}|{{doppio}}|{{grezzo}}|{{giorno}}|{{#is_last}}fine{{/"
        "is_last}}\n"
        "{{/righe}}{{testa.data}} {{TESTA.coperti}} {{righe_sum.totale}} {{righe_sum.quantita}}"));
    // Quantities use a decimal comma and no trailing zeros. prezzoun, totale and doppio (money
    // through the header) get two decimals and thousands dots, while grezzo prints 2.469. A null
    // price prints empty and makes has_prezzoun false. totale_raw is unformatted, ISO date text
    // prints as day/month/year, and is_last holds on the last row. Desart and TESTA match in any
    // case.
    EXPECT_EQ(html, QStringLiteral("GRANDE|0,5|2.469,00|si|1.234,50|1234.5|mezza|2.469,00|2.469|"
                                   "14/03/2026|\n"
                                   "VUOTA|1|||0,00|0|intera|0,00|0|14/03/2026|fine\n"
                                   "14/03/2026 3 1.234,50 1,5"));
}

TEST_F(ReportEngineTest, GroupsGatherConsecutiveRowsWithTheirSubtotals) {
    // Rows with equal portata in a row form a group. Inside each group, righe_count and righe_sum
    // cover only that group's rows.
    const QString html = render(QStringLiteral(
        "<!--velmora\n"
        "righe = SELECT * FROM risto_contiriga ORDER BY portata, id\n"
        "portate = group righe by portata\n"
        "-->\n"
        "{{#portate}}{{portata}}:{{righe_count}}:{{righe_sum.totale}}"
        "{{#is_last}}.{{/is_last}}{{^is_last}},{{/is_last}}{{/portate}} {{portate_count}}"));
    // Course 1: two lines, 19,00. Course 2: three lines, 83,00. Course 3: two lines, 22,50.
    // is_last marks the third group, and portate_count is 3.
    EXPECT_EQ(html, QStringLiteral("1:2:19,00,2:3:83,00,3:2:22,50. 3"));

    // Grouping by a column the query does not select is refused when the report is printed.
    EXPECT_TRUE(
        failure(QStringLiteral("<!--velmora\nrighe = SELECT desart FROM risto_contiriga\n"
                               "portate = group righe by portata\n-->\n"))
            .contains(QStringLiteral("per la colonna portata, che la richiesta non legge")));
}

// Amounts are added and multiplied by the engine, never in SQL: computed
// columns of a row, from its own columns and the totals of queries.
TEST_F(ReportEngineTest, ComputedColumnsAreExactAndKeepTheirKind) {
    data.db().execute(QStringLiteral(
        "INSERT INTO risto_contiriga (id, idtesta, desart, quantita, prezzoun, totale) "
        "VALUES (31, 7, 'VUOTA', 1, NULL, 0)"));
    // lordo per line: 10,00, 54,00, 4,50 and 0,00 for the priceless line, 68,50 in all. netto =
    // 68,50 − 2 × totsconto + 0,5 = 65,00. With coperti 3: prima = 1 + 3 × 2 = 7, dopo = (1 + 3) ×
    // 2 = 8, mezzi = 3 × 0,5 = 1,5.
    const QString html = render(QStringLiteral(
        "<!--velmora\n"
        "money: netto\n"
        "testa = SELECT * FROM risto_contitesta\n"
        "righe = SELECT id, quantita, prezzoun FROM risto_contiriga\n"
        "  WHERE id IN (21, 25, 27, 31) ORDER BY id\n"
        "righe.lordo = quantita * prezzoun\n"
        "testa.netto = righe_sum.lordo - totsconto * 2 + 0.5\n"
        "testa.prima = 1 + coperti * 2\n"
        "testa.dopo = (1 + coperti) * 2\n"
        "testa.mezzi = coperti * 0.5\n"
        "portate = group righe by id\n"
        "-->\n"
        "{{#righe}}{{lordo}};{{/righe}}{{righe_sum.lordo}}|{{testa.netto}}|{{testa.prima}}|"
        "{{testa.dopo}}|{{testa.mezzi}}|{{#portate}}{{righe_sum.lordo}};{{/portate}}"));
    // A line without a price counts as zero; money times a quantity is money;
    // whole numbers stay whole, a half makes a quantity.
    EXPECT_EQ(html, QStringLiteral("10,00;54,00;4,50;0,00;68,50|65,00|7|8|1,5|"
                                   "10,00;54,00;4,50;0,00;"));
}

TEST_F(ReportEngineTest, ComputedColumnMistakesAreTold) {
    const struct {
        const char* calculation;
        const char* message;
    } cases[] = {
        {"righe.x = quantita * desart", "la colonna calcolata righe.x usa desart, che non è un "
                                        "numero"},
        {"righe.x = quantita * manca", "la colonna calcolata righe.x usa manca, che la richiesta "
                                       "righe non legge"},
        {"righe.x = altro_sum.totale", "la colonna calcolata righe.x usa altro_sum.totale: di "
                                       "un'altra richiesta si usano solo i totali "
                                       "(richiesta_sum.colonna)"},
        {"righe.x = testa.coperti", "la colonna calcolata righe.x usa testa.coperti: di un'altra "
                                    "richiesta si usano solo i totali (richiesta_sum.colonna)"},
        {"righe.x = testa_sum.manca", "la colonna calcolata righe.x usa testa_sum.manca, ma la "
                                      "richiesta testa non ha la colonna manca"},
        {"righe.quantita = 1", "la colonna calcolata righe.quantita ha il nome di una colonna "
                               "che la richiesta legge già"},
        {"righe.x = quantita * 900000000000000", "un importo calcolato supera i limiti dei "
                                                 "numeri"},
    };
    for (const auto& c : cases) {
        const QString message =
            failure(QStringLiteral("<!--velmora\ntesta = SELECT * FROM risto_contitesta\n"
                                   "righe = SELECT quantita, desart FROM risto_contiriga\n") +
                    QLatin1String(c.calculation) + QStringLiteral("\n-->\n"));
        // Every message has the same prefix with the layout's name.
        EXPECT_EQ(message, QStringLiteral("Il report prova.rpt non può essere stampato: ") +
                               QString::fromUtf8(c.message));
    }
}

TEST_F(ReportEngineTest, BusinessDataComesFromTheSettings) {
    test::FixtureDatabase main(test::FixtureDatabase::Kind::Main, {"main.sql"});
    // main.sql supplies the ditta_ values. An unknown one, ditta_x, renders empty. With no title
    // in the layout, titolo is "ditta", and data_stampa is the fixed print date.
    ReportRequest request = requestFor(writeLayout(
        QStringLiteral("ditta.rpt"), QStringLiteral("{{ditta_ragsoc}}|{{ditta_piva}}|{{ditta_x}}|"
                                                    "{{titolo}}|{{data_stampa}}")));
    request.settingsDb = &main.db();
    EXPECT_EQ(report::render(request).html,
              QStringLiteral("LOCANDA DEL BORGO S.R.L.|01234567890||ditta|15/03/2026"));
    // The caller's own values win.
    request.values.insert(QStringLiteral("ditta_ragsoc"), QStringLiteral("ALTRA DITTA"));
    EXPECT_TRUE(report::render(request).html.startsWith(QStringLiteral("ALTRA DITTA|")));
}

// run reports a missing layout through the dialogs, leaves the viewer empty and returns done as
// false.
TEST_F(ReportEngineTest, MissingLayoutIsToldAndNothingIsPrinted) {
    test::ScriptedDialogs dialogs;
    RecordingViewer viewer;
    ReportRequest request = requestFor(dir.filePath(QStringLiteral("manca.rpt")));
    const ReportOutcome outcome = report::run(request, dialogs, &viewer);
    EXPECT_FALSE(outcome.done);
    EXPECT_TRUE(viewer.shown.isEmpty());
    const auto messages = dialogs.takeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text,
              QStringLiteral("il file ") + request.reportFile + QStringLiteral(" non esiste"));
    EXPECT_EQ(messages[0].title, QStringLiteral("Attenzione !"));
}

TEST_F(ReportEngineTest, BrokenQueryNamesTheLayoutAndTheQuery) {
    const struct {
        const char* query;
        const char* reason; // part of the database's own words
    } broken[] = {
        {"SELECT * FROM risto_nonesiste", "risto_nonesiste"},
        {"SELECT colonna_assente FROM risto_contiriga", "colonna_assente"},
    };
    // Both cases rewrite rotto.rpt, so each run reads only its own query.
    for (const auto& b : broken) {
        SCOPED_TRACE(b.query);
        const QString path = writeLayout(
            QStringLiteral("rotto.rpt"),
            QStringLiteral("<!--velmora\ntesta = SELECT * FROM risto_contitesta\nrighe = ") +
                QLatin1String(b.query) + QStringLiteral("\n-->\n{{#righe}}x{{/righe}}"));
        test::ScriptedDialogs dialogs;
        RecordingViewer viewer;
        const ReportOutcome outcome = report::run(requestFor(path), dialogs, &viewer);
        EXPECT_FALSE(outcome.done);
        EXPECT_TRUE(viewer.shown.isEmpty());
        const auto messages = dialogs.takeMessages();
        ASSERT_EQ(messages.size(), 1);
        // The message names the layout and the query, quotes the SQL on its own line, then goes on
        // with the database's error text.
        EXPECT_TRUE(messages[0].text.startsWith(
            QStringLiteral("Il report rotto.rpt non può essere stampato: la richiesta \"righe\" "
                           "non è valida.\n") +
            QLatin1String(b.query) + QLatin1Char('\n')))
            << messages[0].text.toStdString();
        EXPECT_TRUE(messages[0].text.contains(QLatin1String(b.reason)));
        EXPECT_EQ(messages[0].title, QStringLiteral("Attenzione !"));
    }
}

// Lines are counted from the "<!--velmora" line as 1. Duplicate names are caught in any case,
// groups and computed columns may only use queries defined earlier, and '/' is not an operator.
TEST_F(ReportEngineTest, HeaderMistakesAreToldWithTheirLine) {
    const struct {
        const char* layout;
        const char* message;
    } cases[] = {
        {"<!--velmora\ntitle: x\npagina: A4\n-->", "alla riga 3: impostazione sconosciuta: pagina"},
        {"<!--velmora\npage: 80cm\n-->", "alla riga 2: formato di pagina sconosciuto: 80cm"},
        {"<!--velmora\nrighe = SELECT * FROM risto_contiriga\n\n  ORDER BY id\n-->",
         "alla riga 4: riga rientrata che non continua una richiesta"},
        {"<!--velmora\nrighe = SELECT 1;\n  DELETE FROM risto_contiriga\n-->",
         "alla riga 2: richiesta righe: la richiesta deve essere una sola istruzione"},
        {"<!--velmora\nrighe = SELECT 1\nRighe = SELECT 2\n-->",
         "alla riga 3: il nome Righe è già usato"},
        {"<!--velmora\nportate = group righe by portata\n-->",
         "alla riga 2: il raggruppamento portate si riferisce a una richiesta non definita prima: "
         "righe"},
        {"<!--velmora\nrighe.importo = 1\nrighe = SELECT 1\n-->",
         "alla riga 2: la colonna calcolata righe.importo si riferisce a una richiesta non "
         "definita prima: righe"},
        {"<!--velmora\nrighe = SELECT 1\nrighe.importo = quanti *\n-->",
         "alla riga 3: colonna calcolata righe.importo: espressione incompleta"},
        {"<!--velmora\nrighe = SELECT 1\nrighe.importo = quanti / 2\n-->",
         "alla riga 3: colonna calcolata righe.importo: espressione non valida vicino a \"/ 2\""},
        {"<!--velmora\nrighe = SELECT 1\nrighe.x = 1\nrighe.X = 2\n-->",
         "alla riga 4: la colonna calcolata righe.x è già definita"},
        {"<!--velmora\ntitle: x\n", "ha un'intestazione non chiusa da -->"},
    };
    for (const auto& c : cases) {
        // Every message starts "Il report prova.rpt ha un" and ends with the text of its case.
        const QString message = failure(QLatin1String(c.layout));
        EXPECT_TRUE(message.startsWith(QStringLiteral("Il report prova.rpt ha un")) &&
                    message.endsWith(QString::fromUtf8(c.message)))
            << message.toStdString();
    }
    // Nothing was run: the lines of the bill are all still there.
    EXPECT_EQ(data.db().selectValue(QStringLiteral("SELECT count(*) FROM risto_contiriga")),
              QStringLiteral("7"));
}

// The data file does not exist. render must throw the message naming it, and afterwards the path
// still does not exist.
TEST_F(ReportEngineTest, MissingDataFileIsToldNotCreated) {
    ReportRequest request = requestFor(
        writeLayout(QStringLiteral("dati.rpt"),
                    QStringLiteral("<!--velmora\nrighe = SELECT * FROM risto_contiriga\n-->\n")));
    request.dataFile = dir.filePath(QStringLiteral("nessuno.db"));
    try {
        report::render(request);
        ADD_FAILURE() << "il report è stato stampato";
    } catch (const ReportError& error) {
        EXPECT_EQ(
            error.message(),
            QStringLiteral("Il report dati.rpt non può essere stampato: l'archivio dei dati ") +
                request.dataFile + QStringLiteral(" non esiste"));
    }
    EXPECT_FALSE(QFile::exists(request.dataFile));
}

} // namespace
} // namespace velmora
