#include "documents/document_report.h"

#include "frame/database.h"
#include "frame/dialogs.h"
#include "frame/paths.h"
#include "frame/run_context.h"

namespace velmora::document_report {

QString layoutName(Database& db, const QString& type, bool secondary) {
    return db
        .selectValue(secondary ? QStringLiteral("SELECT FINCato2 FROM Tipodoc WHERE codice = ?")
                               : QStringLiteral("SELECT Nomereport FROM Tipodoc WHERE codice = ?"),
                     {type})
        .trimmed();
}

ReportRequest request(const RunContext& run, const QString& layout, const QString& rifdoc) {
    ReportRequest r;
    r.reportFile = paths::join(run.InstallDir, layout);
    r.windowTitle = r.reportFile;
    r.selection = {{QStringLiteral("TABFAT01"), QStringLiteral("Rifdoc"), rifdoc}};
    r.dataFile = run.DatabasePath;
    r.settingsDb = run.db;
    return r;
}

bool print(RunContext& run, const QString& rifdoc, bool secondary, ReportViewer* viewer) {
    if (rifdoc.size() <= 10) {
        return false;
    }
    const QString type = rifdoc.mid(4, 2);
    const QString layout = layoutName(*run.db, type, secondary);
    if (layout.isEmpty()) {
        run.dialogs->tell(QStringLiteral("Nome report inconsistente "),
                          QStringLiteral("Attenzione!"), MessageIcon::Information);
        return false;
    }
    ReportRequest r = request(run, layout, rifdoc);
    const QString direct = run.db->selectValue(
        QStringLiteral("SELECT StampaDiretta FROM Tipodoc WHERE codice = ?"), {type});
    if (direct == QLatin1String("True") || direct == QLatin1String("1")) {
        r.destination = ReportDestination::Printer;
    }
    return report::run(r, *run.dialogs, viewer).done;
}

} // namespace velmora::document_report
