#include "dishes/article_store.h"

#include "frame/database.h"
#include "frame/sql_dialect.h"

#include <QSqlField>
#include <QSqlRecord>

namespace velmora::articles {

RecordSource dishEditorSource() {
    RecordSource source;
    source.table = QStringLiteral("articoli");
    source.keyColumn = QStringLiteral("CODART");
    source.codeColumn = QStringLiteral("CODART");
    source.filter = QStringLiteral("t.tipoart > 0 AND t.codart >= '0'");
    source.order = {QStringLiteral("CODART")};
    return source;
}

std::optional<QString> firstDishMatching(Database& db, const QString& text) {
    const QString code = db.selectValue(
        QStringLiteral("SELECT codart FROM articoli WHERE tipoart > 0 AND codart >= '0' AND "
                       "(codart LIKE ? ESCAPE '\\' OR codean = ?) ORDER BY codart LIMIT 1"),
        {SqlDialect::startsWithPattern(text), text});
    return code.isEmpty() ? std::nullopt : std::optional<QString>(code);
}

bool isSupplierCode(Database& db, const QString& code) {
    return !db.selectValue(QStringLiteral("SELECT \"codice per fornitore\" FROM artforn WHERE "
                                          "\"codice per fornitore\" = ?"),
                           {code})
                .isEmpty();
}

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

bool namedByRestaurantSetting(Database& db, const QString& code) {
    for (const QSqlRecord& setting : db.selectRows(
             QStringLiteral("SELECT comando FROM configurazione WHERE parametro = ?"), {code})) {
        if (setting.value(0).toString().left(5).toUpper() == QLatin1String("RISTO")) {
            return true;
        }
    }
    return false;
}

bool soldOnBills(Database& db, const QString& code) {
    return db.selectValue(QStringLiteral("SELECT count(codart) FROM risto_contiriga WHERE "
                                         "codart = ?"),
                          {code})
               .toInt() > 0;
}

void removeDependents(Database& db, const QString& code) {
    Transaction tx(db);
    db.execute(QStringLiteral("DELETE FROM giacenze WHERE codart = ?"), {code});
    db.execute(QStringLiteral("DELETE FROM tacol_codart WHERE codart = ?"), {code});
    tx.commit();
}

RecordSource dishCategorySource() {
    RecordSource source;
    source.table = QStringLiteral("risto_categ");
    source.codeColumn = QStringLiteral("codice");
    source.order = {QStringLiteral("descrizione")};
    return source;
}

bool categoryInUse(Database& db, const QString& category) {
    return db.selectValue(QStringLiteral("SELECT count(codart) FROM articoli WHERE catmerce = ?"),
                          {category})
               .toInt() > 0;
}

QString macroCategory(Database& db, const QString& code) {
    return db.selectValue(
        QStringLiteral("SELECT codice FROM multicodici WHERE gruppo = 'MAC' AND codice = ?"),
        {code});
}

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
        while (length < rest.size() && rest[length].isDigit()) {
            ++length;
        }
        number = rest.left(length).toLongLong();
    }
    return prefix + QStringLiteral("%1").arg(number + 1, digits, 10, QLatin1Char('0'));
}

std::optional<ArticleValues> lookup(Database& db, const QString& code) {
    const auto row = db.findRecord(QStringLiteral("articoli"), {{QStringLiteral("CODART"), code}});
    if (!row) {
        return std::nullopt;
    }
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
    for (int i = 0; i < 10; ++i) {
        a.prezzo[i] = Decimal::fromVariant(a.columns.value(QStringLiteral("prezzo%1").arg(i + 1)));
    }
    a.soldByWeight = a.columns.value(QStringLiteral("chkvenditaapeso")).toBool();
    return a;
}

} // namespace velmora::articles
