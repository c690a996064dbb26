/*
 * Renders a report layout into HTML with Mustache templates and delivers it as a PDF, a direct
 * print or a preview. render reads and parses the layout, refuses unescaped tags and bad
 * selections, then builds one root Data object holding business values from Configurazione, the
 * title and print date, each query's rows as Cells with their _count and _sum, computed columns,
 * groups, formulas and the caller's values. Each value is set under three names (shown text, _raw,
 * has_), and LayoutContext looks names up without regard to case. run wraps render, chooses the
 * destination and turns any ReportError into a message for the user.
 */
#include "frame/report/report_engine.h"

#include "frame/database.h"
#include "frame/decimal.h"
#include "frame/dialogs.h"
#include "frame/input_rules.h"
#include "frame/paths.h"
#include "frame/report/report_sql.h"
#include "frame/schema.h"
#include "frame/sql_dialect.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlField>
#include <QSqlRecord>
#include <kainjow/mustache.hpp>
#include <optional>

namespace velmora::report {

namespace {

namespace mu = kainjow::mustache;
using Data = mu::data;

// How a column's values are shown.
enum class Kind { Money, Quantity, Integer, Date, DateTime, YesNo, Text, Automatic };

// Maps a schema column type to the way its values are shown: Number and Double are quantities, and
// any type the switch does not handle falls back to Automatic, which is then decided from each
// value.
Kind kindOf(ColumnType type) {
    switch (type) {
    case ColumnType::Currency:
        return Kind::Money;
    case ColumnType::Number:
    case ColumnType::Double:
        return Kind::Quantity;
    case ColumnType::Int16:
    case ColumnType::Int32:
    case ColumnType::Counter:
        return Kind::Integer;
    case ColumnType::Date:
        return Kind::Date;
    case ColumnType::DateTime:
        return Kind::DateTime;
    case ColumnType::YesNo:
        return Kind::YesNo;
    case ColumnType::Text:
    case ColumnType::Memo:
        return Kind::Text;
    }
    return Kind::Automatic;
}

// The column types of every table the program creates, by lower-case names.
const QHash<QString, QHash<QString, Kind>>& knownColumns() {
    // Built once, on the first call, from the main and temporary table definitions and shared
    // afterwards; a function-local static is initialised only once, even with several threads.
    static const QHash<QString, QHash<QString, Kind>> columns = [] {
        QHash<QString, QHash<QString, Kind>> all;
        for (const TableDef& table : schema::mainTables() + schema::tempTables()) {
            QHash<QString, Kind>& kinds = all[table.name.toLower()];
            for (const ColumnDef& column : table.columns) {
                kinds.insert(column.name.toLower(), kindOf(column.type));
            }
        }
        return all;
    }();
    return columns;
}

// The layout's money list takes precedence over the schema. Otherwise the tables are tried in the
// order tablesRead gives them, and the first table that defines the column sets its kind. The
// column name arrives lower-cased from runQuery, matching the keys knownColumns builds.
Kind columnKind(const QString& column, const QStringList& tables, const QStringList& money) {
    if (money.contains(column)) {
        return Kind::Money;
    }
    const auto& known = knownColumns();
    for (const QString& table : tables) {
        const auto t = known.constFind(table);
        if (t != known.cend()) {
            const auto c = t->constFind(column);
            if (c != t->cend()) {
                return *c;
            }
        }
    }
    return Kind::Automatic;
}

// One value as the layout sees it.
struct Cell {
    QString shown;                 // formatted the Italian way
    QString raw;                   // as stored: "1234.5", "2026-03-14"
    bool present = false;          // not empty, not zero, not false
    std::optional<bool> flag;      // yes/no columns
    std::optional<Decimal> number; // numeric columns, for the sums
    Kind kind = Kind::Text;
};

// The pattern demands exactly yyyy-MM-dd, and QDate then rejects days that do not exist, such as a
// 30th of February.
bool isIsoDate(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    return pattern.match(text).hasMatch() && QDate::fromString(text, Qt::ISODate).isValid();
}

// Only for columns with no declared kind, and decided separately for each value from the driver's
// type. A text becomes a date only when it is a real ISO day; anything else stays text, so numeric
// text in an Automatic column is neither formatted nor summed.
Kind automaticKind(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        return Kind::YesNo;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
        return Kind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return Kind::Quantity;
    case QMetaType::QDate:
        return Kind::Date;
    case QMetaType::QDateTime:
        return Kind::DateTime;
    default:
        return isIsoDate(value.toString()) ? Kind::Date : Kind::Text;
    }
}

// Text is trimmed, lower-cased and compared with 1, true, -1, si and sì; any other text, "yes"
// included, is false. Non-text values use QVariant's bool conversion, so a numeric -1 is true.
bool toFlag(const QVariant& value) {
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed().toLower();
        return text == QLatin1String("1") || text == QLatin1String("true") ||
               text == QLatin1String("-1") || text == QLatin1String("si") ||
               text == QLatin1String("sì");
    }
    return value.toBool();
}

