#pragma once

#include "frame/report/report_document.h"
#include "frame/report/report_request.h"

#include <QString>

namespace velmora {

class Dialogs;

// The preview window: shows a rendered report, from which the user prints it
// or saves it as a PDF. The program gives one; headless callers give none.
class ReportViewer {
public:
    virtual ~ReportViewer() = default;
    // Shows the report; true when the operator printed it or saved it as a
    // PDF, false when the preview was closed without either.
    virtual bool preview(const RenderedReport& report) = 0;
    // Prints on the system's default printer; false when there is none (the
    // preview then lets the operator choose one). A viewer without printers
    // has none.
    virtual bool printDirect(const RenderedReport& report) {
        Q_UNUSED(report);
        return false;
    }
};

// What a run produced.
struct ReportOutcome {
    bool done = false;      // previewed, printed or written
    bool delivered = false; // printed or written: not only looked at
    int pages = 0;          // known when printed or written
    QString pdfFile;        // when a PDF was written
};

namespace report {

// Opens the layout, reads its queries on the data file, opened read-only (the
// selection applied), and renders the HTML. Throws ReportError with the
// message the operator reads: a missing layout, a bad formula, a broken query,
// a query that tries to write.
RenderedReport render(const ReportRequest& request);

// Runs a report the way a printing screen does: renders it, then shows the
// preview, prints it, or writes a PDF when asked to or when there is no
// viewer (headless). A failure is told through the dialogs and nothing is
// printed.
ReportOutcome run(const ReportRequest& request, Dialogs& dialogs, ReportViewer* viewer);

// The PDF file of a headless run that named none: the shared print folder.
QString defaultPdfFile(const ReportRequest& request);

} // namespace report
} // namespace velmora
