/*
 * Checks the dish sales statistics against sums worked out by hand. It covers the per-dish lunch
 * and dinner totals, the screen that validates the period, prints through the report engine and
 * copies its rows into a temporary table, the best-seller chart, the xlsx export read back through
 * python3's zipfile, the dish price list with its category and group filters, and the editor
 * command that opens it. Every test starts from the same fixture month, built in SetUp by the
 * category, dish and bill helpers. Previews land in a RecordingViewer, and messages are taken from
 * the test database's dialogs port.
 */
#include "dishes/dish_editor_screen.h"
#include "dishes/dish_statistics_export.h"
#include "dishes/dish_statistics_screen.h"
#include "dishes/dish_statistics_store.h"
#include "frame/database.h"
#include "frame/report/report_engine.h"
#include "support/schema_database.h"

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace velmora {
namespace {

// Stands in for the report viewer: it keeps the HTML of every preview in order and reports each
// one as shown, so tests can count prints and search their text.
class RecordingViewer : public ReportViewer {
public:
    bool preview(const RenderedReport& report) override {
        shown << report.html;
        return true;
    }
    QStringList shown;
};

// A line of a bill: dish code, quantity and total; an empty text stays Null.
struct Line {
    const char* code;
    const char* quantity;
    const char* total;
};

// A month of a small restaurant whose sums are worked out by hand in the
// tests: two categories, four dishes, an article that is not a dish and a
// line of a dish deleted since.
class DishStatisticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The temporary database lives under the test home, so each test has its own; temp()
        // reopens it to read what the screens copied there.
        data.run.TempDatabasePath = home.path() + QStringLiteral("/temp_risto.db");
        data.run.InstallDir = QStringLiteral(VELMORA_SOURCE_DIR) + QStringLiteral("/layouts/");
        // Prints go to the recording viewer instead of a window.
        data.run.reportViewer = &viewer;
        category("PRI", "Primi piatti");
        category("SEC", "Secondi d'autore");
        // Dishes take kind 99; Acqua, with kind 0, is the article that is no dish, and the
        // expected sums leave it out.
        dish("P01", "Spaghetti", "PRI", 99, "8.5");
        dish("P02", "Risotto", "PRI", 99, "12.1");
        dish("S01", "Tagliata", "SEC", 99, "18.5");
        dish("S02", "Branzino", "SEC", 99, "21");
        dish("S03", "Orata", "SEC", 99, "20");
        dish("X01", "Acqua", "PRI", 0, "1.5");

        // Mark "P" is lunch; "C" and every other mark are dinner. Dec 1 lunch: Spaghetti 2 for 17,
        // Tagliata 1 for 18.5.
        bill(QDate(2026, 12, 1), "P", {{"P01", "2", "17"}, {"S01", "1", "18.5"}});
        // Of these four lines only Spaghetti 1/8.5 and Risotto 0.5/6.25 count: the waters are no
        // dish and GONE has no article.
        bill(QDate(2026, 12, 1), "C",
             {{"P01", "1", "8.5"},
              {"P02", "0.5", "6.25"},
              {"X01", "3", "4.5"},
              {"GONE", "1", "10"}});
        // Sales and returns cancel, so Risotto and Orata net 0/0 at lunch, and the line with an
        // empty code is dropped; Orata then has nothing left and disappears, while Risotto stays
        // for its dinner sales.
        bill(QDate(2026, 12, 2), "P",
             {{"P02", "1", "12.1"},
              {"P02", "-1", "-12.1"},
              {"S03", "1", "20"},
              {"S03", "-1", "-20"},
              {"", "1", "5"}});
        // No mark counts as dinner, as does any mark but "P".
        bill(QDate(2026, 12, 15), "",
             {{"S01", "1", "18.5"}, {"P02", "1", "12.1"}, {"P02", "", ""}});
        // Mark "X" counts as dinner; 0.1 + 0.2 must add exactly, so that Spaghetti's dinner is 8.5
        // + 0.1 + 0.2 = 8.8.
        bill(QDate(2026, 12, 31), "X", {{"P01", "1", "0.1"}, {"P01", "1", "0.2"}});
        // The day before December, reached only by the cases that start on Nov 30: Spaghetti 5 at
        // lunch for 42.5.
        bill(QDate(2026, 11, 30), "P", {{"P01", "5", "42.5"}});
    }

    void category(const char* code, const char* description) {
        db().insertRecord(QStringLiteral("risto_categ"),
                          {{QStringLiteral("codice"), QLatin1String(code)},
                           {QStringLiteral("descrizione"), QString::fromUtf8(description)}});
    }
    void dish(const char* code, const char* description, const char* category, int kind,
              const char* price, const char* group1 = "", const char* group2 = "") {
        // PREZZO1 is stored as text; the dish list later prints it as 11,00 for an "11".
        QVariantMap row{{QStringLiteral("CODART"), QLatin1String(code)},
                        {QStringLiteral("DESART"), QString::fromUtf8(description)},
                        {QStringLiteral("CATMERCE"), QLatin1String(category)},
                        {QStringLiteral("UNMIS"), QStringLiteral("NR")},
                        {QStringLiteral("ALIVA"), QStringLiteral("10")},
                        {QStringLiteral("PREZZO1"), QLatin1String(price)},
                        {QStringLiteral("TIPOART"), kind}};
        // Empty group codes leave CATINV and RAGSTA unset, so those columns stay Null.
        if (*group1 != 0) {
            row.insert(QStringLiteral("CATINV"), QLatin1String(group1));
        }
        if (*group2 != 0) {
            row.insert(QStringLiteral("RAGSTA"), QLatin1String(group2));
        }
        db().insertRecord(QStringLiteral("articoli"), row);
    }
    // Writes a bill header and its lines and returns the header's id as the database generated it,
    // read back through the "id" column.
    int bill(const QDate& day, const char* meal, const QList<Line>& lines) {
        QVariantMap header{{QStringLiteral("data"), db().dialect().date(day)},
                           {QStringLiteral("tavolo"), QStringLiteral("1")}};
        // An empty meal leaves poc Null, a case the statistics count as dinner.
        if (*meal != 0) {
            header.insert(QStringLiteral("poc"), QLatin1String(meal));
        }
        const int id =
            db().insertRecord(QStringLiteral("risto_contitesta"), header, QStringLiteral("id"))
                .toInt();
        for (const Line& line : lines) {
            // Each line points to its header through idtesta; an empty quantity or total is left
            // out of the row so the column stays Null.
            QVariantMap row{{QStringLiteral("idtesta"), id},
                            {QStringLiteral("codart"), QLatin1String(line.code)}};
            if (*line.quantity != 0) {
                row.insert(QStringLiteral("quantita"), QLatin1String(line.quantity));
            }
            if (*line.total != 0) {
                row.insert(QStringLiteral("totale"), QLatin1String(line.total));
            }
            db().insertRecord(QStringLiteral("risto_contiriga"), row);
        }
        return id;
    }

    // "code description category: lunch qty/amount, dinner qty/amount".
    static QStringList describe(const QList<DishSales>& rows) {
        QStringList out;
        for (const DishSales& s : rows) {
            // Decimals go through toPlainString, so 18.50 reads 18.5 and a zero reads 0.
            out << QStringLiteral("%1 %2 %3: %4/%5 %6/%7")
                       .arg(s.code, s.description, s.category, s.lunchQuantity.toPlainString(),
                            s.lunchAmount.toPlainString(), s.dinnerQuantity.toPlainString(),
                            s.dinnerAmount.toPlainString());
        }
        return out;
    }

    Database& db() { return data.db(); }
    std::unique_ptr<Database> temp() { return Database::open(data.run.TempDatabasePath); }

    test::TestHome home;
    test::SchemaDatabase data;
    RecordingViewer viewer;
};

