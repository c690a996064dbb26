#pragma once

#include "frame/report/report_layout.h"

#include <QPageLayout>
#include <QString>

class QPagedPaintDevice;

namespace velmora {

// A report ready to print: the HTML its layout rendered and the paper it
// goes on. Laying it out needs the GUI application (fonts); the HTML does not.
class RenderedReport {
public:
    QString fileName;    // the layout's file name
    QString title;       // the layout's title
    QString windowTitle; // the caller's title for the preview window
    QString html;
    PageSetup page;
    int copies = 1;
    bool maximized = false;

    // The page layout to give a printer; a roll is as long as its content.
    QPageLayout pageLayout() const;
    // Lays the report out on a device whose page layout is already set and
    // paints every page; returns the number of pages.
    int paint(QPagedPaintDevice& device) const;
    // Writes the report as a PDF file; returns the number of pages.
    // Throws ReportError when the file cannot be written.
    int writePdf(const QString& path) const;
};

} // namespace velmora
