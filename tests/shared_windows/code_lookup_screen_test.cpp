/*
 * Tests how the code lookup screen lists, filters, titles and hands back rows for each lookup
 * kind. The fixture's helpers seed the tables each kind reads: plain code tables, grouped rows in
 * multicodici, and goods categories. Each screen is built from the shared run context, then load()
 * and fill() are called in that order before lines are read. Choosing or cancelling writes the
 * pick back into the run context and closes the lookup. Refused table names and unknown kinds are
 * checked through the dialog messages they raise.
 */
#include "dishes/article_store.h"
#include "frame/database.h"
#include "shared_windows/code_lookup_screen.h"
#include "support/schema_database.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

class CodeLookupTest : public ::testing::Test {
protected:
    Database& db() { return data.db(); }

    void insert(const QString& table, const QVariantMap& values) {
        db().insertRecord(table, values);
    }
    // QVariantMap::insert replaces existing keys, so the codice and descrizione given here win
    // over any same-named entries a caller passes in more.
    void code(const QString& table, const QVariant& codice, const QString& descrizione,
              QVariantMap more = {}) {
        more.insert(QStringLiteral("codice"), codice);
        more.insert(QStringLiteral("descrizione"), descrizione);
        insert(table, more);
    }
    // Writes a multicodici row under GRUPPO. An omitted categmerce is still stored as an empty
    // string, so such rows never match a Models filter like "ARR".
    void group(const QString& gruppo, const QString& codice, const QString& descrizione,
               const QString& categmerce = {}) {
        code(QStringLiteral("multicodici"), codice, descrizione,
             {{QStringLiteral("GRUPPO"), gruppo}, {QStringLiteral("CATEGMERCE"), categmerce}});
    }
    // Writes through a parameterised statement into the table whose name contains a space. siGLASS
    // is the column that the DepartmentCategories case filters on its argument.
    void goodsCategory(const QString& codice, const QString& descrizione, const QString& glass) {
        db().execute(QStringLiteral("INSERT INTO \"categorie merceologiche\" (Codice, Descrizione, "
                                    "siGLASS) VALUES (?, ?, ?)"),
                     {codice, descrizione, glass});
    }

    // Every kind this helper opens must fill successfully. A failure reports the kind as its enum
    // number. The screen is returned by value after load() and fill() have run.
    CodeLookupScreen opened(LookupKind kind, const QString& argument = {},
                            const QString& title = {}) {
        CodeLookupScreen screen(data.run, kind, argument, title);
        screen.load();
        EXPECT_TRUE(screen.fill()) << static_cast<int>(kind);
        return screen;
    }

    test::SchemaDatabase data;
};

// Expected line format is the code, a tab, then the description. A null code shows as nothing
// before the tab, as the null-code test expects.
QString line(const char* codice, const char* descrizione) {
    return QString::fromUtf8(codice) + QLatin1Char('\t') + QString::fromUtf8(descrizione);
}

