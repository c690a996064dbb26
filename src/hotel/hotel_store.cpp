#include "hotel/hotel_store.h"

#include "frame/database.h"

#include <QSqlRecord>
#include <QStringList>

namespace velmora {

QString GuestCard::phonesLine() const {
    QStringList phones;
    for (const QString& number : {phone, mobile1, mobile2}) {
        if (!number.trimmed().isEmpty()) {
            phones << number.trimmed();
        }
    }
    return phones.join(QStringLiteral(" - "));
}

} // namespace velmora

namespace velmora::hotel {

std::optional<GuestCard> guestCard(Database& db, int id) {
    const auto row = db.selectRow(
        QStringLiteral("SELECT id, nominativo, indirizzo, citta, telefono, cellulare1, "
                       "cellulare2, codconto FROM albergo_clienti WHERE id = ?"),
        {id});
    if (!row) {
        return std::nullopt;
    }
    GuestCard g;
    g.id = row->value(0).toInt();
    g.name = row->value(1).toString();
    g.address = row->value(2).toString();
    g.city = row->value(3).toString();
    g.phone = row->value(4).toString();
    g.mobile1 = row->value(5).toString();
    g.mobile2 = row->value(6).toString();
    g.accountCode = row->value(7).toString().trimmed();
    return g;
}

QString bookingRoom(Database& db, int bookingId) {
    return db.selectValue(QStringLiteral("SELECT camera FROM alb_prenotazioni WHERE id = ?"),
                          {bookingId});
}

} // namespace velmora::hotel
