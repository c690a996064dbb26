#pragma once

#include "restaurant/bill_store.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace velmora {

// Told before and after the listed lines change, so a view redraws.
class BillLinesListener {
public:
    virtual ~BillLinesListener() = default;
    virtual void linesAboutToChange() = 0;
    virtual void linesChanged() = 0;
};

// The lines of one bill as the bill screen lists them: typed, by course.
class BillLines {
public:
    enum Column { Id, Code, Description, Course, Half, Quantity, Price, Total, Grams, Notes };
    static constexpr int kColumns = 10;

    void setListener(BillLinesListener* listener) { listener_ = listener; }

    // The list's headings: "id", "Articolo", "Descrizione", ...
    static QStringList headings();
    // Numbers are right-aligned.
    static bool rightAligned(int column);

    void reset(QList<BillLine> lines);
    int count() const { return static_cast<int>(lines_.size()); }
    bool isEmpty() const { return lines_.isEmpty(); }
    const BillLine& at(int row) const { return lines_.at(row); }
    // The row of the line with that id; -1 when it is not listed.
    int rowOf(int lineId) const;
    // The text of a cell as the list shows it.
    QString cellText(int row, int column) const;

    // The sum of the lines' totals.
    Decimal dishesTotal() const;

private:
    QList<BillLine> lines_;
    BillLinesListener* listener_ = nullptr;
};

} // namespace velmora
