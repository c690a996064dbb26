#include "frame/widgets/report_preview.h"

#include <QAction>
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

namespace velmora {
namespace {

RenderedReport rollTicket(int lines) {
    RenderedReport report;
    report.fileName = QStringLiteral("risto_comanda.rpt");
    report.title = QStringLiteral("Comanda");
    report.windowTitle = QStringLiteral("/opt/velmora/risto_comanda.rpt");
    report.page.kind = PageSetup::Kind::Roll;
    report.page.sizeMm = QSizeF(80, 0);
    report.page.marginMm = 3;
    for (int i = 0; i < lines; ++i) {
        report.html +=
            QStringLiteral("<p style=\"font-size: 16pt;\">2 SPAGHETTI ALLA CARBONARA</p>");
    }
    return report;
}

TEST(ReportPreviewWidget, ARollIsAsLongAsItsContent) {
    const QPageLayout shortRoll = rollTicket(2).pageLayout();
    const QPageLayout longRoll = rollTicket(40).pageLayout();
    EXPECT_NEAR(shortRoll.fullRect(QPageLayout::Millimeter).width(), 80, 0.5);
    EXPECT_NEAR(longRoll.fullRect(QPageLayout::Millimeter).width(), 80, 0.5);
    EXPECT_GT(longRoll.fullRect(QPageLayout::Millimeter).height(),
              3 * shortRoll.fullRect(QPageLayout::Millimeter).height());
}

TEST(ReportPreviewWidget, OpensThePagesWithPrintAndSavePdf) {
    const RenderedReport report = rollTicket(5);
    int pages = 0;
    QString title;
    bool canSave = false;
    QTimer::singleShot(0, [&] {
        QPrintPreviewDialog* dialog = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            dialog = dialog != nullptr ? dialog : qobject_cast<QPrintPreviewDialog*>(widget);
        }
        if (dialog == nullptr) {
            ADD_FAILURE() << "nessuna anteprima aperta";
            return;
        }
        title = dialog->windowTitle();
        if (auto* pagesView = dialog->findChild<QPrintPreviewWidget*>()) {
            pagesView->updatePreview();
            pages = pagesView->pageCount();
        }
        for (QAction* action : dialog->findChild<QToolBar*>()->actions()) {
            canSave = canSave || action->text() == QStringLiteral("Salva PDF");
        }
        dialog->reject();
    });
    ReportPreview preview;
    preview.preview(report);
    EXPECT_EQ(title, report.windowTitle);
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(canSave);
}

} // namespace
} // namespace velmora
