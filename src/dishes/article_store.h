#pragma once

#include "frame/decimal.h"

#include <QString>
#include <QVariantMap>
#include <optional>

namespace velmora {

class Database;

// One article as other screens read it (the bill, the charges, the documents).
struct ArticleValues {
    QString Codart;
    QString Codean;
    QString Desart;
    QString Unmis;
    QString ALIVA;
    QString CATMERCE;
    Decimal prezzo[10];
    bool soldByWeight = false;
    // Every column copied, by its lower-case name.
    QVariantMap columns;
};

namespace articles {

// The next free code after the prefix, with the given digits ("0" + 6
// digits: 0000001, then 0000042 after 0000041).
QString nextCode(Database& db, const QString& prefix, int digits);

// The article with that code, or nothing.
std::optional<ArticleValues> lookup(Database& db, const QString& code);

} // namespace articles
} // namespace velmora
