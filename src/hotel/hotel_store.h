#pragma once

#include <QString>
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

} // namespace hotel
} // namespace velmora
