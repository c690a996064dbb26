#include "frame/process_launcher.h"

#include <QProcess>

namespace velmora {

bool SystemProcessLauncher::startDetached(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

} // namespace velmora