// A declared kind is kept even for a null value, while an Automatic column decides value by value,
// so one column may mix kinds across rows. A null leaves shown and raw empty and present false,
// except in yes/no columns, where null counts as false.
Cell makeCell(Kind declared, const QVariant& value) {
    Cell cell;
    cell.kind = declared == Kind::Automatic && !value.isNull() ? automaticKind(value) : declared;
    if (cell.kind == Kind::YesNo) {
        cell.flag = !value.isNull() && toFlag(value);
        cell.present = *cell.flag;
        // A flag's raw text is always "1" or "0", whatever form the database stored.
        cell.raw = *cell.flag ? QStringLiteral("1") : QStringLiteral("0");
        return cell;
    }
    if (value.isNull()) {
        return cell;
    }
    const QString text = value.toString();
    cell.shown = text;
    cell.raw = text;
    cell.present = !text.trimmed().isEmpty();
    switch (cell.kind) {
    case Kind::Money:
    case Kind::Quantity:
    case Kind::Integer: {
        const Decimal number = Decimal::fromVariant(value);
        // A string value counts as a number only when Decimal::parse also reads it, so "12.50"
        // becomes a number while a text such as "n/d" is kept as shown text with present set to
        // true.
        const bool numeric = value.typeId() != QMetaType::QString || Decimal::parse(text);
        if (!numeric) {
            break; // a text in a numeric column is shown as it is
        }
        cell.number = number;
        cell.raw = number.toPlainString();
        // A zero counts as not present, so a {{#has_x}} section hides it.
        cell.present = !number.isZero();
        cell.shown = cell.kind == Kind::Money      ? input::formatAmount(number)
                     : cell.kind == Kind::Quantity ? input::formatQuantity(number)
                                                   : number.toPlainString();
        break;
    }
    case Kind::Date: {
        // When no valid date comes out, shown and raw keep the text exactly as it was read.
        const QDate day = SqlDialect::toDate(value);
        if (day.isValid()) {
            cell.shown = day.toString(QStringLiteral("dd/MM/yyyy"));
            cell.raw = day.toString(Qt::ISODate);
        }
        break;
    }
    case Kind::DateTime: {
        // Falls back to parsing the text as an ISO date-time when the driver's value does not
        // convert.
        QDateTime moment = value.toDateTime();
        if (!moment.isValid()) {
            moment = QDateTime::fromString(text, Qt::ISODate);
        }
        if (moment.isValid()) {
            cell.shown = moment.toString(QStringLiteral("dd/MM/yyyy hh:mm"));
            cell.raw = moment.toString(Qt::ISODate);
        }
        break;
    }
    case Kind::YesNo:
    case Kind::Text:
    case Kind::Automatic:
        break;
    }
    return cell;
}

// The Mustache library works on std::string; QString::toStdString gives UTF-8.
std::string utf8(const QString& text) {
    return text.toStdString();
}

// Each value becomes three keys: the name itself (a bool for yes/no cells, so sections can test
// it, otherwise the shown text), name_raw and has_name. A money column "totale" holding 0 sets
// totale to the formatted zero, totale_raw to its plain form and has_totale to false.
void setCell(Data& object, const QString& name, const Cell& cell) {
    if (cell.flag) {
        object.set(utf8(name), Data(*cell.flag));
    } else {
        object.set(utf8(name), Data(utf8(cell.shown)));
    }
    object.set(utf8(name + QStringLiteral("_raw")), Data(utf8(cell.raw)));
    object.set(utf8(QStringLiteral("has_") + name), Data(cell.present));
}

