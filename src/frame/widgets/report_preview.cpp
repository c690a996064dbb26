#include "frame/widgets/report_preview.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>

namespace velmora {

bool ReportPreview::preview(const RenderedReport& report) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report.windowTitle);
    printer.setCopyCount(report.copies);
    printer.setPageLayout(report.pageLayout());

    bool saved = false;
    QPrintPreviewDialog dialog(&printer, parent_);
    dialog.setWindowTitle(report.windowTitle);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&report](QPrinter* target) { report.paint(*target); });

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
    if (report.maximized) {
        dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    }
    // The preview accepts itself once its print command has printed.
    const bool printed = dialog.exec() == QDialog::Accepted;
    return printed || saved;
}

} // namespace velmora