TEST_F(DishStatisticsTest, SalesAddUpLunchAndDinnerAsWorkedOutByHand) {
    const struct {
        const char* name;
        SalesFilter filter;
        QStringList expected;
    } cases[] = {
        {"december",
         {QDate(2026, 12, 1), QDate(2026, 12, 31), {}},
         // Risotto: 1 - 1 at lunch; 0.5 + 1 + a line without figures at dinner.
         // Spaghetti: 1 + 1 + 1 at dinner for 8.50 + 0.10 + 0.20. Orata sold
         // one and took it back: it goes. Acqua is no dish, GONE no article.
         {QStringLiteral("P02 Risotto PRI: 0/0 1.5/18.35"),
          QStringLiteral("P01 Spaghetti PRI: 2/17 3/8.8"),
          QStringLiteral("S01 Tagliata SEC: 1/18.5 1/18.5")}},
        {"one category",
         {QDate(2026, 12, 1), QDate(2026, 12, 31), QStringLiteral("sec")},
         {QStringLiteral("S01 Tagliata SEC: 1/18.5 1/18.5")}},
        {"both ends of the period count",
         {QDate(2026, 11, 30), QDate(2026, 12, 1), {}},
         {QStringLiteral("P02 Risotto PRI: 0/0 0.5/6.25"),
          QStringLiteral("P01 Spaghetti PRI: 7/59.5 1/8.5"),
          QStringLiteral("S01 Tagliata SEC: 1/18.5 0/0")}},
        {"no bills", {QDate(2027, 1, 1), QDate(2027, 1, 31), {}}, {}},
        {"a category sold nothing",
         {QDate(2026, 11, 30), QDate(2026, 11, 30), QStringLiteral("SEC")},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Category codes are matched without regard to case: "sec" selects SEC.
        EXPECT_EQ(describe(dish_statistics::sales(db(), c.filter)), c.expected);
    }
    // The total adds lunch and dinner of every row: quantities 2+3 + 0+1.5 + 1+1 = 8.5, amounts
    // 17+8.8 + 0+18.35 + 18.5+18.5 = 81.15.
    const DishSales total =
        salesTotal(dish_statistics::sales(db(), {QDate(2026, 12, 1), QDate(2026, 12, 31), {}}));
    EXPECT_EQ(total.quantity().toPlainString(), QStringLiteral("8.5"));
    EXPECT_EQ(total.amount().toPlainString(), QStringLiteral("81.15"));
}

TEST_F(DishStatisticsTest, SumsStayExactWhereBinaryFloatsDrift) {
    // Thirty lines of 99,999,999,999.9999: added as binary floats they make
    // ...999.9985, the exact sum is ...999.9970.
    QList<Line> lines;
    for (int i = 0; i < 30; ++i) {
        lines.append({"S02", "0.0001", "99999999999.9999"});
    }
    // Mark "C" puts all thirty lines at dinner, all on Branzino.
    bill(QDate(2026, 10, 10), "C", lines);
    const auto rows = dish_statistics::sales(db(), {QDate(2026, 10, 10), QDate(2026, 10, 10), {}});
    ASSERT_EQ(rows.size(), 1);
    // 30 × 99,999,999,999.9999 = 2,999,999,999,999.997 and 30 × 0.0001 = 0.003, both exact.
    EXPECT_EQ(rows[0].dinnerAmount.toPlainString(), QStringLiteral("2999999999999.997"));
    EXPECT_EQ(rows[0].dinnerQuantity.toPlainString(), QStringLiteral("0.003"));
}

TEST_F(DishStatisticsTest, ConfirmingPrintsTheCopyOfThePeriodAndCategory) {
    // The screen opens with the period already filled in; the two checks below fix those defaults.
    DishStatisticsScreen screen(data.run);
    EXPECT_EQ(screen.startDate, QStringLiteral("01/12/2026"));
    EXPECT_EQ(screen.endDate, QStringLiteral("12/12/2026"));
    // A short date "3112" is completed to 31/12/2026 on confirming, as checked after confirm().
    screen.endDate = QStringLiteral("3112");
    screen.category = QStringLiteral("sec");
    // Leaving the category field looks up its description, matching "sec" to SEC.
    screen.leave(DishStatisticsScreen::Field::Category);
    EXPECT_EQ(screen.categoryDescription(), QStringLiteral("Secondi d'autore"));
    // confirm() validates, computes, copies the rows into tmp_statpiatti of the temporary database
    // and prints once.
    ASSERT_TRUE(screen.confirm());
    EXPECT_EQ(screen.endDate, QStringLiteral("31/12/2026"));
    EXPECT_EQ(describe(screen.rows()),
              QStringList{QStringLiteral("S01 Tagliata SEC: 1/18.5 1/18.5")});

    // Column 6 of the select is ImportoCena, Tagliata's dinner amount.
    const auto copy = temp()->selectRows(
        QStringLiteral("SELECT Codart, Desart, Catmerce, QtaPranzo, QtaCena, ImportoPranzo, "
                       "ImportoCena FROM tmp_statpiatti"));
    ASSERT_EQ(copy.size(), 1);
    EXPECT_EQ(copy[0].value(0).toString(), QStringLiteral("S01"));
    EXPECT_EQ(Decimal::fromVariant(copy[0].value(6)).toPlainString(), QStringLiteral("18.5"));
    ASSERT_EQ(viewer.shown.size(), 1);
    const QString& html = viewer.shown[0];
    EXPECT_TRUE(html.contains(QStringLiteral("dal 01/12/2026 al 31/12/2026")));
    // The apostrophe of the description would end the formula's text.
    EXPECT_TRUE(html.contains(QStringLiteral("Categoria: SEC - Secondi d autore")));
    EXPECT_TRUE(html.contains(QStringLiteral("Tagliata")));
    // 37,00 is Tagliata's 18.5 at lunch plus 18.5 at dinner, written with the Italian comma.
    EXPECT_TRUE(html.contains(QStringLiteral("37,00")));
    // Spaghetti is in PRI, outside the SEC filter.
    EXPECT_FALSE(html.contains(QStringLiteral("Spaghetti")));

    // Showing only computes: no new print, the copy stays as it was.
    screen.category.clear();
    // With the category cleared, the three dishes of December are computed, yet the temporary
    // table keeps the single SEC row from confirm().
    ASSERT_TRUE(screen.show());
    EXPECT_EQ(screen.rows().size(), 3);
    EXPECT_EQ(viewer.shown.size(), 1);
    EXPECT_EQ(temp()->selectValue(QStringLiteral("SELECT count(*) FROM tmp_statpiatti")),
              QStringLiteral("1"));
    EXPECT_TRUE(data.dialogs.takeMessages().isEmpty());
}

TEST_F(DishStatisticsTest, APeriodIsRequired) {
    const struct {
        const char* start;
        const char* end;
        DishStatisticsScreen::Field focus;
    } cases[] = {{"", "31/12/2026", DishStatisticsScreen::Field::StartDate},
                 {"01/12/2026", "", DishStatisticsScreen::Field::EndDate},
                 {"99/99/2026", "31/12/2026", DishStatisticsScreen::Field::StartDate}};
    // Each case fails on a different field (an empty start, an empty end, a start that is no
    // date); the same warning is shown and focus is asked back for that field.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " - " + c.end);
        DishStatisticsScreen screen(data.run);
        screen.startDate = QLatin1String(c.start);
        screen.endDate = QLatin1String(c.end);
        EXPECT_FALSE(screen.confirm());
        const auto messages = data.dialogs.takeMessages();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].text, QStringLiteral("Indicare il periodo"));
        EXPECT_EQ(messages[0].title, QStringLiteral("Attenzione!"));
        EXPECT_EQ(screen.takeFocusRequest(), c.focus);
        // A refused confirm leaves nothing computed, so export stays off.
        EXPECT_TRUE(screen.rows().isEmpty());
        EXPECT_FALSE(screen.canExport());
    }
    // No case reached the printer.
    EXPECT_TRUE(viewer.shown.isEmpty());
}

