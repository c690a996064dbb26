#include "frame/widgets/report_preview.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QToolBar>
#include <algorithm>

namespace velmora {

int printReportOn(const RenderedReport& report, QPrinter& printer) {
    const QPageLayout layout = report.pageLayout();
    // A printer refuses a layout its paper list lacks: the size alone then,
    // as a custom size, with the report's margins.
    if (!printer.setPageLayout(layout)) {
        printer.setPageSize(layout.pageSize());
        printer.setPageOrientation(layout.orientation());
        printer.setPageMargins(layout.margins(), layout.units());
    }
    return report.paint(printer);
}

bool ReportPreview::printDirect(const RenderedReport& report) {
    if (QPrinterInfo::defaultPrinter().isNull()) {
        return false;
    }
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    printer.setDocName(report.title);
    printer.setCopyCount(report.copies);
    printReportOn(report, printer);
    return true;
}

bool ReportPreview::preview(const RenderedReport& report) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report.title);
    printer.setCopyCount(report.copies);
    printer.setPageLayout(report.pageLayout());

    bool saved = false;
    QPrintPreviewDialog dialog(&printer, parent_);
    // The paper's name, as the operator knows it; not the layout's file.
    dialog.setWindowTitle(report.title);
    dialog.setAccessibleName(report.title);
    // The printer dialog may have put the printer's own paper (A4) in place
    // of a roll's: every painting puts the report's paper back.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&report](QPrinter* target) { printReportOn(report, *target); });

    if (auto* toolbar = dialog.findChild<QToolBar*>()) {
        toolbar->addSeparator();
        QAction* save = toolbar->addAction(QStringLiteral("Salva PDF"));
        QObject::connect(save, &QAction::triggered, &dialog, [&dialog, &report, &saved] {
            const QString suggested = QDir::home().filePath(
                QFileInfo(report.fileName).completeBaseName() + QStringLiteral(".pdf"));
            const QString path =
                QFileDialog::getSaveFileName(&dialog, QStringLiteral("Salva PDF"), suggested,
                                             QStringLiteral("Documenti PDF (*.pdf)"));
            if (path.isEmpty()) {
                return;
            }
            try {
                report.writePdf(path);
                saved = true;
            } catch (const ReportError& error) {
                QMessageBox::information(&dialog, error.title(), error.message());
            }
        });
    }
    // Large enough for a whole page, each page shown whole.
    const QScreen* screen = parent_ != nullptr && parent_->screen() != nullptr
                                ? parent_->screen()
                                : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        const QRect area = screen->availableGeometry();
        dialog.resize(std::min(area.width(), std::max(900, area.width() * 3 / 4)),
                      area.height() * 9 / 10);
        dialog.move(area.left() + (area.width() - dialog.width()) / 2,
                    area.top() + (area.height() - dialog.height()) / 2);
    }
    if (auto* pages = dialog.findChild<QPrintPreviewWidget*>()) {
        pages->setViewMode(QPrintPreviewWidget::SinglePageView);
        pages->fitInView();
    }
    if (report.maximized) {
        dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    }
    // The preview accepts itself once its print command has printed.
    const bool printed = dialog.exec() == QDialog::Accepted;
    return printed || saved;
}

} // namespace velmora
