/*
 * Tests the dish category screen's editor and the refill of the temporary category summary, using
 * a schema database and scripted dialogs. The fixture seeds one macro category and three
 * categories, then builds and loads a RecordEditor over the category screen. The tests cover list
 * ordering, the macro category check and lookup, refusal to delete a category that articles still
 * use, and which categories reach the summary table.
 */
#include "dishes/article_store.h"
#include "dishes/dish_category_screen.h"
#include "frame/database.h"
#include "frame/schema.h"
#include "support/schema_database.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmora {
namespace {

class DishCategoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The single MAC group row in multicodici is the only valid macro category, so the siglass
        // checks below can tell an accepted code from a rejected one.
        db().insertRecord(QStringLiteral("multicodici"),
                          {{QStringLiteral("GRUPPO"), QStringLiteral("MAC")},
                           {QStringLiteral("CODICE"), QStringLiteral("CUC")},
                           {QStringLiteral("DESCRIZIONE"), QStringLiteral("CUCINA")}});
        // The descriptions do not follow code order: ANT is described as ZUPPE, so sorting by
        // description puts it last rather than first.
        for (const auto& [code, description] :
             {std::pair{"PRI", "PRIMI"}, std::pair{"ANT", "ZUPPE"}, std::pair{"DOL", "DOLCI"}}) {
            db().insertRecord(QStringLiteral("risto_categ"),
                              {{QStringLiteral("codice"), QLatin1String(code)},
                               {QStringLiteral("descrizione"), QLatin1String(description)}});
        }
        // The editor is built only after the rows exist, because load() reads the table once and
        // later inserts stay unseen until it is reloaded.
        editor.emplace(data.run, dishCategoryScreen(data.run));
        editor->load();
    }
    Database& db() { return data.db(); }

    test::SchemaDatabase data;
    std::optional<RecordEditor> editor;
};

// Sorting by description gives DOLCI, PRIMI, ZUPPE, so row 2 holds code ANT; column 2 shows the
// unset switch as "No".
TEST_F(DishCategoryTest, TheListIsOrderedByDescription) {
    ASSERT_EQ(editor->rowCount(), 3);
    EXPECT_EQ(editor->gridText(0, 1), QStringLiteral("DOLCI"));
    EXPECT_EQ(editor->gridText(2, 0), QStringLiteral("ANT"));
    EXPECT_EQ(editor->gridText(2, 2), QStringLiteral("No"));
}

TEST_F(DishCategoryTest, AMacroCategoryMustExistAndTheSwitchIsStored) {
    editor->add();
    editor->setCode(QStringLiteral("sec"));
    editor->setValue(QStringLiteral("descrizione"), QStringLiteral("secondi"));
    // XYZ is not a MAC code, so leaving the field empties it rather than keeping a value that
    // would fail on save.
    editor->setValue(QStringLiteral("siglass"), QStringLiteral("XYZ"));
    EXPECT_TRUE(editor->fieldLeft(QStringLiteral("siglass")));
    EXPECT_EQ(editor->value(QStringLiteral("siglass")), QString());
    // Lowercase "cuc" is accepted and shown uppercased as CUC, matching the multicodici code.
    editor->setValue(QStringLiteral("siglass"), QStringLiteral("cuc"));
    EXPECT_TRUE(editor->fieldLeft(QStringLiteral("siglass")));
    EXPECT_EQ(editor->value(QStringLiteral("siglass")), QStringLiteral("CUC"));
    // Settore1 is a checkbox; the query below reads it back through CASE so the stored boolean
    // shows as si or no.
    editor->setChecked(QStringLiteral("Settore1"), true);
    ASSERT_TRUE(editor->save());
    EXPECT_EQ(
        db().selectPair(QStringLiteral("SELECT siglass, CASE WHEN settore1 THEN 'si' ELSE 'no' END "
                                       "FROM risto_categ WHERE codice = 'SEC'")),
        QStringLiteral("CUC|si"));
    // The typed code "sec" is kept uppercased, both in the table and in the editor after save.
    EXPECT_EQ(editor->code(), QStringLiteral("SEC"));

    // The lookup button fills the field.
    editor->modify();
    // The scripted pick answer is queued before pickInto opens the lookup, and the recorded
    // request must ask for the macro category list.
    data.dialogs.answerPick(QStringLiteral("CUC"), QStringLiteral("CUCINA"));
    editor->setValue(QStringLiteral("siglass"), QString());
    editor->pickInto(QStringLiteral("siglass"));
    EXPECT_EQ(editor->value(QStringLiteral("siglass")), QStringLiteral("CUC"));
    EXPECT_EQ(data.dialogs.takePickRequests().first().lookupKind, LookupKind::MacroCategories);
}

