#include "shared_windows/code_lookup_screen.h"

#include "frame/database.h"
#include "frame/run_context.h"
#include "frame/schema.h"
#include "shared_windows/picker_text.h"

#include <QSqlRecord>

namespace velmora {

namespace {

// How much of a description is handed back.
constexpr int kDescriptionLength = 25;

// A group of `multicodici`, by description.
QString groupStatement() {
    return QStringLiteral("SELECT CODICE, DESCRIZIONE FROM multicodici WHERE GRUPPO = ? ORDER BY "
                          "DESCRIZIONE, CODICE");
}

// One of the program's own tables that has an id and a description; the
// name as it is written in SQL, empty when there is none by that name.
QString tableWithIdAndDescription(const QString& name) {
    for (const TableDef& table : schema::mainTables()) {
        if (table.name.compare(name, Qt::CaseInsensitive) != 0) {
            continue;
        }
        bool hasId = false;
        bool hasDescription = false;
        for (const ColumnDef& column : table.columns) {
            hasId = hasId || column.name.compare(QStringLiteral("id"), Qt::CaseInsensitive) == 0;
            hasDescription = hasDescription || column.name.compare(QStringLiteral("DESCRIZIONE"),
                                                                   Qt::CaseInsensitive) == 0;
        }
        if (!hasId || !hasDescription) {
            return {};
        }
        // Names with blanks are kept in lower case and quoted.
        return table.name.contains(QLatin1Char(' '))
                   ? QLatin1Char('"') + table.name.toLower() + QLatin1Char('"')
                   : table.name;
    }
    return {};
}

} // namespace

CodeLookupScreen::CodeLookupScreen(RunContext& run, LookupKind kind, QString argument,
                                   QString callerTitle)
    : PickerModel(run), kind_(kind), argument_(std::move(argument)),
      callerTitle_(std::move(callerTitle)), title_(defaultTitle()) {}

QList<LookupKind> CodeLookupScreen::kinds() {
    using enum LookupKind;
    return {VatCodes,        PaymentTerms,         GoodsCategories,  PaymentTypes,
            Operators,       CustomerDestinations, Models,           DepartmentCategories,
            MacroCategories, CategoriesGroup1,     CategoriesGroup2, DishCategories,
            AnyTable};
}

bool CodeLookupScreen::statementFor(Statement& out) {
    using enum LookupKind;
    switch (kind_) {
    case VatCodes:
        out = {
            QStringLiteral("Codici IVA"),
            QStringLiteral("SELECT Codice, Descrizione FROM Codiva ORDER BY Descrizione, Codice"),
            {}};
        return true;
    case PaymentTerms:
    case PaymentTypes:
        out = {kind_ == PaymentTerms ? QStringLiteral("Pagamenti")
                                     : QStringLiteral("Tipi pagamenti"),
               QStringLiteral(
                   "SELECT codice, descrizione FROM Pagamenti ORDER BY descrizione, codice"),
               {}};
        return true;
    case GoodsCategories:
        out = {QStringLiteral("Categorie merceologiche"),
               QStringLiteral("SELECT Codice, Descrizione FROM \"categorie merceologiche\" "
                              "ORDER BY Descrizione, Codice"),
               {}};
        return true;
    case Operators:
        out = {QStringLiteral("Operatori"),
               QStringLiteral("SELECT codice, NOME FROM operatori ORDER BY NOME, codice"),
               {}};
        return true;
    case CustomerDestinations:
        out = {QStringLiteral("Destinazioni cliente"),
               QStringLiteral("SELECT codice, descrizione FROM DESTINAZIONI WHERE CONTO = ? "
                              "ORDER BY codice, descrizione"),
               {argument_}};
        return true;
    case Models:
        if (argument_.isEmpty()) {
            out = {QStringLiteral("Modelli"), groupStatement(), {QStringLiteral("MOD")}};
        } else {
            out = {QStringLiteral("Modelli"),
                   QStringLiteral("SELECT CODICE, DESCRIZIONE FROM multicodici WHERE GRUPPO = ? "
                                  "AND CATEGMERCE = ? ORDER BY DESCRIZIONE, CODICE"),
                   {QStringLiteral("MOD"), argument_}};
        }
        return true;
    case DepartmentCategories:
        out = {QStringLiteral("Categorie merc. reparto: ") + argument_,
               QStringLiteral("SELECT Codice, Descrizione FROM \"categorie merceologiche\" "
                              "WHERE siGLASS = ? ORDER BY Descrizione, Codice"),
               {argument_}};
        return true;
    case MacroCategories:
        out = {QStringLiteral("MACRO CATEGORIE"), groupStatement(), {QStringLiteral("MAC")}};
        return true;
    case CategoriesGroup1:
        out = {QStringLiteral("CATEG.GR1"), groupStatement(), {QStringLiteral("GM1")}};
        return true;
    case CategoriesGroup2:
        out = {QStringLiteral("CATEG.GR2"), groupStatement(), {QStringLiteral("GM2")}};
        return true;
    case DishCategories:
        out = {QStringLiteral("CATEGORIE PIATTI"),
               QStringLiteral(
                   "SELECT codice, descrizione FROM risto_categ ORDER BY descrizione, codice"),
               {}};
        return true;
    case AnyTable: {
        // The table's name becomes part of the statement: only the program's
        // own tables are accepted, written as the schema names them.
        const QString table = tableWithIdAndDescription(argument_);
        if (table.isEmpty()) {
            run_.dialogs->tell(QStringLiteral("Tabella non prevista per la ricerca: ") + argument_,
                               QStringLiteral("Attenzione"), MessageIcon::Information);
            return false;
        }
        out = {callerTitle_.isEmpty() ? defaultTitle() : callerTitle_,
               QStringLiteral("SELECT id, DESCRIZIONE FROM ") + table +
                   QStringLiteral(" ORDER BY DESCRIZIONE, id"),
               {}};
        return true;
    }
    case None:
        break;
    }
    run_.dialogs->tell(QStringLiteral("Tipo di ricerca non previsto: ") +
                           QString::number(static_cast<int>(kind_)),
                       QStringLiteral("Attenzione"), MessageIcon::Information);
    return false;
}

bool CodeLookupScreen::fill() {
    setLines({});
    rows_.clear();
    Statement statement;
    if (!statementFor(statement)) {
        return false;
    }
    title_ = statement.title;
    QStringList lines;
    for (const QSqlRecord& record : run_.db->selectRows(statement.sql, statement.params)) {
        Row row;
        row.description = record.value(1).toString();
        if (kind_ == LookupKind::AnyTable) {
            row.id = record.value(0).toLongLong();
            lines << row.description + QLatin1Char(' ') +
                         QStringLiteral("%1").arg(row.id.toLongLong(), 5, 10, QLatin1Char('0'));
        } else {
            row.code = record.value(0).toString();
            lines << row.code + QLatin1Char('\t') + row.description;
        }
        rows_.append(row);
    }
    // The first line is selected, as in the account search.
    setLines(std::move(lines));
    return true;
}

PickerModel::Choice CodeLookupScreen::choiceAt(int row) const {
    const Row& chosen = rows_.at(row);
    if (kind_ == LookupKind::AnyTable) {
        return {chosen.id, QString()};
    }
    return {leftTrimmed(chosen.code), rightTrimmed(chosen.description.left(kDescriptionLength))};
}

} // namespace velmora
