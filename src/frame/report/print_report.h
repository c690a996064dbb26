#pragma once

#include "frame/report/report_engine.h"

namespace velmora {

struct RunContext;

// Runs a report from a screen: the preview window of the program, or a PDF
// when there is none.
ReportOutcome printReport(RunContext& run, ReportRequest request);

// A request for a layout of the installation folder, titled with its path.
ReportRequest layoutRequest(const RunContext& run, const QString& layoutName);

} // namespace velmora
