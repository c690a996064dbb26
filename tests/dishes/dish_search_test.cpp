/*
 * Tests the dish search dialog (DishSearch) and the lighter DishZoom list over a seeded articoli
 * table. The fixture adds three categories, one without a description, five dishes of kind 99 with
 * different prices, menu flags and notes, and one article of kind 0 that no search returns.
 * DishSearch is driven by setting its public fields and filters and then calling extract(),
 * lines(), toggleMenu(), choose() or cancel(); the remembered options go through the ...Left()
 * handlers and are read back by later open() calls. TestHome gives each test its own place for the
 * options file.
 */
#include "dishes/dish_search.h"
#include "frame/database.h"
#include "frame/paths.h"
#include "support/schema_database.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace velmora {
namespace {

class DishSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& [code, description] :
             {std::pair{"PRI", "PRIMI"}, std::pair{"DOL", "DOLCI"}, std::pair{"XXX", ""}}) {
            db().insertRecord(QStringLiteral("risto_categ"),
                              {{QStringLiteral("codice"), QLatin1String(code)},
                               {QStringLiteral("descrizione"), QLatin1String(description)}});
        }
        // Only this dish has a half price and a note, which the line layout and the contains
        // search rely on.
        dish("0000001", "PASTA E FAGIOLI", "PRI", "9", "5.5", true, "della nonna");
        dish("0000002", "PASTA ALLA NORMA", "PRI", "10", nullptr, false, "");
        dish("0000003", "TIRAMISU'", "DOL", "6", nullptr, true, "");
        // Two descriptions differ only after "50", so a percent sign in the search text can be
        // told apart from a wildcard.
        dish("0000004", "SCONTO 50%", "DOL", "0", nullptr, false, "");
        dish("0000005", "SCONTO 500", "DOL", "0", nullptr, false, "");
        db().insertRecord(QStringLiteral("Articoli"),
                          {{QStringLiteral("CODART"), QStringLiteral("0000006")},
                           {QStringLiteral("DESART"), QStringLiteral("PASTA SECCA")},
                           {QStringLiteral("TIPOART"), 0}});
    }
    void dish(const char* code, const char* description, const char* category, const char* whole,
              const char* half, bool onMenu, const char* note) {
        QVariantMap row{{QStringLiteral("CODART"), QLatin1String(code)},
                        {QStringLiteral("DESART"), QLatin1String(description)},
                        {QStringLiteral("CATMERCE"), QLatin1String(category)},
                        {QStringLiteral("PREZZO1"), QLatin1String(whole)},
                        {QStringLiteral("FLG_ATTIVOWEB"), onMenu},
                        {QStringLiteral("NOTE"), QLatin1String(note)},
                        {QStringLiteral("TIPOART"), 99}};
        // A null half price leaves PREZZO2 out of the row.
        if (half != nullptr) {
            row.insert(QStringLiteral("PREZZO2"), QLatin1String(half));
        }
        db().insertRecord(QStringLiteral("Articoli"), row);
    }
    QStringList codes(const DishSearch& search) {
        QStringList out;
        for (const DishRow& row : search.rows()) {
            out << row.code;
        }
        return out;
    }
    Database& db() { return data.db(); }

    test::TestHome home;
    test::SchemaDatabase data;
};

