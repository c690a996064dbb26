/*
 * Drives the document search window and the reference dialog from the keyboard against a schema
 * test database, checking what the grid lists, the totals label and what the window asks of
 * `data.dialogs`. The scripted dialogs answer in advance and record every screen request, question
 * and text, which each test then takes and checks. `labelNamed` and `editNamed` find widgets by
 * accessible name, because the tests reach fields the way a user sees them rather than through
 * accessors.
 */
#include "documents/document_data.h"
#include "documents/document_reference_screen.h"
#include "documents/document_search_screen.h"
#include "documents/widgets/document_reference_dialog.h"
#include "documents/widgets/document_search_window.h"
#include "frame/widgets/field_rules.h"
#include "shared_windows/document_editor_request.h"
#include "support/keyboard.h"
#include "support/model_reset_check.h"
#include "support/schema_database.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora {
namespace {

using test::addDocumentWithLines;

// Returns the first descendant label whose accessible name matches exactly, or nullptr when none
// does. Callers that dereference the result straight away rely on the window having such a label.
QLabel* labelNamed(QWidget& window, const QString& name) {
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->accessibleName() == name) {
            return label;
        }
    }
    return nullptr;
}

// Same search over line edits. AQuarterFillsTheDates asserts the result is not null, while the
// first test dereferences it directly.
QLineEdit* editNamed(QWidget& window, const QString& name) {
    for (QLineEdit* edit : window.findChildren<QLineEdit*>()) {
        if (edit->accessibleName() == name) {
            return edit;
        }
    }
    return nullptr;
}

// The list is worked from the keyboard: the type chosen with the arrows,
// F3 and Enter open the row, Del deletes it after the password.
TEST(DocumentSearchWindow, TheKeysWorkTheDocumentsOfTheGrid) {
    FieldNavigation::install();
    test::SchemaDatabase data;
    addDocumentWithLines(
        data.db(), {.number = 1, .date = QDate(2026, 12, 11), .total = QStringLiteral("1234,5")});
    addDocumentWithLines(data.db(),
                         {.number = 2, .date = QDate(2026, 12, 12), .total = QStringLiteral("10")});
    // Before the last two days.
    addDocumentWithLines(data.db(), {.number = 3, .date = QDate(2026, 12, 9)});
    // The screen is passed as a unique_ptr, so the window takes ownership of it; the window and
    // the screen share `data.run`.
    DocumentSearchWindow window(std::make_unique<DocumentSearchScreen>(data.run), data.run);
    window.show();
    QApplication::setActiveWindow(&window);
    // The expected range runs from 10/12 to 12/12/2026, so document 3, dated the 9th, lies outside
    // it.
    EXPECT_EQ(editNamed(window, QStringLiteral("Da data"))->text(), QStringLiteral("10/12/2026"));
    EXPECT_EQ(editNamed(window, QStringLiteral("A data"))->text(), QStringLiteral("12/12/2026"));
    QTableView* grid = window.grid();
    // Nothing is listed until a document type is chosen.
    EXPECT_EQ(grid->model()->rowCount(), 0);
    ASSERT_EQ(test::focused()->accessibleName(), QStringLiteral("Tipo documento"));
    // The first type: the receipts of the last two days.
    test::press(Qt::Key_Down);
    ASSERT_EQ(grid->model()->rowCount(), 2);
    // Row 0 holds number 2, so the later document comes first. Column 2 is the number and column 7
    // the total, where 1234,5 is shown as 1.234,50.
    EXPECT_EQ(grid->model()->index(0, 2).data().toString(), QStringLiteral("2"));
    EXPECT_EQ(grid->model()->index(1, 7).data().toString(), QStringLiteral("1.234,50"));
    // The label sums the listed totals: 1.234,50 + 10,00 = 1.244,50.
    EXPECT_EQ(labelNamed(window, QStringLiteral("Totale documenti"))->text(),
              QStringLiteral("1.244,50"));
    EXPECT_EQ(grid->currentIndex().row(), 0);

    // Scripts the next screen request to succeed, sends the key to the grid, and returns the
    // reference of the single DocumentEditorRequest raised. It returns an empty string when there
    // was no request, more than one, or one of another kind.
    auto opened = [&](int key) {
        data.dialogs.answerScreen([](const ScreenRequest&) { return ScreenResult{true, {}}; });
        QTest::keyClick(grid, static_cast<Qt::Key>(key));
        const auto requests = data.dialogs.takeScreenRequests();
        return requests.size() == 1 && requests[0].is<DocumentEditorRequest>()
                   ? test::requestOf<DocumentEditorRequest>(requests[0]).reference
                   : QString();
    };
    grid->setFocus();
    // F3 on row 0 opens document 2.
    EXPECT_EQ(opened(Qt::Key_F3), QStringLiteral("2026R100000002"));
    QTest::keyClick(grid, Qt::Key_Down);
    // Return after moving down opens document 1, and the current row is still 1 once the editor
    // request has been answered.
    EXPECT_EQ(opened(Qt::Key_Return), QStringLiteral("2026R100000001"));
    EXPECT_EQ(grid->currentIndex().row(), 1);

    // The password prompt is answered before Delete is pressed. One question and one message are
    // then expected.
    data.dialogs.answerPrompt(QStringLiteral("CANVERO"));
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(data.dialogs.takeQuestions().size(), 1);
    EXPECT_EQ(data.dialogs.takeTexts(), QStringList{"Eliminato documento R1 num. 1"});
    // The deleted row leaves the grid and the total drops to 10,00.
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(labelNamed(window, QStringLiteral("Totale documenti"))->text(),
              QStringLiteral("10,00"));
}

