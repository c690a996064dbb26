#include "frame/widgets/field_rules.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace velmora {
namespace {

// Enter goes from field to field over the "..." buttons, on from a check box,
// and presses the command button that has the focus.
TEST(FieldNavigation, EnterWalksTheFieldsAndPressesTheFocusedButton) {
    FieldNavigation::install();
    QDialog window;
    auto* layout = new QVBoxLayout(&window);
    auto* code = new QLineEdit(&window);
    auto* pick = lookupButton(QStringLiteral("Cerca Codice:"), &window);
    auto* weight = new QCheckBox(QStringLiteral("Vendita a peso"), &window);
    auto* save = commandButton(QStringLiteral("&Registra"), &window);
    for (QWidget* w : {static_cast<QWidget*>(code), static_cast<QWidget*>(pick),
                       static_cast<QWidget*>(weight), static_cast<QWidget*>(save)}) {
        layout->addWidget(w);
    }
    int picked = 0;
    int saved = 0;
    QObject::connect(pick, &QPushButton::clicked, [&] { ++picked; });
    QObject::connect(save, &QPushButton::clicked, [&] { ++saved; });
    window.show();
    QApplication::setActiveWindow(&window);
    code->setFocus();
    QApplication::processEvents();

    QTest::keyClick(code, Qt::Key_Return);
    EXPECT_TRUE(weight->hasFocus());
    QTest::keyClick(weight, Qt::Key_Return);
    EXPECT_TRUE(save->hasFocus());
    EXPECT_EQ(saved, 0);
    QTest::keyClick(save, Qt::Key_Return);
    EXPECT_EQ(saved, 1);
    // The "..." button answers Enter when the operator went to it on purpose.
    pick->setFocus();
    QTest::keyClick(pick, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(picked, 1);
    EXPECT_TRUE(window.isVisible());
}

// A standard dialog keeps its own Enter: the prompt is confirmed, not walked.
TEST(FieldNavigation, StandardDialogsKeepTheirKeys) {
    FieldNavigation::install();
    QInputDialog prompt;
    prompt.setLabelText(QStringLiteral("Password"));
    QTimer::singleShot(0, &prompt, [&prompt] {
        auto* edit = prompt.findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        QTest::keyClicks(edit, QStringLiteral("CANVERO"));
        QTest::keyClick(edit, Qt::Key_Return);
        // Not accepted by the Enter: closes the prompt so that the test ends.
        if (prompt.isVisible()) {
            prompt.reject();
        }
    });
    EXPECT_EQ(prompt.exec(), QDialog::Accepted);
    EXPECT_EQ(prompt.textValue(), QStringLiteral("CANVERO"));
}

// A small dialog opens in the middle of the screen, as a large one does.
TEST(CenterWindow, SmallDialogsOpenInTheMiddle) {
    QDialog small;
    auto* layout = new QVBoxLayout(&small);
    layout->addWidget(new QLineEdit(&small));
    CenterWindow(&small);
    small.show();
    const QRect area = small.screen()->availableGeometry();
    EXPECT_LE(std::abs(small.geometry().center().x() - area.center().x()), 2);
    EXPECT_LE(std::abs(small.geometry().center().y() - area.center().y()), 2);
}

} // namespace
} // namespace velmora
