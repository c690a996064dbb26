#pragma once

#include "frame/decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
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

// The hotel's side of a restaurant bill charged to a booking: the bookings
// current on the bill's day, the charge row and taking it back.
namespace roomcharge {

// The bookings whose nights cover the day and that have no document yet, by
// room. One statement, whatever the number of bookings stored.
QList<ChargeableBooking> bookingsOn(Database& db, const QDate& day);

// Whether a charge row of the booking carries the bill.
bool hasCharge(Database& db, int billId);

// Inside the caller's transaction: holds the booking until the transaction
// ends, so it cannot be deleted under its new charge, and writes the bill's
// one charge row into it (the bill's day, the meal article, "PASTO n
// COPERTI", quantity 1, the amount). False when the booking is gone. The
// database refuses a second row for the same bill.
bool addCharge(Database& db, int bookingId, int billId, const QVariant& day, int covers,
               const QString& mealArticle, Decimal amount);

// Inside the caller's transaction: takes the bill's charge row out of its
// booking, unless the stay already has its document (which counts the meal):
// that document's reference is returned then and the row stays.
std::optional<QString> takeChargeBack(Database& db, int billId);

} // namespace roomcharge
} // namespace velmora