void setText(Data& object, const QString& name, const QString& value) {
    Cell cell;
    cell.shown = value;
    cell.raw = value;
    cell.present = !value.trimmed().isEmpty();
    setCell(object, name, cell);
}

// The rows of one query, with their column names in lower case.
struct Table {
    // Parallel to every row: rows[i][c] belongs to columns[c], and a computed column is appended
    // to both.
    QStringList columns;
    QList<QList<Cell>> rows;
};

Data rowData(const QStringList& columns, const QList<Cell>& row) {
    Data object(Data::type::object);
    for (qsizetype i = 0; i < columns.size(); ++i) {
        setCell(object, columns[i], row[i]);
    }
    return object;
}

// A number as the layout sees it, formatted for its kind.
Cell numberCell(Decimal value, Kind kind) {
    Cell cell;
    cell.kind = kind;
    cell.number = value;
    cell.raw = value.toPlainString();
    cell.present = !value.isZero();
    // Money is formatted as an amount, Integer as plain digits, and anything else as a quantity.
    cell.shown = kind == Kind::Money     ? input::formatAmount(value)
                 : kind == Kind::Integer ? value.toPlainString()
                                         : input::formatQuantity(value);
    return cell;
}

// The sum of a numeric column over some rows, in exact decimals; nullopt when
// no row has a number there.
std::optional<Cell> columnSum(const QList<QList<Cell>>& rows, qsizetype column) {
    // Only cells that hold a number take part, so text in a numeric column is skipped. Quantity
    // cells holding 2 and 1.5 sum to 3.5.
    Decimal sum;
    bool numeric = false;
    bool money = false;
    bool whole = true;
    for (const QList<Cell>& row : rows) {
        if (row[column].number) {
            sum += *row[column].number;
            numeric = true;
            money = money || row[column].kind == Kind::Money;
            whole = whole && row[column].kind == Kind::Integer;
        }
    }
    if (!numeric) {
        return std::nullopt;
    }
    // The sum is money if any counted cell was money, Integer only if every counted cell was
    // Integer, and a quantity otherwise.
    return numberCell(sum, money ? Kind::Money : whole ? Kind::Integer : Kind::Quantity);
}

// The sums of the numeric columns over some rows.
Data sumsData(const Table& table, const QList<QList<Cell>>& rows) {
    // A column with no numeric cell is not set at all in the sums object.
    Data object(Data::type::object);
    for (qsizetype c = 0; c < table.columns.size(); ++c) {
        if (const auto sum = columnSum(rows, c)) {
            setCell(object, table.columns[c], *sum);
        }
    }
    return object;
}

// Every row of a list knows whether it is the first or the last.
void markPosition(Data& row, qsizetype index, qsizetype count) {
    // With a single row, both flags are true.
    row.set("is_first", Data(index == 0));
    row.set("is_last", Data(index == count - 1));
}

Data listData(const Table& table, const QList<QList<Cell>>& rows) {
    Data list(Data::type::list);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        Data row = rowData(table.columns, rows[i]);
        markPosition(row, i, rows.size());
        list.push_back(row);
    }
    return list;
}

// Sets name (the rows), name_count and name_sum.
void setRows(Data& object, const QString& name, const Table& table,
             const QList<QList<Cell>>& rows) {
    // The count is set as text, like every other value, for example "3".
    object.set(utf8(name), listData(table, rows));
    object.set(utf8(name + QStringLiteral("_count")), Data(utf8(QString::number(rows.size()))));
    object.set(utf8(name + QStringLiteral("_sum")), sumsData(table, rows));
}

// Every grouping column must be one the source query returns; otherwise the report stops with an
// error naming that column.
Data groupData(const ReportLayout& layout, const LayoutGroup& group, const Table& table) {
    QList<qsizetype> keys;
    for (const QString& column : group.columns) {
        const qsizetype index = table.columns.indexOf(column);
        if (index < 0) {
            throw ReportError(QStringLiteral("Il report ") + layout.fileName +
                              QStringLiteral(" raggruppa la richiesta \"") + group.source +
                              QStringLiteral("\" per la colonna ") + column +
                              QStringLiteral(", che la richiesta non legge"));
        }
        keys << index;
    }
    // Consecutive rows with the same key values make one group.
    QList<QList<QList<Cell>>> groups;
    QStringList currentKey;
    for (const QList<Cell>& row : table.rows) {
        QStringList key;
        for (const qsizetype k : keys) {
            key << row[k].raw;
        }
        // Rows are not sorted here, so the query's own order decides the groups: keys A, A, B, A
        // give three groups, not two. Keys are compared on their raw values.
        if (groups.isEmpty() || key != currentKey) {
            groups.append(QList<QList<Cell>>());
        }
        currentKey = key;
        groups.last().append(row);
    }
    Data list(Data::type::list);
    for (qsizetype i = 0; i < groups.size(); ++i) {
        // Each group item carries its first row's columns at its top level, plus that group's rows
        // under the source query's name with _count and _sum over those rows only.
        Data item = rowData(table.columns, groups[i].first());
        setRows(item, group.source, table, groups[i]);
        markPosition(item, i, groups.size());
        list.push_back(item);
    }
    return list;
}