TEST_F(CodeLookupTest, EachKindListsItsTableByDescriptionUnderItsTitle) {
    code(QStringLiteral("Codiva"), QStringLiteral("22"), QStringLiteral("IVA 22%"));
    code(QStringLiteral("Codiva"), QStringLiteral("10"), QStringLiteral("IVA 10%"));
    code(QStringLiteral("Pagamenti"), QStringLiteral("RD"), QStringLiteral("RIMESSA DIRETTA"));
    code(QStringLiteral("Pagamenti"), QStringLiteral("BB"), QStringLiteral("BONIFICO BANCARIO"));
    goodsCategory(QStringLiteral("VIN"), QStringLiteral("VINI"), QStringLiteral("BAR"));
    goodsCategory(QStringLiteral("ANT"), QStringLiteral("ANTIPASTI"), QStringLiteral("CUCINA"));
    goodsCategory(QStringLiteral("BIB"), QStringLiteral("BIBITE"), QStringLiteral("BAR"));
    insert(QStringLiteral("operatori"), {{QStringLiteral("codice"), QStringLiteral("02")},
                                         {QStringLiteral("NOME"), QStringLiteral("ANNA")}});
    insert(QStringLiteral("operatori"), {{QStringLiteral("codice"), QStringLiteral("01")},
                                         {QStringLiteral("NOME"), QStringLiteral("MARIO")}});
    code(QStringLiteral("DESTINAZIONI"), QStringLiteral("2"), QStringLiteral("MAGAZZINO"),
         {{QStringLiteral("CONTO"), QStringLiteral("02010001")}});
    code(QStringLiteral("DESTINAZIONI"), QStringLiteral("1"), QStringLiteral("SEDE"),
         {{QStringLiteral("CONTO"), QStringLiteral("02010001")}});
    code(QStringLiteral("DESTINAZIONI"), QStringLiteral("1"), QStringLiteral("ALTRO CLIENTE"),
         {{QStringLiteral("CONTO"), QStringLiteral("02010002")}});
    group(QStringLiteral("MOD"), QStringLiteral("M2"), QStringLiteral("TAVOLO TONDO"),
          QStringLiteral("ARR"));
    group(QStringLiteral("MOD"), QStringLiteral("M1"), QStringLiteral("SEDIA"),
          QStringLiteral("ARR"));
    group(QStringLiteral("MOD"), QStringLiteral("M3"), QStringLiteral("BICCHIERE"),
          QStringLiteral("VET"));
    group(QStringLiteral("MAC"), QStringLiteral("2"), QStringLiteral("SECONDI"));
    group(QStringLiteral("MAC"), QStringLiteral("1"), QStringLiteral("PRIMI"));
    group(QStringLiteral("GM1"), QStringLiteral("G1"), QStringLiteral("GRUPPO UNO"));
    group(QStringLiteral("GM2"), QStringLiteral("G2"), QStringLiteral("GRUPPO DUE"));
    group(QStringLiteral("SAL"), QStringLiteral("S1"), QStringLiteral("SALA GRANDE"));
    code(QStringLiteral("risto_categ"), QStringLiteral("DOL"), QStringLiteral("DOLCI"));
    code(QStringLiteral("risto_categ"), QStringLiteral("ANT"), QStringLiteral("ANTIPASTI"));

    using enum LookupKind;
    // Worked cases. Operators come by name, ANNA (02) before MARIO (01). Destinations for CONTO
    // 02010001 keep SEDE and MAGAZZINO and drop ALTRO CLIENTE (CONTO 02010002). A quote in the
    // account argument matches nothing, yet fill still succeeds. Models under ARR skip BICCHIERE
    // (VET). The BAR department skips ANTIPASTI (CUCINA) and puts the argument into the title. The
    // SAL group appears in no case.
    const struct {
        LookupKind kind;
        QString argument;
        QString title;
        QStringList lines;
    } cases[] = {
        {VatCodes,
         {},
         QStringLiteral("Codici IVA"),
         {line("10", "IVA 10%"), line("22", "IVA 22%")}},
        {PaymentTerms,
         {},
         QStringLiteral("Pagamenti"),
         {line("BB", "BONIFICO BANCARIO"), line("RD", "RIMESSA DIRETTA")}},
        {GoodsCategories,
         {},
         QStringLiteral("Categorie merceologiche"),
         {line("ANT", "ANTIPASTI"), line("BIB", "BIBITE"), line("VIN", "VINI")}},
        {PaymentTypes,
         {},
         QStringLiteral("Tipi pagamenti"),
         {line("BB", "BONIFICO BANCARIO"), line("RD", "RIMESSA DIRETTA")}},
        {Operators, {}, QStringLiteral("Operatori"), {line("02", "ANNA"), line("01", "MARIO")}},
        {CustomerDestinations,
         QStringLiteral("02010001"),
         QStringLiteral("Destinazioni cliente"),
         {line("1", "SEDE"), line("2", "MAGAZZINO")}},
        {CustomerDestinations,
         QStringLiteral("0201'0001"),
         QStringLiteral("Destinazioni cliente"),
         {}},
        {Models,
         QStringLiteral("ARR"),
         QStringLiteral("Modelli"),
         {line("M1", "SEDIA"), line("M2", "TAVOLO TONDO")}},
        {Models,
         {},
         QStringLiteral("Modelli"),
         {line("M3", "BICCHIERE"), line("M1", "SEDIA"), line("M2", "TAVOLO TONDO")}},
        {DepartmentCategories,
         QStringLiteral("BAR"),
         QStringLiteral("Categorie merc. reparto: BAR"),
         {line("BIB", "BIBITE"), line("VIN", "VINI")}},
        {MacroCategories,
         {},
         QStringLiteral("MACRO CATEGORIE"),
         {line("1", "PRIMI"), line("2", "SECONDI")}},
        {CategoriesGroup1, {}, QStringLiteral("CATEG.GR1"), {line("G1", "GRUPPO UNO")}},
        {CategoriesGroup2, {}, QStringLiteral("CATEG.GR2"), {line("G2", "GRUPPO DUE")}},
        {articles::kCategoryLookup,
         {},
         QStringLiteral("CATEGORIE PIATTI"),
         {line("ANT", "ANTIPASTI"), line("DOL", "DOLCI")}},
    };
    for (const auto& c : cases) {
        CodeLookupScreen screen = opened(c.kind, c.argument);
        EXPECT_EQ(screen.title(), c.title) << static_cast<int>(c.kind);
        EXPECT_EQ(screen.lines(), c.lines) << static_cast<int>(c.kind);
    }
    // No case, including the quoted argument, may have raised a dialog.
    EXPECT_TRUE(data.dialogs.takeMessages().isEmpty());
}

