#include "frame/paths.h"

#include <QDir>
#include <QStandardPaths>

namespace velmora::paths {

namespace {

QString withSlash(QString dir) {
    if (!dir.endsWith(QLatin1Char('/')) && !dir.endsWith(QLatin1Char('\\'))) {
        dir += QLatin1Char('/');
    }
    return dir;
}

bool onWindows() {
#ifdef Q_OS_WIN
    return true;
#else
    return false;
#endif
}

} // namespace

QString home() {
    const QString fromEnv = qEnvironmentVariable("VELMORA_HOME");
    if (!fromEnv.isEmpty()) {
        return withSlash(QDir::cleanPath(fromEnv));
    }
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return withSlash(QDir::cleanPath(data + QStringLiteral("/velmora")));
}

QString sharedDir() {
    return onWindows() ? QStringLiteral("c:\\norva2000\\") : home() + QStringLiteral("norva2000/");
}

QString localDir() {
    return onWindows() ? QStringLiteral("c:\\norva_loc\\") : home() + QStringLiteral("norva_loc/");
}

QString map(const QString& windowsPath) {
    if (onWindows()) {
        return windowsPath;
    }
    static const struct {
        QLatin1StringView prefix;
        QString (*dir)();
    } roots[] = {{QLatin1StringView("c:\\norva2000\\"), sharedDir},
                 {QLatin1StringView("c:\\norva_loc\\"), localDir}};
    for (const auto& root : roots) {
        if (windowsPath.startsWith(root.prefix, Qt::CaseInsensitive)) {
            QString rest = windowsPath.mid(root.prefix.size());
            rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
            return root.dir() + rest;
        }
    }
    QString path = windowsPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

QString tempDatabase() {
    return map(QStringLiteral("c:\\norva2000\\temp_risto.mdb"));
}
QString municipalities() {
    return map(QStringLiteral("c:\\norva2000\\comuni.mdb"));
}
QString userFile() {
    return map(QStringLiteral("c:\\norva_loc\\user.txt"));
}
QString reportDirFile() {
    return map(QStringLiteral("c:\\norva_loc\\report.txt"));
}
QString startupScript() {
    return map(onWindows() ? QStringLiteral("c:\\norva2000\\aggrep.bat")
                           : QStringLiteral("c:\\norva2000\\aggrep.sh"));
}
QString remoteAssistance() {
    return map(QStringLiteral("c:\\norva2000\\supremo.exe"));
}
QString exchangeInput() {
    return map(QStringLiteral("c:\\norva2000\\scontrino.inp"));
}
QString exchangeOutput() {
    return map(QStringLiteral("c:\\norva2000\\scontrino.out"));
}
QString hotelExportModel() {
    return map(QStringLiteral("c:\\norva2000\\modelli\\Albergo_dettaglio.xls"));
}
QString markerFile(const QString& name) {
    return join(sharedDir(), name);
}

QString join(const QString& dir, const QString& name) {
    if (dir.isEmpty()) {
        return name;
    }
    return withSlash(dir) + name;
}

bool isPlainFileName(const QString& name) {
    return !name.trimmed().isEmpty() && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\')) && name != QLatin1String("..") &&
           name != QLatin1String(".");
}

} // namespace velmora::paths
