#pragma once

#include "frame/report/report_engine.h"

#include <QStringList>

namespace velmora {

struct RunContext;

// Runs a report from a screen: the preview window of the program, or a PDF
// when there is none.
ReportOutcome printReport(RunContext& run, ReportRequest request);

// A request for a layout of the installation, titled with the layout's own title.
ReportRequest layoutRequest(const RunContext& run, const QString& layoutName);

namespace layouts {

// The folders where a layout is looked for, in order: the one named by
// report.txt (when given), the installation folder, then the layouts shipped
// beside the programs (the build tree keeps them there as well).
QStringList folders(const QString& reportDir, const QString& installDir, const QString& programDir);
// The first folder holding the layout; when none does, its path in the first
// folder (the one the operator is told about). A name that is not a plain file
// name is not looked for.
QString find(const QStringList& folders, const QString& layoutName);
// The folder line of report.txt as it is now: it may change while the program runs.
QString reportDirSetting();
// The layout a screen prints: report.txt is read again at every print, and is
// not read at access level 3.
QString file(const RunContext& run, const QString& layoutName);

} // namespace layouts
} // namespace velmora