// Name lookups as the layouts expect them: without regard to case, and a
// dotted name that meets a list looks into its first row ({{testa.tavolo}}).
class LayoutContext : public mu::basic_context<std::string> {
public:
    explicit LayoutContext(const Data* root) { items_.push_back(root); }

    // push puts each section being entered at the front, so inner scopes shadow outer ones and the
    // root is searched last.
    void push(const Data* data) override { items_.insert(items_.begin(), data); }
    void pop() override { items_.erase(items_.begin()); }

    // The name is lower-cased and split at dots, and the scopes are tried from the innermost
    // outward. When a part meets a list, the search first steps into the list's first element, so
    // "testa.tavolo" on a list testa reads the first row's tavolo; an empty list ends the search
    // in that scope.
    const Data* get(const std::string& name) const override {
        if (name == ".") {
            return items_.front();
        }
        std::string lower = name;
        for (char& c : lower) {
            // Only A to Z are changed, because the name is handled byte by byte in UTF-8.
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
        }
        std::vector<std::string> parts;
        std::string::size_type start = 0;
        for (;;) {
            const auto dot = lower.find('.', start);
            // With dot at npos, dot - start is still a valid length, because substr clamps it, so
            // the last part takes the rest of the text.
            parts.push_back(lower.substr(start, dot - start));
            if (dot == std::string::npos) {
                break;
            }
            start = dot + 1;
        }
        for (const Data* item : items_) {
            const Data* found = item;
            for (const std::string& part : parts) {
                if (found->is_list()) {
                    found = found->list_value().empty() ? nullptr : &found->list_value().front();
                }
                found = found == nullptr ? nullptr : found->get(part);
                if (found == nullptr) {
                    break;
                }
            }
            if (found != nullptr) {
                return found;
            }
        }
        return nullptr;
    }

    // Partials are never looked up, so {{>name}} finds nothing.
    const Data* get_partial(const std::string&) const override { return nullptr; }

private:
    std::vector<const Data*> items_;
};

// Used as the template's escape for every {{name}}. It works on UTF-8 bytes; the five characters
// it replaces are single bytes that never occur inside a multi-byte sequence, so all other text
// passes through unchanged. Both quote kinds are covered for values placed inside attributes.
std::string escapeHtml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString layoutError(const ReportLayout& layout, const QString& what) {
    return QStringLiteral("Il report ") + layout.fileName +
           QStringLiteral(" non può essere "
                          "stampato: ") +
           what;
}

// The database's own words, without the statement it appends.
QString dbReason(const DbError& error, const QString& sql) {
    // Removes the trailing " [statement]" only when it matches the statement actually run, so
    // "syntax error [SELECT ...]" becomes "syntax error".
    QString text = error.description();
    const QString tail = QStringLiteral(" [") + sql + QLatin1Char(']');
    if (text.endsWith(tail)) {
        text.chop(tail.size());
    }
    return text.trimmed();
}

