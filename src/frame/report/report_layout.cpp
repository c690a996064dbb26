/*
 * Turns the text of a report template into a ReportLayout: an optional leading comment that opens
 * with the velmora marker holds settings, named queries, groups and calculated columns, and
 * everything after it becomes the body. ReportLayout::parse strips a byte-order mark, cuts out the
 * header, hands it to HeaderParser together with the file line it starts on, and then checks how
 * deeply the body's sections nest. HeaderParser writes directly into the layout it is given. It
 * remembers which query an indented line continues and, after the last line, checks every query's
 * SQL and settles the margin. Each problem is thrown as a ReportError whose message names the file
 * and, for header problems, the line.
 */
#include "frame/report/report_layout.h"

#include "frame/database.h"
#include "frame/report/report_sql.h"

#include <QRegularExpression>
#include <optional>

namespace velmora {

namespace {

const QLatin1StringView kHeaderStart("<!--velmora");
const QLatin1StringView kHeaderEnd("-->");

// Accepts a number with a dot or comma decimal, optionally spaced from a case-insensitive "mm".
// For example, " 12,5 MM " yields 12.5, while a bare "12" yields nullopt.
std::optional<qreal> millimetres(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^([0-9]+(?:[.,][0-9]+)?)\\s*mm$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    return m.captured(1).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

// Tries names first, then a single width, then width by height. "A4" becomes a sheet, "80mm"
// becomes a roll of 80 by 0, and "62 x 29mm" becomes a label of 62 by 29. The page is written
// before the size check, so a false result still leaves it changed; the caller then throws.
bool parsePage(const QString& value, PageSetup& page) {
    static const struct {
        const char* name;
        QPageSize::PageSizeId id;
    } sheets[] = {{"A3", QPageSize::A3},         {"A4", QPageSize::A4},
                  {"A5", QPageSize::A5},         {"A6", QPageSize::A6},
                  {"Letter", QPageSize::Letter}, {"Legal", QPageSize::Legal}};
    for (const auto& s : sheets) {
        if (value.compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0) {
            page.kind = PageSetup::Kind::Sheet;
            page.sheet = s.id;
            return true;
        }
    }
    if (const auto width = millimetres(value)) {
        page.kind = PageSetup::Kind::Roll;
        page.sizeMm = QSizeF(*width, 0);
        // "0mm" matches the pattern but is refused here.
        return *width > 0;
    }
    static const QRegularExpression label(
        QStringLiteral("^([0-9]+(?:[.,][0-9]+)?)\\s*x\\s*([0-9]+(?:[.,][0-9]+)?)\\s*mm$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = label.match(value);
    if (m.hasMatch()) {
        const qreal w = m.captured(1).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
        const qreal h = m.captured(2).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
        page.kind = PageSetup::Kind::Label;
        page.sizeMm = QSizeF(w, h);
        return w > 0 && h > 0;
    }
    return false;
}

// Reads the header one line at a time and must be used once per layout, because parse() ends with
// finish(), which validates the accumulated queries.
class HeaderParser {
public:
    HeaderParser(ReportLayout& layout, int firstLine) : layout_(layout), lineNumber_(firstLine) {}

    void parse(const QString& header) {
        // Lines are split on '\n' with a trailing '\r' chopped, so CRLF files work and lineNumber_
        // keeps matching the file's own line numbers.
        for (QString line : header.split(QLatin1Char('\n'))) {
            if (line.endsWith(QLatin1Char('\r'))) {
                line.chop(1);
            }
            parseLine(line);
            ++lineNumber_;
        }
        finish();
    }

private:
    [[noreturn]] void fail(const QString& reason) const {
        throw ReportError(QStringLiteral("Il report ") + layout_.fileName +
                          QStringLiteral(" ha un'intestazione non valida alla riga ") +
                          QString::number(lineNumber_) + QStringLiteral(": ") + reason);
    }

    void parseLine(const QString& line) {
        const QString trimmed = line.trimmed();
        // A blank or '#' line ends any continuation, so an indented line placed after it fails.
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'))) {
            current_ = -1;
            return;
        }
        // Indentation is tested on the untrimmed line. The line cannot be empty here because its
        // trimmed form is not. Continuations are joined to the query with a single space.
        if (line.front().isSpace()) {
            if (current_ < 0) {
                fail(QStringLiteral("riga rientrata che non continua una richiesta"));
            }
            layout_.queries[current_].sql += QLatin1Char(' ') + trimmed;
            return;
        }
        current_ = -1;
        static const QRegularExpression setting(
            QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*)\\s*:\\s*(.*)$"));
        static const QRegularExpression definition(
            QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*)\\s*=\\s*(.*)$"));
        static const QRegularExpression calculation(
            QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*)\\.([A-Za-z_][A-Za-z0-9_]*)\\s*=\\s*(.*)$"));
        // The setting pattern is tried first, so "title: a = b" is a title. A dotted name cannot
        // match the definition pattern, so "orders.total = ..." reaches the calculation branch.
        if (const QRegularExpressionMatch m = setting.match(trimmed); m.hasMatch()) {
            applySetting(m.captured(1).toLower(), m.captured(2).trimmed());
        } else if (const QRegularExpressionMatch d = definition.match(trimmed); d.hasMatch()) {
            define(d.captured(1), d.captured(2).trimmed());
        } else if (const QRegularExpressionMatch c = calculation.match(trimmed); c.hasMatch()) {
            calculate(c.captured(1).toLower(), c.captured(2).toLower(), c.captured(3).trimmed());
        } else {
            fail(QStringLiteral("attesa un'impostazione (nome: valore), una richiesta "
                                "(nome = SELECT ...) o una colonna calcolata "
                                "(richiesta.colonna = espressione)"));
        }
    }

    void applySetting(const QString& key, const QString& value) {
        if (key == QLatin1String("title")) {
            layout_.title = value;
        } else if (key == QLatin1String("page")) {
            if (!parsePage(value, layout_.page)) {
                fail(QStringLiteral("formato di pagina sconosciuto: ") + value);
            }
        } else if (key == QLatin1String("orientation")) {
            const QString v = value.toLower();
            if (v == QLatin1String("landscape") || v == QLatin1String("orizzontale")) {
                layout_.page.orientation = QPageLayout::Landscape;
            } else if (v == QLatin1String("portrait") || v == QLatin1String("verticale")) {
                layout_.page.orientation = QPageLayout::Portrait;
            } else {
                fail(QStringLiteral("orientamento sconosciuto: ") + value);
            }
        } else if (key == QLatin1String("margins")) {
            // Only one value is accepted. It is kept aside and applied in finish(), so "margins"
            // and "page" may come in either order.
            margin_ = millimetres(value);
            if (!margin_) {
                fail(QStringLiteral("margine non valido (esempio: 10mm): ") + value);
            }
        } else if (key == QLatin1String("money")) {
            // Empty entries are skipped and names are stored lowercased. A name given twice is
            // appended twice.
            for (const QString& name : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                if (!Database::isIdentifier(name.trimmed())) {
                    fail(QStringLiteral("nome di colonna non valido: ") + name.trimmed());
                }
                layout_.moneyColumns << name.trimmed().toLower();
            }
        } else {
            fail(QStringLiteral("impostazione sconosciuta: ") + key);
        }
    }

    // Queries and groups share one namespace, compared without regard to case, so "Orders" clashes
    // with "orders".
    bool nameTaken(const QString& name) const {
        for (const LayoutQuery& q : layout_.queries) {
            if (q.name.compare(name, Qt::CaseInsensitive) == 0) {
                return true;
            }
        }
        for (const LayoutGroup& g : layout_.groups) {
            if (g.name.compare(name, Qt::CaseInsensitive) == 0) {
                return true;
            }
        }
        return false;
    }

    void define(const QString& name, const QString& rest) {
        if (nameTaken(name)) {
            fail(QStringLiteral("il nome ") + name + QStringLiteral(" è già usato"));
        }
        // The form is "name = group source by col1, col2". The source must be a query defined on
        // an earlier line; both sides are lowercased, so the comparison is effectively
        // case-insensitive.
        static const QRegularExpression group(
            QStringLiteral("^group\\s+([A-Za-z_][A-Za-z0-9_]*)\\s+by\\s+(.+)$"),
            QRegularExpression::CaseInsensitiveOption);
        if (const QRegularExpressionMatch g = group.match(rest); g.hasMatch()) {
            LayoutGroup def{name.toLower(), g.captured(1).toLower(), {}};
            bool known = false;
            for (const LayoutQuery& q : layout_.queries) {
                known = known || q.name == def.source;
            }
            if (!known) {
                fail(QStringLiteral("il raggruppamento ") + name +
                     QStringLiteral(" si riferisce a una richiesta non definita prima: ") +
                     g.captured(1));
            }
            for (const QString& column : g.captured(2).split(QLatin1Char(','))) {
                if (!Database::isIdentifier(column.trimmed())) {
                    fail(QStringLiteral("nome di colonna non valido: ") + column.trimmed());
                }
                def.columns << column.trimmed().toLower();
            }
            layout_.groups.append(def);
            return;
        }
        // Any other right-hand side is taken as query SQL and is not checked until finish(). The
        // index of the new query is also recorded in queryLines_, which stays parallel to queries
        // so errors can point back to the defining line.
        layout_.queries.append({name.toLower(), rest});
        current_ = layout_.queries.size() - 1;
        queryLines_.append(lineNumber_);
    }

    // The query must already be defined, each query.column pair may appear only once, and the
    // expression must parse; the parser's own message is appended to the failure.
    void calculate(const QString& query, const QString& column, const QString& text) {
        bool known = false;
        for (const LayoutQuery& q : layout_.queries) {
            known = known || q.name == query;
        }
        if (!known) {
            fail(QStringLiteral("la colonna calcolata ") + query + QLatin1Char('.') + column +
                 QStringLiteral(" si riferisce a una richiesta non definita prima: ") + query);
        }
        for (const LayoutCalculation& c : layout_.calculations) {
            if (c.query == query && c.column == column) {
                fail(QStringLiteral("la colonna calcolata ") + query + QLatin1Char('.') + column +
                     QStringLiteral(" è già definita"));
            }
        }
        QString error;
        const auto parsed = report::Calculation::parse(text, &error);
        if (!parsed) {
            fail(QStringLiteral("colonna calcolata ") + query + QLatin1Char('.') + column +
                 QStringLiteral(": ") + error);
        }
        layout_.calculations.append({query, column, text, *parsed});
    }

    // Queries are checked only after every continuation line has been joined. lineNumber_ is
    // rewound so the error points at the line where the failing query was named.
    void finish() {
        for (qsizetype i = 0; i < layout_.queries.size(); ++i) {
            const QString reason = report::checkLayoutQuery(layout_.queries[i].sql);
            if (!reason.isEmpty()) {
                lineNumber_ = queryLines_[i];
                fail(QStringLiteral("richiesta ") + layout_.queries[i].name + QStringLiteral(": ") +
                     reason);
            }
        }
        // Rolls and labels default to a 3 mm margin, sheets to 12 mm; an explicit "margins"
        // setting overrides both.
        const bool small = layout_.page.kind != PageSetup::Kind::Sheet;
        layout_.page.marginMm = margin_.value_or(small ? 3.0 : 12.0);
    }

    ReportLayout& layout_;
    int lineNumber_;
    // A value of -1 means no query is open. Any line that is not indented resets it, and only a
    // new query definition sets it again.
    qsizetype current_ = -1; // the query that an indented line continues
    QList<int> queryLines_;
    std::optional<qreal> margin_;
};

} // namespace

namespace {

// Sections nest deeper than any paper needs only in a damaged or hostile
// file; the renderer would run out of stack on them.
void refuseDeepSections(const QString& body, const QString& fileName) {
    // Opening tags "{{#" and "{{^" add one level and "{{/" removes one. For example,
    // "{{#a}}{{#b}}{{/b}}{{/a}}" peaks at depth 2.
    static const QRegularExpression tag(QStringLiteral("\\{\\{\\s*([#^/])"));
    int depth = 0;
    auto it = tag.globalMatch(body);
    while (it.hasNext()) {
        const QChar kind = it.next().captured(1).at(0);
        depth += kind == QLatin1Char('/') ? -1 : 1;
        if (depth > ReportLayout::kMaxSectionDepth) {
            throw ReportError(QStringLiteral("Il report ") + fileName +
                              QStringLiteral(" ha sezioni annidate oltre %1 livelli")
                                  .arg(ReportLayout::kMaxSectionDepth));
        }
    }
}

} // namespace

ReportLayout ReportLayout::parse(const QString& text, const QString& fileName) {
    // The size cap is checked before any parsing work is done.
    if (text.size() > kMaxSize) {
        throw ReportError(QStringLiteral("Il report ") + fileName +
                          QStringLiteral(" è troppo grande per essere un modello di stampa"));
    }
    ReportLayout layout;
    layout.fileName = fileName;
    QString rest = text;
    if (rest.startsWith(QChar(0xFEFF))) {
        rest.remove(0, 1);
    }
    // The header marker counts only when it is the first non-whitespace text and is compared
    // without regard to case; otherwise the whole text is body.
    const qsizetype start = rest.indexOf(QRegularExpression(QStringLiteral("\\S")));
    if (start >= 0 &&
        rest.mid(start, kHeaderStart.size()).compare(kHeaderStart, Qt::CaseInsensitive) == 0) {
        const qsizetype headerBegin = start + kHeaderStart.size();
        const qsizetype headerEnd = rest.indexOf(kHeaderEnd, headerBegin);
        if (headerEnd < 0) {
            throw ReportError(QStringLiteral("Il report ") + fileName +
                              QStringLiteral(" ha un'intestazione non chiusa da -->"));
        }
        const int firstLine = static_cast<int>(rest.left(headerBegin).count(QLatin1Char('\n'))) + 1;
        HeaderParser(layout, firstLine).parse(rest.mid(headerBegin, headerEnd - headerBegin));
        // One line break after "-->" is dropped so the body does not begin with an empty line.
        rest = rest.mid(headerEnd + kHeaderEnd.size());
        if (rest.startsWith(QStringLiteral("\r\n"))) {
            rest.remove(0, 2);
        } else if (rest.startsWith(QLatin1Char('\n'))) {
            rest.remove(0, 1);
        }
    }
    refuseDeepSections(rest, fileName);
    layout.body = rest;
    return layout;
}

} // namespace velmora
