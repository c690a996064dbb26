/*
 * Loads Qt's own Italian translations through loadQtItalian, installs them, and checks three texts
 * from standard dialogs. The test is skipped when qtbase_it.qm is missing from Qt's translations
 * folder.
 */
#include "frame/qt_translations.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>
#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(QtTranslations, StandardDialogsSpeakItalian) {
    const QString installed =
        QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_it.qm");
    if (!QFileInfo::exists(installed)) {
        GTEST_SKIP() << "Qt's Italian texts are not installed (qt6-translations-l10n)";
    }
    // The translator must outlive its installation, so it is removed before it goes out of scope.
    QTranslator translator;
    ASSERT_TRUE(loadQtItalian(translator));
    QCoreApplication::installTranslator(&translator);
    // The file chooser, the buttons of the input boxes and the print preview.
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Cerca in:"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annulla"));
    EXPECT_EQ(QCoreApplication::translate("QPrintPreviewDialog", "Print"),
              QStringLiteral("Stampa"));
    QCoreApplication::removeTranslator(&translator);
}

} // namespace
} // namespace velmora
