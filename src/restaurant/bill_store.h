#pragma once

#include <QString>

namespace velmora {

class Database;

// The statements of the restaurant's bills: headers, lines and the routines
// every restaurant screen shares.
namespace bills {

// Whose document is looked up or whose state is set.
enum class Owner {
    Bill,    // a restaurant bill (risto_contitesta)
    Booking, // a hotel booking (Alb_Prenotazioni)
};

// The state a bill takes: its rifdoc (open "", "PRE-CONTO", "ALBERGO", a
// document reference); for a booking the first letter goes into its Status.
// False when there is no such bill or booking.
bool setReference(Database& db, Owner owner, int id, const QString& value);

// The reference of the document issued for the bill (through the document's
// WEBID) or for the booking (through NUMBOL); "" when there is none, and when
// what is stored is 5 characters or fewer.
QString documentFor(Database& db, Owner owner, int id);

// Empties the printing copies of the temporary database, in one transaction.
void emptyPrintingCopies(Database& temp);

} // namespace bills
} // namespace velmora