TEST_F(DishStatisticsTest, TheChartNamesTheBestSellersAndGathersTheOthers) {
    DishStatisticsScreen screen(data.run);
    screen.endDate = QStringLiteral("31/12/2026");
    // show() computes without printing; its rows feed the chart.
    ASSERT_TRUE(screen.show());
    // One line per bar: label, lunch value, dinner value.
    auto text = [](const QList<DishStatisticsScreen::Bar>& bars) {
        QStringList out;
        for (const auto& b : bars) {
            out << QStringLiteral("%1 %2 %3").arg(b.label).arg(b.lunch).arg(b.dinner);
        }
        return out;
    };
    // Portions: Spaghetti 5, Tagliata 2, Risotto 1.5.
    EXPECT_EQ(text(screen.chart(DishStatisticsScreen::Measure::Quantity, 2)),
              (QStringList{QStringLiteral("Spaghetti 2 3"), QStringLiteral("Tagliata 1 1"),
                           QStringLiteral("Altri 1 piatti 0 1.5")}));
    // Amounts: Tagliata 37, Spaghetti 25.80, Risotto 18.35.
    EXPECT_EQ(text(screen.chart(DishStatisticsScreen::Measure::Amount, 5)),
              (QStringList{QStringLiteral("Tagliata 18.5 18.5"), QStringLiteral("Spaghetti 17 8.8"),
                           QStringLiteral("Risotto 0 18.35")}));
}

