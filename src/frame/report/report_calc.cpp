/*
 * Parses a column expression into postfix steps once and evaluates them on each row with a small
 * stack. Parser reads by recursive descent: expression handles + and -, term handles *, and factor
 * handles parentheses, numbers and names; each appends an operator's step after its operands, so
 * "a + b * 2" becomes a, b, 2, Multiply, Add. Calculation keeps only that step list; names() and
 * hasFractionalNumber() scan it, and evaluate() asks the caller for each name's value as it is
 * reached.
 */
#include "frame/report/report_calc.h"

#include <QRegularExpression>

namespace velmora::report {

namespace {

using Step = Calculation::Step;

// Reads the expression by recursive descent and writes it in postfix order.
class Parser {
public:
    explicit Parser(const QString& text) : text_(text) {}

    // Fails both when the grammar stops early and when text is left after a complete expression.
    // The message prefers the parser's own error (a number too large), then "incomplete" when the
    // input ran out, and otherwise quotes the unread rest: "2 +" gives incomplete, while "2 ) 3"
    // quotes ") 3".
    bool parse(QList<Step>& steps, QString* error) {
        if (!expression(steps) || (skipBlanks(), pos_ < text_.size())) {
            skipBlanks();
            *error = !error_.isEmpty()      ? error_
                     : pos_ >= text_.size() ? QStringLiteral("espressione incompleta")
                                            : QStringLiteral("espressione non valida vicino a \"") +
                                                  text_.mid(pos_) + QLatin1Char('"');
            return false;
        }
        return true;
    }

private:
    void skipBlanks() {
        while (pos_ < text_.size() && text_[pos_].isSpace()) {
            ++pos_;
        }
    }
    // Skips blanks first, so operators may have any whitespace around them; the character is
    // consumed only when it matches.
    bool take(QChar c) {
        skipBlanks();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    // Left-associative: "5 - 2 - 1" gives 5, 2, Subtract, 1, Subtract, which evaluates to 2. There
    // is no unary minus, so a leading '-' reaches factor, which matches nothing, and "-3" is
    // refused.
    bool expression(QList<Step>& steps) {
        if (!term(steps)) {
            return false;
        }
        for (;;) {
            if (take(QLatin1Char('+'))) {
                if (!term(steps)) {
                    return false;
                }
                steps.append({Step::Add, {}, {}});
            } else if (take(QLatin1Char('-'))) {
                if (!term(steps)) {
                    return false;
                }
                steps.append({Step::Subtract, {}, {}});
            } else {
                return true;
            }
        }
    }

    bool term(QList<Step>& steps) {
        if (!factor(steps)) {
            return false;
        }
        while (take(QLatin1Char('*'))) {
            if (!factor(steps)) {
                return false;
            }
            steps.append({Step::Multiply, {}, {}});
        }
        return true;
    }

    // A parenthesis recurses into expression and requires the closing one. A number needs at least
    // one digit after a dot, so "3." leaves the dot unread and the parse fails there. A name may
    // hold one dot, as in a query total, and is lower-cased, so matching ignores case.
    bool factor(QList<Step>& steps) {
        if (take(QLatin1Char('('))) {
            return expression(steps) && take(QLatin1Char(')'));
        }
        skipBlanks();
        static const QRegularExpression number(QStringLiteral("[0-9]+(\\.[0-9]+)?"));
        static const QRegularExpression name(
            QStringLiteral("[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?"));
        // Each match must start exactly at pos_; an anchored match never skips ahead to a later
        // part of the text.
        const auto anchored = QRegularExpression::AnchorAtOffsetMatchOption;
        if (const auto n = number.match(text_, pos_, QRegularExpression::NormalMatch, anchored);
            n.hasMatch()) {
            pos_ = n.capturedEnd(0);
            try {
                // A DecimalOverflow while reading the number is turned into error_ and stops the
                // parse.
                steps.append({Step::Number, *Decimal::parse(n.captured(0)), {}});
            } catch (const DecimalOverflow&) {
                error_ = QStringLiteral("numero troppo grande: ") + n.captured(0);
                return false;
            }
            return true;
        }
        if (const auto m = name.match(text_, pos_, QRegularExpression::NormalMatch, anchored);
            m.hasMatch()) {
            pos_ = m.capturedEnd(0);
            steps.append({Step::Name, {}, m.captured(0).toLower()});
            return true;
        }
        return false;
    }

    // Held by reference, so a Parser must not outlive its text; in Calculation::parse both live
    // only for the one statement.
    const QString& text_;
    qsizetype pos_ = 0;
    QString error_;
};

} // namespace

std::optional<Calculation> Calculation::parse(const QString& text, QString* error) {
    Calculation calculation;
    if (!Parser(text).parse(calculation.steps_, error)) {
        return std::nullopt;
    }
    return calculation;
}

// Names come in order of first appearance with repeats skipped: "a*b + a" gives a, b.
QStringList Calculation::names() const {
    QStringList out;
    for (const Step& step : steps_) {
        if (step.kind == Step::Name && !out.contains(step.name)) {
            out << step.name;
        }
    }
    return out;
}

// A number has decimals when its units are not a multiple of Decimal::kOne, so 1.5 counts and 2
// does not.
bool Calculation::hasFractionalNumber() const {
    for (const Step& step : steps_) {
        if (step.kind == Step::Number && step.number.units() % Decimal::kOne != 0) {
            return true;
        }
    }
    return false;
}

// Steps built by parse always give each operator two values on the stack. A Calculation with no
// steps returns Decimal().
Decimal Calculation::evaluate(const std::function<Decimal(const QString&)>& value) const {
    QList<Decimal> stack;
    for (const Step& step : steps_) {
        switch (step.kind) {
        case Step::Number:
            stack.append(step.number);
            break;
        case Step::Name:
            stack.append(value(step.name));
            break;
        case Step::Add:
        case Step::Subtract:
        case Step::Multiply: {
            // The right operand is popped first, so Subtract computes left - right in the order
            // the operands were written.
            const Decimal right = stack.takeLast();
            const Decimal left = stack.takeLast();
            stack.append(step.kind == Step::Add        ? left + right
                         : step.kind == Step::Subtract ? left - right
                                                       : left * right);
            break;
        }
        }
    }
    return stack.isEmpty() ? Decimal() : stack.last();
}

} // namespace velmora::report
