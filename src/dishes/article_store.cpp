/*
 * Queries and writes the articles table and the tables around it for the dish screens. It finds
 * dishes by code, barcode or description, answers the checks made before an article or category is
 * changed or removed, computes the next free code under a prefix, and copies the category list
 * into a second database. Every value goes in as a bound parameter. User text becomes a LIKE
 * pattern through SqlDialect's startsWith and contains helpers, with backslash as the escape
 * character. Dishes are the rows with tipoart > 0. The second half builds the search and zoom
 * lists as DishRow values.
 */
#include "dishes/article_store.h"

#include "frame/database.h"
#include "frame/lookup_store.h"
#include "frame/sql_dialect.h"

#include <QSqlField>
#include <QSqlRecord>

namespace velmora::articles {

// Uses the same dish filter as firstDishMatching, written with the alias t. Records are keyed and
// coded by CODART and listed in code order.
RecordSource dishEditorSource() {
    RecordSource source;
    source.table = QStringLiteral("articoli");
    source.keyColumn = QStringLiteral("CODART");
    source.codeColumn = QStringLiteral("CODART");
    source.filter = QStringLiteral("t.tipoart > 0 AND t.codart >= '0'");
    source.order = {QStringLiteral("CODART")};
    return source;
}

// The text matches either as the start of a code or exactly as a barcode, and the lowest matching
// code wins. An empty result from selectValue is taken as no match.
std::optional<QString> firstDishMatching(Database& db, const QString& text) {
    const QString code = db.selectValue(
        QStringLiteral("SELECT codart FROM articoli WHERE tipoart > 0 AND codart >= '0' AND "
                       "(codart LIKE ? ESCAPE '\\' OR codean = ?) ORDER BY codart LIMIT 1"),
        {SqlDialect::startsWithPattern(text), text});
    return code.isEmpty() ? std::nullopt : std::optional<QString>(code);
}

// True when the code appears as some supplier's own code in artforn.
bool isSupplierCode(Database& db, const QString& code) {
    return !db.selectValue(QStringLiteral("SELECT \"codice per fornitore\" FROM artforn WHERE "
                                          "\"codice per fornitore\" = ?"),
                           {code})
                .isEmpty();
}

// exceptCode leaves out the article being edited, so its own barcode does not count as taken. For
// example, when editing A with barcode X, the result is false unless some other article also holds
// X.
bool barcodeTaken(Database& db, const QString& barcode, const QString& exceptCode) {
    return !db.selectValue(
                  QStringLiteral("SELECT codart FROM articoli WHERE codean = ? AND codart <> ?"),
                  {barcode, exceptCode})
                .isEmpty();
}

QString categoryDescription(Database& db, const QString& code) {
    return db.selectValue(QStringLiteral("SELECT descrizione FROM risto_categ WHERE codice = ?"),
                          {code});
}

QString groupCodeDescription(Database& db, const QString& group, const QString& code) {
    return db.selectValue(
        QStringLiteral("SELECT descrizione FROM multicodici WHERE gruppo = ? AND codice = ?"),
        {group, code});
}

// True when any configurazione row whose parametro equals the code has a comando whose first five
// letters, in any case, are "RISTO". For example, "Risto_coperto" matches.
bool namedByRestaurantSetting(Database& db, const QString& code) {
    for (const QSqlRecord& setting : db.selectRows(
             QStringLiteral("SELECT comando FROM configurazione WHERE parametro = ?"), {code})) {
        if (setting.value(0).toString().left(5).toUpper() == QLatin1String("RISTO")) {
            return true;
        }
    }
    return false;
}

// True when at least one bill row refers to the code.
bool soldOnBills(Database& db, const QString& code) {
    return db.selectValue(QStringLiteral("SELECT count(codart) FROM risto_contiriga WHERE "
                                         "codart = ?"),
                          {code})
               .toInt() > 0;
}

// The stock rows and the tacol_codart rows of the code are deleted inside one transaction.
void removeDependents(Database& db, const QString& code) {
    Transaction tx(db);
    db.execute(QStringLiteral("DELETE FROM giacenze WHERE codart = ?"), {code});
    db.execute(QStringLiteral("DELETE FROM tacol_codart WHERE codart = ?"), {code});
    tx.commit();
}

// Categories are coded by codice but listed by description.
RecordSource dishCategorySource() {
    RecordSource source;
    source.table = QStringLiteral("risto_categ");
    source.codeColumn = QStringLiteral("codice");
    source.order = {QStringLiteral("descrizione")};
    return source;
}

// A category counts as in use while any article has it as its catmerce.
bool categoryInUse(Database& db, const QString& category) {
    return db.selectValue(QStringLiteral("SELECT count(codart) FROM articoli WHERE catmerce = ?"),
                          {category})
               .toInt() > 0;
}

// Returns the code itself when it exists in group MAC of multicodici, and empty otherwise.
QString macroCategory(Database& db, const QString& code) {
    return db.selectValue(
        QStringLiteral("SELECT codice FROM multicodici WHERE gruppo = 'MAC' AND codice = ?"),
        {code});
}

// The highest code by string order is taken. Example: prefix "PZ", 4 digits, last code "PZ0041"
// gives rest "0041", so 41, and the result is "PZ0042". With no match, the result is "PZ0001".
QString nextCode(Database& db, const QString& prefix, int digits) {
    if (digits <= 0) {
        digits = 6;
    }
    const QString last = db.selectValue(
        QStringLiteral(
            "SELECT codart FROM articoli WHERE codart LIKE ? ESCAPE '\\' ORDER BY codart "
            "DESC LIMIT 1"),
        {SqlDialect::startsWithPattern(prefix)});
    qint64 number = 0;
    if (!last.isEmpty()) {
        // The part after the prefix read as a number: its leading digits.
        const QString rest = last.mid(prefix.size());
        int length = 0;
        // A rest such as "12A" reads as 12. A rest with no leading digit reads as 0.
        while (length < rest.size() && rest[length].isDigit()) {
            ++length;
        }
        number = rest.left(length).toLongLong();
    }
    // The digits count is a minimum width, so a number wider than it is still written whole.
    return prefix + QStringLiteral("%1").arg(number + 1, digits, 10, QLatin1Char('0'));
}

std::optional<ArticleValues> lookup(Database& db, const QString& code) {
    const auto row = db.findRecord(QStringLiteral("articoli"), {{QStringLiteral("CODART"), code}});
    if (!row) {
        return std::nullopt;
    }
    // Every column is stored under its lower-case name, so the reads below do not depend on how
    // the database spells the column names.
    ArticleValues a;
    for (int i = 0; i < row->count(); ++i) {
        a.columns.insert(row->fieldName(i).toLower(), row->value(i));
    }
    auto text = [&](const char* column) {
        return a.columns.value(QLatin1String(column)).toString();
    };
    a.Codart = text("codart");
    a.Codean = text("codean");
    a.Desart = text("desart");
    a.Unmis = text("unmis");
    a.ALIVA = text("aliva");
    a.CATMERCE = text("catmerce");
    // Columns prezzo1 through prezzo10 fill prezzo[0] through prezzo[9].
    for (int i = 0; i < 10; ++i) {
        a.prezzo[i] = Decimal::fromVariant(a.columns.value(QStringLiteral("prezzo%1").arg(i + 1)));
    }
    a.soldByWeight = a.columns.value(QStringLiteral("chkvenditaapeso")).toBool();
    return a;
}

// Categories are read from main, and then riep_catme in temp is emptied and refilled within one
// transaction on temp. Categories with an empty code are skipped.
void refillCategorySummary(Database& main, Database& temp) {
    const QList<QSqlRecord> categories = main.selectRows(QStringLiteral(
        "SELECT codice, descrizione FROM risto_categ WHERE codice <> '' ORDER BY codice"));
    Transaction tx(temp);
    temp.execute(QStringLiteral("DELETE FROM riep_catme"));
    for (const QSqlRecord& category : categories) {
        temp.insertRecord(QStringLiteral("riep_catme"),
                          {{QStringLiteral("Codice"), category.value(0).toString()},
                           {QStringLiteral("Descrizione"), category.value(1).toString()}});
    }
    tx.commit();
}

void registerLookups() {
    // The category code table is listed by description, with the code breaking ties.
    registerCodeTable(kCategoryLookup,
                      {QStringLiteral("CATEGORIE PIATTI"),
                       QStringLiteral("SELECT codice, descrizione FROM risto_categ "
                                      "ORDER BY descrizione, codice")});
}

} // namespace velmora::articles

