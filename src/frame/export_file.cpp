/*
 * Writes one file into the export folder through a writer the caller supplies and reports the
 * outcome. The folder is created first, the writer gets the full path and returns a failure text,
 * and only an empty text leads to the success message and to opening the file.
 */
#include "frame/export_file.h"

#include "frame/dialogs.h"
#include "frame/paths.h"
#include "frame/process_launcher.h"

#include <QDir>

namespace velmora {

void exportFile(Dialogs& dialogs, FileOpener& opener, const QString& name,
                const std::function<QString(const QString& path)>& write) {
    const QString warning = QStringLiteral("Attenzione!");
    const QString dir = paths::exportDir();
    // mkpath also succeeds when the folder already exists; a failure here stops before write is
    // called.
    if (!QDir().mkpath(dir)) {
        dialogs.tell(QStringLiteral("Impossibile creare la cartella ") + dir, warning);
        return;
    }
    const QString file = paths::join(dir, name);
    const QString failure = write(file);
    if (!failure.isEmpty()) {
        dialogs.tell(failure, warning, MessageIcon::Warning);
        return;
    }
    dialogs.tell(QStringLiteral("Fatto! - Creato file ") + file, QStringLiteral("Fatto!"),
                 MessageIcon::Information);
    opener.open(file);
}

} // namespace velmora