TEST_F(CodeLookupTest, ChoosingCutsTheDescriptionAndTrimsTheCode) {
    // Stale values are planted so the test can show that opening the lookup clears them.
    data.run.PickedValue = QStringLiteral("stale");
    data.run.PickedDescription = QStringLiteral("stale");
    code(QStringLiteral("risto_categ"), QStringLiteral("  PES"),
         QStringLiteral("PRIMI PIATTI DI PESCE    E DI CARNE"));
    CodeLookupScreen screen = opened(articles::kCategoryLookup);
    EXPECT_TRUE(data.run.LookupOpen);
    EXPECT_TRUE(data.run.PickedValue.toString().isEmpty());
    EXPECT_TRUE(data.run.PickedDescription.isEmpty());
    ASSERT_EQ(screen.lines().size(), 1);
    EXPECT_EQ(screen.currentRow(), 0);
    // The stored code "  PES" comes back trimmed to "PES".
    const PickResult picked = screen.choose();
    EXPECT_EQ(picked.value, QStringLiteral("PES"));
    // 25 characters end inside the blanks, which are trimmed away.
    EXPECT_EQ(picked.description, QStringLiteral("PRIMI PIATTI DI PESCE"));
    EXPECT_EQ(data.run.PickedValue.toString(), picked.value);
    EXPECT_EQ(data.run.PickedDescription, picked.description);
    EXPECT_FALSE(data.run.LookupOpen);
    EXPECT_TRUE(screen.lines().isEmpty());

    // Second round: "ANTIPASTI DI TERRA E DI MARE" has 28 characters. Its first 25 end on the "M"
    // of MARE, giving "ANTIPASTI DI TERRA E DI M" with nothing to trim.
    db().execute(QStringLiteral("DELETE FROM risto_categ"));
    code(QStringLiteral("risto_categ"), QStringLiteral("ANT"),
         QStringLiteral("ANTIPASTI DI TERRA E DI MARE"));
    CodeLookupScreen longer = opened(articles::kCategoryLookup);
    EXPECT_EQ(longer.choose().description, QStringLiteral("ANTIPASTI DI TERRA E DI M"));
}

TEST_F(CodeLookupTest, AnEmptyTableOrANullCodeChoosesNothing) {
    // Opening an empty table still counts as a successful fill, and choosing from it yields an
    // empty value and closes the lookup.
    CodeLookupScreen empty = opened(articles::kCategoryLookup);
    EXPECT_TRUE(empty.lines().isEmpty());
    EXPECT_EQ(empty.choose().value, QString());
    EXPECT_TRUE(data.run.PickedValue.toString().isEmpty());
    EXPECT_FALSE(data.run.LookupOpen);

    // A row with a null codice still lists and hands back its description, but the value stays
    // empty.
    code(QStringLiteral("risto_categ"), QVariant(), QStringLiteral("SENZA CODICE"));
    CodeLookupScreen nullCode = opened(articles::kCategoryLookup);
    ASSERT_EQ(nullCode.lines(), QStringList{line("", "SENZA CODICE")});
    const PickResult picked = nullCode.choose();
    EXPECT_EQ(picked.value, QString());
    EXPECT_EQ(picked.description, QStringLiteral("SENZA CODICE"));
    EXPECT_TRUE(data.run.PickedValue.toString().isEmpty());

    code(QStringLiteral("risto_categ"), QStringLiteral("ANT"), QStringLiteral("ANTIPASTI"));
    // Cancelling with a current row present returns no value and leaves nothing picked.
    CodeLookupScreen cancelled = opened(articles::kCategoryLookup);
    EXPECT_EQ(cancelled.cancel().value, QString());
    EXPECT_TRUE(data.run.PickedValue.toString().isEmpty());
    EXPECT_FALSE(data.run.LookupOpen);
}

