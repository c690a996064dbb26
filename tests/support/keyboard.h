#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>

namespace velmora::test {

// The widget that has the focus once the events under way are done.
inline QWidget* focused() {
    QApplication::processEvents();
    return QApplication::focusWidget();
}

// A key pressed where the focus is, as the operator would.
inline void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(focused(), static_cast<Qt::Key>(key), modifiers);
    QApplication::processEvents();
}

// A command button's Alt shortcut: the button shows the press and clicks
// itself when it comes up a moment later; waited for, however busy the
// machine, not for a fixed time.
inline void pressCommand(int key) {
    press(key, Qt::AltModifier);
    const auto anyButtonDown = [] {
        const auto widgets = QApplication::allWidgets();
        return std::any_of(widgets.cbegin(), widgets.cend(), [](QWidget* w) {
            const auto* button = qobject_cast<QAbstractButton*>(w);
            return button != nullptr && button->isDown();
        });
    };
    if (!QTest::qWaitFor([&] { return !anyButtonDown(); }, 5000)) {
        ADD_FAILURE() << "a command button stayed down";
    }
    QApplication::processEvents();
}

// Text typed where the focus is.
inline void type(const QString& text) {
    QTest::keyClicks(focused(), text);
}

} // namespace velmora::test