Table runQuery(Database& db, const ReportLayout& layout, const LayoutQuery& query,
               const QList<SelectionCondition>& conditions) {
    // The conditions are added to the statement with bound parameters, while the table list is
    // taken from the layout's unrestricted text.
    const RestrictedQuery restricted = restrict(query.sql, conditions);
    const QStringList tables = tablesRead(query.sql);
    Table table;
    try {
        // One read-only transaction per query, never committed: a query that
        // turned its own transaction read-write could not reach the next one.
        Transaction readOnly(db);
        QSqlQuery result = db.exec(restricted.sql, restricted.params);
        const QSqlRecord record = result.record();
        QList<Kind> kinds;
        for (int i = 0; i < record.count(); ++i) {
            table.columns << record.fieldName(i).toLower();
            Kind kind = columnKind(table.columns.last(), tables, layout.moneyColumns);
            // A column the statement computes or renames has no declared kind;
            // PostgreSQL hands its exact numbers over as text ("10.0000"), so
            // the server's type of the column says what they are.
            if (kind == Kind::Automatic && db.dialect().isPostgres() &&
                record.field(i).metaType().id() == QMetaType::Double) {
                kind = Kind::Quantity;
            }
            kinds << kind;
        }
        // Kinds are fixed once per column above and then applied to every row's value.
        while (result.next()) {
            QList<Cell> row;
            row.reserve(kinds.size());
            for (int i = 0; i < kinds.size(); ++i) {
                row.append(makeCell(kinds[i], result.value(i)));
            }
            table.rows.append(row);
        }
    } catch (const DecimalOverflow&) {
        // An oversized number in any cell stops the whole report.
        throw ReportError(layoutError(layout, QStringLiteral("la richiesta \"") + query.name +
                                                  QStringLiteral("\" legge un numero che supera "
                                                                 "i limiti dei numeri")));
    } catch (const DbError& error) {
        // A write refused by the read-only transaction gets its own message, which includes the
        // statement.
        if (error.isReadOnlyViolation()) {
            throw ReportError(layoutError(
                layout, QStringLiteral("la richiesta \"") + query.name +
                            QStringLiteral("\" cerca di modificare l'archivio dei dati, che un "
                                           "report può soltanto leggere.\n") +
                            query.sql));
        }
        // Any other database error shows the layout's statement and the database's reason, with
        // the restricted text it echoed removed.
        throw ReportError(layoutError(layout, QStringLiteral("la richiesta \"") + query.name +
                                                  QStringLiteral("\" non è valida.\n") + query.sql +
                                                  QLatin1Char('\n') +
                                                  dbReason(error, restricted.sql)));
    }
    return table;
}

// The business's own data: every Configurazione key beginning with "DITTA_".
void readBusinessValues(Database& db, Data& root) {
    QList<QSqlRecord> rows;
    try {
        // A missing Configurazione table is not an error: no business values are set.
        if (!db.tableExists(QStringLiteral("Configurazione"))) {
            return;
        }
        rows = db.selectRows(
            QStringLiteral("SELECT COMANDO, PARAMETRO FROM Configurazione WHERE COMANDO LIKE ? "
                           "ESCAPE '\\' ORDER BY COMANDO"),
            {SqlDialect::startsWithPattern(QStringLiteral("DITTA_"))});
    } catch (const DbError& error) {
        throw ReportError(QStringLiteral("Impossibile leggere i dati della ditta: ") +
                          error.description());
    }
    for (const QSqlRecord& row : rows) {
        // The whole key, prefix included, is lower-cased, so a key DITTA_NOME becomes
        // {{ditta_nome}}; keys that are not identifiers are skipped.
        const QString key = row.value(0).toString().trimmed().toLower();
        if (Database::isIdentifier(key)) {
            setText(root, key, row.value(1).toString().trimmed());
        }
    }
}

QString readLayoutFile(const QString& path) {
    QFile file(path);
    // A missing path, a folder and a file that cannot be opened are all reported as not existing.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        throw ReportError(QStringLiteral("il file ") + path + QStringLiteral(" non esiste"));
    }
    // Not read at all when it cannot be a layout.
    if (file.size() > ReportLayout::kMaxSize * 4) {
        throw ReportError(QStringLiteral("Il report ") + path +
                          QStringLiteral(" è troppo grande per essere un modello di stampa"));
    }
    return QString::fromUtf8(file.readAll());
}

// A tag that prints a value without escaping it ({{{x}}}, {{&x}}) or that
// changes the delimiters would let data write markup into the report.
void refuseUnescapedTags(const ReportLayout& layout) {
    // Matches "{{" followed by optional blanks and then '{', '&' or '=', so it catches {{{x}}}, {{
    // &x}} and delimiter changes anywhere in the body.
    static const QRegularExpression unsafe(QStringLiteral("\\{\\{\\s*[{&=]"));
    if (unsafe.match(layout.body).hasMatch()) {
        throw ReportError(layoutError(
            layout, QStringLiteral("usa {{{...}}}, {{&...}} o {{=...=}}, che non sono ammessi: "
                                   "scrivere i valori con {{nome}}")));
    }
}

