#pragma once

#include "frame/decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace velmora {

class Database;

// A booking the bill of a day can be charged to.
struct ChargeableBooking {
    int id = 0;
    QString room;
    QString reference;
    int board = 0; // 0 none, 1 half board, 2 full board
};

// The statements of a restaurant bill charged to a hotel booking: the
// bookings current on the bill's day, the charge row and taking it back.
namespace roomcharge {

// The bookings whose nights cover the day and that have no document yet, by
// room. One statement, whatever the number of bookings stored.
QList<ChargeableBooking> bookingsOn(Database& db, const QDate& day);

enum class Charge {
    Charged,
    AlreadyCharged, // a charge row carries the bill already (another workstation)
    BillMissing,
    NoBooking,       // the bill is tied to no booking, or its booking is gone
    BillHasDocument, // the bill got its document meanwhile (another workstation)
};
// Writes the bill's one charge row into its booking (day of the bill, the meal
// article, "PASTO n COPERTI", quantity 1, the amount to pay) and marks the bill
// charged to a room, in one transaction. The database refuses a second row for the
// same bill, so two workstations charging it at once write one; a bill whose
// document another workstation issued is not charged. documentReference
// receives that document.
Charge charge(Database& db, int billId, const QString& mealArticle,
              QString* documentReference = nullptr);

// Inside the caller's transaction: takes the bill's charge row out of its
// booking, unless the stay already has its document (which counts the meal):
// that document's reference is returned then and the row stays.
std::optional<QString> takeChargeBack(Database& db, int billId);

enum class Release {
    Released,
    BookingHasDocument, // the stay's document counts the meal already
    BillMissing,
};
// Unties the bill from its room and booking and takes its charge row out of
// the booking, in one transaction; the bill's state goes back to open when
// it was charged to a room. Refused while the booking has its document: the meal is
// on that document. documentReference receives it then.
Release release(Database& db, int billId, QString* documentReference = nullptr);

} // namespace roomcharge
} // namespace velmora