TEST_F(DishSearchTest, ExtractsByCodeAndByDescriptionWithFilters) {
    DishSearch search(data.run);
    // An empty starting code makes open() return false.
    EXPECT_FALSE(search.open(QString()));
    // Categories are listed by description: DOLCI at index 1 and PRIMI at 2, so category index 1
    // filters DOL and 2 filters PRI.
    EXPECT_EQ(search.filters.categoryLines().size(), 3); // "Tutte" and the two described
    EXPECT_EQ(search.filters.categoryLines()[0], QStringLiteral("  --- Tutte ---   "));
    EXPECT_TRUE(search.filters.categoryLines()[1].endsWith(QStringLiteral("DOL   ")));

    // Menu index 1 keeps dishes on the menu and 2 those off it; maximum "0" or "" does not cut the
    // five dishes, while "2" keeps the first two codes.
    const struct {
        bool byDescription;
        bool contains;
        const char* text;
        int category;
        int menu;
        const char* maximum;
        QStringList expected;
    } cases[] = {
        {false,
         false,
         "",
         0,
         0,
         "0",
         {QStringLiteral("0000001"), QStringLiteral("0000002"), QStringLiteral("0000003"),
          QStringLiteral("0000004"), QStringLiteral("0000005")}},
        {false, false, "", 0, 0, "2", {QStringLiteral("0000001"), QStringLiteral("0000002")}},
        {false,
         false,
         "",
         1,
         0,
         "",
         {QStringLiteral("0000003"), QStringLiteral("0000004"), QStringLiteral("0000005")}},
        {false, false, "", 0, 1, "", {QStringLiteral("0000001"), QStringLiteral("0000003")}},
        {false,
         false,
         "",
         0,
         2,
         "",
         {QStringLiteral("0000002"), QStringLiteral("0000004"), QStringLiteral("0000005")}},
        {true, false, "pasta", 0, 0, "", {QStringLiteral("0000002"), QStringLiteral("0000001")}},
        {true, false, "nonna", 0, 0, "", {}},
        {true, true, "nonna", 0, 0, "", {QStringLiteral("0000001")}},
        {true, true, "tiramisu'", 0, 0, "", {QStringLiteral("0000003")}},
        {true, true, "50%", 0, 0, "", {QStringLiteral("0000004")}},
        {true, false, "pasta", 2, 0, "", {QStringLiteral("0000002"), QStringLiteral("0000001")}},
        {false, true, "03", 0, 0, "", {QStringLiteral("0000003")}},
    };
    for (const auto& c : cases) {
        search.byDescription = c.byDescription;
        search.contains = c.contains;
        search.text = QLatin1String(c.text);
        search.filters.categoryIndex = c.category;
        search.filters.menuIndex = c.menu;
        // The fields keep their values between cases, so each case sets all of them before
        // extract().
        search.maximum = QLatin1String(c.maximum);
        search.extract();
        EXPECT_EQ(codes(search), c.expected)
            << c.text << " category " << c.category << " menu " << c.menu;
        EXPECT_EQ(search.countText(),
                  QStringLiteral("Articoli estratti: ") + QString::number(c.expected.size()));
    }
}

