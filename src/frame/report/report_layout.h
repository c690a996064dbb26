#pragma once

#include "frame/report/report_calc.h"

#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace velmora {

// A report that cannot be printed, with the message the operator reads.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(QString message, QString title = QStringLiteral("Attenzione !"))
        : std::runtime_error(message.toStdString()), message_(std::move(message)),
          title_(std::move(title)) {}
    const QString& message() const { return message_; }
    const QString& title() const { return title_; }

private:
    QString message_;
    QString title_;
};

// The paper a layout is printed on.
struct PageSetup {
    enum class Kind {
        Sheet, // a standard sheet (A4 unless the layout says otherwise)
        Roll,  // a receipt roll: a given width, as long as the content
        Label, // a fixed small size
    };
    Kind kind = Kind::Sheet;
    QPageSize::PageSizeId sheet = QPageSize::A4;
    QSizeF sizeMm; // Roll: width only; Label: width and height
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    qreal marginMm = 12;
};

// One named query of a layout: its rows become a list of the same name.
struct LayoutQuery {
    QString name;
    QString sql;
};

// Rows of a query gathered by equal values of some columns ("group righe by portata").
struct LayoutGroup {
    QString name;
    QString source;
    QStringList columns; // lower case
};

// A column the engine adds to every row of a query ("righe.importo = quanti * prezzo").
struct LayoutCalculation {
    QString query;  // lower case
    QString column; // lower case
    QString text;   // the expression as written, for messages
    report::Calculation calculation;
};

// A layout file: an HTML body with Mustache tags after a short header that
// names the paper and the data it reads:
//
//   <!--velmora
//   title: Comanda
//   page: 80mm
//   testa = SELECT * FROM risto_contitesta
//   righe = SELECT * FROM risto_contiriga ORDER BY portata, id
//   portate = group righe by portata
//   righe.importo = quantita * prezzoun
//   -->
//
// layouts/README.md describes the format in full.
struct ReportLayout {
    // Limits of a layout file: its size in characters and how deep its
    // sections nest.
    static constexpr qsizetype kMaxSize = 2 * 1024 * 1024;
    static constexpr int kMaxSectionDepth = 64;

    QString fileName; // the name shown in messages
    QString title;
    PageSetup page;
    QStringList moneyColumns; // lower case
    QList<LayoutQuery> queries;
    QList<LayoutGroup> groups;
    QList<LayoutCalculation> calculations; // in the order they are computed
    QString body;

    // Throws ReportError naming the file and the header line at fault.
    static ReportLayout parse(const QString& text, const QString& fileName);
};

} // namespace velmora