// The cells of the first sheet of an xlsx file: reference → value (strings
// resolved) and reference → formula.
struct Sheet {
    QMap<QString, QString> values;
    QMap<QString, QString> formulas;
};

// Reads one member of a zip file by running python3 with the standard zipfile module; a run that
// fails or takes over 30 seconds records a test failure and yields empty bytes.
QByteArray zipMember(const QString& file, const QString& member) {
    QProcess unzip;
    unzip.start(
        QStringLiteral("python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import sys, zipfile; "
                        "sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]))"),
         file, member});
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0) {
        ADD_FAILURE() << "cannot read " << member.toStdString() << ": "
                      << unzip.readAllStandardError().toStdString();
        return {};
    }
    return unzip.readAllStandardOutput();
}

// Shared strings are gathered first, in document order, so that a cell of type "s" can turn its
// index into text.
Sheet readSheet(const QString& file) {
    QStringList strings;
    QXmlStreamReader shared(zipMember(file, QStringLiteral("xl/sharedStrings.xml")));
    while (shared.readNextStartElement() || !shared.atEnd()) {
        if (shared.isStartElement() && shared.name() == QLatin1String("t")) {
            strings << shared.readElementText();
        } else {
            shared.readNext();
        }
    }
    Sheet sheet;
    QXmlStreamReader xml(zipMember(file, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref;
    bool sharedString = false;
    // A cell's <c> element comes before its <v> and <f>, so ref and sharedString describe the cell
    // being read when its value or formula arrives.
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            continue;
        }
        if (xml.name() == QLatin1String("c")) {
            ref = xml.attributes().value(QLatin1String("r")).toString();
            sharedString = xml.attributes().value(QLatin1String("t")) == QLatin1String("s");
        } else if (xml.name() == QLatin1String("v")) {
            const QString v = xml.readElementText();
            // QStringList::value gives an empty string for an index past the list.
            sheet.values[ref] = sharedString ? strings.value(v.toInt()) : v;
        } else if (xml.name() == QLatin1String("f")) {
            sheet.formulas[ref] = xml.readElementText();
        }
    }
    return sheet;
}

