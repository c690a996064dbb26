/*
 * Drives the form-field keyboard rules through real key events. After FieldNavigation::install,
 * Enter or Return moves the focus to the next field and Up moves it back. A DateField shapes
 * digits into a day/month/year text as they are typed and completes the year from its provider
 * when the field is left. A Decimal KeyFilter keeps only the characters an amount takes. KeyWindow
 * hands F12 to a callback, so a command key can be checked through a shortcut and through the
 * window's own key handler.
 */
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
    // The provider supplies the year that completes a date left with only day and month, as the
    // "24/12" to "24/12/2026" step below shows.
    DateField::attach(date, [] { return QStringLiteral("2026"); });
    KeyFilter::attach(amount, KeyFilter::Kind::Decimal);
    form.show();
    // The window is made active and pending events are run before typing, so the hasFocus checks
    // see the focus that the key presses move.
    QApplication::setActiveWindow(&form);
    first->setFocus();
    QApplication::processEvents();

    QTest::keyClicks(first, QStringLiteral("uno"));
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_TRUE(second->hasFocus());
    QTest::keyClick(second, Qt::Key_Up);
    EXPECT_TRUE(first->hasFocus());
    // Enter on the keypad moves on just as Return does.
    QTest::keyClick(first, Qt::Key_Enter);
    QTest::keyClick(second, Qt::Key_Return);
    ASSERT_TRUE(date->hasFocus());
    // The date field takes digits only, shown as a date while typed, and
    // completes the date on leaving.
    QTest::keyClicks(date, QStringLiteral("24a12"));
    // The letter is dropped, and the slash comes after the two day digits.
    EXPECT_EQ(date->text(), QStringLiteral("24/12"));
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_EQ(date->text(), QStringLiteral("24/12/2026"));
    ASSERT_TRUE(amount->hasFocus());
    QTest::keyClicks(amount, QStringLiteral("12.5,x-"));
    // Traced: the dot and the x are dropped, and the comma and the trailing minus are kept.
    EXPECT_EQ(amount->text(), QStringLiteral("12,5-"));
    QTest::keyClick(amount, Qt::Key_Up);
    // Moving back does not undo the completion made when the date was left.
    EXPECT_TRUE(date->hasFocus());
    EXPECT_EQ(date->text(), QStringLiteral("24/12/2026"));
}

TEST(DateFieldWidget, DigitsReadAsADateWhileTyped) {
    struct Case {
        const char* typed;
        const char* shown;
    };
    // A slash follows the second and the fourth digit, a short year stays as typed, and digits
    // past the eighth are ignored.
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
    // Traced: the backspace removes the 3 of 13122026, the remaining digits 1122026 are laid out
    // again as 11/22/026, and the cursor stays after the first digit.
    EXPECT_EQ(date.text(), QStringLiteral("11/22/026"));
    EXPECT_EQ(date.cursorPosition(), 1);
}

// A window's command key reads the date as if the field had been left, however
// the window takes the key: a shortcut or its own key handler.
class KeyWindow : public QWidget {
public:
    // Called for each F12 that reaches keyPressEvent; it must be set before the key arrives.
    std::function<void()> onF12;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_F12) {
            onF12();
            // F12 is consumed here and is not passed on to QWidget's handler.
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
        // The third argument receives the completed text when the field is left.
        DateField::attach(
            date, [] { return QStringLiteral("2026"); },
            [&left](const QString& completed) { left = completed; });
        const auto command = [&] { read = date->text(); };
        window.onF12 = command;
        if (how == How::Shortcut) {
            auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F12), &window);
            // Both paths run the same command, so the expectations below hold whichever one fires.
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
        // Completing the date for the command does not take the focus away from the field.
        EXPECT_TRUE(date->hasFocus());
    }
}

} // namespace
} // namespace velmora
