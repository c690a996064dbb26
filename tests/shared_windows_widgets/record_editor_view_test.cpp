#include "frame/database.h"
#include "frame/widgets/field_rules.h"
#include "restaurant/code_table_screens.h"
#include "shared_windows/record_editor.h"
#include "shared_windows/widgets/record_editor_view.h"
#include "support/schema_database.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora {
namespace {

// The waiters' screen driven from the keyboard: add a waiter, a duplicate
// code refused, save, modify, cancel.
TEST(RecordEditorView, AMaintenanceWindowWorksFromTheKeyboard) {
    FieldNavigation::install();
    test::SchemaDatabase data;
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
    EXPECT_FALSE(view.codeField()->isEnabled());

    QPushButton* add = view.command(QStringLiteral("&Aggiungi"));
    ASSERT_NE(add, nullptr);
    QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_TRUE(view.codeField()->hasFocus());
    EXPECT_NE(view.command(QStringLiteral("&Annulla")), nullptr);
    EXPECT_FALSE(view.command(QStringLiteral("&Uscita"))->isEnabled());

    // An existing code is refused and the focus stays on the code.
    QTest::keyClicks(view.codeField(), QStringLiteral("1"));
    QTest::keyClick(view.codeField(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(data.dialogs.takeTexts(), QStringList{QStringLiteral("Codice già esistente")});
    EXPECT_TRUE(view.codeField()->hasFocus());

    view.codeField()->selectAll();
    QTest::keyClicks(view.codeField(), QStringLiteral("2"));
    QTest::keyClick(view.codeField(), Qt::Key_Return);
    QApplication::processEvents();
    auto* name = qobject_cast<QLineEdit*>(view.fieldWidget(QStringLiteral("DESCRIZIONE")));
    ASSERT_TRUE(name->hasFocus());
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("giulia"));
    QTest::keyClick(name, Qt::Key_Up);
    EXPECT_TRUE(view.codeField()->hasFocus());
    EXPECT_EQ(name->text(), QStringLiteral("GIULIA"));
    QTest::mouseClick(view.command(QStringLiteral("&Registra")), Qt::LeftButton);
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
    EXPECT_EQ(data.db().selectValue(
                  QStringLiteral("SELECT count(*) FROM multicodici WHERE gruppo = 'ADD'")),
              QStringLiteral("2"));
}

} // namespace
} // namespace velmora
