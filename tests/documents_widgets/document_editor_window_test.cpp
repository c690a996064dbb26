/*
 * Drives DocumentEditorWindow over a DocumentEditorScreen opened on a bill or on an existing
 * document. It uses keys, the menu action and buttons, then checks the database, the window's
 * fields and the document viewer. The screen holds the document and does the saving; the window
 * shows it and turns keys and clicks into the screen's commands. Tests that type install
 * FieldNavigation first and make the window active, so keystrokes reach the focused field; the
 * others skip both.
 */
#include "documents/document_fixture.h"
#include "documents/fiscal_fixture.h"
#include "documents/widgets/document_editor_window.h"
#include "frame/sql_dialect.h"
#include "frame/widgets/field_rules.h"
#include "shared_windows/document_editor_request.h"
#include "support/keyboard.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace velmora {
namespace {

using Field = DocumentEditorScreen::Field;
using test::focused;
using test::press;
using test::type;

// The cashier closes a bill into a receipt: the window shows the bill's lines
// by category and the breakdown, a line is added from the keyboard, F12 saves.
// The captions' and the commands' Alt keys differ (Data, Trova...).
TEST(DocumentEditorWindow, ABillIsClosedIntoAReceiptFromTheKeyboard) {
    FieldNavigation::install();
    test::DocumentData data;
    const int billId = data.bill();
    data.line(billId, "CARB", "2", "19.00");
    data.line(billId, "CHIA", "1", "24.00");
    DocumentEditorScreen screen(data.run);
    // Mode N makes a new document from the bill.
    ASSERT_TRUE(screen.open(DocumentEditorRequest{.mode = QStringLiteral("N"), .id = billId}));
    DocumentEditorWindow window(screen, data.run);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Gestione documenti - RICEVUTA RISTORANTE"));
    EXPECT_EQ(window.linesView()->model()->rowCount(), 2);
    // The amount due is read from the caption beside its label.
    EXPECT_EQ(window.caption(QStringLiteral("Totali A pagare:"))->text(), QStringLiteral("47,00"));

    test::pressCommand(Qt::Key_A);
    ASSERT_EQ(focused(), window.field(Field::LineCode));
    // Typing the start of a code and pressing Return fills in the article's description and price.
    type(QStringLiteral("tagl"));
    press(Qt::Key_Return);
    EXPECT_EQ(screen.lineDescription, QStringLiteral("TAGLIATA"));
    EXPECT_EQ(window.field(Field::LinePrice)->text(), QStringLiteral("18,00"));
    window.field(Field::LineQuantity)->setFocus();
    window.field(Field::LineQuantity)->selectAll();
    type(QStringLiteral("2"));
    // Records the line. The total becomes 83,00: the earlier 47,00 plus 2 × 18,00.
    test::pressCommand(Qt::Key_R);
    EXPECT_EQ(window.linesView()->model()->rowCount(), 3);
    EXPECT_EQ(window.caption(QStringLiteral("Totali A pagare:"))->text(), QStringLiteral("83,00"));

    // F12 saves: the bill gets the document's reference, and the viewer is shown the document
    // once.
    press(Qt::Key_F12);
    EXPECT_EQ(
        data.value(QStringLiteral("SELECT rifdoc FROM risto_contitesta WHERE id = ?"), {billId}),
        QStringLiteral("2026R100000001"));
    EXPECT_EQ(window.caption(QStringLiteral("Riferimento documento:"))->text(),
              QStringLiteral("2026R100000001"));
    EXPECT_EQ(data.viewer.shown.size(), 1);
}

// The window's menu has the save as its entry, and its type list shows the
// descriptions.
TEST(DocumentEditorWindow, TheMenuEntrySavesTheDocument) {
    test::DocumentData data;
    const int billId = data.bill();
    data.line(billId, "CARB", "2", "19.00");
    DocumentEditorScreen screen(data.run);
    ASSERT_TRUE(screen.open(DocumentEditorRequest{.mode = QStringLiteral("N"), .id = billId}));
    DocumentEditorWindow window(screen, data.run);
    // The document type box is found by its accessible name.
    const auto combos = window.findChildren<QComboBox*>();
    const auto found = std::find_if(combos.cbegin(), combos.cend(), [](QComboBox* c) {
        return c->accessibleName() == QLatin1String("Documento");
    });
    ASSERT_NE(found, combos.cend());
    EXPECT_EQ((*found)->currentText(), QStringLiteral("R1 - RICEVUTA RISTORANTE"));
    auto* menu = window.findChild<QMenuBar*>();
    ASSERT_NE(menu, nullptr);
    // Saving is the menu bar's only entry.
    ASSERT_EQ(menu->actions().size(), 1);
    QAction* save = menu->actions().first();
    EXPECT_EQ(save->text(), QStringLiteral("Registra [F12]"));
    EXPECT_EQ(save->shortcut(), QKeySequence(Qt::Key_F12));
    save->trigger();
    EXPECT_EQ(
        data.value(QStringLiteral("SELECT rifdoc FROM risto_contitesta WHERE id = ?"), {billId}),
        QStringLiteral("2026R100000001"));
    EXPECT_EQ(data.viewer.shown.size(), 1);
}

// F12 while a field is still being typed in: the field counts as left (here
// the discount, which goes back to the bill).
TEST(DocumentEditorWindow, F12SavesWhatTheFieldBeingTypedShows) {
    FieldNavigation::install();
    test::DocumentData data;
    const int billId = data.bill();
    data.line(billId, "CARB", "2", "19.00");
    {
        // A first screen, with no window, saves the document so the test can reopen it by
        // reference.
        DocumentEditorScreen first(data.run);
        ASSERT_TRUE(first.open(DocumentEditorRequest{.mode = QStringLiteral("N"), .id = billId}));
        ASSERT_TRUE(first.save());
        data.viewer.shown.clear();
    }
    DocumentEditorScreen screen(data.run);
    ASSERT_TRUE(screen.open(DocumentEditorRequest{.mode = QStringLiteral("LOAD"),
                                                  .reference = QStringLiteral("2026R100000001")}));
    DocumentEditorWindow window(screen, data.run);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Each field is focused, selected and typed over, and is never confirmed before F12.
    for (const auto& [field, typed] :
         {std::pair{Field::Date, "13122026"}, std::pair{Field::Discount, "2"}}) {
        window.field(field)->setFocus();
        ASSERT_EQ(focused(), window.field(field));
        window.field(field)->selectAll();
        type(QLatin1String(typed));
    }
    press(Qt::Key_F12);
    // No message appears: the date and the discount are accepted as typed.
    EXPECT_EQ(data.dialogs.takeTexts(), QStringList());
    EXPECT_EQ(
        data.value(QStringLiteral("SELECT totsconto FROM risto_contitesta WHERE id = ?"), {billId})
            .toDouble(),
        2.0);
    // A date typed as bare digits is shown with separators.
    EXPECT_EQ(window.field(Field::Date)->text(), QStringLiteral("13/12/2026"));
    const auto saved =
        data.db().selectRow(QStringLiteral("SELECT datdoc, tot004 FROM tabfat01 WHERE rifdoc = ?"),
                            {QStringLiteral("2026R100000001")});
    ASSERT_TRUE(saved);
    EXPECT_EQ(SqlDialect::toDate(saved->value(0)), QDate(2026, 12, 13));
    // The discount reaches both the bill's totsconto and the document's tot004.
    EXPECT_EQ(Decimal::fromVariant(saved->value(1)), Decimal(2));
    EXPECT_EQ(data.viewer.shown.size(), 1);
}

// A receipt goes to the register from the window: the box is there and
// ticked, the cashier confirms, and the window closes on the number.
TEST(DocumentEditorWindow, AReceiptGoesToTheRegisterAndTheWindowCloses) {
    // FiscalData configures a register, so the window shows the box for printing on it.
    test::FiscalData data;
    const int billId = data.bill();
    data.line(billId, "CARB", "2", "19.00");
    DocumentEditorScreen screen(data.run);
    ASSERT_TRUE(screen.open(DocumentEditorRequest{.mode = QStringLiteral("N"), .id = billId}));
    DocumentEditorWindow window(screen, data.run);
    window.show();
    QCheckBox* fiscal = nullptr;
    for (QCheckBox* b : window.findChildren<QCheckBox*>()) {
        if (b->accessibleName() == QStringLiteral("Stampa su PrintF (COM1)")) {
            fiscal = b;
        }
    }
    ASSERT_NE(fiscal, nullptr);
    EXPECT_TRUE(fiscal->isVisible());
    EXPECT_TRUE(fiscal->isChecked());

    // Yes to the confirmation question.
    data.dialogs.answerAsk(true);
    window.command(QStringLiteral("Salva Doc"))->click();
    // The window closes as accepted once the register's number is stored.
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(screen.fiscalReceipt(), QStringLiteral("1"));
    EXPECT_EQ(data.printed().size(), 1);
    EXPECT_EQ(data.dialogs.takeQuestions(),
              QStringList{QStringLiteral("Confermi stampa su registratore PRINT-F ? ")});
    data.dialogs.takeWaits();
}

} // namespace
} // namespace velmora
