#include "dishes/article_store.h"

#include "frame/database.h"
#include "frame/sql_dialect.h"

#include <QSqlField>

namespace velmora::articles {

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
