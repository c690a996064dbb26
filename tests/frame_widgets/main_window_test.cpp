#include "frame/main_window_model.h"
#include "frame/process_launcher.h"
#include "frame/revision.h"
#include "frame/run_context.h"
#include "frame/widgets/field_rules.h"
#include "frame/widgets/frame_screens.h"
#include "frame/widgets/main_window.h"
#include "support/scripted_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace velmora {
namespace {

struct NoLauncher : ProcessLauncher {
    bool startDetached(const QString&, const QStringList&) override { return false; }
};

QStringList visibleToolbarCaptions(MainWindow& window) {
    QStringList captions;
    for (QAction* action : window.findChild<QToolBar*>()->actions()) {
        if (action->isVisible() && !action->text().isEmpty()) {
            captions << action->text();
        }
    }
    return captions;
}

TEST(MainWindowWidget, EachAccessLevelShowsItsToolbarMenusAndColour) {
    for (int level = 1; level <= 3; ++level) {
        test::ScriptedDialogs dialogs;
        RunContext run;
        run.dialogs = &dialogs;
        run.AccessLevel = level;
        NoLauncher launcher;
        MainWindowModel model(run, launcher,
                              QStringLiteral("Velmora rev. 1 Data Accesso: 12/12/2026"));
        MainWindow window(model);
        registerFrameScreens(window, run);
        window.registerOpener(Command::Halls, [](MainWindow&) {});
        window.registerOpener(Command::Guests, [](MainWindow&) {});
        window.show();
        EXPECT_EQ(window.windowTitle(), model.title());

        const QStringList captions = visibleToolbarCaptions(window);
        if (level == 3) {
            EXPECT_EQ(
                captions,
                (QStringList{QStringLiteral("Conti"), QStringLiteral("Riepilogo"),
                             QStringLiteral("Cambia Data"), QStringLiteral("Assistenza"),
                             QStringLiteral("Invia Menù ->"), QStringLiteral("Zoom Piatti")}));
        } else {
            EXPECT_EQ(captions.size(), 13) << level;
        }
        EXPECT_EQ(window.actionFor(Command::Halls, false)->isEnabled(), level != 3);
        EXPECT_EQ(window.actionFor(Command::Guests, false)->isEnabled(), level != 3);
        // Screens that are not there yet cannot be opened.
        EXPECT_FALSE(window.actionFor(Command::Rooms, false)->isEnabled());
        EXPECT_FALSE(window.actionFor(Command::Documents, true)->isEnabled());
        EXPECT_TRUE(window.actionFor(Command::ChangeDate, true)->isEnabled());
        EXPECT_EQ(window.actionFor(Command::ChangeDate, true)->toolTip(),
                  QStringLiteral("Cambia data sistema"));
        const QColor background = window.findChild<QMdiArea*>()->background().color();
        EXPECT_EQ(background == QColor(0, 0, 255), level == 2) << level;
    }
}

TEST(MainWindowWidget, MenusShowTheirItemsInOrder) {
    test::ScriptedDialogs dialogs;
    RunContext run;
    run.dialogs = &dialogs;
    NoLauncher launcher;
    MainWindowModel model(run, launcher, QStringLiteral("Velmora"));
    MainWindow window(model);
    QStringList shown;
    for (QAction* menu : window.menuBar()->actions()) {
        QStringList items;
        for (QAction* item : menu->menu()->actions()) {
            items << item->text();
        }
        shown << menu->text() + QStringLiteral(": ") + items.join(QStringLiteral(", "));
    }
    EXPECT_EQ(shown,
              (QStringList{QStringLiteral("&Ristorante: Sale, Tavoli, Camerieri, Categorie "
                                          "Piatti, Piatti, Gestione Conti, Statistica Piatti"),
                           QStringLiteral("&Albergo: Camere, &Anagrafica Ospiti, Planning, "
                                          "Prenotazioni"),
                           QStringLiteral("&Parametri: Parametri Stampa Ricevute, Tipi di "
                                          "pagamento")}));
}

TEST(MainWindowWidget, ChangingTheDateRebuildsTheTitleEvenWhenCancelled) {
    for (const bool confirm : {false, true}) {
        test::ScriptedDialogs dialogs;
        RunContext run;
        run.dialogs = &dialogs;
        run.DatabasePath = QStringLiteral("/dati/DEMO.db");
        run.setWorkingDate(QDate(2026, 12, 12));
        NoLauncher launcher;
        MainWindowModel model(
            run, launcher, QStringLiteral("Velmora rev. 1 Data Accesso: 12/12/2026 Azienda: DEMO"));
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
        window.actionFor(Command::ChangeDate, true)->trigger();
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Velmora rev. ") +
                                            QString::number(kRevision) +
                                            QStringLiteral(" Data Accesso: 12/12/2026"))
            << confirm;
    }
}

TEST(FieldNavigationWidget, EnterMovesOnAndUpMovesBack) {
    FieldNavigation::install();
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* first = new QLineEdit(&form);
    auto* second = new QLineEdit(&form);
    auto* date = new QLineEdit(&form);
    auto* amount = new QLineEdit(&form);
    for (QLineEdit* edit : {first, second, date, amount}) {
        layout->addWidget(edit);
    }
    DateField::attach(date, [] { return QStringLiteral("2026"); });
    KeyFilter::attach(amount, KeyFilter::Kind::Decimal);
    form.show();
    QApplication::setActiveWindow(&form);
    first->setFocus();
    QApplication::processEvents();

    QTest::keyClicks(first, QStringLiteral("uno"));
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_TRUE(second->hasFocus());
    QTest::keyClick(second, Qt::Key_Up);
    EXPECT_TRUE(first->hasFocus());
    QTest::keyClick(first, Qt::Key_Enter);
    QTest::keyClick(second, Qt::Key_Return);
    ASSERT_TRUE(date->hasFocus());
    // The date field takes digits only and completes the date on leaving.
    QTest::keyClicks(date, QStringLiteral("24a12"));
    EXPECT_EQ(date->text(), QStringLiteral("2412"));
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_EQ(date->text(), QStringLiteral("24/12/2026"));
    ASSERT_TRUE(amount->hasFocus());
    QTest::keyClicks(amount, QStringLiteral("12.5,x-"));
    EXPECT_EQ(amount->text(), QStringLiteral("12,5-"));
    QTest::keyClick(amount, Qt::Key_Up);
    EXPECT_TRUE(date->hasFocus());
    EXPECT_EQ(date->text(), QStringLiteral("24122026"));
}

} // namespace
} // namespace velmora
