/*
 * Finds where a layout's SQL reads tables and rewrites those places to apply a report's selection.
 * A tokenizer splits the text into words, quoted names, strings, numbers, blanks, comments and
 * one-character symbols, so keywords, commas or ';' inside strings and comments are never taken
 * for structure. The tokens cover the text without gaps, so joining their texts gives the input
 * back exactly. tableReferences scans the tokens once, tracking parenthesis depth and the depths
 * whose FROM list is open, to find each table name and its alias. tablesRead, checkLayoutQuery and
 * restrict all work on these tokens; restrict copies each token through unchanged except the table
 * references it wraps in a filtered subquery.
 */
#include "frame/report/report_sql.h"

#include <QSet>

namespace velmora::report {

namespace {

// Blanks and comments are not significant: the scanners skip them, but restrict still copies their
// text through.
struct Token {
    enum Kind { Word, QuotedName, String, Number, Space, Comment, Symbol };
    Kind kind;
    QString text;

    bool significant() const { return kind != Space && kind != Comment; }
    // The comparison ignores case, so from, From and FROM all match "FROM".
    bool isWord(const char* word) const {
        return kind == Word && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(char c) const { return kind == Symbol && text == QLatin1Char(c); }
    // The name without its quotes ("x", [x] or `x`).
    QString name() const { return kind == QuotedName ? text.mid(1, text.size() - 2) : text; }
};

bool isWordStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_');
}

bool isWordChar(QChar c) {
    // '$' may continue a word but not start one, so a$b is one word, while a leading '$' is first
    // tried as a dollar-quote tag.
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Reads up to the closing character; a doubled closing character inside
// stands for itself (SQL strings and quoted names).
qsizetype quotedEnd(const QString& sql, qsizetype start, QChar close) {
    // A quote is the start index; for ']' a second ']' is not an escape and always closes. An
    // unclosed quote runs to the end of the text as one token, e.g. 'it''s' is one string.
    qsizetype i = start + 1;
    while (i < sql.size()) {
        if (sql[i] == close) {
            if (close != QLatin1Char(']') && i + 1 < sql.size() && sql[i + 1] == close) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return sql.size();
}

// The length of a dollar-quote tag ($$ or $name$) starting at sql[start]; 0 when none.
qsizetype dollarTagLength(const QString& sql, qsizetype start) {
    if (sql[start] != QLatin1Char('$')) {
        return 0;
    }
    // A tag name is letters or underscores, with digits allowed after its first character, so "$1"
    // is no tag: it becomes a '$' symbol and the number 1.
    qsizetype i = start + 1;
    while (i < sql.size() && (sql[i].isLetter() || sql[i] == QLatin1Char('_') ||
                              (i > start + 1 && sql[i].isDigit()))) {
        ++i;
    }
    // The length counts both dollars: "$$" gives 2 and "$ab$" gives 4.
    return i < sql.size() && sql[i] == QLatin1Char('$') ? i + 1 - start : 0;
}

QList<Token> tokenize(const QString& sql) {
    QList<Token> tokens;
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        const QChar c = sql[i];
        qsizetype end = i + 1;
        Token::Kind kind = Token::Symbol;
        if (c.isSpace()) {
            while (end < n && sql[end].isSpace()) {
                ++end;
            }
            kind = Token::Space;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            while (end < n && sql[end] != QLatin1Char('\n')) {
                ++end;
            }
            kind = Token::Comment;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const qsizetype close = sql.indexOf(QStringLiteral("*/"), i + 2);
            // An unclosed block comment swallows the rest of the text.
            end = close < 0 ? n : close + 2;
            kind = Token::Comment;
        } else if (c == QLatin1Char('\'')) {
            end = quotedEnd(sql, i, c);
            kind = Token::String;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('`')) {
            end = quotedEnd(sql, i, c);
            kind = Token::QuotedName;
        } else if (c == QLatin1Char('[')) {
            end = quotedEnd(sql, i, QLatin1Char(']'));
            kind = Token::QuotedName;
        } else if (const qsizetype tag = dollarTagLength(sql, i); tag > 0) {
            // PostgreSQL's $tag$ ... $tag$ string: a ';' inside is no end of statement.
            const qsizetype close = sql.indexOf(sql.mid(i, tag), i + tag);
            // An unclosed dollar string likewise runs to the end of the text.
            end = close < 0 ? n : close + tag;
            kind = Token::String;
        } else if (isWordStart(c)) {
            while (end < n && isWordChar(sql[end])) {
                ++end;
            }
            kind = Token::Word;
        } else if (c.isDigit()) {
            // Dots are taken with the digits, so "1.2.3" is one Number token; an exponent sign is
            // not.
            while (end < n && (sql[end].isDigit() || sql[end] == QLatin1Char('.'))) {
                ++end;
            }
            kind = Token::Number;
        }
        // Any other character is a one-character Symbol (end stays i + 1), which is how '(', ')',
        // ',', ';' and '?' are seen.
        tokens.append({kind, sql.mid(i, end - i)});
        i = end;
    }
    return tokens;
}

// Words after a table name that are not its alias.
bool endsTableReference(const Token& token) {
    static const QSet<QString> words{
        QStringLiteral("WHERE"),  QStringLiteral("GROUP"),   QStringLiteral("ORDER"),
        QStringLiteral("HAVING"), QStringLiteral("LIMIT"),   QStringLiteral("OFFSET"),
        QStringLiteral("UNION"),  QStringLiteral("EXCEPT"),  QStringLiteral("INTERSECT"),
        QStringLiteral("JOIN"),   QStringLiteral("INNER"),   QStringLiteral("LEFT"),
        QStringLiteral("RIGHT"),  QStringLiteral("FULL"),    QStringLiteral("OUTER"),
        QStringLiteral("CROSS"),  QStringLiteral("NATURAL"), QStringLiteral("ON"),
        QStringLiteral("USING"),  QStringLiteral("WINDOW"),  QStringLiteral("FETCH"),
        QStringLiteral("FOR"),    QStringLiteral("SELECT")};
    // Symbols, strings and numbers also end the reference. The caller accepts a quoted name as an
    // alias before asking, so "FROM conti c WHERE" gives the alias c and "FROM conti WHERE" none.
    return token.kind != Token::Word || words.contains(token.text.toUpper());
}

// Words that close the FROM list of their level.
bool endsFromList(const Token& token) {
    static const QSet<QString> words{
        QStringLiteral("WHERE"),  QStringLiteral("GROUP"),     QStringLiteral("ORDER"),
        QStringLiteral("HAVING"), QStringLiteral("LIMIT"),     QStringLiteral("UNION"),
        QStringLiteral("EXCEPT"), QStringLiteral("INTERSECT"), QStringLiteral("WINDOW")};
    // JOIN, ON and USING are left out here, so the FROM list stays open and a comma after a join
    // still introduces a table.
    return token.kind == Token::Word && words.contains(token.text.toUpper());
}

// first and last span the whole reference, letting restrict replace the table together with its
// alias.
struct TableRef {
    qsizetype first; // index of the table's token
    qsizetype last;  // index of the last token of the reference (table or alias)
    QString name;    // as written, without quotes
    QString alias;   // empty when none
};

// Returns tokens.size() when only blanks and comments remain.
qsizetype nextSignificant(const QList<Token>& tokens, qsizetype from) {
    while (from < tokens.size() && !tokens[from].significant()) {
        ++from;
    }
    return from;
}

QList<TableRef> tableReferences(const QList<Token>& tokens) {
    QList<TableRef> refs;
    // A stack of depths: a subquery's FROM list is pushed above the outer one and popped at its
    // closing parenthesis.
    QList<int> fromLevels; // paren depths whose FROM list is open
    int depth = 0;
    bool expectTable = false;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (!t.significant()) {
            continue;
        }
        // A word or quoted name right after FROM, JOIN or a list comma is a table; SELECT or
        // LATERAL there only cancel the expectation, like any other token.
        if (expectTable && (t.kind == Token::Word || t.kind == Token::QuotedName) &&
            !t.isWord("SELECT") && !t.isWord("LATERAL")) {
            TableRef ref{i, i, t.name(), {}};
            qsizetype next = nextSignificant(tokens, i + 1);
            // After AS, whatever significant token follows is taken as the alias.
            if (next < tokens.size() && tokens[next].isWord("AS")) {
                const qsizetype alias = nextSignificant(tokens, next + 1);
                if (alias < tokens.size()) {
                    ref.alias = tokens[alias].name();
                    ref.last = alias;
                }
            } else if (next < tokens.size() && (tokens[next].kind == Token::QuotedName ||
                                                !endsTableReference(tokens[next]))) {
                ref.alias = tokens[next].name();
                ref.last = next;
            }
            refs.append(ref);
            // Jumping to ref.last keeps the alias from being read as a keyword or as another
            // table.
            i = ref.last;
            expectTable = false;
            continue;
        }
        // Any other significant token cancels the expectation, so in "FROM (SELECT * FROM t) x"
        // only t is recorded and x is not.
        expectTable = false;
        if (t.isSymbol('(')) {
            ++depth;
        } else if (t.isSymbol(')')) {
            // A closing parenthesis drops the lists opened at its depth or deeper: in "FROM
            // (SELECT a FROM t) s, u" the inner list closes at ')' and the comma at depth 0 then
            // makes u a table.
            while (!fromLevels.isEmpty() && fromLevels.last() >= depth) {
                fromLevels.removeLast();
            }
            --depth;
        } else if (t.isWord("FROM")) {
            fromLevels.append(depth);
            expectTable = true;
        } else if (t.isWord("JOIN")) {
            expectTable = true;
        } else if (t.isSymbol(',') && !fromLevels.isEmpty() && fromLevels.last() == depth) {
            expectTable = true;
        } else if (endsFromList(t) && !fromLevels.isEmpty() && fromLevels.last() == depth) {
            fromLevels.removeLast();
        }
    }
    return refs;
}

} // namespace

QStringList tablesRead(const QString& sql) {
    QStringList names;
    for (const TableRef& ref : tableReferences(tokenize(sql))) {
        // Lower-cased names, so tables differing only in case or quoting count once, kept in the
        // order first seen.
        const QString name = ref.name.toLower();
        if (!names.contains(name)) {
            names.append(name);
        }
    }
    return names;
}

QString checkLayoutQuery(const QString& sql) {
    const QList<Token> tokens = tokenize(sql);
    const qsizetype first = nextSignificant(tokens, 0);
    // Text of only blanks or comments counts as empty.
    if (first >= tokens.size()) {
        return QStringLiteral("la richiesta è vuota");
    }
    for (qsizetype i = first; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        // A '?' inside a string or comment is part of that token, so only a bare placeholder is
        // refused, leaving restrict's own marks the only ones to bind.
        if (t.isSymbol('?')) {
            return QStringLiteral("la richiesta non può contenere il segno ?");
        }
        // A final ';' followed only by blanks or comments is accepted; "SELECT 1; SELECT 2" is
        // not.
        if (t.isSymbol(';') && nextSignificant(tokens, i + 1) < tokens.size()) {
            return QStringLiteral("la richiesta deve essere una sola istruzione");
        }
    }
    return {};
}

RestrictedQuery restrict(const QString& sql, const QList<SelectionCondition>& conditions) {
    RestrictedQuery out;
    // No conditions: the text comes back unchanged with no parameters.
    if (conditions.isEmpty()) {
        out.sql = sql;
        return out;
    }
    const QList<Token> tokens = tokenize(sql);
    const QList<TableRef> refs = tableReferences(tokens);
    // References are in token order, so r advances together with i and each reference is met once.
    qsizetype r = 0;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        while (r < refs.size() && refs[r].first < i) {
            ++r;
        }
        if (r < refs.size() && refs[r].first == i) {
            const TableRef& ref = refs[r];
            QStringList terms;
            QVariantList params;
            for (const SelectionCondition& c : conditions) {
                // Tables match case-insensitively on the name without quotes. Several conditions
                // on one table join with AND, and references are handled left to right, so params
                // follow the order of the '?' marks.
                if (c.table.compare(ref.name, Qt::CaseInsensitive) == 0) {
                    terms << c.column + QStringLiteral(" = ?");
                    params << c.value;
                }
            }
            if (!terms.isEmpty()) {
                // The table keeps its original quoting, and the alias falls back to the bare name
                // so the rest of the query still resolves: "FROM conti c" with {conti.id}=5 gives
                // "FROM (SELECT * FROM conti WHERE id = ?) AS c" and params [5].
                out.sql += QStringLiteral("(SELECT * FROM ") + tokens[i].text +
                           QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND ")) +
                           QStringLiteral(") AS ") + (ref.alias.isEmpty() ? ref.name : ref.alias);
                out.params += params;
                // Skipping to ref.last drops the original alias tokens and the blanks before them,
                // since the new AS clause replaces them.
                i = ref.last;
                continue;
            }
        }
        // Every other token, comments and spacing included, is copied as written.
        out.sql += tokens[i].text;
    }
    return out;
}

} // namespace velmora::report
