/*
 * Drives the guest search and guest registry dialogs through the real Qt dialog layer, over a
 * schema database seeded with three guests. Each test opens a screen with openDriven, which queues
 * a callback on the event loop before the blocking openScreen call. The callback finds the active
 * modal dialog, presses keys or buttons on it, and fails the test if the dialog is left open. The
 * ScreenResult handed back is then checked for acceptance and for the chosen guest's id.
 */
#include "frame/database.h"
#include "frame/widgets/field_rules.h"
#include "frame/widgets/qt_dialogs.h"
#include "hotel/guest_registry_screen.h"
#include "hotel/guest_search_screen.h"
#include "hotel/widgets/hotel_screens.h"
#include "shared_windows/widgets/record_editor_view.h"
#include "support/schema_database.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace velmora {
namespace {

class GuestWindowsTest : public ::testing::Test {
protected:
    // The guests are inserted in this order and only the first two ids are kept; VERDI LUCA serves
    // as a third search target and fixes where later ids start.
    GuestWindowsTest() {
        FieldNavigation::install();
        registerGuestScreens(windows, data.run);
        rossi = guest("ROSSI MARIO");
        rossini = guest("ROSSINI ANNA");
        guest("VERDI LUCA");
    }
    int guest(const QString& name) {
        return data.db()
            .insertRecord(QStringLiteral("Albergo_Clienti"), {{QStringLiteral("Nominativo"), name}},
                          QStringLiteral("ID"))
            .toInt();
    }
    // Opens the screen and drives its window once it is up.
    ScreenResult openDriven(const ScreenRequest& request, std::function<void(QDialog&)> drive) {
        // A zero-delay singleShot runs only once control reaches an event loop, here the modal
        // loop inside openScreen, so the dialog already exists when the lambda looks for it.
        QTimer::singleShot(0, [drive] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                ADD_FAILURE() << "no window";
                return;
            }
            QApplication::setActiveWindow(dialog);
            QApplication::processEvents();
            drive(*dialog);
            // A dialog still visible after drive would keep openScreen blocked; rejecting it ends
            // the test with a failure instead of a hang.
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the window is still open";
                dialog->reject();
            }
        });
        return windows.openScreen(request);
    }

    test::SchemaDatabase data;
    QtDialogs windows;
    int rossi = 0;
    int rossini = 0;
};

TEST_F(GuestWindowsTest, TheSearchChoosesWithTheKeyboard) {
    // The caller's text is searched at once; Down and F12 choose the second guest.
    ScreenResult chosen =
        openDriven(GuestSearchRequest{QStringLiteral("ross")}, [](QDialog& dialog) {
            auto* list = dialog.findChild<QListWidget*>();
            ASSERT_TRUE(list->hasFocus());
            // "ross" matches ROSSI MARIO and ROSSINI ANNA but not VERDI LUCA, so there are two
            // rows, and Down moves to the second, ROSSINI.
            ASSERT_EQ(list->count(), 2);
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_F12);
        });
    EXPECT_TRUE(chosen.accepted);
    EXPECT_EQ(chosen.values.value(QStringLiteral("id")).toInt(), rossini);
    EXPECT_FALSE(data.run.LookupOpen);

    // Typed, Enter searches; Esc hands nothing back.
    chosen = openDriven(GuestSearchRequest{}, [](QDialog& dialog) {
        auto* text = dialog.findChild<QLineEdit*>();
        auto* list = dialog.findChild<QListWidget*>();
        ASSERT_TRUE(text->hasFocus());
        QTest::keyClicks(text, QStringLiteral("verdi"));
        QTest::keyClick(text, Qt::Key_Return);
        ASSERT_TRUE(list->hasFocus());
        EXPECT_EQ(list->count(), 1);
        QTest::keyClick(list, Qt::Key_Escape);
    });
    EXPECT_FALSE(chosen.accepted);
    EXPECT_EQ(chosen.values.value(QStringLiteral("id")).toInt(), 0);
}