// Choosing a quarter shows its dates, which are then not typed.
TEST(DocumentSearchWindow, AQuarterFillsTheDates) {
    test::SchemaDatabase data;
    DocumentSearchWindow window(std::make_unique<DocumentSearchScreen>(data.run), data.run);
    window.show();
    QComboBox* period = nullptr;
    // Keeps the last combo box named Periodo; the assert below only requires that one exists.
    for (QComboBox* box : window.findChildren<QComboBox*>()) {
        if (box->accessibleName() == QLatin1String("Periodo")) {
            period = box;
        }
    }
    QLineEdit* from = editNamed(window, QStringLiteral("Da data"));
    ASSERT_NE(period, nullptr);
    ASSERT_NE(from, nullptr);
    // Before a quarter is chosen, the start date can be typed.
    EXPECT_FALSE(from->isReadOnly());
    period->setFocus();
    // Home moves to the first entry and two Downs reach index 2, whose start date is 1 July 2026.
    test::press(Qt::Key_Home);
    test::press(Qt::Key_Down);
    test::press(Qt::Key_Down);
    EXPECT_EQ(period->currentIndex(), 2);
    EXPECT_EQ(from->text(), QStringLiteral("01/07/2026"));
    EXPECT_TRUE(from->isReadOnly());
}

// A customer left lists its documents and shows its company; left again
// unchanged, the list is not read again.
TEST(DocumentSearchWindow, AChangedCustomerListsAgain) {
    FieldNavigation::install();
    test::SchemaDatabase data;
    // This customer's rifconto, 0201000A, is the customer stored on document 1, and its ragsoc is
    // the name expected in a label.
    data.db().insertRecord(QStringLiteral("piacon"),
                           {{QStringLiteral("mastro"), QStringLiteral("0201")},
                            {QStringLiteral("codice"), QStringLiteral("000A")},
                            {QStringLiteral("rifconto"), QStringLiteral("0201000A")},
                            {QStringLiteral("ragsoc"), QStringLiteral("ROSSI SRL")}});
    addDocumentWithLines(
        data.db(),
        {.number = 1, .date = QDate(2026, 12, 11), .customer = QStringLiteral("0201000A")});
    addDocumentWithLines(data.db(), {.number = 2, .date = QDate(2026, 12, 12)});
    DocumentSearchWindow window(std::make_unique<DocumentSearchScreen>(data.run), data.run);
    window.show();
    QApplication::setActiveWindow(&window);
    test::press(Qt::Key_Down);
    ASSERT_EQ(window.grid()->model()->rowCount(), 2);
    // Counts model resets from here on, after the first listing, so the first leave must add at
    // least one and the second none.
    test::ResetCheck check(window.grid()->model());
    QLineEdit* customer = editNamed(window, QStringLiteral("Cliente"));
    ASSERT_NE(customer, nullptr);

    customer->setFocus();
    // Typed in lower case; after Return the field shows the code in upper case.
    test::type(QStringLiteral("0201000a"));
    test::press(Qt::Key_Return);
    EXPECT_EQ(customer->text(), QStringLiteral("0201000A"));
    ASSERT_EQ(window.grid()->model()->rowCount(), 1);
    EXPECT_EQ(window.grid()->model()->index(0, 2).data().toString(), QStringLiteral("1"));
    // Any label in the window may carry the company name.
    bool named = false;
    for (QLabel* label : window.findChildren<QLabel*>()) {
        named = named || label->text() == QLatin1String("ROSSI SRL");
    }
    EXPECT_TRUE(named);
    const int resets = check.resets();
    EXPECT_GE(resets, 1);

    customer->setFocus();
    test::press(Qt::Key_Return);
    // Return still moves focus out of the field even when the list is not read again.
    EXPECT_NE(test::focused(), customer);
    EXPECT_EQ(check.resets(), resets);
}

TEST(DocumentReferenceDialog, F12SavesWhatWasTyped) {
    test::SchemaDatabase data;
    addDocumentWithLines(data.db(), {.number = 5, .reference = QStringLiteral("TAVOLO 1")});
    DocumentReferenceScreen screen(data.run, QStringLiteral("2026R100000005"));
    // `load()` must succeed before the dialog is built on the screen.
    ASSERT_TRUE(screen.load());
    DocumentReferenceDialog dialog(screen, data.run);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    EXPECT_EQ(dialog.referenceField()->text(), QStringLiteral("TAVOLO 1"));
    dialog.referenceField()->setFocus();
    // Selecting everything makes the typed text replace the old reference rather than add to it.
    dialog.referenceField()->selectAll();
    test::type(QStringLiteral("DALL'OSTE"));
    // The confirmation is answered yes before F12, so the save goes through, a message follows and
    // the dialog closes accepted.
    data.dialogs.answerAsk(true);
    test::press(Qt::Key_F12);
    EXPECT_EQ(data.dialogs.takeQuestions(), QStringList{"Confermi salvataggio dei dati "});
    EXPECT_EQ(data.dialogs.takeTexts(), QStringList{"Record aggiornato!"});
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The reference is read back from the table, to show that it was stored and not only
    // displayed.
    EXPECT_EQ(data.db().selectValue(QStringLiteral("SELECT vsrifer FROM tabfat01")),
              QStringLiteral("DALL'OSTE"));
}

} // namespace
} // namespace velmora
