#include "frame/report/print_report.h"

#include "frame/paths.h"
#include "frame/run_context.h"

namespace velmora {

ReportRequest layoutRequest(const RunContext& run, const QString& layoutName) {
    ReportRequest request;
    request.reportFile = paths::join(run.InstallDir, layoutName);
    request.windowTitle = request.reportFile;
    request.dataFile = run.TempDatabasePath;
    request.settingsDb = run.db;
    request.printDate = run.workingDate();
    return request;
}

ReportOutcome printReport(RunContext& run, ReportRequest request) {
    if (request.settingsDb == nullptr) {
        request.settingsDb = run.db;
    }
    return report::run(request, *run.dialogs, run.reportViewer);
}

} // namespace velmora
