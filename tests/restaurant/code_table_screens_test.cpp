#include "frame/database.h"
#include "frame/schema.h"
#include "restaurant/code_table_screens.h"
#include "restaurant/dining_layout_screen.h"
#include "restaurant/restaurant_setup_store.h"
#include "shared_windows/code_lookup_screen.h"
#include "shared_windows/record_editor.h"
#include "support/schema_database.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

class CodeTableScreensTest : public ::testing::Test {
protected:
    void SetUp() override { code("SAL", "1", "SALA GRANDE"); }
    void code(const char* group, const char* code, const char* description,
              const char* hall = nullptr) {
        QVariantMap row{{QStringLiteral("GRUPPO"), QLatin1String(group)},
                        {QStringLiteral("CODICE"), QLatin1String(code)},
                        {QStringLiteral("DESCRIZIONE"), QLatin1String(description)}};
        if (hall != nullptr) {
            row.insert(QStringLiteral("SALA"), QLatin1String(hall));
        }
        data.db().insertRecord(QStringLiteral("multicodici"), row);
    }

    test::SchemaDatabase data;
};

// The hall selection opens the tables' screen for the hall, and that screen's
// "&Genera Tavoli" opens the generator for the same hall: each through the
// dialogs port with the hall as its parameter.
TEST_F(CodeTableScreensTest, TheTablesAndTheGeneratorOpenWithTheirHall) {
    std::optional<RecordEditor> tables;
    data.dialogs.answerScreen([&](const ScreenRequest& request) {
        const auto opened = test::requestOf<CodeTableRequest>(request);
        tables.emplace(data.run, code_tables::screenFor(data.run, opened.mode, opened.hall));
        tables->load();
        return ScreenResult{true, {}};
    });
    code_tables::openHallTables(data.run, QStringLiteral("1"));
    const auto opened = data.dialogs.takeScreenRequests();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].is<CodeTableRequest>()) << opened[0].name();
    EXPECT_EQ(test::requestOf<CodeTableRequest>(opened[0]).mode, code_tables::kTables);
    EXPECT_EQ(test::requestOf<CodeTableRequest>(opened[0]).hall, QStringLiteral("1"));
    EXPECT_EQ(data.run.PickedText, QStringLiteral("1"));
    ASSERT_TRUE(tables);
    EXPECT_EQ(tables->definition().title,
              QStringLiteral("RISTORANTI - TAVOLI SALA: 1 - SALA GRANDE"));
    EXPECT_EQ(tables->rowCount(), 0);

    ASSERT_EQ(tables->definition().commands.size(), 2);
    const EditorCommand& generate = tables->definition().commands.first();
    EXPECT_EQ(generate.caption, QStringLiteral("&Genera Tavoli"));
    data.dialogs.answerScreen([&](const ScreenRequest& request) {
        TableGenerator generator(data.run, test::requestOf<TableGeneratorRequest>(request).hall);
        generator.from = QStringLiteral("1");
        generator.to = QStringLiteral("3");
        data.dialogs.answerAsk(true);
        return ScreenResult{generator.generate() >= 0, {}};
    });
    data.run.PickedText.clear(); // the generator does not depend on it
    generate.run(*tables);
    const auto generator = data.dialogs.takeScreenRequests();
    ASSERT_EQ(generator.size(), 1);
    EXPECT_TRUE(generator[0].is<TableGeneratorRequest>()) << generator[0].name();
    EXPECT_EQ(test::requestOf<TableGeneratorRequest>(generator[0]).hall, QStringLiteral("1"));
    EXPECT_EQ(data.dialogs.takeTexts(), QStringList{QStringLiteral("Generati tavoli da 1 a 3")});
    EXPECT_EQ(data.dialogs.takeQuestions().size(), 1);
    // The tables' screen shows what the generator added.
    EXPECT_EQ(tables->rowCount(), 3);
    EXPECT_EQ(tables->gridText(0, 1), QStringLiteral("Tavolo 001"));

    // "&Disposizione" opens the layout of the same hall's tables.
    const EditorCommand& layout = tables->definition().commands.last();
    EXPECT_EQ(layout.caption, QStringLiteral("&Disposizione"));
    data.dialogs.answerScreen([](const ScreenRequest&) { return ScreenResult{}; });
    layout.run(*tables);
    const auto drawn = data.dialogs.takeScreenRequests();
    ASSERT_EQ(drawn.size(), 1);
    EXPECT_EQ(test::requestOf<DiningLayoutRequest>(drawn[0]).hall, QStringLiteral("1"));
}

