/*
 * Checks that the maintenance grid model stays consistent with a RecordEditor when rows are added
 * or deleted elsewhere. The editor rereads on activated(), and test::ResetCheck counts the model
 * resets that result.
 */
#include "frame/database.h"
#include "restaurant/code_table_screens.h"
#include "shared_windows/record_editor.h"
#include "shared_windows/widgets/editor_grid_model.h"
#include "support/model_reset_check.h"
#include "support/schema_database.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Adds a row to group ADD of multicodici, which the waiters screen lists.
void waiter(Database& db, const char* code, const char* name) {
    db.insertRecord(QStringLiteral("multicodici"),
                    {{QStringLiteral("GRUPPO"), QStringLiteral("ADD")},
                     {QStringLiteral("CODICE"), QLatin1String(code)},
                     {QStringLiteral("DESCRIZIONE"), QLatin1String(name)}});
}

// Rows added or removed elsewhere are read again when the window comes to
// the front: the maintenance grid is reset before it shows them.
TEST(EditorGridModels, TheGridResetsBeforeShowingRowsChangedElsewhere) {
    test::SchemaDatabase data;
    waiter(data.db(), "1", "MARCO");
    waiter(data.db(), "3", "ANNA");
    RecordEditor editor(data.run, code_tables::screenFor(data.run, code_tables::kWaiters));
    EditorGridModel model(editor);
    editor.load();
    ASSERT_EQ(model.rowCount(), 2);
    // The check starts counting only after the initial load.
    test::ResetCheck check(&model);

    waiter(data.db(), "2", "GIULIA");
    editor.activated();
    ASSERT_EQ(model.rowCount(), 3);
    // Code 2 lands between codes 1 and 3, so GIULIA is row 1.
    EXPECT_EQ(model.index(1, 1).data().toString(), QStringLiteral("GIULIA"));

    data.db().execute(QStringLiteral("DELETE FROM multicodici WHERE gruppo = ? AND codice <> ?"),
                      {QStringLiteral("ADD"), QStringLiteral("3")});
    editor.activated();
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.index(0, 1).data().toString(), QStringLiteral("ANNA"));

    // Each of the two reactivations causes one reset, and each of those resets reports a change.
    EXPECT_EQ(check.resets(), 2);
    EXPECT_EQ(check.changedResets(), 2);
    EXPECT_EQ(check.changedEarly(), 0);
}

} // namespace
} // namespace velmora
