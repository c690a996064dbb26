/*
 * Checks the main window built from mainWindowLayout: which toolbar buttons and menu items each
 * access level shows or enables, the work area's colour, that every toolbar icon is distinct and
 * comes from the icon theme, the order of the menus, and that changing the date rebuilds the
 * title. Each test builds its own scripted dialogs, RunContext, launcher, model and then the
 * window. The model is declared before the window, so it outlives the widget that reads it. The
 * last test checks the same rules on the model alone, without widgets.
 */
#include "app/main_window_layout.h"
#include "documents/widgets/document_search_window.h"
#include "frame/main_window_model.h"
#include "frame/process_launcher.h"
#include "frame/revision.h"
#include "frame/run_context.h"
#include "frame/widgets/frame_screens.h"
#include "frame/widgets/main_window.h"
#include "hotel/widgets/hotel_screens.h"
#include "restaurant/widgets/board_window.h"
#include "restaurant/widgets/restaurant_setup_screens.h"
#include "support/scripted_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QMap>
#include <QMdiArea>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

namespace velmora {
namespace {

// Refuses every start by returning false, so no outside process is launched during the tests.
struct NoLauncher : ProcessLauncher {
    bool startDetached(const QString&, const QStringList&) override { return false; }
};

// Keeps toolbar order and skips actions with empty text, so the result can be compared to an exact
// list of captions.
QStringList visibleToolbarCaptions(MainWindow& window) {
    QStringList captions;
    for (QAction* action : window.findChild<QToolBar*>()->actions()) {
        if (action->isVisible() && !action->text().isEmpty()) {
            captions << action->text();
        }
    }
    return captions;
}

// A fresh context, model and window for each level 1 to 3, so no state carries over between
// levels.
TEST(MainWindowWidget, EachAccessLevelShowsItsToolbarMenusAndColour) {
    for (int level = 1; level <= 3; ++level) {
        test::ScriptedDialogs dialogs;
        RunContext run;
        run.dialogs = &dialogs;
        run.AccessLevel = level;
        NoLauncher launcher;
        MainWindowModel model(run, launcher,
                              QStringLiteral("Velmora rev. 1 Data Accesso: 12/12/2026"),
                              mainWindowLayout());
        MainWindow window(model);
        // Gives the frame screens their openers; the change-date command tested below is enabled
        // through this.
        registerFrameScreens(window, run);
        // Empty openers make Halls and Guests count as available, so only the access level decides
        // whether they are enabled.
        window.registerOpener(commands::kHalls, [](MainWindow&) {});
        window.registerOpener(commands::kGuests, [](MainWindow&) {});
        window.show();
        EXPECT_EQ(window.windowTitle(), model.title());

        const QStringList captions = visibleToolbarCaptions(window);
        // At level 3 exactly these six buttons remain, in this order; levels 1 and 2 both show all
        // 14.
        if (level == 3) {
            EXPECT_EQ(
                captions,
                (QStringList{QStringLiteral("Conti"), QStringLiteral("Riepilogo"),
                             QStringLiteral("Cambia Data"), QStringLiteral("Assistenza"),
                             QStringLiteral("Invia Menù ->"), QStringLiteral("Zoom Piatti")}));
        } else {
            EXPECT_EQ(captions.size(), 14) << level;
        }
        EXPECT_EQ(window.actionFor(commands::kHalls, false)->isEnabled(), level != 3);
        EXPECT_EQ(window.actionFor(commands::kGuests, false)->isEnabled(), level != 3);
        // Screens that are not there yet cannot be opened.
        EXPECT_FALSE(window.actionFor(commands::kRooms, false)->isEnabled());
        EXPECT_FALSE(window.actionFor(commands::kDocuments, true)->isEnabled());
        EXPECT_TRUE(window.actionFor(commands::kChangeDate, true)->isEnabled());
        EXPECT_EQ(window.actionFor(commands::kChangeDate, true)->toolTip(),
                  QStringLiteral("Cambia data sistema"));
        // The background is compared with pure blue, and only level 2 must match it.
        const QColor background = window.findChild<QMdiArea*>()->background().color();
        EXPECT_EQ(background == QColor(0, 0, 255), level == 2) << level;
    }
}

// Each button's picture says what it opens: no two buttons look alike, and
// with the icon theme installed (scripts/install-deps) they come from it.
TEST(MainWindowWidget, EveryToolbarButtonHasAnIconOfItsOwn) {
    test::ScriptedDialogs dialogs;
    RunContext run;
    run.dialogs = &dialogs;
    run.AccessLevel = 1;
    NoLauncher launcher;
    MainWindowModel model(run, launcher, QStringLiteral("Velmora"), mainWindowLayout());
    MainWindow window(model);
    // The key is the raw ARGB32 bytes of a 32×32 rendering, so two icons count as alike only when
    // they are identical pixel for pixel.
    QMap<QByteArray, QString> seen; // picture -> caption
    int buttons = 0;
    for (QAction* action : window.findChild<QToolBar*>()->actions()) {
        if (action->text().isEmpty()) {
            continue;
        }
        ++buttons;
        SCOPED_TRACE(action->text().toStdString());
        ASSERT_FALSE(action->icon().isNull());
        // A non-empty icon name is the sign that the icon was loaded from the theme and is not a
        // plain image.
        EXPECT_FALSE(action->icon().name().isEmpty()) << "non viene dal tema di icone";
        const QImage picture =
            action->icon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
        const QByteArray bytes(reinterpret_cast<const char*>(picture.constBits()),
                               picture.sizeInBytes());
        EXPECT_FALSE(seen.contains(bytes)) << "uguale a " << seen.value(bytes).toStdString();
        seen.insert(bytes, action->text());
    }
    // Counted only over actions with text, so this equals the number of visible captions at level
    // 1.
    EXPECT_EQ(buttons, 14);
}

TEST(MainWindowWidget, MenusShowTheirItemsInOrder) {
    test::ScriptedDialogs dialogs;
    RunContext run;
    run.dialogs = &dialogs;
    NoLauncher launcher;
    MainWindowModel model(run, launcher, QStringLiteral("Velmora"), mainWindowLayout());
    MainWindow window(model);
    QStringList shown;
    // Each top-level menu-bar action carries its menu; captions keep their '&' mnemonic markers,
    // as the expected strings show.
    for (QAction* menu : window.menuBar()->actions()) {
        QStringList items;
        for (QAction* item : menu->menu()->actions()) {
            items << item->text();
        }
        shown << menu->text() + QStringLiteral(": ") + items.join(QStringLiteral(", "));
    }
    EXPECT_EQ(shown,
              (QStringList{QStringLiteral("&Ristorante: Sale, Tavoli, Camerieri, Categorie "
                                          "Piatti, Piatti, Gestione Conti, Mappa, Statistica "
                                          "Piatti"),
                           QStringLiteral("&Albergo: Camere, &Anagrafica Ospiti, Planning, "
                                          "Prenotazioni, Tabelle Alloggiati, Schedine "
                                          "Alloggiati, Movimento ISTAT, Tariffe Imposta di "
                                          "Soggiorno, Esenzioni Imposta di Soggiorno, "
                                          "Rendiconto Imposta di Soggiorno"),
                           QStringLiteral("&Parametri: Parametri Stampa Ricevute, Tipi di "
                                          "pagamento, Anagrafica Clienti, Dati Fattura "
                                          "Elettronica")}));
}

// Runs once with the dialog cancelled and once with it confirmed; in both cases the title must be
// rebuilt.
TEST(MainWindowWidget, ChangingTheDateRebuildsTheTitleEvenWhenCancelled) {
    for (const bool confirm : {false, true}) {
        test::ScriptedDialogs dialogs;
        RunContext run;
        run.dialogs = &dialogs;
        run.DatabasePath = QStringLiteral("/dati/DEMO.db");
        run.setWorkingDate(QDate(2026, 12, 12));
        NoLauncher launcher;
        // The starting title carries an extra company part, so the check below can tell whether
        // the title was rebuilt or left as it was.
        MainWindowModel model(
            run, launcher, QStringLiteral("Velmora rev. 1 Data Accesso: 12/12/2026 Azienda: DEMO"),
            mainWindowLayout());
        MainWindow window(model);
        registerFrameScreens(window, run);
        window.show();
        // The date window is modal: close it as soon as it is up.
        QTimer::singleShot(0, [confirm] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            if (confirm) {
                dialog->accept();
            } else {
                dialog->reject();
            }
        });
        window.actionFor(commands::kChangeDate, true)->trigger();
        // The rebuilt title has the current revision and the unchanged working date, and no
        // company part.
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Velmora rev. ") +
                                            QString::number(kRevision) +
                                            QStringLiteral(" Data Accesso: 12/12/2026"))
            << confirm;
    }
}