TEST_F(DishSearchTest, LinesChoosingAndTheMenuMark) {
    DishSearch search(data.run);
    // Opening with a code runs a code search for it, so extract() returns that one dish.
    search.open(QStringLiteral("0000001"));
    search.extract();
    ASSERT_EQ(search.lines().size(), 1);
    const QString line = search.lines()[0];
    // Columns are code 12, description 45, two prices of 10 each and note 27, with one space
    // between each, then "   [X]" for a dish on the menu; prices show two decimals with a comma.
    EXPECT_EQ(line, QStringLiteral("0000001").leftJustified(12) + QLatin1Char(' ') +
                        QStringLiteral("PASTA E FAGIOLI").leftJustified(45) + QLatin1Char(' ') +
                        QStringLiteral("9,00").rightJustified(10) + QLatin1Char(' ') +
                        QStringLiteral("5,50").rightJustified(10) + QLatin1Char(' ') +
                        QStringLiteral("della nonna").leftJustified(27) + QStringLiteral("   [X]"));
    EXPECT_EQ(DishSearch::heading().left(13), QStringLiteral("CODICE       "));

    // Off the menu and back: the mark follows, the table too.
    for (const bool expected : {false, true}) {
        // Each toggle asks first; with yes it flips the flag in the table, and the line mark
        // follows: off on the first pass, on again on the second.
        data.dialogs.answerAsk(true);
        ASSERT_TRUE(search.toggleMenu());
        EXPECT_EQ(search.lines()[0].endsWith(QStringLiteral("[X]")), expected);
        EXPECT_EQ(db().selectValue(
                      QStringLiteral("SELECT CASE WHEN flg_attivoweb THEN 'si' ELSE 'no' END "
                                     "FROM articoli WHERE codart = '0000001'")),
                  expected ? QStringLiteral("si") : QStringLiteral("no"));
    }
    EXPECT_EQ(
        data.dialogs.takeQuestions().first(),
        QStringLiteral(
            "Vuoi cambiare lo stato a menu' del piatto evidenziato 0000001 - PASTA E FAGIOLI ?"));
    // Answering no makes toggleMenu return false and leaves the flag as it is.
    data.dialogs.answerAsk(false);
    EXPECT_FALSE(search.toggleMenu());
    data.dialogs.takeQuestions();

    const PickResult chosen = search.choose();
    EXPECT_EQ(chosen.value, QStringLiteral("0000001"));
    EXPECT_EQ(chosen.description, QStringLiteral("PASTA E FAGIOLI"));
    // choose() also copies the code into the run's PickedValue and clears LookupOpen.
    EXPECT_EQ(data.run.PickedValue.toString(), QStringLiteral("0000001"));
    EXPECT_FALSE(data.run.LookupOpen);

    // No half price shows "0"; a hidden additional description shows blanks.
    search.text = QStringLiteral("0000002");
    search.hideAdditional = true;
    search.extract();
    // Code, description and the separators take 12+1+45+1 = 59 characters and the first price 10
    // more, so mid(70, 10) is the half price, "0" when none is stored.
    EXPECT_EQ(search.lines()[0].mid(70, 10), QStringLiteral("0").rightJustified(10));
    search.cancel();
    // cancel() clears the picked value that choose() set.
    EXPECT_EQ(data.run.PickedValue.toString(), QString());
}

TEST_F(DishSearchTest, OptionsAreRemembered) {
    {
        DishSearch search(data.run);
        search.open(QString());
        EXPECT_FALSE(search.byDescription);
        // Each option takes effect only when its ...Left() handler runs, which writes it to the
        // options file checked below.
        search.defaultByDescription = true;
        search.defaultByDescriptionLeft();
        search.maximum = QStringLiteral("250");
        search.maximumLeft();
        search.stockDisabled = true;
        search.stockDisabledLeft();
        search.hideAdditional = true;
        search.hideAdditionalLeft();
    }
    EXPECT_TRUE(QFileInfo::exists(paths::markerFile(QStringLiteral("findartcg.ini"))));
    DishSearch again(data.run);
    again.open(QString());
    // The default flag makes open() start with the description search on.
    EXPECT_TRUE(again.byDescription);
    EXPECT_TRUE(again.defaultByDescription);
    EXPECT_EQ(again.maximum, QStringLiteral("250"));
    EXPECT_TRUE(again.stockDisabled);
    EXPECT_TRUE(again.hideAdditional);
    again.defaultByDescription = false;
    again.defaultByDescriptionLeft();
    again.stockDisabled = false;
    again.stockDisabledLeft();
    DishSearch third(data.run);
    third.open(QString());
    EXPECT_FALSE(third.byDescription);
    EXPECT_FALSE(third.stockDisabled);
    // Turning the default off leaves no FINDARTXDES row in configurazione.
    EXPECT_EQ(db().selectValue(QStringLiteral(
                  "SELECT count(*) FROM configurazione WHERE comando = 'FINDARTXDES'")),
              QStringLiteral("0"));

    // The code search with contains ticked is the installation's choice at 7.
    data.run.parameters.PARintero5 = 7;
    DishSearch fourth(data.run);
    fourth.open(QString());
    EXPECT_FALSE(fourth.byDescription);
    EXPECT_TRUE(fourth.contains);
}

