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
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMap>
#include <QMdiArea>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <functional>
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

// Each button's picture says what it opens: no two buttons look alike, and
// with the icon theme installed (scripts/install-deps) they come from it.
TEST(MainWindowWidget, EveryToolbarButtonHasAnIconOfItsOwn) {
    test::ScriptedDialogs dialogs;
    RunContext run;
    run.dialogs = &dialogs;
    run.AccessLevel = 1;
    NoLauncher launcher;
    MainWindowModel model(run, launcher, QStringLiteral("Velmora"));
    MainWindow window(model);
    QMap<QByteArray, QString> seen; // picture -> caption
    int buttons = 0;
    for (QAction* action : window.findChild<QToolBar*>()->actions()) {
        if (action->text().isEmpty()) {
            continue;
        }
        ++buttons;
        SCOPED_TRACE(action->text().toStdString());
        ASSERT_FALSE(action->icon().isNull());
        EXPECT_FALSE(action->icon().name().isEmpty()) << "non viene dal tema di icone";
        const QImage picture =
            action->icon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
        const QByteArray bytes(reinterpret_cast<const char*>(picture.constBits()),
                               picture.sizeInBytes());
        EXPECT_FALSE(seen.contains(bytes)) << "uguale a " << seen.value(bytes).toStdString();
        seen.insert(bytes, action->text());
    }
    EXPECT_EQ(buttons, 13);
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
    // The date field takes digits only, shown as a date while typed, and
    // completes the date on leaving.
    QTest::keyClicks(date, QStringLiteral("24a12"));
    EXPECT_EQ(date->text(), QStringLiteral("24/12"));
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_EQ(date->text(), QStringLiteral("24/12/2026"));
    ASSERT_TRUE(amount->hasFocus());
    QTest::keyClicks(amount, QStringLiteral("12.5,x-"));
    EXPECT_EQ(amount->text(), QStringLiteral("12,5-"));
    QTest::keyClick(amount, Qt::Key_Up);
    EXPECT_TRUE(date->hasFocus());
    EXPECT_EQ(date->text(), QStringLiteral("24/12/2026"));
}

TEST(DateFieldWidget, DigitsReadAsADateWhileTyped) {
    struct Case {
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {{"1", "1"},
                          {"13", "13"},
                          {"131", "13/1"},
                          {"1312", "13/12"},
                          {"13122", "13/12/2"},
                          {"131226", "13/12/26"},
                          {"13122026", "13/12/2026"},
                          {"131220261", "13/12/2026"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QLineEdit date;
        DateField::attach(&date, [] { return QStringLiteral("2026"); });
        QTest::keyClicks(&date, QLatin1String(c.typed));
        EXPECT_EQ(date.text(), QLatin1String(c.shown));
    }
    // Deleting a digit before a "/" takes the "/" with it; the cursor stays.
    QLineEdit date;
    DateField::attach(&date, [] { return QStringLiteral("2026"); });
    QTest::keyClicks(&date, QStringLiteral("13122026"));
    date.setCursorPosition(2);
    QTest::keyClick(&date, Qt::Key_Backspace);
    EXPECT_EQ(date.text(), QStringLiteral("11/22/026"));
    EXPECT_EQ(date.cursorPosition(), 1);
}

// A window's command key reads the date as if the field had been left, however
// the window takes the key: a shortcut or its own key handler.
class KeyWindow : public QWidget {
public:
    std::function<void()> onF12;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_F12) {
            onF12();
            return;
        }
        QWidget::keyPressEvent(event);
    }
};

TEST(DateFieldWidget, ACommandKeyReadsTheCompletedDate) {
    enum class How { Shortcut, KeyHandler };
    for (const How how : {How::Shortcut, How::KeyHandler}) {
        SCOPED_TRACE(int(how));
        // Outlive the window: its field is left as it is destroyed.
        QString left;
        QString read;
        KeyWindow window;
        auto* layout = new QVBoxLayout(&window);
        auto* date = new QLineEdit(&window);
        layout->addWidget(date);
        layout->addWidget(new QLineEdit(&window));
        DateField::attach(
            date, [] { return QStringLiteral("2026"); },
            [&left](const QString& completed) { left = completed; });
        const auto command = [&] { read = date->text(); };
        window.onF12 = command;
        if (how == How::Shortcut) {
            auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F12), &window);
            QObject::connect(shortcut, &QShortcut::activated, command);
        }
        window.show();
        QApplication::setActiveWindow(&window);
        date->setFocus();
        QApplication::processEvents();

        QTest::keyClicks(date, QStringLiteral("1312"));
        QTest::keyClick(date, Qt::Key_F12);
        EXPECT_EQ(read, QStringLiteral("13/12/2026"));
        EXPECT_EQ(left, QStringLiteral("13/12/2026"));
        EXPECT_TRUE(date->hasFocus());
    }
}

} // namespace
} // namespace velmora
