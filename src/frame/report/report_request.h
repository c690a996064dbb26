#pragma once

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace velmora {

class Database;

// Where a printed report goes.
enum class ReportDestination {
    Preview = 0, // the preview window, from which the user prints or saves a PDF
    Printer = 1, // straight to the default printer
    Pdf = 2,     // a PDF file (headless printing)
};

// Restricts a report to the rows of a table whose column holds the value
// (written {TABLE.column}='value' as a selection formula).
struct SelectionCondition {
    QString table;
    QString column;
    QVariant value;

    bool operator==(const SelectionCondition&) const = default;
};

// A named value handed to the layout, set by the caller as "name= 'value'".
struct ReportFormula {
    QString name;
    QString value;
};

// What a printing screen sets before running a report, in the order it sets it.
struct ReportRequest {
    QString reportFile;                  // the layout file, found as layouts::find says
    QString windowTitle;                 // the preview's title; empty: the layout's title
    QList<SelectionCondition> selection; // empty: every row the layout reads
    QString dataFile;                    // the database the layout's queries read
    ReportDestination destination = ReportDestination::Preview;
    int copies = 1;
    QStringList formulas;           // by position, each "name= 'value'"
    int windowState = 0;            // 2 = maximized preview
    QString pdfFile;                // where a PDF goes; empty: the shared print folder
    Database* settingsDb = nullptr; // the main database: the business's own data
    // Further values for the layout, given by the caller; they win over the
    // business data read from the settings.
    QMap<QString, QString> values;
    QDate printDate; // shown as data_stampa; today when not set

    // "name= 'value'", the way the callers write a formula.
    static QString formula(const QString& name, const QString& value);
};

namespace report {

// Parses "name= 'value'" (also "name='value'", "name = \"value\"" or an
// unquoted value); two apostrophes inside a quoted value stand for one.
std::optional<ReportFormula> parseFormula(const QString& text);

// Parses a selection formula, as the command line takes it: conditions
// {TABLE.column}='value' (or a number) joined by "and". An empty text gives
// no condition; a malformed one nullopt.
std::optional<QList<SelectionCondition>> parseSelection(const QString& text);

// The conditions written as a selection formula, for messages.
QString selectionText(const QList<SelectionCondition>& conditions);

} // namespace report
} // namespace velmora
