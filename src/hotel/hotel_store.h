#pragma once

#include "frame/decimal.h"

#include <QString>
#include <array>
#include <optional>

namespace velmora {

class Database;

// A guest as other screens show it beside a guest id.
struct GuestCard {
    int id = 0;
    QString name;        // Nominativo
    QString address;     // Indirizzo
    QString city;        // Citta
    QString phone;       // Telefono
    QString mobile1;     // Cellulare1
    QString mobile2;     // Cellulare2
    QString accountCode; // Codconto, the guest's customer account

    // The three captions beside a guest id: name, address with city, phones.
    QString addressLine() const { return (address.trimmed() + QLatin1Char(' ') + city).trimmed(); }
    QString phonesLine() const;
};

// The hotel rows the restaurant reads.
namespace hotel {

// The guest with that id, or nothing.
std::optional<GuestCard> guestCard(Database& db, int id);
// The room of a booking; "" when there is no such booking.
QString bookingRoom(Database& db, int bookingId);

// A guest with the price band the room prices follow.
struct BandedGuest {
    GuestCard card;
    int band = 0; // Fascia: 0 none, 1..4 for A..D
};
std::optional<BandedGuest> bandedGuest(Database& db, int id);

// The room's code as stored; "" when there is no such room.
QString roomCode(Database& db, const QString& code);

// A room's daily prices by occupant class 1..5: standard and by band A..D.
struct RoomPrices {
    std::array<Decimal, 5> standard;
    std::array<std::array<Decimal, 5>, 4> band;
};
std::optional<RoomPrices> roomPrices(Database& db, const QString& code);

} // namespace hotel
} // namespace velmora
