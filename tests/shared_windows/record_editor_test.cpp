/*
 * Tests the generic record editor through the tables of hall "1" stored in multicodici under group
 * TAV, with halls under group SAL. The fixture seeds one hall and two tables, selects the hall
 * through the run context's PickedText, then builds and loads the editor. The tests follow command
 * availability by state, code checks, saving, deletion, hall listing, find through a scripted
 * pick, and the table generator. Database counts are read back with the count helper.
 */
#include "frame/database.h"
#include "restaurant/code_table_screens.h"
#include "shared_windows/record_editor.h"
#include "support/schema_database.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// The pattern is exercised through the tables of hall "1": a code, a
// description and the table details, with a ranged number among them.
class RecordEditorTest : public ::testing::Test {
protected:
    // PickedText must hold the hall before screenFor runs, since the screen definition reads the
    // hall from it, as the unknown-hall test shows.
    void SetUp() override {
        hall("1", "SALA GRANDE");
        table("1", "001", "TAVOLO UNO");
        table("1", "002", "TAVOLO DUE");
        data.run.PickedText = QStringLiteral("1");
        editor.emplace(data.run, code_tables::screenFor(data.run, code_tables::kTables));
        editor->load();
    }
    void hall(const char* code, const char* description) {
        data.db().insertRecord(QStringLiteral("multicodici"),
                               {{QStringLiteral("GRUPPO"), QStringLiteral("SAL")},
                                {QStringLiteral("CODICE"), QLatin1String(code)},
                                {QStringLiteral("DESCRIZIONE"), QLatin1String(description)}});
    }
    void table(const char* hallCode, const char* code, const char* description) {
        data.db().insertRecord(QStringLiteral("multicodici"),
                               {{QStringLiteral("GRUPPO"), QStringLiteral("TAV")},
                                {QStringLiteral("CODICE"), QLatin1String(code)},
                                {QStringLiteral("DESCRIZIONE"), QLatin1String(description)},
                                {QStringLiteral("SALA"), QLatin1String(hallCode)}});
    }
    // The condition is appended as raw SQL text.
    QString count(const char* where) {
        return data.db().selectValue(QStringLiteral("SELECT count(*) FROM multicodici WHERE ") +
                                     QLatin1String(where));
    }

    test::SchemaDatabase data;
    std::optional<RecordEditor> editor;
};

TEST_F(RecordEditorTest, CommandsFollowTheState) {
    using State = RecordEditor::State;
    struct Expected {
        bool add, modify, save, find, exit, navigator, fields;
        const char* deleteCaption;
    };
    auto check = [&](const Expected& e) {
        EXPECT_EQ(editor->canAdd(), e.add);
        EXPECT_EQ(editor->canModify(), e.modify);
        EXPECT_EQ(editor->canSave(), e.save);
        EXPECT_EQ(editor->canFind(), e.find);
        EXPECT_TRUE(editor->canDelete());
        EXPECT_EQ(editor->canExit(), e.exit);
        EXPECT_EQ(editor->navigatorEnabled(), e.navigator);
        EXPECT_EQ(editor->fieldsEnabled(), e.fields);
        EXPECT_EQ(editor->deleteCaption(), QString::fromUtf8(e.deleteCaption));
    };
    // In browse mode every command except saving is offered, and fields are locked. While adding
    // or editing, only saving and cancelling remain. Delete stays enabled throughout, and its
    // caption switches from Elimina to Annulla.
    const Expected browse{true, true, false, true, true, true, false, "&Elimina"};
    const Expected changing{false, false, true, false, false, false, true, "&Annulla"};
    EXPECT_EQ(editor->state(), State::Browse);
    check(browse);
    EXPECT_EQ(editor->navigatorCaption(), QStringLiteral("Record: 1"));
    editor->add();
    EXPECT_EQ(editor->state(), State::Adding);
    check(changing);
    editor->deleteOrCancel();
    check(browse);
    editor->modify();
    EXPECT_EQ(editor->state(), State::Editing);
    check(changing);
}

