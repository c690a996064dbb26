/*
 * Drives a record editor's window through its buttons and keys against a fresh schema database,
 * with a scripted operator that records every message and answers every question. The first test
 * runs a code-table screen through add, a refused duplicate, save, modify and cancel. The second
 * builds an editor definition by hand, with a block of price cells, a command that throws and a
 * grid of rows. Each test checks the window's widgets, the operator's messages and the rows in the
 * database after each step.
 */
#include "frame/database.h"
#include "frame/widgets/field_rules.h"
#include "restaurant/code_table_screens.h"
#include "shared_windows/record_editor.h"
#include "shared_windows/widgets/record_editor_view.h"
#include "support/schema_database.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

namespace velmora {
namespace {

// The waiters' screen driven from the keyboard: add a waiter, a duplicate
// code refused, save, modify, cancel.
TEST(RecordEditorView, AMaintenanceWindowWorksFromTheKeyboard) {
    // The Return and Up steps below expect the focus to move from field to field, so navigation is
    // installed before the window is built.
    FieldNavigation::install();
    test::SchemaDatabase data;
    // One waiter with code 1 in group ADD is seeded, so the window opens on it and typing 1 when
    // adding later is a duplicate.
    data.db().insertRecord(QStringLiteral("multicodici"),
                           {{QStringLiteral("GRUPPO"), QStringLiteral("ADD")},
                            {QStringLiteral("CODICE"), QStringLiteral("1")},
                            {QStringLiteral("DESCRIZIONE"), QStringLiteral("MARCO")}});
    RecordEditor editor(data.run, code_tables::screenFor(data.run, code_tables::kWaiters));
    RecordEditorView view(editor);
    view.show();
    QApplication::setActiveWindow(&view);
    QApplication::processEvents();
    EXPECT_EQ(view.windowTitle(), QStringLiteral("RISTORANTI - CAMERIERI"));
    EXPECT_EQ(view.codeField()->text(), QStringLiteral("1"));
    // While browsing, the code field is disabled; pressing Aggiungi must enable it and move the
    // focus into it.
    EXPECT_FALSE(view.codeField()->isEnabled());

    QPushButton* add = view.command(QStringLiteral("&Aggiungi"));
    ASSERT_NE(add, nullptr);
    QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_TRUE(view.codeField()->hasFocus());
    EXPECT_NE(view.command(QStringLiteral("&Annulla")), nullptr);
    // Uscita stays disabled while a record is being added and comes back only after Registra.
    EXPECT_FALSE(view.command(QStringLiteral("&Uscita"))->isEnabled());

    // An existing code is refused and the focus stays on the code.
    QTest::keyClicks(view.codeField(), QStringLiteral("1"));
    QTest::keyClick(view.codeField(), Qt::Key_Return);
    QApplication::processEvents();
    // Taking the texts empties the recorded messages, so the scripted operator does not report
    // this one as unread at the end of the test.
    EXPECT_EQ(data.dialogs.takeTexts(), QStringList{QStringLiteral("Codice già esistente")});
    EXPECT_TRUE(view.codeField()->hasFocus());

    // Selecting all first makes the typed 2 replace the refused 1 instead of giving 12.
    view.codeField()->selectAll();
    QTest::keyClicks(view.codeField(), QStringLiteral("2"));
    QTest::keyClick(view.codeField(), Qt::Key_Return);
    QApplication::processEvents();
    auto* name = qobject_cast<QLineEdit*>(view.fieldWidget(QStringLiteral("DESCRIZIONE")));
    ASSERT_TRUE(name->hasFocus());
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("giulia"));
    // Up moves the focus back to the code, and the typed text is stored in capitals: giulia is
    // shown as GIULIA.
    QTest::keyClick(name, Qt::Key_Up);
    EXPECT_TRUE(view.codeField()->hasFocus());
    EXPECT_EQ(name->text(), QStringLiteral("GIULIA"));
    QTest::mouseClick(view.command(QStringLiteral("&Registra")), Qt::LeftButton);
    // Reads the row straight from the table, so the check does not depend on what the window
    // shows.
    EXPECT_EQ(data.db().selectValue(QStringLiteral(
                  "SELECT descrizione FROM multicodici WHERE gruppo = 'ADD' AND codice = '2'")),
              QStringLiteral("GIULIA"));
    EXPECT_TRUE(view.command(QStringLiteral("&Uscita"))->isEnabled());