TEST_F(GuestWindowsTest, TheSearchReadsTheNextPageAtTheEndOfTheList) {
    // Twenty rows more than one page, so the first fill stops at kPageSize and the rest arrive
    // only when the list reaches its end.
    const int total = GuestSearchScreen::kPageSize + 20;
    for (int i = 0; i < total; ++i) {
        guest(QStringLiteral("BIANCHI %1").arg(i, 4, 10, QLatin1Char('0')));
    }
    const ScreenResult chosen =
        openDriven(GuestSearchRequest{QStringLiteral("bianchi")}, [total](QDialog& dialog) {
            auto* list = dialog.findChild<QListWidget*>();
            ASSERT_EQ(list->count(), GuestSearchScreen::kPageSize);
            // The first End loads the next page, bringing the count to total; the second End then
            // moves to the true last row.
            QTest::keyClick(list, Qt::Key_End);
            EXPECT_EQ(list->count(), total);
            QTest::keyClick(list, Qt::Key_End);
            EXPECT_TRUE(list->currentItem()->text().startsWith(
                QStringLiteral("BIANCHI %1").arg(total - 1, 4, 10, QLatin1Char('0'))));
            QTest::keyClick(list, Qt::Key_Return);
        });
    EXPECT_TRUE(chosen.accepted);
    // The expected id relies on consecutive ids: the three seeded guests take rossi to rossi+2, so
    // BIANCHI i gets rossi+3+i and the last one, i = total−1, gets rossi+2+total.
    EXPECT_EQ(chosen.values.value(QStringLiteral("id")).toInt(), rossi + 2 + total);
}

// The registry's boxes of fields leave the list of guests beside them room
// for the names, at the window's own size.
TEST_F(GuestWindowsTest, TheRegistryKeepsRoomForTheListOfGuests) {
    openDriven(GuestRegistryRequest{.browse = true}, [](QDialog& dialog) {
        QTest::qWait(50);
        auto* grid = dialog.findChild<QTableView*>();
        ASSERT_NE(grid, nullptr);
        // The long sample name is the yardstick: the table must be at least as wide as that text
        // in the table's own font.
        EXPECT_GE(grid->width(), grid->fontMetrics().horizontalAdvance(
                                     QStringLiteral("D'ANGELO GIUSEPPE SAN GIOVANNI")));
        dialog.reject();
    });
}

TEST_F(GuestWindowsTest, TheRegistryHandsBackTheGuestSavedOrShown) {
    // Opened for a new guest: the name typed and saved comes back.
    ScreenResult result = openDriven(GuestRegistryRequest{}, [](QDialog& dialog) {
        auto* view = qobject_cast<RecordEditorView*>(&dialog);
        ASSERT_NE(view, nullptr);
        auto* name = qobject_cast<QLineEdit*>(view->fieldWidget(QStringLiteral("Nominativo")));
        ASSERT_NE(name, nullptr);
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("NERI PAOLA"));
        view->command(QStringLiteral("&Registra"))->click();
        view->command(QStringLiteral("&Uscita"))->click();
    });
    ASSERT_TRUE(result.accepted);
    const int saved = result.values.value(QStringLiteral("id")).toInt();
    EXPECT_EQ(data.db().selectValue(QStringLiteral("SELECT nominativo FROM albergo_clienti WHERE "
                                                   "id = ?"),
                                    {saved}),
              QStringLiteral("NERI PAOLA"));

    // Opened on a guest and closed: that guest. A new one given up: nothing.
    result =
        openDriven(GuestRegistryRequest{.id = rossi}, [](QDialog& dialog) { dialog.reject(); });
    // Even when the window is rejected, the result carries the id it was opened on.
    EXPECT_EQ(result.values.value(QStringLiteral("id")).toInt(), rossi);
    result = openDriven(GuestRegistryRequest{}, [](QDialog& dialog) {
        auto* view = qobject_cast<RecordEditorView*>(&dialog);
        ASSERT_NE(view, nullptr);
        view->command(QStringLiteral("&Annulla"))->click();
        dialog.reject();
    });
    EXPECT_FALSE(result.accepted);
}

} // namespace
} // namespace velmora
