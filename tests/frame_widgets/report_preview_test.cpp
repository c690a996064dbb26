/*
 * Checks how rendered reports reach the screen and paper. A roll's page layout grows with its
 * content. ReportPreview opens a print-preview dialog titled by the report, with a "Salva PDF"
 * action and the page fitted into view. printReportOn puts each shipped layout on its own paper
 * size even when the printer was set to A4. Because preview() returns only after its dialog
 * closes, each dialog test queues its inspection on a zero-delay timer, which runs inside the
 * dialog's event loop and ends with reject(). Printed page sizes are read back from the PDF with
 * the pdfinfo tool.
 */
#include "frame/report/report_engine.h"
#include "frame/report/report_fixture.h"
#include "frame/widgets/report_preview.h"

#include <QAction>
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

namespace velmora {
namespace {

// Builds an 80 mm roll ticket with the given number of identical 16 pt lines, so the content
// height grows with the line count.
RenderedReport rollTicket(int lines) {
    RenderedReport report;
    report.fileName = QStringLiteral("risto_comanda.rpt");
    report.title = QStringLiteral("Comanda");
    report.windowTitle = QStringLiteral("/opt/velmora/risto_comanda.rpt");
    report.page.kind = PageSetup::Kind::Roll;
    // A height of 0 marks a roll, whose length comes from its content, as the next test checks.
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
    // Forty lines against two: the long roll must be more than three times as tall, while both
    // keep the 80 mm width.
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
            // Keeps the first print-preview dialog found among the top-level windows and ignores
            // any later one.
            dialog = dialog != nullptr ? dialog : qobject_cast<QPrintPreviewDialog*>(widget);
        }
        if (dialog == nullptr) {
            ADD_FAILURE() << "nessuna anteprima aperta";
            return;
        }
        title = dialog->windowTitle();
        if (auto* pagesView = dialog->findChild<QPrintPreviewWidget*>()) {
            // The preview is laid out first, so that pageCount reflects the rendered pages.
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
    EXPECT_EQ(title, QStringLiteral("Comanda"));
    // Five lines fit on a single piece of roll.
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(canSave);
}

// The preview opens large enough for a page, each page shown whole.
TEST(ReportPreviewWidget, OpensAtASizeThatShowsTheWholePage) {
    RenderedReport report = rollTicket(5);
    // The roll is replaced by the default page setup before previewing.
    report.page = PageSetup();
    QRect opened;
    QRect area;
    QPrintPreviewWidget::ZoomMode zoom = QPrintPreviewWidget::CustomZoom;
    QTimer::singleShot(0, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QPrintPreviewDialog*>(widget)) {
                opened = dialog->geometry();
                area = dialog->screen()->availableGeometry();
                if (auto* pagesView = dialog->findChild<QPrintPreviewWidget*>()) {
                    zoom = pagesView->zoomMode();
                }
                dialog->reject();
            }
        }
    });
    ReportPreview preview;
    preview.preview(report);
    ASSERT_TRUE(opened.isValid());
    EXPECT_LE(opened.height(), area.height());
    EXPECT_GE(opened.top(), area.top());
    // The dialog fits within the screen's available area and still takes at least eight tenths of
    // its height.
    EXPECT_GE(opened.height(), area.height() * 8 / 10);
    EXPECT_EQ(zoom, QPrintPreviewWidget::FitInView);
}

// The page size of the first page of a PDF, in millimetres (pdfinfo of poppler-utils).
QSizeF pdfPageMm(const QString& pdf) {
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (pdfinfo.isEmpty()) {
        ADD_FAILURE() << "pdfinfo manca: scripts/install-deps installa poppler-utils";
        return {};
    }
    QProcess info;
    info.start(pdfinfo, {pdf});
    // Waits up to 60 seconds for pdfinfo to finish before reading its output.
    info.waitForFinished(60000);
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(out);
    if (!size.hasMatch()) {
        ADD_FAILURE() << out.toStdString();
        return {};
    }
    // pdfinfo reports points, and 72 points make an inch of 25.4 mm, so an A4 width of 595.28 pts
    // gives 210 mm.
    return QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble()) * 25.4 / 72;
}

// Every shipped layout comes out on its own paper, even from a printer that
// had A4 in it (as the printer dialog leaves it): a roll at its width and as
// long as its content, a sheet or a label at its size.
TEST(ReportPreviewWidget, EveryShippedLayoutPrintsOnItsOwnPaper) {
    struct Paper {
        const char* layout;
        double widthMm;
        double heightMm; // 0: a roll, as long as its content
    };
    const Paper papers[] = {
        {"risto_comanda.rpt", 80, 0},     {"risto_preconto.rpt", 80, 0},
        {"risto_contoragg.rpt", 80, 0},   {"risto_contoragg2.rpt", 80, 0},
        {"alb-conto.rpt", 210, 297},      {"Risto-RiepALB.rpt", 297, 210},
        {"alb-planning.rpt", 297, 210},   {"Risto-Sittav.rpt", 297, 210},
        {"risto-listart1.rpt", 210, 297}, {"stat-piatti.rpt", 210, 297},
        {"frontalini.rpt", 100, 60},      {"ricevuta.rpt", 148, 210},
        {"fattura.rpt", 210, 297},        {"alb-istat.rpt", 210, 297},
        {"alb-tassa.rpt", 210, 297},      {"fattura_elettronica.rpt", 210, 297},
    };
    test::FixtureDatabase main(test::FixtureDatabase::Kind::Main, {QStringLiteral("main.sql")});
    QTemporaryDir out;
    // Each golden case needs one paper entry, so a layout added to the golden cases without a
    // paper entry fails here.
    ASSERT_EQ(std::size(papers), test::goldenCases().size());
    for (const Paper& paper : papers) {
        SCOPED_TRACE(paper.layout);
        const auto c = std::find_if(
            test::goldenCases().begin(), test::goldenCases().end(), [&](const test::GoldenCase& g) {
                return QLatin1String(g.layout) == QLatin1String(paper.layout);
            });
        ASSERT_NE(c, test::goldenCases().end());
        const test::CaseRequest prepared = test::requestFor(*c, main);
        const RenderedReport report = report::render(prepared.request);

        const QString pdf = out.filePath(QLatin1String(paper.layout) + QStringLiteral(".pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // A4 is set on purpose, as a printer dialog would leave it, to show that the report's own
        // paper wins.
        printer.setPageSize(QPageSize(QPageSize::A4));
        EXPECT_GT(printReportOn(report, printer), 0);
        const QSizeF page = pdfPageMm(pdf);
        // Sizes are compared within 1 mm, which allows for rounding in the points-to-millimetres
        // conversion.
        EXPECT_NEAR(page.width(), paper.widthMm, 1.0);
        if (paper.heightMm > 0) {
            EXPECT_NEAR(page.height(), paper.heightMm, 1.0);
        } else {
            // A few lines of a ticket: a short strip of roll, not a sheet.
            EXPECT_GT(page.height(), 30.0);
            EXPECT_LT(page.height(), 250.0);
        }
    }
}

} // namespace
} // namespace velmora
