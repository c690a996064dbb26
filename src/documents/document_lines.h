#pragma once

#include "documents/document_totals.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace velmora {

// The document editor's lines as its grid lists them. A copy of the screen's
// lines: the grid shows the old rows until it announces the new ones.
class DocumentLines {
public:
    enum Column { Code, Description, Half, Quantity, Price, Total, Notes };
    static constexpr int kColumns = 7;

    // "Articolo", "Descrizione", "Mezza", ...
    static QStringList headings();
    // Quantities and amounts are right-aligned.
    static bool rightAligned(int column);

    void reset(QList<documents::WorkLine> lines) { lines_ = std::move(lines); }
    int count() const { return static_cast<int>(lines_.size()); }
    const documents::WorkLine& at(int row) const { return lines_.at(row); }
    // The text of a cell as the grid shows it. A line with neither code nor
    // amount is a description alone: no quantity, price or total.
    QString cellText(int row, int column) const;

private:
    QList<documents::WorkLine> lines_;
};

// The document's VAT breakdown as its grid lists it, one row per VAT code.
class VatBreakdownLines {
public:
    enum Column { Code, Taxable, Rate, Vat, Description };
    static constexpr int kColumns = 5;

    static QStringList headings();
    static bool rightAligned(int column);

    void reset(QList<documents::VatSlot> rows) { slots_ = std::move(rows); }
    int count() const { return static_cast<int>(slots_.size()); }
    QString cellText(int row, int column) const;

private:
    QList<documents::VatSlot> slots_;
};

} // namespace velmora