    // A change cancelled leaves the row as it was.
    QTest::mouseClick(view.command(QStringLiteral("&Modifica")), Qt::LeftButton);
    ASSERT_TRUE(name->hasFocus());
    QTest::keyClicks(name, QStringLiteral("X"));
    QTest::mouseClick(view.command(QStringLiteral("&Annulla")), Qt::LeftButton);
    EXPECT_EQ(name->text(), QStringLiteral("GIULIA"));
    // The seeded waiter plus the saved GIULIA give 2 rows; a cancelled change must add none and
    // leave the name as saved.
    EXPECT_EQ(data.db().selectValue(
                  QStringLiteral("SELECT count(*) FROM multicodici WHERE gruppo = 'ADD'")),
              QStringLiteral("2"));
}

// A room-like screen: the band prices as a block of cells, a command that
// fails, and a grid that follows the editor's rows.
TEST(RecordEditorView, BlocksOfCellsCommandsThatFailAndAGridThatFollows) {
    test::SchemaDatabase data;
    // Three rooms, each with a B2 price of 85.5, so the grid has three rows to follow through
    // saving and deleting.
    for (const char* room : {"101", "102", "103"}) {
        data.db().insertRecord(QStringLiteral("Alb_Camere"),
                               {{QStringLiteral("codice"), QLatin1String(room)},
                                {QStringLiteral("descrizione"), QStringLiteral("DOPPIA")},
                                {QStringLiteral("PrezzoB2"), QStringLiteral("85.5")}});
    }
    EditorDefinition definition;
    definition.title = QStringLiteral("Camere");
    definition.source.table = QStringLiteral("Alb_Camere");
    definition.source.keyColumn = QStringLiteral("codice");
    definition.source.order = {QStringLiteral("codice")};
    definition.fields = {{QStringLiteral("descrizione"), QStringLiteral("Descrizione:")}};
    // The group's row captions are A and B and its column captions 1 and 2; the four price fields
    // below fill its cells.
    definition.groups = {{QStringLiteral("fasce"),
                          QStringLiteral("Prezzi per fascia"),
                          {QStringLiteral("A"), QStringLiteral("B")},
                          {QStringLiteral("1"), QStringLiteral("2")}}};
    for (const char* band : {"A1", "A2", "B1", "B2"}) {
        EditorField price{QStringLiteral("Prezzo") + QLatin1String(band),
                          QStringLiteral("Prezzo ") + QLatin1String(band), FieldKind::Decimal};
        price.group = QStringLiteral("fasce");
        definition.fields << price;
    }
    definition.grid = {{QStringLiteral("codice"), QStringLiteral("Camera")},
                       {QStringLiteral("PrezzoB2"), QStringLiteral("B2")}};
    definition.commands << EditorCommand{
        QStringLiteral("&Guasto"), [](RecordEditor&) { throw std::runtime_error("rotto"); }, {}};
    RecordEditor editor(data.run, definition);
    RecordEditorView view(editor);
    // The tester checks the grid's model after each change, and in Fatal mode an inconsistent
    // model stops the program.
    QAbstractItemModelTester tester(view.grid()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    view.show();
    QApplication::processEvents();

    // The cell of band B, second occupancy, under its captions.
    auto* cell = qobject_cast<QLineEdit*>(view.fieldWidget(QStringLiteral("PrezzoB2")));
    ASSERT_NE(cell, nullptr);
    // The stored 85.5 is shown with a comma and two decimals: 85,50.
    EXPECT_EQ(cell->text(), QStringLiteral("85,50"));
    auto* box = qobject_cast<QGroupBox*>(cell->parentWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title(), QStringLiteral("Prezzi per fascia"));
    auto* cells = qobject_cast<QGridLayout*>(box->layout());
    ASSERT_NE(cells, nullptr);
    int row = -1;
    int column = -1;
    int rowSpan = 0;
    int columnSpan = 0;
    // Finds the cell's place in the group's layout; its row caption is then in column 0 and its
    // column caption in row 0.
    cells->getItemPosition(cells->indexOf(cell), &row, &column, &rowSpan, &columnSpan);
    EXPECT_EQ(qobject_cast<QLabel*>(cells->itemAtPosition(row, 0)->widget())->text(),
              QStringLiteral("B"));
    EXPECT_EQ(qobject_cast<QLabel*>(cells->itemAtPosition(0, column)->widget())->text(),
              QStringLiteral("2"));
    // Grid column 1 is the B2 price, and row 0 is room 101 because the rows are ordered by code.
    EXPECT_EQ(view.grid()->model()->index(0, 1).data().toString(), QStringLiteral("85,50"));

    // A failing command is told and the window stays as it was.
    QTest::mouseClick(view.command(QStringLiteral("&Guasto")), Qt::LeftButton);
    // The thrown exception becomes exactly one message, whose text carries the exception's own
    // words.
    const auto messages = data.dialogs.takeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("Errore # 5 generato da Velmora")));
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("rotto")));
    EXPECT_TRUE(view.isVisible());

    // Saving, moving and deleting keep the grid in step with the editor.
    QTest::mouseClick(view.command(QStringLiteral("&Modifica")), Qt::LeftButton);
    // Room 101 becomes 199: the grid keeps 3 rows, ordered 102, 103, 199, and the current row
    // follows the saved record to index 2.
    view.codeField()->setText(QStringLiteral("199"));
    QTest::mouseClick(view.command(QStringLiteral("&Registra")), Qt::LeftButton);
    EXPECT_EQ(view.grid()->model()->rowCount(), 3);
    EXPECT_EQ(view.grid()->model()->index(2, 0).data().toString(), QStringLiteral("199"));
    EXPECT_EQ(view.grid()->currentIndex().row(), 2);
    // A scripted yes answers the delete confirmation; afterwards 102 and 103 remain, so row 1
    // shows 103.
    data.dialogs.answerAsk(true);
    QTest::mouseClick(view.command(QStringLiteral("&Elimina")), Qt::LeftButton);
    EXPECT_EQ(data.dialogs.takeQuestions().size(), 1);
    EXPECT_EQ(view.grid()->model()->rowCount(), 2);
    EXPECT_EQ(view.grid()->model()->index(1, 0).data().toString(), QStringLiteral("103"));
}

} // namespace
} // namespace velmora