TEST_F(RecordEditorTest, CancellingAnAdditionKeepsTheCurrentRow) {
    // Listed by description: TAVOLO DUE (002), then TAVOLO UNO (001).
    editor->moveTo(1);
    editor->add();
    // A new record starts with a description of one blank, not an empty one.
    EXPECT_EQ(editor->value(QStringLiteral("DESCRIZIONE")), QStringLiteral(" "));
    editor->setCode(QStringLiteral("009"));
    editor->setValue(QStringLiteral("DESCRIZIONE"), QStringLiteral("NUOVO"));
    // Cancelling returns to row 1 (code 001) and writes nothing; the TAV count is still 2.
    editor->deleteOrCancel();
    EXPECT_EQ(editor->currentIndex(), 1);
    EXPECT_EQ(editor->code(), QStringLiteral("001"));
    EXPECT_EQ(count("gruppo = 'TAV'"), QStringLiteral("2"));
}

TEST_F(RecordEditorTest, CodesMustBeGivenAndNewWithinTheHall) {
    // Code 003 in hall 2 is seeded to show that duplicates are checked only within the current
    // hall.
    table("2", "003", "ALTRA SALA");
    editor->add();
    editor->setCode(QString());
    EXPECT_FALSE(editor->codeLeft());
    editor->setCode(QStringLiteral("001"));
    EXPECT_FALSE(editor->codeLeft());
    const auto messages = data.dialogs.takeMessages();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].text, QStringLiteral("Il codice deve essere indicato..."));
    EXPECT_EQ(messages[1].text, QStringLiteral("Codice già esistente"));
    EXPECT_EQ(messages[1].title, QStringLiteral("Attenzione !"));
    // A code of another hall is free here.
    editor->setCode(QStringLiteral("003"));
    EXPECT_TRUE(editor->codeLeft());
    editor->deleteOrCancel();

    // Editing keeps its own code; upper case on leaving.
    ASSERT_EQ(editor->code(), QStringLiteral("002"));
    editor->modify();
    // While editing, the row's own code is not treated as a duplicate, but another existing code
    // is.
    editor->setCode(QStringLiteral("002"));
    EXPECT_TRUE(editor->codeLeft());
    editor->setCode(QStringLiteral("001"));
    EXPECT_FALSE(editor->codeLeft());
    EXPECT_EQ(data.dialogs.takeTexts(), QStringList{QStringLiteral("Codice già esistente")});
    editor->setCode(QStringLiteral("002"));
    editor->setValue(QStringLiteral("TavMisura"), QStringLiteral("80x80"));
    // Leaving the field upper-cases its text, so "80x80" becomes "80X80".
    EXPECT_TRUE(editor->fieldLeft(QStringLiteral("TavMisura")));
    EXPECT_EQ(editor->value(QStringLiteral("TavMisura")), QStringLiteral("80X80"));
}