// One article whose CATMERCE is DOL is enough to block deleting DOL.
TEST_F(DishCategoryTest, ACategoryInUseCannotBeDeleted) {
    db().insertRecord(QStringLiteral("Articoli"),
                      {{QStringLiteral("CODART"), QStringLiteral("0000001")},
                       {QStringLiteral("CATMERCE"), QStringLiteral("DOL")}});
    // DOL is the first row by description, so it is the current record right after load().
    ASSERT_EQ(editor->code(), QStringLiteral("DOL"));
    // The refusal comes as a message without a confirmation question; the question count below
    // stays at one, from the second delete only.
    editor->deleteOrCancel();
    const auto messages = data.dialogs.takeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(
        messages[0].text,
        QStringLiteral("IMPOSSIBILE ELIMINARE CI SONO ARTICOLI ASSOCIATI A QUESTA CATEGORIA"));
    EXPECT_EQ(messages[0].title, QStringLiteral("ATTENZIONE!"));
    // Once the dish moves to another category the category can go.
    db().execute(QStringLiteral("UPDATE articoli SET catmerce = 'PRI'"));
    // Once no article uses DOL, deleting asks for confirmation, and the queued yes lets the row
    // go.
    data.dialogs.answerAsk(true);
    editor->deleteOrCancel();
    EXPECT_EQ(
        db().selectValue(QStringLiteral("SELECT count(*) FROM risto_categ WHERE codice = 'DOL'")),
        QStringLiteral("0"));
    EXPECT_EQ(data.dialogs.takeQuestions().size(), 1);
}

// The printed bills and statistics group by the categories that have a code.
TEST(CategorySummary, IsRefilledWithoutEmptyCodes) {
    test::SchemaDatabase data;
    QTemporaryDir dir;
    auto temp = Database::open(dir.filePath(QStringLiteral("temp_risto.db")),
                               Database::OpenMode::CreateIfMissing);
    // The summary table lives in a separate temporary database, created here with its own schema,
    // and starts with a stale OLD row.
    schema::createTemp(*temp);
    temp->insertRecord(QStringLiteral("riep_catme"),
                       {{QStringLiteral("Codice"), QStringLiteral("OLD")}});
    // The empty code sits between two real ones, so the test checks that it is skipped rather than
    // that it ends the list.
    for (const char* code : {"PRI", "", "ANT"}) {
        data.db().insertRecord(
            QStringLiteral("risto_categ"),
            {{QStringLiteral("codice"), QLatin1String(code)},
             {QStringLiteral("descrizione"), QStringLiteral("D ") + QLatin1String(code)}});
    }
    // After the refill only ANT and PRI remain: the stale OLD row is gone and the empty code never
    // arrives.
    articles::refillCategorySummary(data.db(), *temp);
    EXPECT_EQ(temp->selectValue(QStringLiteral("SELECT group_concat(codice, ',') FROM (SELECT "
                                               "codice FROM riep_catme ORDER BY codice)")),
              QStringLiteral("ANT,PRI"));
}

} // namespace
} // namespace velmora