TEST_F(CodeLookupTest, AnyTableListsByIdOnlyTheProgramsOwnTables) {
    code(QStringLiteral("risto_categ"), QStringLiteral("SEC"), QStringLiteral("SECONDI"));
    code(QStringLiteral("risto_categ"), QStringLiteral("ANT"), QStringLiteral("ANTIPASTI"));
    // The ids are read in description order, so ids[0] belongs to ANTIPASTI, the first line the
    // screen should show.
    const QList<QSqlRecord> ids =
        db().selectRows(QStringLiteral("SELECT id FROM risto_categ ORDER BY descrizione"));
    ASSERT_EQ(ids.size(), 2);
    const qlonglong first = ids[0].value(0).toLongLong();

    // The table name is given in upper case and is still accepted. The given title replaces the
    // default.
    CodeLookupScreen screen =
        opened(LookupKind::AnyTable, QStringLiteral("RISTO_CATEG"), QStringLiteral("Reparti"));
    EXPECT_EQ(screen.title(), QStringLiteral("Reparti"));
    ASSERT_EQ(screen.lines().size(), 2);
    // An AnyTable line is the description, a space, then the id zero-padded to five digits; for
    // example, id 1 gives "ANTIPASTI 00001".
    EXPECT_EQ(screen.lines()[0],
              QStringLiteral("ANTIPASTI %1").arg(first, 5, 10, QLatin1Char('0')));
    screen.setCurrentRow(1);
    const qlonglong second = ids[1].value(0).toLongLong();
    // Choosing the second row returns its id as text. The run context's PickedValue converts back
    // to the same integer.
    const PickResult picked = screen.choose();
    EXPECT_EQ(picked.value, QString::number(second));
    EXPECT_EQ(data.run.PickedValue.toLongLong(), second);
    // An empty title falls back to defaultTitle(). multicodici is an accepted table here, since
    // opened() requires fill() to succeed.
    EXPECT_EQ(opened(LookupKind::AnyTable, QStringLiteral("multicodici")).title(),
              CodeLookupScreen::defaultTitle());

    // Names that are not one of the program's tables with an id and a
    // description are refused before anything is read.
    for (const QString& table :
         {QStringLiteral("risto_categ; DELETE FROM risto_categ"), QStringLiteral("piacon"),
          QStringLiteral("sconosciuta"), QString()}) {
        // Each name is refused in fill(). The injection text, an existing table outside the
        // allowed set (piacon), an unknown name and an empty name each raise exactly one
        // "Attenzione" message and leave no lines.
        CodeLookupScreen refused(data.run, LookupKind::AnyTable, table, QStringLiteral("Reparti"));
        refused.load();
        EXPECT_FALSE(refused.fill());
        EXPECT_TRUE(refused.lines().isEmpty());
        const auto messages = data.dialogs.takeMessages();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].text,
                  QStringLiteral("Tabella non prevista per la ricerca: ") + table);
        EXPECT_EQ(messages[0].title, QStringLiteral("Attenzione"));
    }
    // The count is still 2, so the DELETE text in the first refused name never ran.
    EXPECT_EQ(db().selectValue(QStringLiteral("SELECT COUNT(*) FROM risto_categ")),
              QStringLiteral("2"));

    // Kind 999 matches no lookup. fill() fails, the title is "Ricerca :" and the message names the
    // number.
    CodeLookupScreen unknown(data.run, static_cast<LookupKind>(999));
    unknown.load();
    EXPECT_FALSE(unknown.fill());
    EXPECT_EQ(unknown.title(), QStringLiteral("Ricerca :"));
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList{QStringLiteral("Tipo di ricerca non previsto: 999")});
}

} // namespace
} // namespace velmora
