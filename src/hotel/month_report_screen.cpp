/*
 * Drives the monthly office reports. extract() parses and normalises the typed month, sets first_
 * and asks the subclass to read it. print() and exportFile() each call extract() first, so both
 * always work on the month currently typed.
 */
#include "hotel/month_report_screen.h"

#include "frame/dialogs.h"
#include "frame/export_file.h"
#include "frame/process_launcher.h"
#include "frame/report/print_report.h"
#include "frame/run_context.h"

#include <QRegularExpression>

namespace velmora {

namespace {

const QString kWarning = QStringLiteral("Attenzione!");

// "11/2026", "11-2026", "112026", "1/2026": the month's first day.
QDate monthOf(const QString& text) {
    // One or two digits, an optional single non-digit, then four digits: "112026" splits into
    // month 11. A month of 13 passes the pattern but gives an invalid QDate, which extract()
    // rejects.
    static const QRegularExpression shape(QStringLiteral("^(\\d{1,2})\\D?(\\d{4})$"));
    const auto match = shape.match(text.trimmed());
    if (!match.hasMatch()) {
        return {};
    }
    return QDate(match.captured(2).toInt(), match.captured(1).toInt(), 1);
}

} // namespace

MonthReportScreen::MonthReportScreen(RunContext& run, FileOpener& opener)
    : run_(run), opener_(opener) {
    const QDate working = run_.workingDate();
    const QDate previous = (working.isValid() ? working : QDate::currentDate()).addMonths(-1);
    month = previous.toString(QStringLiteral("MM/yyyy"));
}

bool MonthReportScreen::extract() {
    const QDate first = monthOf(month);
    if (!first.isValid()) {
        run_.dialogs->tell(
            QStringLiteral("Mese non valido: indicarlo come mm/aaaa, per esempio 11/2026"),
            kWarning);
        return false;
    }
    // The month is rewritten as "MM/yyyy", so "1-2026" shows as "01/2026".
    month = first.toString(QStringLiteral("MM/yyyy"));
    first_ = first;
    read(first);
    return true;
}

void MonthReportScreen::print() {
    if (!extract()) {
        return;
    }
    ReportRequest request = layoutRequest(run_, copyForPrint());
    request.formulas << ReportRequest::formula(QStringLiteral("mese"), month) << printFormulas();
    printReport(run_, request);
}

void MonthReportScreen::exportFile() {
    if (!extract()) {
        return;
    }
    velmora::exportFile(*run_.dialogs, opener_, exportName(),
                        [this](const QString& path) { return writeExport(path); });
}

} // namespace velmora