// "&Trova" on halls, tables and waiters lists the rows of that screen only.
TEST_F(CodeTableScreensTest, FindListsTheScreensOwnCodes) {
    code("SAL", "0", "SALA ZERO");
    code("SAL", "2", "TERRAZZA");
    code("TAV", "001", "TAVOLO UNO", "1");
    code("TAV", "002", "TAVOLO DI TERRAZZA", "2");
    code("ADD", "M", "MARCO");
    const struct {
        int mode;
        const char* hall;
        LookupKind kind;
        QStringList lines;
    } cases[] = {
        {code_tables::kHalls,
         nullptr,
         restaurant_setup::kHallLookup,
         {QStringLiteral("1\tSALA GRANDE"), QStringLiteral("2\tTERRAZZA")}},
        {code_tables::kTables,
         "2",
         restaurant_setup::kHallTableLookup,
         {QStringLiteral("002\tTAVOLO DI TERRAZZA")}},
        {code_tables::kWaiters,
         nullptr,
         restaurant_setup::kWaiterLookup,
         {QStringLiteral("M\tMARCO")}},
    };
    for (const auto& c : cases) {
        const EditorDefinition definition =
            code_tables::screenFor(data.run, c.mode, c.hall ? QLatin1String(c.hall) : QString());
        ASSERT_EQ(definition.lookupKind, c.kind) << c.mode;
        CodeLookupScreen lookup(data.run, definition.lookupKind, definition.lookupArgument);
        lookup.load();
        ASSERT_TRUE(lookup.fill()) << c.mode;
        EXPECT_EQ(lookup.lines(), c.lines) << c.mode;
    }
    // The pattern then goes to the chosen row.
    RecordEditor halls(data.run, code_tables::screenFor(data.run, code_tables::kHalls));
    halls.load();
    data.dialogs.answerPick(QStringLiteral("2"));
    halls.find();
    EXPECT_EQ(halls.value(QStringLiteral("DESCRIZIONE")), QStringLiteral("TERRAZZA"));
    EXPECT_EQ(data.dialogs.takePickRequests().first().lookupKind, restaurant_setup::kHallLookup);
}

// Two workstations cannot both add table 007 of hall 1: the database refuses
// the second, and the screen says so as it does for its own check.
TEST_F(CodeTableScreensTest, TheDatabaseKeepsCodesUniqueWithinGroupAndHall) {
    RecordEditor first(data.run,
                       code_tables::screenFor(data.run, code_tables::kTables, QStringLiteral("1")));
    RecordEditor second(
        data.run, code_tables::screenFor(data.run, code_tables::kTables, QStringLiteral("1")));
    first.load();
    second.load();
    for (RecordEditor* editor : {&first, &second}) {
        editor->add();
        editor->setCode(QStringLiteral("007"));
        ASSERT_TRUE(editor->codeLeft());
    }
    ASSERT_TRUE(first.save());
    EXPECT_FALSE(second.save());
    const auto messages = data.dialogs.takeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, QStringLiteral("Codice già esistente"));
    EXPECT_EQ(second.state(), RecordEditor::State::Adding);

    // The same code stays free in another hall, in another group, and in a
    // group of the suite that is not the restaurant's.
    code("TAV", "007", "ALTRA SALA", "2");
    code("ADD", "007", "CAMERIERE");
    code("MOD", "007", "MODELLO");
    code("MOD", "007", "MODELLO BIS");
    EXPECT_THROW(code("TAV", "007", "DOPPIO", "1"), DbError);
    EXPECT_THROW(code("ADD", "007", "doppio"), DbError);
}

// An old database that already holds a repeated code keeps working; the
// guard waits until the repetition is mended.
TEST_F(CodeTableScreensTest, RepeatedCodesOfAnOldDatabaseAreToldAndKeepTheGuardOff) {
    data.db().execute(QStringLiteral("DROP INDEX multicodici_codice_unico"));
    code("TAV", "007", "UNO", "1");
    code("TAV", "007", "DUE", "1");
    EXPECT_EQ(schema::guardCodes(data.db()), QStringList{QStringLiteral("TAV sala 1 codice 007")});
    data.db().execute(
        QStringLiteral("DELETE FROM multicodici WHERE gruppo = 'TAV' AND descrizione = 'DUE'"));
    EXPECT_TRUE(schema::guardCodes(data.db()).isEmpty());
    EXPECT_THROW(code("TAV", "007", "DUE", "1"), DbError);
}

} // namespace
} // namespace velmora
