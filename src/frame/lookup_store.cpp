/*
 * Runs the shared lookup statements over the Database and turns the rows into the header's plain
 * structs. Code tables go through codeTable, which picks a fixed statement for the frame's own
 * kinds, builds one for AnyTable from the schema, and falls back to the registry that
 * registerCodeTable fills. Account searches share accountRows, which adds a fixed column list to
 * the caller's condition and order, while every typed text travels as a bound parameter. Single
 * rows are copied field by field, where text, flag and keep turn a Null into an empty string,
 * false or the struct's default.
 */
#include "frame/lookup_store.h"

#include "frame/database.h"
#include "frame/schema.h"
#include "frame/sql_dialect.h"

#include <QHash>
#include <QSqlRecord>

namespace velmora {

namespace {

// Declares the backslash as LIKE's escape character, so a pattern can hold a literal % or _ when a
// backslash precedes it; each account search appends this after its column.
const QString kLike = QStringLiteral(" LIKE ? ESCAPE '\\'");

// A Null value, or a column the row lacks (which reads as a Null QVariant), gives a null QString.
QString text(const QSqlRecord& row, const char* column) {
    const QVariant value = row.value(QLatin1String(column));
    return value.isNull() ? QString() : value.toString();
}

// Null or absent is false; otherwise the value's own conversion to bool decides.
bool flag(const QSqlRecord& row, const char* column) {
    const QVariant value = row.value(QLatin1String(column));
    return !value.isNull() && value.toBool();
}

// Copies a field when it is not Null, so that the default stays otherwise.
template <typename T> void keep(const QSqlRecord& row, const char* column, T& target);

// indexOf gives -1 for a column the row lacks, so a missing column keeps the default just as a
// Null one does.
template <> void keep<QString>(const QSqlRecord& row, const char* column, QString& target) {
    const int index = row.indexOf(QLatin1String(column));
    if (index >= 0 && !row.isNull(index)) {
        target = row.value(index).toString();
    }
}
template <> void keep<bool>(const QSqlRecord& row, const char* column, bool& target) {
    const int index = row.indexOf(QLatin1String(column));
    if (index >= 0 && !row.isNull(index)) {
        target = row.value(index).toBool();
    }
}
// The stored number is read as a Decimal and rounded with roundedHalfEven(0); its units divided by
// Decimal::kOne give the int.
template <> void keep<int>(const QSqlRecord& row, const char* column, int& target) {
    const int index = row.indexOf(QLatin1String(column));
    if (index >= 0 && !row.isNull(index)) {
        target = static_cast<int>(
            Decimal::fromVariant(row.value(index)).roundedHalfEven(0).units() / Decimal::kOne);
    }
}

// One of the program's own tables that has an id and a description; the
// name as it is written in SQL, empty when there is none by that name.
QString tableWithIdAndDescription(const QString& name) {
    // Only the first table whose name matches, ignoring case, decides: if that table lacks either
    // column, the answer is empty and no later table is tried.
    for (const TableDef& table : schema::mainTables()) {
        if (table.name.compare(name, Qt::CaseInsensitive) != 0) {
            continue;
        }
        bool hasId = false;
        bool hasDescription = false;
        for (const ColumnDef& column : table.columns) {
            // Both column checks ignore case, so columns spelled Id or descrizione also count.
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
    // No table of the schema has this name.
    return {};
}

// A function-local static, so the registry exists on first use whichever translation unit
// registers first at start.
QHash<int, CodeTableKind>& codeTables() {
    static QHash<int, CodeTableKind> registered;
    return registered;
}

} // namespace

void registerCodeTable(LookupKind kind, const CodeTableKind& table) {
    // insert replaces an earlier entry of the same kind, so the last registration wins.
    codeTables().insert(static_cast<int>(kind), table);
}

std::optional<CodeTableKind> registeredCodeTable(LookupKind kind) {
    const auto found = codeTables().constFind(static_cast<int>(kind));
    if (found == codeTables().constEnd()) {
        return std::nullopt;
    }
    // Returned by value, so the caller holds its own copy of the entry.
    return *found;
}

bool LookupStore::listableById(const QString& table) {
    // True exactly when the schema lookup yields a name, which is the same test AnyTable applies
    // before it builds its statement.
    return !tableWithIdAndDescription(table).isEmpty();
}

QList<CodeRow> LookupStore::codeRows(const QString& sql, const QVariantList& params) {
    QList<CodeRow> out;
    // Column 0 is the code and column 1 the description, whatever they are called, so each
    // statement given here must select them in that order; id stays 0 for these rows.
    for (const QSqlRecord& record : db_.selectRows(sql, params)) {
        out.append({record.value(0).toString(), record.value(1).toString(), 0});
    }
    return out;
}

std::optional<QList<CodeRow>> LookupStore::codeTable(LookupKind kind, const QString& argument) {
    // A group of `multicodici`, by description.
    const QString group = QStringLiteral("SELECT CODICE, DESCRIZIONE FROM multicodici WHERE GRUPPO "
                                         "= ? ORDER BY DESCRIZIONE, CODICE");
    using enum LookupKind;
    // Every built-in kind returns inside the switch, so a registration under one of their numbers
    // is never consulted; only values outside the enumerators reach the registry below.
    switch (kind) {
    case VatCodes:
        return codeRows(
            QStringLiteral("SELECT Codice, Descrizione FROM Codiva ORDER BY Descrizione, Codice"));
    // Both kinds list the same Pagamenti table.
    case PaymentTerms:
    case PaymentTypes:
        return codeRows(QStringLiteral(
            "SELECT codice, descrizione FROM Pagamenti ORDER BY descrizione, codice"));
    case Areas:
        return codeRows(
            QStringLiteral("SELECT codice, descrizione FROM Area ORDER BY descrizione, codice"));
    case GoodsCategories:
        return codeRows(
            QStringLiteral("SELECT Codice, Descrizione FROM \"categorie merceologiche\" "
                           "ORDER BY Descrizione, Codice"));
    case Operators:
        return codeRows(QStringLiteral("SELECT codice, NOME FROM operatori ORDER BY NOME, codice"));
    // Ordered by code, unlike the other tables; the argument is bound to CONTO.
    case CustomerDestinations:
        return codeRows(
            QStringLiteral("SELECT codice, descrizione FROM DESTINAZIONI WHERE CONTO = ? "
                           "ORDER BY codice, descrizione"),
            {argument});
    case Models:
        // An empty category lists every model of group MOD; otherwise only those whose CATEGMERCE
        // equals the argument.
        if (argument.isEmpty()) {
            return codeRows(group, {QStringLiteral("MOD")});
        }
        return codeRows(
            QStringLiteral("SELECT CODICE, DESCRIZIONE FROM multicodici WHERE GRUPPO = ? "
                           "AND CATEGMERCE = ? ORDER BY DESCRIZIONE, CODICE"),
            {QStringLiteral("MOD"), argument});
    // The argument is bound to siGLASS, so only the categories with that value are listed.
    case DepartmentCategories:
        return codeRows(
            QStringLiteral("SELECT Codice, Descrizione FROM \"categorie merceologiche\" "
                           "WHERE siGLASS = ? ORDER BY Descrizione, Codice"),
            {argument});
    case MacroCategories:
        return codeRows(group, {QStringLiteral("MAC")});
    case CategoriesGroup1:
        return codeRows(group, {QStringLiteral("GM1")});
    case CategoriesGroup2:
        return codeRows(group, {QStringLiteral("GM2")});
    case AnyTable: {
        // The table's name becomes part of the statement: only the program's
        // own tables are accepted, written as the schema names them.
        const QString table = tableWithIdAndDescription(argument);
        // A name that is not in the schema, or a table without both columns, gives nothing, so the
        // argument text itself never becomes part of the statement.
        if (table.isEmpty()) {
            return std::nullopt;
        }
        QList<CodeRow> out;
        for (const QSqlRecord& record :
             db_.selectRows(QStringLiteral("SELECT id, DESCRIZIONE FROM ") + table +
                            QStringLiteral(" ORDER BY DESCRIZIONE, id"))) {
            // These rows keep the code empty and carry column 0 as the id, read with toLongLong.
            out.append({QString(), record.value(1).toString(), record.value(0).toLongLong()});
        }
        return out;
    }
    // None lists nothing and is never looked up among the registered tables.
    case None:
        return std::nullopt;
    }
    // A kind outside the switch, such as a subsystem's own number, uses its registered statement;
    // takesArgument decides whether the argument is bound to its single ?.
    if (const auto table = registeredCodeTable(kind)) {
        return codeRows(table->sql, table->takesArgument ? QVariantList{argument} : QVariantList{});
    }
    // An unregistered number gives nothing, as LookupKind::None does.
    return std::nullopt;
}

QList<CodeRow> LookupStore::codeGroup(const QString& group) {
    // Ordered by code, while the group statement in codeTable orders by description.
    return codeRows(QStringLiteral("SELECT codice, descrizione FROM multicodici WHERE gruppo = ? "
                                   "ORDER BY codice"),
                    {group});
}

QList<AccountRow> LookupStore::accountRows(const QString& where, const QVariantList& params,
                                           const QString& order) {
    QList<AccountRow> out;
    // The condition and the order are joined into the statement as text, so they must be fixed
    // fragments, as they are in this file's callers; searched texts and masters reach the query
    // only through params, in the order of their ? marks.
    for (const QSqlRecord& row : db_.selectRows(
             QStringLiteral("SELECT Mastro, Codice, RagSoc, Denominazione, Citta, codfisc, "
                            "disattivato FROM piacon WHERE ") +
                 where + QStringLiteral(" ORDER BY ") + order,
             params)) {
        AccountRow account;
        // Columns are read by position, matching the fixed select list above.
        account.mastro = row.value(0).toString();
        account.codice = row.value(1).toString();
        account.ragSoc = row.value(2).toString();
        account.denominazione = row.value(3).toString();
        account.citta = row.value(4).toString();
        account.codfisc = row.value(5).toString();
        account.disattivato = row.value(6).toBool();
        out.append(account);
    }
    return out;
}

QList<AccountRow> LookupStore::accountsByCode(const QString& codeStart) {
    // Searches the joined code rifconto with no Mastro condition, so accounts of every master can
    // match.
    return accountRows(QStringLiteral("rifconto") + kLike,
                       {SqlDialect::startsWithPattern(codeStart)},
                       QStringLiteral("Mastro, Codice"));
}

QList<AccountRow> LookupStore::accountsByName(const QString& master, const QString& text,
                                              bool contains) {
    const QString byName = QStringLiteral("RagSoc, rifconto");
    if (contains) {
        const QString pattern = SqlDialect::containsPattern(text);
        // The parentheses matter: AND binds tighter than OR, so without them a Denominazione match
        // would be accepted from any master. The same pattern is bound twice, once for each LIKE.
        return accountRows(QStringLiteral("(RagSoc") + kLike + QStringLiteral(" OR Denominazione") +
                               kLike + QStringLiteral(") AND Mastro = ?"),
                           {pattern, pattern, master}, byName);
    }
    // Without contains, only the company name is searched, and only from its start.
    return accountRows(QStringLiteral("RagSoc") + kLike + QStringLiteral(" AND Mastro = ?"),
                       {SqlDialect::startsWithPattern(text), master}, byName);
}

QList<AccountRow> LookupStore::ledgerAccountsByName(const QString& customersMaster,
                                                    const QString& suppliersMaster,
                                                    const QString& text, bool contains) {
    // contains picks a pattern matching anywhere in RagSoc, otherwise one matching from its start;
    // Denominazione is not searched here.
    const QString pattern =
        contains ? SqlDialect::containsPattern(text) : SqlDialect::startsWithPattern(text);
    // Both masters are excluded, so customers and suppliers never appear among the plain ledger
    // accounts.
    return accountRows(
        QStringLiteral("RagSoc") + kLike + QStringLiteral(" AND Mastro <> ? AND Mastro <> ?"),
        {pattern, customersMaster, suppliersMaster}, QStringLiteral("RagSoc, rifconto"));
}

QList<AccountRow> LookupStore::accountsByCity(const QString& master, const QString& text) {
    return accountRows(QStringLiteral("Citta") + kLike + QStringLiteral(" AND Mastro = ?"),
                       {SqlDialect::startsWithPattern(text), master},
                       QStringLiteral("RagSoc, rifconto"));
}

QList<AccountRow> LookupStore::accountsByTaxNumber(const QString& master, const QString& text) {
    const QString pattern = SqlDialect::startsWithPattern(text);
    // Either the VAT number or the fiscal code may begin with the text; the parentheses are there
    // for the same reason as in accountsByName.
    return accountRows(QStringLiteral("(partitaIva") + kLike + QStringLiteral(" OR codfisc") +
                           kLike + QStringLiteral(") AND Mastro = ?"),
                       {pattern, pattern, master}, QStringLiteral("RagSoc, rifconto"));
}

QString LookupStore::accountName(const QString& accountCode) {
    return db_.selectValue(QStringLiteral("SELECT ragsoc FROM piacon WHERE rifconto = ?"),
                           {accountCode});
}

std::optional<OperatorRecord> LookupStore::operatorRecord(const QString& code) {
    // SELECT * with reads by name: a column this table lacks reads as Null and so takes the
    // default through text and flag.
    const auto row =
        db_.selectRow(QStringLiteral("SELECT * FROM operatori WHERE codice = ?"), {code});
    if (!row) {
        return std::nullopt;
    }
    OperatorRecord out;
    out.name = text(*row, "NOME");
    OperatorValues& v = out.values;
    v.PASSWORD2005 = text(*row, "PASSWORD2005");
    // Shown and compared as the screens write dates.
    const QDate set = SqlDialect::toDate(row->value(QStringLiteral("DATINSPASSW")));
    v.DATINSPASSW = set.isValid() ? set.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    v.NONVEDIVARIAPREZZI = flag(*row, "NONVEDIVARIAPREZZI");
    v.NONVEDIPREZZIACQ = flag(*row, "NONVEDIPREZZIACQ");
    v.ARTSOLOCONSULTAZIONE = flag(*row, "ARTSOLOCONSULTAZIONE");
    v.Fogliassegnaart = flag(*row, "Fogliassegnaart");
    v.noscadpassword = flag(*row, "noscadpassword");
    return out;
}

std::optional<VatValues> LookupStore::vatCode(const QString& code) {
    const auto row = db_.selectRow(
        QStringLiteral("SELECT codice, descrizione, aliquota, rifecr FROM codiva WHERE codice = ?"),
        {code});
    if (!row) {
        return std::nullopt;
    }
    VatValues vat;
    vat.code = text(*row, "codice");
    vat.description = text(*row, "descrizione");
    // The rate is kept as a Decimal via fromVariant rather than as a floating-point number.
    vat.rate = Decimal::fromVariant(row->value(QStringLiteral("aliquota")));
    vat.fiscalReference = text(*row, "rifecr");
    return vat;
}

std::optional<CurrencyDecimals> LookupStore::currency(const QString& code) {
    const auto row = db_.selectRow(QStringLiteral("SELECT * FROM valute WHERE codice = ?"), {code});
    if (!row) {
        return std::nullopt;
    }
    CurrencyDecimals out;
    // keep<int> leaves a Null count at the struct's default of 0.
    keep(*row, "DECIMALIPREZZI", out.prices);
    keep(*row, "DECIMALIIMPORTI", out.amounts);
    return out;
}

std::optional<Parameters> LookupStore::parameters() {
    // ORDER BY id makes the row with the lowest id the one read when the table holds several.
    const auto row = db_.selectRow(QStringLiteral("SELECT * FROM parametri ORDER BY id"));
    if (!row) {
        return std::nullopt;
    }
    const QSqlRecord& r = *row;
    Parameters p;
    keep(r, "PARintero1", p.PARintero1);
    keep(r, "PARintero5", p.PARintero5);
    keep(r, "PARDescrizione1", p.PARDescrizione1);
    keep(r, "PARDescrizione2", p.PARDescrizione2);
    keep(r, "IVAVUOTI", p.IVAVUOTI);
    // PARBoolean1 to PARBoolean8 fill indices 0 to 7; the name is built as a QByteArray because
    // keep takes a C string, and the array lives through the call.
    for (int i = 0; i < 8; ++i) {
        const QByteArray name = "PARBoolean" + QByteArray::number(i + 1);
        keep(r, name.constData(), p.PARBoolean[i]);
    }
    keep(r, "Contoricavi", p.Contoricavi);
    keep(r, "Contospese1", p.Contospese1);
    keep(r, "Contospese2", p.Contospese2);
    keep(r, "Contocassa", p.Contocassa);
    keep(r, "Catmerceobbl", p.Catmerceobbl);
    keep(r, "Autonumclifor", p.Autonumclifor);
    keep(r, "Sconticatcli", p.Sconticatcli);
    keep(r, "Colli", p.Colli);
    keep(r, "ORTOFRUTTA", p.ORTOFRUTTA);
    keep(r, "PESOUN", p.PESOUN);
    keep(r, "PEZZICONF", p.PEZZICONF);
    keep(r, "TIPOVUOTI", p.TIPOVUOTI);
    keep(r, "OPERATORE1", p.OPERATORE1);
    keep(r, "DIMENSIONE1", p.DIMENSIONE1);
    keep(r, "DIMENSIONE2", p.DIMENSIONE2);
    keep(r, "ASPETTO", p.ASPETTO);
    keep(r, "HANNOLASTESSANUMERAZIONE", p.HANNOLASTESSANUMERAZIONE);
    keep(r, "mastrocli", p.mastrocli);
    keep(r, "mastrofor", p.mastrofor);
    keep(r, "GESTIONEINEURO", p.GESTIONEINEURO);
    keep(r, "LISTINIINEURO", p.LISTINIINEURO);
    keep(r, "descrizioneaggiuntiva", p.descrizioneaggiuntiva);
    keep(r, "MDIBACKCOLOR", p.MDIBACKCOLOR);
    keep(r, "NUMDECIMALIINQTA", p.NUMDECIMALIINQTA);
    keep(r, "vediprezzinonautomatico", p.vediprezzinonautomatico);
    keep(r, "DisattivacontrolloOP", p.DisattivacontrolloOP);
    keep(r, "calcolacolli", p.calcolacolli);
    keep(r, "GestioneConai", p.GestioneConai);
    keep(r, "PARCifreCodart", p.PARCifreCodart);
    // ValutaImporti fills currencyCode, which Lookups::ParametersLoad then looks up as the
    // currency of amounts.
    keep(r, "ValutaImporti", p.currencyCode);
    return p;
}

} // namespace velmora