TEST_F(RecordEditorTest, SavingStoresZeroForEmptyNumbersAndChecksRanges) {
    editor->add();
    editor->setCode(QStringLiteral("a10"));
    editor->setValue(QStringLiteral("DESCRIZIONE"), QStringLiteral("tavolo d'angolo"));
    editor->setValue(QStringLiteral("TavPosti"), QStringLiteral("1000"));
    // TavPosti accepts 0 to 999, so 1000 is refused on leaving the field.
    EXPECT_FALSE(editor->fieldLeft(QStringLiteral("TavPosti")));
    const auto messages = data.dialogs.takeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, QStringLiteral("Valore non compreso tra 0 999"));
    EXPECT_EQ(messages[0].title, QStringLiteral("Attenzione !"));
    // Saving checks the range again and raises one more message.
    EXPECT_FALSE(editor->save());
    EXPECT_EQ(data.dialogs.takeTexts().size(), 1);
    editor->setValue(QStringLiteral("TavPosti"), QString());
    // An empty TavPosti is saved as 0. The code "a10" and the description are saved upper-cased,
    // in hall 1 and group TAV.
    ASSERT_TRUE(editor->save());
    EXPECT_EQ(editor->state(), RecordEditor::State::Browse);
    EXPECT_EQ(editor->code(), QStringLiteral("A10"));
    EXPECT_EQ(data.db().selectPair(
                  QStringLiteral("SELECT descrizione, tavposti FROM multicodici "
                                 "WHERE codice = 'A10' AND sala = '1' AND gruppo = 'TAV'")),
              QStringLiteral("TAVOLO D'ANGOLO|0"));
    // Changing the code of a row moves that row, not another hall's.
    editor->modify();
    // Saving a new code updates the same row, so A10 disappears and A11 appears in hall 1.
    editor->setCode(QStringLiteral("A11"));
    ASSERT_TRUE(editor->save());
    EXPECT_EQ(count("codice = 'A10'"), QStringLiteral("0"));
    EXPECT_EQ(count("codice = 'A11' AND sala = '1'"), QStringLiteral("1"));
}

TEST_F(RecordEditorTest, DeletingAsksAndTheLastRowLeavesAnEmptyTable) {
    // Declining the question leaves both tables in place.
    data.dialogs.answerAsk(false);
    editor->deleteOrCancel();
    EXPECT_EQ(count("gruppo = 'TAV'"), QStringLiteral("2"));
    data.dialogs.answerAsk(true);
    editor->deleteOrCancel();
    data.dialogs.answerAsk(true);
    editor->deleteOrCancel();
    // One question per delete: one declined and two confirmed.
    EXPECT_EQ(data.dialogs.takeQuestions(),
              QStringList(3, QStringLiteral("Vuoi proprio cancellare questo record ?")));
    const auto messages = data.dialogs.takeMessages();
    ASSERT_EQ(messages.size(), 1);
    // Deleting the last row leaves an empty table and shows a warning. The hall row under SAL is
    // not touched.
    EXPECT_EQ(messages[0].text, QStringLiteral("Tabella vuota.Aggiungete un record o uscire"));
    EXPECT_EQ(messages[0].title, QStringLiteral("Attenzione!"));
    EXPECT_EQ(editor->rowCount(), 0);
    EXPECT_EQ(count("gruppo = 'SAL'"), QStringLiteral("1"));
    // A delete on the empty table only repeats the warning.
    editor->deleteOrCancel();
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList{QStringLiteral("Tabella vuota.Aggiungete un record o uscire")});
}

TEST_F(RecordEditorTest, CodesUpToZeroAreNeverListed) {
    // Halls coded "0" or with an empty code are left out, so only hall 1 is listed.
    hall("0", "SALA ZERO");
    hall("", "SALA SENZA CODICE");
    const auto halls = code_tables::halls(data.run);
    ASSERT_EQ(halls.size(), 1);
    EXPECT_EQ(halls[0].first, QStringLiteral("1"));
    // A table coded "0" is left out too, so the reload still counts 2 rows.
    table("1", "0", "TAVOLO ZERO");
    editor->load();
    EXPECT_EQ(editor->rowCount(), 2);
}

TEST_F(RecordEditorTest, AnUnknownHallIsTold) {
    // Hall 9 does not exist. Building the screen tells so, and the title keeps the code followed
    // by an empty description.
    data.run.PickedText = QStringLiteral("9");
    const EditorDefinition definition = code_tables::screenFor(data.run, code_tables::kTables);
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList{QStringLiteral("Impossibile leggere tabella sala =9")});
    EXPECT_EQ(definition.title, QStringLiteral("RISTORANTI - TAVOLI SALA: 9 - "));
    EXPECT_EQ(code_tables::screenFor(data.run, code_tables::kHalls).title,
              QStringLiteral("RISTORANTI - SALE"));
}

