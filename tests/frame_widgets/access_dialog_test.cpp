/*
 * Drives the access dialog with real key events to check what leaving the password field does. The
 * tests find the line edits by their accessible names, "Password" and "Database". Each case builds
 * a fresh screen, scripted dialogs and dialog, then shows and activates the window. It focuses the
 * password before typing, because the checks at the end compare where the focus went.
 */
#include "frame/access.h"
#include "frame/widgets/access_dialog.h"
#include "frame/widgets/field_rules.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora {
namespace {

// Returns the first QLineEdit anywhere under the window whose accessible name matches, or nullptr
// when none does. The ASSERT_NE checks then stop the case instead of dereferencing null.
QLineEdit* fieldNamed(QWidget& window, const QString& name) {
    for (auto* edit : window.findChildren<QLineEdit*>()) {
        if (edit->accessibleName() == name) {
            return edit;
        }
    }
    return nullptr;
}

TEST(AccessDialogWidget, TheDatabaseFieldComesNextOnceItAppears) {
    FieldNavigation::install();
    const AccessPasswords passwords = AccessPasswords::defaults();
    // Leaving the password by Tab or by Enter; any other password shows nothing more.
    const struct {
        const char* password;
        Qt::Key key;
        bool revealed;
    } cases[] = {{"peltrix", Qt::Key_Tab, true},
                 {"Peltrix", Qt::Key_Return, true},
                 {"corvane", Qt::Key_Tab, false}};
    // "peltrix" and "Peltrix" are both expected to reveal the field, one by Tab and one by Return,
    // so the match is expected to ignore letter case.
    for (const auto& c : cases) {
        test::ScriptedDialogs dialogs;
        AccessScreen screen(passwords);
        AccessDialog dialog(screen, dialogs);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QLineEdit* password = fieldNamed(dialog, QStringLiteral("Password"));
        QLineEdit* database = fieldNamed(dialog, QStringLiteral("Database"));
        ASSERT_NE(password, nullptr);
        ASSERT_NE(database, nullptr);
        password->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(password->hasFocus());

        QTest::keyClicks(password, QLatin1String(c.password));
        QTest::keyClick(password, c.key);
        QApplication::processEvents();
        EXPECT_EQ(database->isVisible(), c.revealed) << c.password;
        EXPECT_EQ(database->hasFocus(), c.revealed) << c.password;
        // Whatever the password, the key must move the focus off the password field.
        EXPECT_FALSE(password->hasFocus()) << c.password;
    }
}

// Enter on the password logs in; the technician's password shows the
// database field first, and the wrong password is refused by the start-up.
TEST(AccessDialogWidget, EnterOnThePasswordLogsIn) {
    FieldNavigation::install();
    const AccessPasswords passwords = AccessPasswords::defaults();
    const struct {
        const char* password;
        Qt::Key key;
        bool accepted;
    } cases[] = {{"corvane", Qt::Key_Return, true},
                 {"dulmesa", Qt::Key_Enter, true},
                 {"sbagliata", Qt::Key_Return, true},
                 {"peltrix", Qt::Key_Return, false},
                 {"corvane", Qt::Key_Tab, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password);
        test::ScriptedDialogs dialogs;
        AccessScreen screen(passwords);
        AccessDialog dialog(screen, dialogs);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QLineEdit* password = fieldNamed(dialog, QStringLiteral("Password"));
        ASSERT_NE(password, nullptr);
        password->setFocus();
        QApplication::processEvents();

        QTest::keyClicks(password, QLatin1String(c.password));
        QTest::keyClick(password, c.key);
        QApplication::processEvents();
        // Acceptance is expected only after Return or Enter on a password other than "peltrix".
        // Tab never logs in, even with a password that Return would accept.
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        // An accepted dialog is expected to close, so it must be visible exactly when it was not
        // accepted.
        EXPECT_EQ(dialog.isVisible(), !c.accepted);
    }
}

} // namespace
} // namespace velmora
