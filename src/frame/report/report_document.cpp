/*
 * Turns a RenderedReport's HTML into pages with QTextDocument. pageLayout chooses the paper: a
 * standard sheet, a label of fixed size, or a roll of fixed width whose length comes from laying
 * the content out once at 300 dpi. paint lays it out again on the real device and prints it, and
 * writePdf sets up a QPdfWriter with that layout and requires a non-empty file as the result. Text
 * layout needs a QGuiApplication, which is checked before each use.
 */
#include "frame/report/report_document.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPdfWriter>
#include <QTextDocument>
#include <algorithm>

namespace velmora {

namespace {

constexpr qreal kMmPerInch = 25.4;
// Resolution at which a roll's length is measured.
constexpr int kMeasureDpi = 300;
// A roll is never shorter than this.
constexpr qreal kShortestRollMm = 30;

// Throws a ReportError instead of letting font-dependent layout run in an application without a
// GUI.
void requireGui() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        throw ReportError(QStringLiteral("La stampa dei report richiede l'ambiente grafico"));
    }
}

// Measuring and painting both go through here with the same margin, font and HTML, so the measured
// roll length matches what is printed.
void load(QTextDocument& doc, const QString& html) {
    doc.setDocumentMargin(0);
    doc.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    doc.setHtml(html);
}

// The same margin on all four sides, in millimetres.
QMarginsF margins(const PageSetup& page) {
    return QMarginsF(page.marginMm, page.marginMm, page.marginMm, page.marginMm);
}

} // namespace

QPageLayout RenderedReport::pageLayout() const {
    switch (page.kind) {
    case PageSetup::Kind::Sheet:
        return QPageLayout(QPageSize(page.sheet), page.orientation, margins(page),
                           QPageLayout::Millimeter);
    case PageSetup::Kind::Label:
        return QPageLayout(QPageSize(page.sizeMm, QPageSize::Millimeter,
                                     QStringLiteral("Etichetta"), QPageSize::ExactMatch),
                           QPageLayout::Portrait, margins(page), QPageLayout::Millimeter);
    case PageSetup::Kind::Roll:
        break;
    }
    requireGui();
    // Measure the content at the roll's printable width.
    QTextDocument doc;
    load(doc, html);
    // The 1x1 image only supplies the 300 dpi resolution the layout measures against; nothing is
    // drawn on it.
    QImage probe(1, 1, QImage::Format_RGB32);
    // 300 / 25.4 * 1000 is about 11811.02, which rounds to 11811 dots per metre.
    const int dotsPerMetre = qRound(kMeasureDpi / kMmPerInch * 1000);
    probe.setDotsPerMeterX(dotsPerMetre);
    probe.setDotsPerMeterY(dotsPerMetre);
    doc.documentLayout()->setPaintDevice(&probe);
    // Kept at 1 mm or more, so margins wider than half the roll can never give a zero or negative
    // text width.
    const qreal printableMm = std::max<qreal>(page.sizeMm.width() - 2 * page.marginMm, 1);
    doc.setTextWidth(printableMm / kMmPerInch * kMeasureDpi);
    // Converts pixels back to millimetres: content 1181 px high at 300 dpi is about 100 mm.
    const qreal contentMm = doc.size().height() / kMeasureDpi * kMmPerInch;
    // Adds both margins and 1 mm to spare, so 100 mm of content with 3 mm margins gives 107 mm;
    // any total under 30 mm is raised to 30.
    const qreal lengthMm = std::max(contentMm + 2 * page.marginMm + 1, kShortestRollMm);
    return QPageLayout(QPageSize(QSizeF(page.sizeMm.width(), lengthMm), QPageSize::Millimeter,
                                 QStringLiteral("Rotolo"), QPageSize::ExactMatch),
                       QPageLayout::Portrait, margins(page), QPageLayout::Millimeter);
}

int RenderedReport::paint(QPagedPaintDevice& device) const {
    requireGui();
    QTextDocument doc;
    load(doc, html);
    doc.documentLayout()->setPaintDevice(&device);
    // The page size is given in device units, so QTextDocument paginates to the device's own page.
    doc.setPageSize(QSizeF(device.width(), device.height()));
    doc.print(&device);
    return doc.pageCount();
}

int RenderedReport::writePdf(const QString& path) const {
    const QFileInfo info(path);
    // Creates any missing folders on the way to the file.
    QDir().mkpath(info.absolutePath());
    // A name taken for this print (an empty file) stays taken while it is written.
    if (info.size() > 0) {
        QFile::remove(path);
    }
    int pages = 0;
    {
        QPdfWriter writer(path);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Velmora"));
        writer.setPageLayout(pageLayout());
        pages = paint(writer);
    }
    // A file that is missing or empty means nothing was written; the page count is returned only
    // for a file with content.
    if (QFileInfo(path).size() <= 0) {
        throw ReportError(QStringLiteral("Impossibile scrivere il file ") + path);
    }
    return pages;
}

} // namespace velmora
