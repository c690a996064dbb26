#pragma once

#include "frame/report/report_engine.h"

class QPrinter;
class QWidget;

namespace velmora {

// The preview window of the printed reports: pages as they will print, the
// print command (with the system's printer dialog) and "Salva PDF".
class ReportPreview : public ReportViewer {
public:
    explicit ReportPreview(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    bool preview(const RenderedReport& report) override;
    bool printDirect(const RenderedReport& report) override;

private:
    QWidget* parent_;
};

// Puts the report's paper on the printer (a roll at its width and as long as
// the content, a sheet as the layout names it), whatever paper the printer or
// its dialog had chosen, then paints every page; returns the number of pages.
int printReportOn(const RenderedReport& report, QPrinter& printer);

} // namespace velmora
