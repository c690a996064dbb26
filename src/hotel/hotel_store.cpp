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

std::optional<BandedGuest> bandedGuest(Database& db, int id) {
    auto card = guestCard(db, id);
    if (!card) {
        return std::nullopt;
    }
    BandedGuest guest{*card, 0};
    guest.band =
        db.selectValue(QStringLiteral("SELECT fascia FROM albergo_clienti WHERE id = ?"), {id})
            .toInt();
    return guest;
}

QString roomCode(Database& db, const QString& code) {
    return db.selectValue(QStringLiteral("SELECT codice FROM alb_camere WHERE codice = ?"), {code})
        .trimmed();
}

std::optional<RoomPrices> roomPrices(Database& db, const QString& code) {
    const auto row =
        db.selectRow(QStringLiteral("SELECT prezzo1, prezzo2, prezzo3, prezzo4, prezzo5, "
                                    "prezzoa1, prezzoa2, prezzoa3, prezzoa4, prezzoa5, "
                                    "prezzob1, prezzob2, prezzob3, prezzob4, prezzob5, "
                                    "prezzoc1, prezzoc2, prezzoc3, prezzoc4, prezzoc5, "
                                    "prezzod1, prezzod2, prezzod3, prezzod4, prezzod5 "
                                    "FROM alb_camere WHERE codice = ?"),
                     {code});
    if (!row) {
        return std::nullopt;
    }
    RoomPrices prices;
    for (int n = 0; n < 5; ++n) {
        prices.standard[n] = Decimal::fromVariant(row->value(n));
        for (int b = 0; b < 4; ++b) {
            prices.band[b][n] = Decimal::fromVariant(row->value(5 + b * 5 + n));
        }
    }
    return prices;
}

} // namespace velmora::hotel