std::unique_ptr<Database> openData(const ReportLayout& layout, const QString& dataFile) {
    // A blank name is refused first. Server locations skip the file existence check, because they
    // are not files.
    if (dataFile.trimmed().isEmpty()) {
        throw ReportError(
            layoutError(layout, QStringLiteral("non è indicato l'archivio dei dati")));
    }
    if (!Database::isServerLocation(dataFile) && !QFileInfo::exists(dataFile)) {
        throw ReportError(layoutError(layout, QStringLiteral("l'archivio dei dati ") + dataFile +
                                                  QStringLiteral(" non esiste")));
    }
    try {
        return Database::open(dataFile, Database::OpenMode::ReadOnly);
    } catch (const DbError& error) {
        const QString location = Database::displayLocation(dataFile);
        // An unrecognised database gets a plainer message; any other failure carries the
        // database's own description.
        throw ReportError(
            layoutError(layout, error.number() == DbError::kUnrecognizedDatabase
                                    ? QStringLiteral("l'archivio dei dati ") + location +
                                          QStringLiteral(" non è un database")
                                    : QStringLiteral("impossibile aprire l'archivio dei dati ") +
                                          location + QStringLiteral(": ") + error.description()));
    }
}

// Collects every table that any query reads, then requires each condition to use identifiers and
// to name a table in that set; a condition on a table the layout never reads stops the print.
void checkSelection(const ReportLayout& layout, const QList<SelectionCondition>& conditions) {
    QStringList read;
    for (const LayoutQuery& query : layout.queries) {
        read += tablesRead(query.sql);
    }
    for (const SelectionCondition& c : conditions) {
        // The names are written into the query; the value is bound.
        if (!Database::isIdentifier(c.table) || !Database::isIdentifier(c.column)) {
            throw ReportError(layoutError(
                layout, QStringLiteral("formula di selezione non valida: ") + selectionText({c})));
        }
        // Printing every row when the selection meant one would be worse than nothing.
        if (!read.contains(c.table.toLower())) {
            throw ReportError(layoutError(
                layout, QStringLiteral("la formula di selezione ") + selectionText(conditions) +
                            QStringLiteral(" riguarda la tabella ") + c.table +
                            QStringLiteral(", che il report non legge")));
        }
    }
}

