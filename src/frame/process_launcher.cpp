/*
 * Thin system-backed implementations of the launcher interfaces: one starts a detached process,
 * the other opens a local file with the desktop's handler.
 */
#include "frame/process_launcher.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace velmora {

bool SystemProcessLauncher::startDetached(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

bool DesktopFileOpener::open(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace velmora