TEST_F(DishStatisticsTest, TheExportIsAWorkbookOfTheRowsShown) {
    DishStatisticsScreen screen(data.run);
    screen.endDate = QStringLiteral("31/12/2026");
    ASSERT_TRUE(screen.show());
    // The default file name carries both ends of the period as yyyymmdd.
    EXPECT_EQ(screen.exportFileName(), QStringLiteral("statistica-piatti-20261201-20261231.xlsx"));
    const QString path = home.path() + QStringLiteral("/statistica.xlsx");
    ASSERT_TRUE(screen.exportTo(path));
    const auto told = data.dialogs.takeMessages();
    ASSERT_EQ(told.size(), 1);
    // A successful export tells the user once where the file went.
    EXPECT_EQ(told[0].text, QStringLiteral("Statistica esportata in ") + path);

    const Sheet sheet = readSheet(path);
    // Row 1 holds the title, row 3 the headings, rows 4 to 6 the dishes and row 7 the totals.
    const QMap<QString, QString> texts{
        {QStringLiteral("A1"), QStringLiteral("Statistica piatti dal 01/12/2026 al 31/12/2026")},
        {QStringLiteral("A3"), QStringLiteral("Codice")},
        {QStringLiteral("I3"), QStringLiteral("Importo totale")},
        // Risotto, Spaghetti, Tagliata: as the table shows them.
        {QStringLiteral("A4"), QStringLiteral("P02")},
        {QStringLiteral("C4"), QStringLiteral("Primi piatti")},
        {QStringLiteral("B5"), QStringLiteral("Spaghetti")},
        {QStringLiteral("C6"), QStringLiteral("Secondi d'autore")},
        {QStringLiteral("B7"), QStringLiteral("TOTALE")},
    };
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        EXPECT_EQ(sheet.values.value(it.key()), it.value()) << it.key().toStdString();
    }
    // Numbers are the nearest binary ones: they read back as the exact sums.
    const QMap<QString, QString> numbers{
        {QStringLiteral("F4"), QStringLiteral("1.5")},
        {QStringLiteral("G4"), QStringLiteral("18.35")},
        {QStringLiteral("D5"), QStringLiteral("2")},
        {QStringLiteral("E5"), QStringLiteral("17")},
        {QStringLiteral("H5"), QStringLiteral("5")},
        {QStringLiteral("I5"), QStringLiteral("25.8")},
        {QStringLiteral("D7"), QStringLiteral("3")},
        {QStringLiteral("H7"), QStringLiteral("8.5")},
        {QStringLiteral("I7"), QStringLiteral("81.15")},
    };
    // Columns D/E are lunch quantity and amount, F/G dinner, H/I their totals: H5 = 2 + 3 = 5 and
    // I5 = 17 + 8.8 = 25.8.
    for (auto it = numbers.cbegin(); it != numbers.cend(); ++it) {
        const auto read = Decimal::parse(sheet.values.value(it.key()));
        ASSERT_TRUE(read.has_value()) << it.key().toStdString();
        EXPECT_EQ(read->toPlainString(), it.value()) << it.key().toStdString();
    }
    // Nothing follows the totals row.
    EXPECT_FALSE(sheet.values.contains(QStringLiteral("A8")));
    // A row's total amount is a formula over its lunch and dinner amounts, and the totals row sums
    // the three dish rows.
    EXPECT_EQ(sheet.formulas.value(QStringLiteral("I5")), QStringLiteral("E5+G5"));
    EXPECT_EQ(sheet.formulas.value(QStringLiteral("I7")), QStringLiteral("SUM(I4:I6)"));

    // A folder that is not there: told, nothing else.
    EXPECT_FALSE(screen.exportTo(home.path() + QStringLiteral("/manca/statistica.xlsx")));
    const auto failed = data.dialogs.takeMessages();
    ASSERT_EQ(failed.size(), 1);
    EXPECT_TRUE(failed[0].text.startsWith(QStringLiteral("Impossibile")));
}