// Adds the computed columns, in the order the layout writes them: every row's
// value from its own columns and from totals of queries, in exact decimals.
void addCalculations(const ReportLayout& layout, QHash<QString, Table>& tables) {
    // Calculations run in the order the layout gives and each appends its column, so a later one
    // may use an earlier one's column or its total.
    for (const LayoutCalculation& calc : layout.calculations) {
        Table& table = tables[calc.query];
        const QString name = calc.query + QLatin1Char('.') + calc.column;
        const auto failure = [&](const QString& why) {
            return ReportError(layoutError(layout, QStringLiteral("la colonna calcolata ") + name +
                                                       QLatin1Char(' ') + why));
        };
        // A computed column may not take the name of a column the query already returns.
        if (table.columns.contains(calc.column)) {
            throw failure(QStringLiteral("ha il nome di una colonna che la richiesta legge già"));
        }
        // Each name is a column of the row or the total of a query ("righe_sum.totale").
        QHash<QString, qsizetype> columnOf;
        QHash<QString, Cell> totals;
        for (const QString& n : calc.calculation.names()) {
            const qsizetype dot = n.indexOf(QLatin1Char('.'));
            if (dot < 0) {
                const qsizetype index = table.columns.indexOf(n);
                if (index < 0) {
                    throw failure(QStringLiteral("usa ") + n +
                                  QStringLiteral(", che la richiesta ") + calc.query +
                                  QStringLiteral(" non legge"));
                }
                columnOf.insert(n, index);
                continue;
            }
            const QString source = n.left(dot);
            // The query is the source without its last four characters, so "righe_sum" gives
            // "righe"; the check below refuses any source that does not end in _sum.
            const QString query = source.chopped(std::min<qsizetype>(4, source.size()));
            const QString column = n.mid(dot + 1);
            if (!source.endsWith(QLatin1String("_sum")) || !tables.contains(query)) {
                throw failure(QStringLiteral("usa ") + n +
                              QStringLiteral(": di un'altra richiesta si usano solo i totali "
                                             "(richiesta_sum.colonna)"));
            }
            const Table& other = tables[query];
            const qsizetype index = other.columns.indexOf(column);
            if (index < 0) {
                throw failure(QStringLiteral("usa ") + n + QStringLiteral(", ma la richiesta ") +
                              query + QStringLiteral(" non ha la colonna ") + column);
            }
            // Totals are worked out once for each calculation, before the rows; a query with no
            // numbers in that column counts as an Integer zero.
            totals.insert(n, columnSum(other.rows, index).value_or(numberCell({}, Kind::Integer)));
        }
        const bool declaredMoney = layout.moneyColumns.contains(calc.column);
        for (QList<Cell>& row : table.rows) {
            bool money = declaredMoney;
            bool whole = !calc.calculation.hasFractionalNumber();
            // An empty value counts as zero, as COALESCE(x, 0) did in SQL.
            // The kind follows the columns (an empty amount is still money).
            const auto operand = [&](const Cell& cell, const QString& n) {
                // A cell with text or a flag but no number stops the calculation, while an empty
                // cell counts as 0. Quantity 2 (Integer) times a money price of 3.50 gives 7.00 as
                // money, since one operand was money.
                if (!cell.number && (cell.present || cell.flag)) {
                    throw failure(QStringLiteral("usa ") + n +
                                  QStringLiteral(", che non è un numero"));
                }
                money = money || cell.kind == Kind::Money;
                whole = whole && cell.kind == Kind::Integer;
                return cell.number.value_or(Decimal());
            };
            // Any name that is not one of the row's columns is a total, already resolved and
            // checked above.
            const Decimal value = calc.calculation.evaluate([&](const QString& n) {
                const auto c = columnOf.constFind(n);
                return c != columnOf.cend() ? operand(row[*c], n) : operand(totals[n], n);
            });
            // The kind follows the same rule as columnSum, except that money may also be declared
            // by the layout and a written number with decimals rules out Integer.
            row.append(numberCell(value, money   ? Kind::Money
                                         : whole ? Kind::Integer
                                                 : Kind::Quantity));
        }
        table.columns.append(calc.column);
    }
}

} // namespace

RenderedReport render(const ReportRequest& request) {
    const QString text = readLayoutFile(request.reportFile);
    const ReportLayout layout = ReportLayout::parse(text, QFileInfo(request.reportFile).fileName());
    refuseUnescapedTags(layout);
    checkSelection(layout, request.selection);
    const QList<SelectionCondition>& conditions = request.selection;

    Data root(Data::type::object);
    // When the request brings a settings database, business values come from it and the data file
    // is not searched for them.
    if (request.settingsDb != nullptr) {
        readBusinessValues(*request.settingsDb, root);
    }
    const QString title =
        layout.title.isEmpty() ? QFileInfo(request.reportFile).completeBaseName() : layout.title;
    setText(root, QStringLiteral("titolo"), title);
    // An invalid print date on the request means today.
    const QDate printed = request.printDate.isValid() ? request.printDate : QDate::currentDate();
    setText(root, QStringLiteral("data_stampa"), printed.toString(QStringLiteral("dd/MM/yyyy")));

    // A layout without queries never opens the data file, so its dataFile may be empty.
    if (!layout.queries.isEmpty()) {
        std::unique_ptr<Database> db = openData(layout, request.dataFile);
        // Without a settings database, business values are read from the data file itself.
        if (request.settingsDb == nullptr) {
            readBusinessValues(*db, root);
        }
        QHash<QString, Table> tables;
        // Every query runs before any computed column, because a calculation may read the totals
        // of any query.
        for (const LayoutQuery& query : layout.queries) {
            tables.insert(query.name, runQuery(*db, layout, query, conditions));
        }
        // A DecimalOverflow here comes from sums and computed columns, not from reading the rows.
        try {
            addCalculations(layout, tables);
            for (const LayoutQuery& query : layout.queries) {
                const Table& table = tables[query.name];
                setRows(root, query.name, table, table.rows);
            }
            for (const LayoutGroup& group : layout.groups) {
                const Data list = groupData(layout, group, tables.value(group.source));
                root.set(utf8(group.name), list);
                // The group count is set as text, like the row counts from setRows.
                root.set(utf8(group.name + QStringLiteral("_count")),
                         Data(utf8(QString::number(list.list_value().size()))));
            }
        } catch (const DecimalOverflow&) {
            throw ReportError(layoutError(
                layout, QStringLiteral("un importo calcolato supera i limiti dei numeri")));
        }
    }
    // Each formula must parse into a name and a value, and is set as text under its lower-cased
    // name.
    for (const QString& formulaText : request.formulas) {
        const auto formula = parseFormula(formulaText);
        if (!formula) {
            throw ReportError(
                layoutError(layout, QStringLiteral("formula non valida: ") + formulaText));
        }
        setText(root, formula->name.toLower(), formula->value);
    }
    for (auto it = request.values.cbegin(); it != request.values.cend(); ++it) {
        // Caller values whose keys are not identifiers are skipped without an error.
        if (Database::isIdentifier(it.key())) {
            setText(root, it.key().toLower(), it.value());
        }
    }

    mu::mustache tmpl(utf8(layout.body));
    // escapeHtml takes the place of the library's own escaping for every {{name}}.
    tmpl.set_custom_escape(escapeHtml);
    std::string html;
    if (tmpl.is_valid()) {
        LayoutContext context(&root);
        html = tmpl.render(context);
    }
    // Checked after rendering too, so an error found while parsing or while rendering is reported
    // the same way.
    if (!tmpl.is_valid()) {
        throw ReportError(layoutError(layout, QStringLiteral("errore nel modello: ") +
                                                  QString::fromStdString(tmpl.error_message())));
    }

    RenderedReport rendered;
    rendered.fileName = layout.fileName;
    rendered.title = title;
    rendered.windowTitle = request.windowTitle.isEmpty() ? title : request.windowTitle;
    rendered.html = QString::fromStdString(html);
    rendered.page = layout.page;
    // Always at least one copy; a windowState of 2 asks for a maximised preview.
    rendered.copies = std::max(1, request.copies);
    rendered.maximized = request.windowState == 2;
    return rendered;
}

