#pragma once

// The demo database's shared ways of writing its rows.
#include "frame/database.h"
#include "frame/decimal.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

namespace velmora::admin {

// Adds a row unless one with the same key exists, so the demo can run twice.
inline void ensure(Database& db, const QString& table, const QVariantMap& key, QVariantMap values) {
    if (db.findRecord(table, key)) {
        return;
    }
    for (auto it = key.cbegin(); it != key.cend(); ++it) {
        values.insert(it.key(), it.value());
    }
    db.insertRecord(table, values);
}

inline QVariant money(const char* text) {
    return Decimal::parse(QLatin1String(text))->toVariant();
}

// The hotel's duties: the police portal's tables, the guests' data for the
// police and the statistics, the tourist tax's rates and reasons.
void hotelDuties(Database& db, const QDate& today);

} // namespace velmora::admin
