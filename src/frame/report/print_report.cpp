/*
 * Connects screens to the report engine: it finds the layout file, fills a ReportRequest from the
 * RunContext and hands it to report::run. Each lookup reads report.txt again, builds an ordered
 * folder list without duplicates and takes the first folder that holds the file.
 */
#include "frame/report/print_report.h"

#include "frame/paths.h"
#include "frame/run_context.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace velmora {

namespace layouts {

// Blank entries are skipped, and a repeated folder keeps only its first position, so an install
// folder equal to the report.txt one is searched once. The report.txt folder is trimmed and mapped
// from its Windows form before it is added.
QStringList folders(const QString& reportDir, const QString& installDir,
                    const QString& programDir) {
    QStringList found;
    const auto add = [&found](const QString& folder) {
        if (!folder.trimmed().isEmpty() && !found.contains(folder)) {
            found << folder;
        }
    };
    add(reportDir.trimmed().isEmpty() ? QString() : paths::map(reportDir.trimmed()));
    add(installDir);
    if (!programDir.isEmpty()) {
        add(programDir + QStringLiteral("/layouts"));
        add(QDir::cleanPath(programDir + QStringLiteral("/../share/velmora/layouts")));
    }
    return found;
}

// With no folders the name comes back exactly as given.
QString find(const QStringList& folders, const QString& layoutName) {
    if (folders.isEmpty()) {
        return layoutName;
    }
    if (paths::isPlainFileName(layoutName)) {
        for (const QString& folder : folders) {
            const QString candidate = paths::join(folder, layoutName);
            if (QFileInfo(candidate).isFile()) {
                return candidate;
            }
        }
    }
    // Also reached for a name that is not a plain file name: it is joined to the first folder
    // without being looked for.
    return paths::join(folders.first(), layoutName);
}

QString reportDirSetting() {
    return paths::readLocalLines(paths::reportDirFile()).value(0).trimmed();
}

QString file(const RunContext& run, const QString& layoutName) {
    // At access level 3 report.txt is not consulted, so the search starts at InstallDir.
    const QString reportDir = run.AccessLevel == 3 ? QString() : reportDirSetting();
    return find(folders(reportDir, run.InstallDir, QCoreApplication::applicationDirPath()),
                layoutName);
}

} // namespace layouts

ReportRequest layoutRequest(const RunContext& run, const QString& layoutName) {
    ReportRequest request;
    request.reportFile = layouts::file(run, layoutName);
    request.dataFile = run.TempDatabasePath;
    request.settingsDb = run.db;
    request.printDate = run.workingDate();
    return request;
}

// A request without its own settings database uses the run's, so the business values are read from
// there and not from the data file.
ReportOutcome printReport(RunContext& run, ReportRequest request) {
    if (request.settingsDb == nullptr) {
        request.settingsDb = run.db;
    }
    return report::run(request, *run.dialogs, run.reportViewer);
}

} // namespace velmora
