/*
 * Runs the core tests under a QCoreApplication, with an Italian default locale and the suite
 * registered first.
 */
#include "app/suite.h"

#include <QCoreApplication>
#include <QLocale>
#include <gtest/gtest.h>

// Core tests run without a display.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    velmora::registerSuite();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
