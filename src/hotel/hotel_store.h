#pragma once

#include "frame/decimal.h"
#include "frame/lookup_kinds.h"

#include <QList>
#include <QString>
#include <QStringList>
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

struct RecordSource;

// The hotel rows the restaurant reads.
namespace hotel {

// The rooms, for "&Trova" on their screen.
inline constexpr LookupKind kRoomLookup{803};
// Registers them with the code lookup.
void registerLookups();

// The guest with that id, or nothing.
std::optional<GuestCard> guestCard(Database& db, int id);
// The room of a booking; "" when there is no such booking.
QString bookingRoom(Database& db, int bookingId);

// ---- Shared rules of the hotel

// The room types: a booking's Posti is the position in this list (0 is the
// blank entry), and it is also the number of occupants its price is for.
const QStringList& roomTypes();
// The entry of a stored Posti; "" outside 1..6.
QString roomTypeName(int posti);
// The boards: a booking's IdPensione is the position in this list.
const QStringList& boards();
// The entry of a stored IdPensione; "" outside the list.
QString boardName(int idPensione);
// Occupant classes that have a price; class 6 ("Quintupla o più") has none.
constexpr int kPricedClasses = 5;

// A guest's price band, as the guest's Fascia stores it.
enum class PriceBand { Standard = 0, A = 1, B = 2, C = 3, D = 4 };
// The band of a stored Fascia; nothing outside 0..4.
std::optional<PriceBand> priceBand(int fascia);
// "A" ... "D"; "" for the standard band.
QString bandLetter(PriceBand band);
// The letter of a stored Fascia; "" for none and for a value outside 1..4.
QString bandLetter(int fascia);
// The room's price column for a band and an occupant class ("PrezzoA2",
// "Prezzo3"); "" when the class has no price.
QString priceColumn(PriceBand band, int occupants);

// The reference of the document issued for a booking; "" when none.
QString bookingDocument(Database& db, int bookingId);

// A typed room code as it is stored: trimmed, upper case, and a purely
// numeric code zero-padded to three digits ("7" is room "007").
QString roomCode(const QString& typed);

// ---- Rooms

// The rooms' maintenance screen reads and writes this.
RecordSource roomsSource();
// Bookings of any state that name the room.
int roomBookings(Database& db, const QString& code);

// A room's daily prices: [band][occupants - 1], band 0 the standard prices.
struct RoomPrices {
    QString code;
    QString description;
    Decimal prices[5][kPricedClasses];

    const Decimal& price(PriceBand band, int occupants) const {
        return prices[static_cast<int>(band)][occupants - 1];
    }
};
// The room with that code, or nothing.
std::optional<RoomPrices> roomPrices(Database& db, const QString& code);

// The rooms the planning lists, by code: every code after "0".
QStringList planningRooms(Database& db);

// The room's code as stored; "" when there is no such room.
QString existingRoom(Database& db, const QString& code);

// ---- Guests

// A guest with the price band the room prices follow.
struct BandedGuest {
    GuestCard card;
    int band = 0; // Fascia: 0 none, 1..4 for A..D
};
std::optional<BandedGuest> bandedGuest(Database& db, int id);

// The guest registry reads and writes this: guests whose name sorts after
// "A", by name.
RecordSource guestsSource();
// The description of a nation code of the Area table; "" when none.
QString areaDescription(Database& db, const QString& code);

// How the guest search looks.
enum class GuestSearchBy {
    Name,  // the name begins with the text
    City,  // the city begins with the text, by city then name
    Id,    // the guest's code
    Phone, // one of the phone numbers contains the text
};

struct GuestSearchRow {
    int id = 0;
    QString name;
    QString address;
    QString city;
};

// One page of the guests the search finds, in the search's order.
QList<GuestSearchRow> searchGuests(Database& db, GuestSearchBy by, const QString& text, int offset,
                                   int limit);

// ---- Towns

// A municipality of the suite's list: its name, province and postcode.
struct Town {
    QString name;
    QString province;
    QString postcode;
};
// The list of municipalities is a database of its own, read only: one
// table Comuni (Comune, Provincia, Cap). This makes it, for an installation
// that lacks it.
void createTownList(Database& db);
// The database holds the list.
bool hasTownList(Database& db);
// The towns whose name begins with the text (case-blind), by name; at most limit.
QList<Town> towns(Database& db, const QString& beginning, int limit);

// The board articles PENS-M1..5 and PENS-C1..5 a booking's board charges,
// written when missing.
void ensureBoardArticles(Database& db);

} // namespace hotel
} // namespace velmora
