#pragma once

#include <QString>

namespace velmora {

class Database;

// A restaurant bill charged to the hotel booking it is tied to, and untied
// again: the bill's side, the charge row being the hotel's.
namespace roomcharge {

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