TEST_F(DishSearchTest, TheZoomFiltersByTextCategoryAndMenu) {
    // The zoom shows only the five kind-99 dishes, and loadCategories() must run before the
    // filters are used.
    DishZoom zoom(data.run);
    zoom.filters.loadCategories();
    EXPECT_EQ(zoom.rows().size(), 5);
    // "past'a" still finds the two PASTA dishes, so the apostrophe does not stop the match.
    zoom.text = QStringLiteral("past'a");
    EXPECT_EQ(zoom.rows().size(), 2);
    zoom.filters.menuIndex = 1;
    ASSERT_EQ(zoom.rows().size(), 1);
    EXPECT_EQ(zoom.rows()[0].code, QStringLiteral("0000001"));
}

// Whatever is typed or pasted, the search runs: a NUL, control characters and
// a text far longer than any dish name.
TEST_F(DishSearchTest, PastedTextCannotBreakTheSearch) {
    DishSearch search(data.run);
    search.open(QString());
    search.byDescription = true;
    // The three texts are a NUL inside words, a tab and newline, and 25000 percent signs; none may
    // raise a message.
    for (const QString& typed : {QStringLiteral("PASTA") + QChar(0) + QStringLiteral(" E"),
                                 QStringLiteral("PASTA\t E\n"), QString(25000, QLatin1Char('%'))}) {
        search.text = typed;
        search.extract();
        EXPECT_EQ(data.dialogs.takeMessages().size(), 0);
    }
    // "PASTA" alone would find two dishes, so getting only 0000001 shows the text after the NUL, "
    // E", still takes part in the match.
    search.text = QStringLiteral("PASTA") + QChar(0) + QStringLiteral(" E");
    search.extract();
    EXPECT_EQ(codes(search), QStringList{QStringLiteral("0000001")});
    DishZoom zoom(data.run);
    zoom.text = QStringLiteral("TIRAMI") + QChar(0);
    ASSERT_EQ(zoom.rows().size(), 1);
}

TEST(DishSearchLarge, TwentyThousandArticlesInOneStatement) {
    test::TestHome home;
    test::SchemaDatabase data;
    {
        // The 20000 rows go in one transaction; codes are i padded to seven digits, and even i are
        // on the menu.
        Transaction tx(data.db());
        for (int i = 0; i < 20000; ++i) {
            data.db().execute(
                QStringLiteral("INSERT INTO articoli (codart, desart, catmerce, prezzo1, "
                               "tipoart, flg_attivoweb) VALUES (?, ?, ?, ?, 99, ?)"),
                {QStringLiteral("%1").arg(i, 7, 10, QLatin1Char('0')),
                 QStringLiteral("PIATTO NUMERO %1").arg(i), QStringLiteral("PRI"),
                 QStringLiteral("12.5"), i % 2 == 0});
        }
        tx.commit();
    }
    DishSearch search(data.run);
    search.open(QString());
    search.byDescription = true;
    search.contains = true;
    // Contains matching ignores case, so the text matches "PIATTO NUMERO 1999" and 19990 to 19999,
    // 11 rows; menu index 2 keeps the odd ones, 1999, 19991, 19993, 19995, 19997 and 19999, which
    // makes 6.
    search.text = QStringLiteral("numero 1999");
    search.filters.menuIndex = 2;
    // Its time is measured by the DishSearchByDescription benchmark: a time
    // limit here would depend on the machine's load and the build.
    search.extract();
    EXPECT_EQ(search.rows().size(), 6); // 1999, 19990..19999 odd ones: 19991, 19993, ...

    // An empty search with a maximum of 0 extracts 100 dishes at most.
    search.text.clear();
    search.filters.menuIndex = 0;
    // With an empty text and a maximum of "0", the result is capped at 100 rows out of 20000.
    search.maximum = QStringLiteral("0");
    search.extract();
    EXPECT_EQ(search.rows().size(), 100);
}

} // namespace
} // namespace velmora
