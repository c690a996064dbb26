/*
 * Drives the real shared picker dialogs with simulated keys. The fixture installs field
 * navigation, registers the pickers on a QtDialogs instance and seeds three piacon accounts.
 * pickDriven schedules a zero-delay callback and then calls windows.pick, which is expected to
 * block in the dialog's event loop. The callback finds the modal dialog, runs the test's key
 * script and fails if the window is still open. Each test checks the window's title, focus and
 * list, the chosen PickResult and the LookupOpen and PickedValue run state.
 */
#include "dishes/article_store.h"
#include "frame/database.h"
#include "frame/widgets/field_rules.h"
#include "frame/widgets/qt_dialogs.h"
#include "shared_windows/widgets/picker_windows.h"
#include "support/schema_database.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace velmora {
namespace {

class PickerWindowsTest : public ::testing::Test {
protected:
    PickerWindowsTest() {
        FieldNavigation::install();
        // Messages go to the scripted operator; the pickers are real windows.
        registerSharedPickers(windows, data.run);
        account("0201", "0001", "ROSSI MARIO");
        account("0201", "0002", "ROSSINI ANNA");
        account("0601", "0001", "RICAVI RISTORANTE");
    }

    // rifconto is mastro followed by codice, for example 0201 and 0002 give 02010002, which is the
    // value a pick returns.
    void account(const char* mastro, const char* codice, const char* ragsoc) {
        data.db().insertRecord(
            QStringLiteral("piacon"),
            {{QStringLiteral("Mastro"), QString::fromUtf8(mastro)},
             {QStringLiteral("Codice"), QString::fromUtf8(codice)},
             {QStringLiteral("rifconto"), QString::fromUtf8(mastro) + QString::fromUtf8(codice)},
             {QStringLiteral("RagSoc"), QString::fromUtf8(ragsoc)}});
    }

    // Opens the picker and drives its window with keys once it is up.
    PickResult pickDriven(const PickRequest& request, std::function<void(QDialog&)> drive) {
        // Scheduled with zero delay so that it runs once pick() has opened the modal window.
        QTimer::singleShot(0, [drive] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                ADD_FAILURE() << "no picker window";
                return;
            }
            // Making the dialog active lets the focus assertions and key clicks behave as for a
            // real operator.
            QApplication::setActiveWindow(dialog);
            QApplication::processEvents();
            drive(*dialog);
            // A dialog still visible means the key script neither chose nor cancelled; rejecting
            // it lets pick() return instead of blocking the test.
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the picker window is still open";
                dialog->reject();
            }
        });
        return windows.pick(request);
    }

    test::SchemaDatabase data;
    QtDialogs windows;
};

TEST_F(PickerWindowsTest, AccountSearchTypeEnterSearchesEnterChooses) {
    const PickResult picked = pickDriven({AccountSearchKind::Customers}, [this](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Ricerca Cliente"));
        EXPECT_EQ(dialog.accessibleName(), dialog.windowTitle());
        // LookupOpen is true while the picker is up and false once it closes.
        EXPECT_TRUE(data.run.LookupOpen);
        auto* find = dialog.findChild<QLineEdit*>();
        auto* list = dialog.findChild<QListWidget*>();
        // Focus starts in the search field, and the list stays empty until a search is run.
        ASSERT_TRUE(find->hasFocus());
        EXPECT_FALSE(find->accessibleName().isEmpty());
        EXPECT_EQ(list->count(), 0);

        QTest::keyClicks(find, QStringLiteral("ross"));
        QTest::keyClick(find, Qt::Key_Return);
        // Return in the search field runs the search and moves focus to the list. "ross" matches
        // ROSSI MARIO and ROSSINI ANNA, but not RICAVI.
        ASSERT_TRUE(list->hasFocus());
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->currentRow(), 0);
        // F5 does nothing; Down moves to the second line.
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_F5);
        QTest::keyClick(list, Qt::Key_Return);
    });
    EXPECT_EQ(picked.value, QStringLiteral("02010002"));
    EXPECT_EQ(picked.description, QStringLiteral("ROSSINI ANNA"));
    EXPECT_EQ(data.run.PickedValue.toString(), picked.value);
    EXPECT_FALSE(data.run.LookupOpen);
}

TEST_F(PickerWindowsTest, AccountSearchWithAStartingTextListsAtOnceAndEscCancels) {
    const PickResult picked =
        pickDriven({AccountSearchKind::Accounts, QStringLiteral("RIC")}, [](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Ricerca conto"));
            QStringList shown;
            for (auto* option : dialog.findChildren<QRadioButton*>()) {
                if (option->isVisibleTo(&dialog)) {
                    shown << option->text();
                }
            }
            // Only two of the radio options are visible for an account search.
            EXPECT_EQ(shown, (QStringList{QStringLiteral("Descrizione conto"),
                                          QStringLiteral("&Codice conto")}));
            auto* list = dialog.findChild<QListWidget*>();
            ASSERT_TRUE(list->hasFocus());
            ASSERT_EQ(list->count(), 1);
            // Each line shows the name padded with spaces, followed by rifconto.
            EXPECT_EQ(list->item(0)->text(),
                      QStringLiteral("RICAVI RISTORANTE              06010001"));
            // Esc cancels, giving an empty value and an empty PickedValue.
            QTest::keyClick(list, Qt::Key_Escape);
        });
    EXPECT_EQ(picked.value, QString());
    EXPECT_TRUE(data.run.PickedValue.toString().isEmpty());
    EXPECT_FALSE(data.run.LookupOpen);
}

TEST_F(PickerWindowsTest, CodeLookupChoosesWithF12AndRefusesAnUnknownTableWithoutAWindow) {
    for (const char* code : {"SEC", "ANT"}) {
        data.db().insertRecord(
            QStringLiteral("risto_categ"),
            {{QStringLiteral("codice"), QString::fromUtf8(code)},
             {QStringLiteral("descrizione"), QString::fromUtf8(code) == QStringLiteral("SEC")
                                                 ? QStringLiteral("SECONDI")
                                                 : QStringLiteral("ANTIPASTI")}});
    }
    const PickResult picked =
        pickDriven({PickerKind::CodeLookup, articles::kCategoryLookup}, [](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("CATEGORIE PIATTI"));
            auto* list = dialog.findChild<QListWidget*>();
            ASSERT_TRUE(list->hasFocus());
            ASSERT_EQ(list->count(), 2);
            EXPECT_EQ(list->currentRow(), 0);
            // ANT is listed first although inserted second, so Down reaches SEC and F12 chooses
            // it.
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_F12);
        });
    EXPECT_EQ(picked.value, QStringLiteral("SEC"));
    EXPECT_EQ(picked.description, QStringLiteral("SECONDI"));

    const PickResult refused =
        windows.pick({PickerKind::CodeLookup, LookupKind::AnyTable, QStringLiteral("piacon")});
    EXPECT_EQ(refused.value, QString());
    EXPECT_FALSE(data.run.LookupOpen);
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList{QStringLiteral("Tabella non prevista per la ricerca: piacon")});
}

} // namespace
} // namespace velmora