// ---- The dish search and the dish zoom ----

namespace velmora::articles {

namespace {

// The string ends with a space so that the WHERE clause can be appended directly.
const QString kDishColumns = QStringLiteral(
    "SELECT codart, desart, prezzo1, prezzo2, marca, codultf, note, flg_attivoweb FROM articoli ");
const QString kLike = QStringLiteral(" LIKE ? ESCAPE '\\'");

// A NULL price stays empty instead of becoming zero, so the lists can tell "no price" apart from a
// price of 0.
std::optional<Decimal> price(const QVariant& value) {
    if (value.isNull()) {
        return std::nullopt;
    }
    return Decimal::fromVariant(value);
}

QList<DishRow> dishRows(Database& db, const QString& sql, const QVariantList& params) {
    QList<DishRow> out;
    for (const QSqlRecord& r : db.selectRows(sql, params)) {
        DishRow row;
        row.code = r.value(QStringLiteral("codart")).toString();
        row.description = r.value(QStringLiteral("desart")).toString();
        row.wholePrice = price(r.value(QStringLiteral("prezzo1")));
        row.halfPrice = price(r.value(QStringLiteral("prezzo2")));
        row.additional = r.value(QStringLiteral("note")).toString();
        row.onMenu = r.value(QStringLiteral("flg_attivoweb")).toBool();
        out.append(row);
    }
    return out;
}

// Appends each AND clause together with its parameter, in the same order. The caller must append
// these after its own placeholders so that the "?" marks and the parameters line up. An empty
// category and Any add nothing.
QString filterClauses(const DishFilter& filter, QVariantList& params) {
    QString sql;
    if (!filter.category.isEmpty()) {
        sql += QStringLiteral(" AND catmerce = ?");
        params << filter.category;
    }
    if (filter.menu != DishMenuState::Any) {
        sql += QStringLiteral(" AND flg_attivoweb = ?");
        params << (filter.menu == DishMenuState::OnMenu);
    }
    return sql;
}

} // namespace

QList<DishCategory> describedDishCategories(Database& db) {
    QList<DishCategory> out;
    for (const QSqlRecord& row :
         db.selectRows(QStringLiteral("SELECT codice, descrizione FROM risto_categ WHERE "
                                      "descrizione > '' ORDER BY codice"))) {
        out.append({row.value(0).toString(), row.value(1).toString()});
    }
    return out;
}

// When searching by description, the same pattern is bound twice, once for desart and once for
// note. A limit of 0 or below becomes 1.
QList<DishRow> searchDishes(Database& db, const DishQuery& query) {
    const QString pattern = query.contains ? SqlDialect::containsPattern(query.text)
                                           : SqlDialect::startsWithPattern(query.text);
    QVariantList params;
    QString sql = kDishColumns + QStringLiteral("WHERE tipoart > 0 AND ");
    if (query.byDescription) {
        sql += QStringLiteral("(desart") + kLike + QStringLiteral(" OR note") + kLike +
               QLatin1Char(')');
        params << pattern << pattern;
    } else {
        sql += QStringLiteral("codart") + kLike;
        params << pattern;
    }
    sql += filterClauses(query.filter, params);
    sql += query.byDescription ? QStringLiteral(" ORDER BY desart")
                               : QStringLiteral(" ORDER BY codart");
    sql += QStringLiteral(" LIMIT ") + QString::number(qMax(query.limit, 1));
    return dishRows(db, sql, params);
}

// There is no LIMIT here. Empty text lists every dish the filter lets through. The filter's
// parameters are bound before the text's, matching their order in the SQL.
QList<DishRow> zoomDishes(Database& db, const QString& text, const DishFilter& filter) {
    QVariantList params;
    QString sql = kDishColumns + QStringLiteral("WHERE tipoart > 0 AND codart >= '0'");
    sql += filterClauses(filter, params);
    if (!text.isEmpty()) {
        sql += QStringLiteral(" AND desart") + kLike;
        params << SqlDialect::containsPattern(text);
    }
    sql += QStringLiteral(" ORDER BY desart");
    return dishRows(db, sql, params);
}

// Writes only the on-menu flag of the given code.
void setOnMenu(Database& db, const QString& code, bool onMenu) {
    db.execute(QStringLiteral("UPDATE articoli SET flg_attivoweb = ? WHERE codart = ?"),
               {onMenu, code});
}

} // namespace velmora::articles
