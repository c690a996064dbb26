/*
 * Finds Qt's Italian catalogue, trying the program's own translations folder before Qt's installed
 * one.
 */
#include "frame/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace velmora {

bool loadQtItalian(QTranslator& translator) {
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    // "qt_it" gathers the catalogues of every Qt module.
    for (const QString& folder :
         {QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
          QLibraryInfo::path(QLibraryInfo::TranslationsPath)}) {
        // load tries file names built from the prefix, the separator and the locale, such as
        // "qt_it_IT" and then "qt_it", and the loop stops at the first folder that has one.
        if (translator.load(italian, QStringLiteral("qt"), QStringLiteral("_"), folder)) {
            return true;
        }
    }
    return false;
}

} // namespace velmora
