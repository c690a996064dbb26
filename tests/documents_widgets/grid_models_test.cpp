/*
 * Checks that the grid models of the document editor and the search window announce a reset before
 * any changed rows can be seen. `test::ResetCheck` watches a model: it counts resets, resets that
 * changed the rows, and rows seen changed before their reset was announced. That last count must
 * stay zero.
 */
#include "documents/document_data.h"
#include "documents/document_fixture.h"
#include "documents/document_search_screen.h"
#include "documents/widgets/document_editor_window.h"
#include "documents/widgets/document_search_window.h"
#include "frame/widgets/field_rules.h"
#include "shared_windows/document_editor_request.h"
#include "support/keyboard.h"
#include "support/model_reset_check.h"
#include "support/schema_database.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora {
namespace {

using Field = DocumentEditorScreen::Field;

// The lines and the VAT breakdown grids follow a line added to the document,
// announcing the change before they show it.
TEST(DocumentGridModels, TheEditorsGridsResetBeforeShowingANewLine) {
    FieldNavigation::install();
    test::DocumentData data;
    // A bill with one line, so adding a second line makes two rows.
    const int billId = data.bill();
    data.line(billId, "CARB", "2", "19.00");
    DocumentEditorScreen screen(data.run);
    ASSERT_TRUE(screen.open(DocumentEditorRequest{.mode = QStringLiteral("N"), .id = billId}));
    DocumentEditorWindow window(screen, data.run);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QList<QTableView*> grids;
    for (QTableView* grid : window.findChildren<QTableView*>()) {
        grids << grid;
    }
    // Exactly two grids are expected, taken in findChildren order: the lines first and the VAT
    // breakdown second.
    ASSERT_EQ(grids.size(), 2);
    test::ResetCheck lines(grids[0]->model());
    test::ResetCheck vat(grids[1]->model());

    // The test relies on command A putting focus on the line code, and on command R adding the
    // line once the code is entered.
    test::pressCommand(Qt::Key_A);
    ASSERT_EQ(test::focused(), window.field(Field::LineCode));
    test::type(QStringLiteral("tagl"));
    test::press(Qt::Key_Return);
    test::pressCommand(Qt::Key_R);
    ASSERT_EQ(window.linesView()->model()->rowCount(), 2);

    for (const test::ResetCheck* check : {&lines, &vat}) {
        EXPECT_GE(check->resets(), 1);
        EXPECT_GE(check->changedResets(), 1);
        // Zero means no row change was visible before its reset was announced.
        EXPECT_EQ(check->changedEarly(), 0);
    }
}

// The list of documents reset for one type, then another, shows the new rows
// only once the reset is announced.
TEST(DocumentGridModels, TheListResetsBeforeShowingAnotherSearch) {
    FieldNavigation::install();
    test::SchemaDatabase data;
    test::addDocumentWithLines(
        data.db(), {.number = 1, .date = QDate(2026, 12, 11), .total = QStringLiteral("12")});
    test::addDocumentWithLines(
        data.db(), {.number = 2, .date = QDate(2026, 12, 12), .total = QStringLiteral("10")});
    DocumentSearchWindow window(std::make_unique<DocumentSearchScreen>(data.run), data.run);
    window.show();
    QApplication::setActiveWindow(&window);
    test::ResetCheck check(window.grid()->model());
    ASSERT_EQ(test::focused()->accessibleName(), QStringLiteral("Tipo documento"));

    // The first Down picks the first type and lists two documents. The second Down picks another
    // type, whose first row must no longer be R1.
    test::press(Qt::Key_Down);
    ASSERT_EQ(window.grid()->model()->rowCount(), 2);
    test::press(Qt::Key_Down);
    EXPECT_NE(window.grid()->model()->index(0, 0).data().toString(), QStringLiteral("R1"));
    // At least one reset with changed rows for each type chosen.
    EXPECT_GE(check.changedResets(), 2);
    EXPECT_EQ(check.changedEarly(), 0);
}

} // namespace
} // namespace velmora
