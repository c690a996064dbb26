#include "frame/change_log.h"

#include "frame/database.h"
#include "frame/paths.h"
#include "frame/run_context.h"

#include <QFileInfo>

namespace velmora {

void recordChange(RunContext& run, const QString& table, const QString& key, const QString& mode) {
    if (run.db == nullptr || run.InstallDir.isEmpty() ||
        !QFileInfo::exists(paths::join(run.InstallDir, QStringLiteral("variazioni.ini"))) ||
        !run.db->tableExists(QStringLiteral("VARIAZIONI"))) {
        return;
    }
    run.db->insertRecord(QStringLiteral("variazioni"),
                         {{QStringLiteral("VARIAZIONETIPO"), mode},
                          {QStringLiteral("VARIAZIONETABELLA"), table},
                          {QStringLiteral("IDVARIAZIONE"), key}});
}

} // namespace velmora