TEST_F(RecordEditorTest, FindGoesToThePickedCode) {
    EditorDefinition definition = code_tables::screenFor(data.run, code_tables::kTables);
    // The lookup kind is switched to AnyTable, and answerPick scripts the code each find()
    // receives.
    definition.lookupKind = LookupKind::AnyTable;
    RecordEditor finder(data.run, definition);
    finder.load();
    data.dialogs.answerPick(QStringLiteral("002"));
    finder.find();
    EXPECT_EQ(finder.code(), QStringLiteral("002"));
    // An unknown code shows the code directly followed by the message, with no separator.
    data.dialogs.answerPick(QStringLiteral("077"));
    finder.find();
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList{QStringLiteral("077Non riesco a leggere record ")});
    // An empty pick leaves the editor on 002. Each of the three finds asked for a pick.
    data.dialogs.answerPick(QString());
    finder.find();
    EXPECT_EQ(finder.code(), QStringLiteral("002"));
    EXPECT_EQ(data.dialogs.takePickRequests().size(), 3);
}

TEST_F(RecordEditorTest, TheGeneratorAddsTheTablesTheHallLacks) {
    // Generator for hall 1. from and to are texts, and generate() returns the number of tables
    // added or -1 when refused.
    TableGenerator generator(data.run, QStringLiteral("1"));
    const struct {
        const char* from;
        const char* to;
        const char* message;
    } refused[] = {{"0", "5", "Il campo non può avere valore zero"},
                   {"", "5", "Il campo non può avere valore zero"},
                   {"5", "0", "Il campo non può avere valore zero"},
                   {"5", "5", "Valore deve essere maggiore del valore iniziale"},
                   {"7", "3", "Valore deve essere maggiore del valore iniziale"}};
    // Each refused pair returns -1 with one message: a zero or empty bound, or an end not above
    // the start.
    for (const auto& r : refused) {
        generator.from = QLatin1String(r.from);
        generator.to = QLatin1String(r.to);
        EXPECT_EQ(generator.generate(), -1);
        EXPECT_EQ(data.dialogs.takeTexts(), QStringList{QString::fromUtf8(r.message)})
            << r.from << "-" << r.to;
    }
    // A code the hall has in another group blocks that number too.
    data.db().insertRecord(QStringLiteral("multicodici"),
                           {{QStringLiteral("GRUPPO"), QStringLiteral("XXX")},
                            {QStringLiteral("CODICE"), QStringLiteral("005")},
                            {QStringLiteral("SALA"), QStringLiteral("1")}});
    table("2", "003", "ALTRA SALA");
    generator.from = QStringLiteral("1");
    generator.to = QStringLiteral("12");
    // Declining the confirmation returns -1 without a message.
    data.dialogs.answerAsk(false);
    EXPECT_EQ(generator.generate(), -1);
    data.dialogs.answerAsk(true);
    // From 1 to 12 there are 12 codes. 001 and 002 exist as tables and 005 in group XXX, which
    // leaves 9. Hall 2's 003 does not block.
    EXPECT_EQ(generator.generate(), 9);
    data.dialogs.answerAsk(true);
    // Running again finds every code present and adds 0, yet still reports the range.
    EXPECT_EQ(generator.generate(), 0);
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList(2, QStringLiteral("Generati tavoli da 1 a 12")));
    EXPECT_EQ(data.dialogs.takeQuestions(),
              QStringList(3, QStringLiteral("Confermi generazione tavoli per la sala ?")));
    // 2 seeded tables plus 9 generated give 11.
    EXPECT_EQ(count("gruppo = 'TAV' AND sala = '1'"), QStringLiteral("11"));
    // Generated codes are padded to three digits, and the description is "Tavolo " followed by the
    // code.
    EXPECT_EQ(data.db().selectValue(
                  QStringLiteral("SELECT descrizione FROM multicodici WHERE codice = '012'")),
              QStringLiteral("Tavolo 012"));
}

} // namespace
} // namespace velmora
