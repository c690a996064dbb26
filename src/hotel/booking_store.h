#pragma once

#include "frame/decimal.h"
#include "hotel/booking_status.h"
#include "hotel/duties/tourist_tax_store.h"
#include "hotel/hotel_store.h"
#include "shared_windows/record_store.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace velmora {

class Database;
class DbError;

// One row of alb_prenotazioni: one room booked for a run of nights.
struct Booking {
    int id = 0;
    QDate data;       // the working date of the last save
    QDate datainizio; // the first night
    QDate datafine;   // the last night; departure is the day after
    QString camera;
    int posti = 0; // occupant class 1..6, the room type's position
    QString riferimento;
    QString nota;
    QString nota2;
    QString codConto;
    int idOspite = 0;
    Decimal prezzoGiorno;
    Decimal sconto;
    bool daConfermare = false;
    bool flgTest = false;
    bool arrivato = false;
    bool nonPronta = false;
    int idPensione = 0;      // 0 none, 1 half board, 2 full board
    int tipoAlloggiato = 16; // the own guest's: single, head of family or of group (GuestType)
    QString esenzione;       // why the own guest pays no tourist tax; empty: it pays
    BookingStatus status = BookingStatus::Open;

    int nights() const { return static_cast<int>(datainizio.daysTo(datafine)) + 1; }
    QDate departure() const { return datafine.addDays(1); }
};

// What the pre-bill prints of a booking.
struct PreBill {
    QString year; // the working year
    QDate departure;
    QString room;
    int posti = 0;
    int nights = 0;
    Decimal dailyPrice;
    Decimal discount;
    Decimal total;                                 // the stay's total, discount taken off
    std::optional<hotel::tax::TaxLine> touristTax; // collected with it, outside VAT
};

// A booking as the weekly planning draws it.
struct PlannedStay {
    int id = 0;
    QString camera;
    QDate datainizio; // the first night
    QDate datafine;   // the last night
    int posti = 0;
    QString guestName; // the main guest's Nominativo; "" without a guest
    QString riferimento;
    QString nota;
    QString nota2;
    bool daConfermare = false;
    bool flgTest = false;
    bool arrivato = false;
    bool nonPronta = false;
    BookingStatus status = BookingStatus::Open;
    QString document; // the reference of a document issued for it, as stored; "" when none
};

namespace bookings {

// --- Rules

// The daily price of a room for a band letter and an occupant class: the
// band's price when above 0, otherwise the standard one; nothing for a class
// without prices (0 or 6).
std::optional<Decimal> dailyPrice(const hotel::RoomPrices& room, const QString& band, int posti);
// Nights at the daily price, plus the charges, less the discount.
Decimal stayTotal(int nights, const Decimal& dailyPrice, const Decimal& charges,
                  const Decimal& discount);

// --- Statements

std::optional<Booking> read(Database& db, int id);
// The bookings of the room, other than `exceptId`, whose nights meet the
// nights first..last (both included).
QList<int> clashes(Database& db, const QString& room, const QDate& first, const QDate& last,
                   int exceptId);

enum class SaveOutcome {
    Saved,
    Occupied, // another booking holds the room for one of the nights
    Gone,     // the booking was deleted meanwhile
};
struct SaveResult {
    SaveOutcome outcome = SaveOutcome::Saved;
    int id = 0;
};
// Checks the room is free and writes the booking (new when its id is 0), in
// one transaction. `Status` is left as it is. A clash found by the database
// itself (another workstation saved first) is Occupied too.
SaveResult save(Database& db, const Booking& booking);
// The database refused a booking because the room is taken.
bool isOccupationRefusal(const DbError& error);

Decimal chargesTotal(Database& db, int bookingId);
int chargeCount(Database& db, int bookingId);
enum class Removal {
    Removed,
    Gone,       // not there (deleted by another workstation)
    HasCharges, // it has charges, perhaps a bill charged a moment ago
};
// Deletes the booking unless it has charges, checked in the deleting
// transaction with the booking held, so a bill charged to it meanwhile by
// another workstation keeps its booking.
Removal remove(Database& db, int bookingId);
// Writes the booking's Status; a documented booking stores the first
// character of its document's reference. False when the booking is gone.
bool setStatus(Database& db, int bookingId, BookingStatus status,
               const QString& reference = QString());

// Fills the document copies of the temporary database with the pre-bill:
// the header, the stay's line and one line per charge. Articles are read
// from the main database. One transaction on the temporary database.
void copyPreBill(Database& main, Database& temp, int bookingId, const PreBill& bill);

// --- The planning

// Every booking with a night in first..last, in id order, with its guest's
// name and its document, in one statement; test bookings only when asked.
// The time does not grow with the stays stored: PostgreSQL reads them by
// their nights; SQLite by room and first night when the database guards a
// room's stays from sharing a night (`roomsGuarded`, see
// schema::bookingOverlapsGuarded), else as a plain range of nights.
QList<PlannedStay> staysBetween(Database& db, const QDate& first, const QDate& last, bool withTests,
                                bool roomsGuarded);

// --- Charges

// Where the booking's charges are listed and written: one row per charge,
// by day and then as entered.
RecordSource chargesSource(int bookingId);

// --- Further guests

// Where the booking's further guests are listed and written: one link row
// per guest, the guest's registry data from the join.
RecordSource guestsSource(int bookingId);

} // namespace bookings
} // namespace velmora