// No widgets here: only the model's answers, with four commands marked as having openers.
TEST(MainWindowModel, ToolbarAndMenusFollowTheAccessLevel) {
    RunContext run;
    NoLauncher launcher;
    MainWindowModel model(run, launcher, QStringLiteral("titolo"), mainWindowLayout());
    for (const Command& c :
         {commands::kHalls, commands::kGuests, commands::kBills, commands::kChangeDate}) {
        model.setAvailable(c);
    }
    // Reads the model on each call, so changing run.AccessLevel between checks changes the result
    // without rebuilding the model.
    auto visibleCaptions = [&] {
        QStringList captions;
        for (const ToolButton& b : model.toolbar()) {
            if (!b.spacer && model.toolButtonVisible(b)) {
                captions << b.caption;
            }
        }
        return captions;
    };
    run.AccessLevel = 1;
    EXPECT_EQ(visibleCaptions().size(), 14);
    EXPECT_TRUE(model.menuItemEnabled(commands::kHalls));
    // Rooms was never marked available, so it stays disabled even at the highest level.
    EXPECT_FALSE(model.menuItemEnabled(commands::kRooms)); // no screen yet
    // At level 1 the colour is invalid, meaning the work area keeps its default background.
    EXPECT_FALSE(model.background().isValid());
    run.AccessLevel = 2;
    EXPECT_EQ(model.background(), QColor(0, 0, 255));
    run.AccessLevel = 3;
    EXPECT_EQ(visibleCaptions(),
              (QStringList{QStringLiteral("Conti"), QStringLiteral("Riepilogo"),
                           QStringLiteral("Cambia Data"), QStringLiteral("Assistenza"),
                           QStringLiteral("Invia Menù ->"), QStringLiteral("Zoom Piatti")}));
    // At level 3 Halls and Guests are disabled even though they are available, while Bills stays
    // enabled.
    EXPECT_FALSE(model.menuItemEnabled(commands::kHalls));
    EXPECT_FALSE(model.menuItemEnabled(commands::kGuests));
    EXPECT_TRUE(model.menuItemEnabled(commands::kBills));
}

} // namespace
} // namespace velmora
