#pragma once

#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>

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

// A command button's Alt shortcut: the button clicks itself a moment later,
// as it shows the press.
inline void pressCommand(int key) {
    press(key, Qt::AltModifier);
    QTest::qWait(150);
}

// Text typed where the focus is.
inline void type(const QString& text) {
    QTest::keyClicks(focused(), text);
}

} // namespace velmora::test