TEST_F(DishStatisticsTest, TheDishListCopiesTheDishesOfItsFilters) {
    // Two more dishes, each with a first group (CATINV) and a second group (RAGSTA), for the group
    // filters.
    dish("P03", "Lasagne", "PRI", 99, "11", "G1A", "G2A");
    dish("P04", "Gnocchi", "PRI", 99, "10", "G1B", "G2A");
    for (const auto& [group, code, description] :
         {std::tuple{"GM1", "G1A", "Di terra"}, std::tuple{"GM1", "G1B", "Di mare"},
          std::tuple{"GM2", "G2A", "Al forno"}}) {
        // GM1 supplies the codes G1A and G1B and GM2 the code G2A; the Group2 check below shows
        // that a GM1 code is not taken as a second group.
        db().insertRecord(QStringLiteral("multicodici"),
                          {{QStringLiteral("GRUPPO"), QLatin1String(group)},
                           {QStringLiteral("CODICE"), QLatin1String(code)},
                           {QStringLiteral("DESCRIZIONE"), QLatin1String(description)}});
    }
    const struct {
        const char* category;
        const char* group1;
        const char* group2;
        QStringList dishes;
    } cases[] = {
        {"", "", "", {"P01", "P02", "P03", "P04", "S01", "S02", "S03"}},
        {"sec", "", "", {"S01", "S02", "S03"}},
        {"", "g1a", "", {"P03"}},
        {"PRI", "", "G2A", {"P03", "P04"}},
        {"PRI", "G1B", "G2A", {"P04"}},
        {"PRI", "G1A", "NONE", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.category) + "/" + c.group1 + "/" + c.group2);
        DishListScreen screen(data.run);
        screen.category = QLatin1String(c.category);
        screen.group1 = QLatin1String(c.group1);
        screen.group2 = QLatin1String(c.group2);
        // Cleared so each case sees only its own print.
        viewer.shown.clear();
        EXPECT_TRUE(screen.confirm());
        QStringList copied;
        for (const auto& row :
             temp()->selectRows(QStringLiteral("SELECT codart FROM articoli ORDER BY codart"))) {
            copied << row.value(0).toString();
        }
        EXPECT_EQ(copied, c.dishes);
        // The temporary gruppi1 holds both GM1 groups whatever the filters.
        EXPECT_EQ(temp()->selectValue(QStringLiteral("SELECT count(*) FROM gruppi1")),
                  QStringLiteral("2"));
        ASSERT_EQ(viewer.shown.size(), 1);
        EXPECT_EQ(viewer.shown[0].contains(QStringLiteral("Nessun piatto da stampare.")),
                  c.dishes.isEmpty());
    }
    // The last price list of a dish carries its price and its groups' names.
    DishListScreen screen(data.run);
    screen.group1 = QStringLiteral("G1A");
    screen.leave(DishListScreen::Field::Group1);
    EXPECT_EQ(screen.description(DishListScreen::Field::Group1), QStringLiteral("Di terra"));
    screen.group2 = QStringLiteral("G1A"); // a first group's code is no second group
    screen.leave(DishListScreen::Field::Group2);
    EXPECT_EQ(screen.description(DishListScreen::Field::Group2), QString());
    screen.group2.clear();
    viewer.shown.clear();
    // Only the G1A filter is set, which selects Lasagne, as in the "g1a" case above.
    ASSERT_TRUE(screen.confirm());
    ASSERT_EQ(viewer.shown.size(), 1);
    EXPECT_TRUE(viewer.shown[0].contains(QStringLiteral("Lasagne")));
    EXPECT_TRUE(viewer.shown[0].contains(QStringLiteral("Primi piatti - Di terra")));
    // 11,00 is Lasagne's PREZZO1 of 11 in Italian form.
    EXPECT_TRUE(viewer.shown[0].contains(QStringLiteral("11,00")));
}

TEST_F(DishStatisticsTest, TheDishEditorOpensThePriceList) {
    // The editor is built from the dish editor screen and loaded before its commands are read.
    RecordEditor editor(data.run, dishEditorScreen(data.run));
    editor.load();
    const EditorCommand* list = nullptr;
    // If more than one command has this caption, the last one found is kept.
    for (const EditorCommand& command : editor.definition().commands) {
        if (command.caption == QLatin1String("Listino piatti")) {
            list = &command;
        }
    }
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(editor.commandAvailable(*list));
    // Every screen the command opens is answered as accepted, with no values.
    data.dialogs.answerScreen([](const ScreenRequest&) { return ScreenResult{true, {}}; });
    list->run(editor);
    const auto opened = data.dialogs.takeScreenRequests();
    ASSERT_EQ(opened.size(), 1);
    // The command opens exactly one screen, and it is the dish list.
    EXPECT_TRUE(opened[0].is<DishListRequest>()) << opened[0].name();
}

} // namespace
} // namespace velmora