QString defaultPdfFile(const ReportRequest& request) {
    // PDFs go to a stampe folder under the shared folder, named after the layout and the current
    // second: a layout menu printed twice in one second gives menu_<stamp>.pdf and then
    // menu_<stamp>-2.pdf.
    const QString dir = paths::join(paths::sharedDir(), QStringLiteral("stampe"));
    QDir().mkpath(dir);
    const QString stem = QFileInfo(request.reportFile).completeBaseName() + QLatin1Char('_') +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // Two prints of one layout in the same second (two workstations, or one
    // quick after the other) never share a file: a name is taken by making it.
    for (int n = 1;; ++n) {
        const QString path =
            paths::join(dir, stem + (n > 1 ? QStringLiteral("-%1").arg(n) : QString()) +
                                 QStringLiteral(".pdf"));
        QFile claim(path);
        // NewOnly fails when the file already exists, so a successful open claims the name, and
        // the empty file it leaves is what writePdf later recognises as its own.
        if (claim.open(QIODevice::WriteOnly | QIODevice::NewOnly) || n >= 1000) {
            return path; // a folder that takes no file: the writing tells
        }
    }
}

// Renders first, so any layout or data error is shown to the user and the outcome stays not done.
// Without a viewer the PDF is written even when the request asked for the printer.
ReportOutcome run(const ReportRequest& request, Dialogs& dialogs, ReportViewer* viewer) {
    ReportOutcome outcome;
    try {
        const RenderedReport rendered = render(request);
        if (request.destination == ReportDestination::Pdf || viewer == nullptr) {
            outcome.pdfFile = request.pdfFile.isEmpty() ? defaultPdfFile(request) : request.pdfFile;
            outcome.pages = rendered.writePdf(outcome.pdfFile);
            outcome.delivered = true;
        } else if (request.destination != ReportDestination::Printer ||
                   !viewer->printDirect(rendered)) {
            // No printer on this system: the preview lets the user choose one.
            outcome.delivered = viewer->preview(rendered);
        } else {
            // Reached only when a printer request's printDirect returned true.
            outcome.delivered = true;
        }
        outcome.done = true;
    } catch (const ReportError& error) {
        // The error is shown with its own title and an information icon, and the caller gets done
        // as false.
        dialogs.tell(error.message(), error.title(), MessageIcon::Information);
    }
    return outcome;
}

} // namespace velmora::report
