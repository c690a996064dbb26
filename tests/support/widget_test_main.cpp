#include "app/suite.h"

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

// Widget tests draw on the offscreen platform.
int main(int argc, char** argv) {
    // Must be set before QApplication is constructed, because the platform plugin is chosen then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    velmora::registerSuite();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
