/*
 * Converts between the text forms a printing screen or command line uses and the structured
 * request values. It builds and parses "name= 'value'" formulas, parses a selection formula into
 * conditions, and writes conditions back as text. Every quoted value goes through readQuoted,
 * which reads a doubled quote as one literal quote; formula and selectionText escape apostrophes
 * the same way, so their output parses back. parseSelection walks the text with anchored regular
 * expressions, so any stray text between conditions rejects the whole selection instead of being
 * skipped.
 */
#include "frame/report/report_request.h"

#include <QRegularExpression>

namespace velmora {

// Doubling each apostrophe lets parseFormula read the value back unchanged: formula("nota",
// "l'ora") gives "nota= 'l''ora'", and readQuoted turns the '' back into one apostrophe.
QString ReportRequest::formula(const QString& name, const QString& value) {
    QString quoted = value;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return name + QStringLiteral("= '") + quoted + QLatin1Char('\'');
}

namespace report {

namespace {

// Reads a quoted text starting at text[pos] (the opening quote); returns the
// position after the closing quote, or -1 when it is not closed.
qsizetype readQuoted(const QString& text, qsizetype pos, QString& out) {
    // The closing quote must be the same character as the opening one, so an apostrophe inside a
    // double-quoted value is an ordinary character.
    const QChar quote = text[pos];
    out.clear();
    for (qsizetype i = pos + 1; i < text.size(); ++i) {
        if (text[i] == quote) {
            // A doubled quote is a literal quote and the scan goes on: for 'a''b' the value is a'b
            // and the result is the position after the last quote.
            if (i + 1 < text.size() && text[i + 1] == quote) {
                out += quote;
                ++i;
                continue;
            }
            return i + 1;
        }
        out += text[i];
    }
    // Reaching the end without a lone closing quote means the value is unterminated; both callers
    // treat -1 as a malformed text.
    return -1;
}

qsizetype skipBlanks(const QString& text, qsizetype pos) {
    while (pos < text.size() && text[pos].isSpace()) {
        ++pos;
    }
    return pos;
}

bool isQuote(QChar c) {
    return c == QLatin1Char('\'') || c == QLatin1Char('"');
}

} // namespace

std::optional<ReportFormula> parseFormula(const QString& text) {
    // Blanks are allowed around '=', so "name='v'", "name = 'v'" and "name= 'v'" give the same
    // name, and capturedEnd(0) lands past any blanks after '='.
    static const QRegularExpression head(QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*=\\s*"));
    const QRegularExpressionMatch match = head.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    ReportFormula formula{match.captured(1), {}};
    const qsizetype start = match.capturedEnd(0);
    // A quoted value must end the text: only blanks may follow the closing quote, so "a= 'x' y" is
    // refused.
    if (start < text.size() && isQuote(text[start])) {
        const qsizetype end = readQuoted(text, start, formula.value);
        if (end < 0 || skipBlanks(text, end) != text.size()) {
            return std::nullopt;
        }
    } else {
        // An unquoted value is the rest of the text trimmed, and may be empty: "a=" gives the
        // value "".
        formula.value = text.mid(start).trimmed();
    }
    return formula;
}

std::optional<QList<SelectionCondition>> parseSelection(const QString& text) {
    static const QRegularExpression field(QStringLiteral(
        "\\{\\s*([A-Za-z_][A-Za-z0-9_]*)\\.([A-Za-z_][A-Za-z0-9_]*)\\s*\\}\\s*=\\s*"));
    // A number is an optional minus, digits and an optional fraction; there is no exponent form.
    static const QRegularExpression number(QStringLiteral("-?[0-9]+(\\.[0-9]+)?"));
    static const QRegularExpression conjunction(QStringLiteral("\\s*and\\s+"),
                                                QRegularExpression::CaseInsensitiveOption);
    QList<SelectionCondition> conditions;
    qsizetype pos = skipBlanks(text, 0);
    // Blank text gives an empty list, meaning no restriction, not nullopt.
    if (pos == text.size()) {
        return conditions;
    }
    for (;;) {
        // AnchorAtOffsetMatchOption makes the match start exactly at pos, so unexpected text
        // before a field fails the parse instead of being skipped.
        const QRegularExpressionMatch f =
            field.match(text, pos, QRegularExpression::NormalMatch,
                        QRegularExpression::AnchorAtOffsetMatchOption);
        if (!f.hasMatch()) {
            return std::nullopt;
        }
        SelectionCondition condition{f.captured(1), f.captured(2), {}};
        pos = f.capturedEnd(0);
        if (pos < text.size() && isQuote(text[pos])) {
            QString value;
            pos = readQuoted(text, pos, value);
            if (pos < 0) {
                return std::nullopt;
            }
            condition.value = value;
        } else {
            const QRegularExpressionMatch n =
                number.match(text, pos, QRegularExpression::NormalMatch,
                             QRegularExpression::AnchorAtOffsetMatchOption);
            if (!n.hasMatch()) {
                return std::nullopt;
            }
            const QString digits = n.captured(0);
            // A number with a fraction stays as its text so no digits are lost, while an integer
            // becomes a qlonglong: "12" gives 12, "-3.50" gives the string "-3.50".
            condition.value =
                n.capturedLength(1) > 0 ? QVariant(digits) : QVariant(digits.toLongLong());
            pos = n.capturedEnd(0);
        }
        conditions.append(condition);
        pos = skipBlanks(text, pos);
        if (pos == text.size()) {
            return conditions;
        }
        const QRegularExpressionMatch a =
            conjunction.match(text, pos, QRegularExpression::NormalMatch,
                              QRegularExpression::AnchorAtOffsetMatchOption);
        // After a value only the end of text or "and" may follow; anything else, such as "or",
        // rejects the whole selection.
        if (!a.hasMatch()) {
            return std::nullopt;
        }
        pos = a.capturedEnd(0);
    }
}

QString selectionText(const QList<SelectionCondition>& conditions) {
    QStringList terms;
    for (const SelectionCondition& c : conditions) {
        QString value = c.value.toString();
        // Only integer types are written bare; everything else is quoted, including fractions
        // parseSelection kept as text, so {t.c}=-3.50 comes back as {t.c}='-3.50'.
        const bool number =
            c.value.typeId() == QMetaType::Int || c.value.typeId() == QMetaType::LongLong ||
            c.value.typeId() == QMetaType::UInt || c.value.typeId() == QMetaType::ULongLong;
        if (!number) {
            value.replace(QLatin1Char('\''), QStringLiteral("''"));
            value = QLatin1Char('\'') + value + QLatin1Char('\'');
        }
        terms << QLatin1Char('{') + c.table + QLatin1Char('.') + c.column + QStringLiteral("}=") +
                     value;
    }
    // Joined with a lower-case " and ", which parseSelection accepts because its conjunction match
    // ignores case.
    return terms.join(QStringLiteral(" and "));
}

} // namespace report
} // namespace velmora
