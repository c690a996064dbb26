#pragma once

#include "frame/database.h"
#include "support/schema_database.h"

#include <QString>
#include <QVariantMap>

namespace velmora::test {

// A fresh database with the rooms, guests and bookings a test writes.
class HotelData : public SchemaDatabase {
public:
    int guest(const QString& name, const QString& city = {}, const QVariantMap& more = {}) {
        QVariantMap row = more;
        row.insert(QStringLiteral("Nominativo"), name);
        row.insert(QStringLiteral("Citta"), city);
        return db()
            .insertRecord(QStringLiteral("Albergo_Clienti"), row, QStringLiteral("ID"))
            .toInt();
    }
    void room(const QString& code, const QString& description = {}) {
        db().insertRecord(
            QStringLiteral("Alb_Camere"),
            {{QStringLiteral("codice"), code}, {QStringLiteral("descrizione"), description}});
    }
    int booking(const QString& room, const QDate& first, const QDate& last,
                const QString& status = {}) {
        return db()
            .insertRecord(QStringLiteral("Alb_Prenotazioni"),
                          {{QStringLiteral("camera"), room},
                           {QStringLiteral("datainizio"), db().dialect().date(first)},
                           {QStringLiteral("datafine"), db().dialect().date(last)},
                           {QStringLiteral("Posti"), 2},
                           {QStringLiteral("Status"), status}},
                          QStringLiteral("id"))
            .toInt();
    }
    // A column of a guest as stored.
    QVariant guestColumn(int id, const QString& column) {
        const auto row =
            db().findRecord(QStringLiteral("Albergo_Clienti"), {{QStringLiteral("ID"), id}});
        return row ? row->value(column) : QVariant();
    }
};

} // namespace velmora::test
