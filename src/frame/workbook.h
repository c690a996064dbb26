#pragma once

#include "frame/decimal.h"

#include <QDate>
#include <QString>
#include <initializer_list>
#include <memory>

namespace velmora {

// The most characters a cell holds.
constexpr qsizetype kCellTextLimit = 32767;
// The text as a cell holds it: a longer one is cut, and its last character
// is then "…".
QString cellText(const QString& text);

// An xlsx workbook written whole or not at all: it is written beside the
// target and renamed at the end, and only its owner reads it (the sheets may
// hold guests' data). Every write is checked; the first failure is kept and
// told by close().
class Workbook {
public:
    struct Column {
        const char* caption;
        double width;
    };
    enum class Look { Plain, Bold, Money, BoldMoney, Date };

    // One sheet, by row and column from 0.
    class Sheet {
    public:
        // The captions in row `row`, bold on grey, with their widths; the rows
        // above and the captions stay in view.
        void header(std::initializer_list<Column> columns, int row = 0);
        void text(int row, int column, const QString& value, Look look = Look::Plain);
        void date(int row, int column, const QDate& value);
        void whole(int row, int column, int value, Look look = Look::Plain);
        // The spreadsheet's numbers are binary: each amount is the nearest to
        // the exact one, shown with two decimals (Money) or as it is.
        void number(int row, int column, const Decimal& value, Look look = Look::Plain);

    private:
        friend class Workbook;
        Sheet(Workbook& book, void* sheet) : book_(book), sheet_(sheet) {}
        Workbook& book_;
        void* sheet_;
    };

    // Prepares `path`; failed() tells when even that was impossible.
    explicit Workbook(const QString& path);
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    bool failed() const;
    Sheet addSheet(const char* name);
    // Writes the file in its place; returns why it could not, empty when done.
    QString close();

private:
    struct State;
    void keep(int error);
    void* format(Look look) const;
    std::unique_ptr<State> state_;
};

} // namespace velmora
