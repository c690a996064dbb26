#pragma once

#include "frame/decimal.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace velmora::report {

// The expression of a column the engine computes on every row of a query, so
// that no money is added or multiplied in SQL: numbers, the row's own columns
// and totals of queries ("righe_sum.totale") joined by +, - and *, with
// parentheses; * before + and -. Names are kept in lower case.
class Calculation {
public:
    // One step of the expression in postfix order: operands, then the
    // operator that joins them.
    struct Step {
        enum Kind { Number, Name, Add, Subtract, Multiply };
        Kind kind;
        Decimal number;
        QString name;
    };

    // nullopt, with the reason in *error, when the text is no such expression.
    static std::optional<Calculation> parse(const QString& text, QString* error);

    // The names it reads, each once, in order of appearance.
    QStringList names() const;
    // Whether a number written in it has decimals (the result may have some
    // even when every column it reads is whole).
    bool hasFractionalNumber() const;
    // The result, in exact decimals; value(name) gives each name's value.
    // Throws DecimalOverflow.
    Decimal evaluate(const std::function<Decimal(const QString& name)>& value) const;

private:
    QList<Step> steps_;
};

} // namespace velmora::report
