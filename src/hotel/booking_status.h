#pragma once

#include <QString>

namespace velmora {

// How far a booking is closed: its Status, one character.
enum class BookingStatus {
    Open,       // "" (or null)
    PreBilled,  // "P": the pre-bill is printed, the prices are closed
    Documented, // the first character of the issued document's reference ("2")
};

namespace bookingstatus {

// The character Status stores; a documented booking stores the first
// character of its document's reference.
QString toStored(BookingStatus status, const QString& reference = QString());

// The status a stored Status names, blanks and case aside: "P" pre-billed, a
// digit (a reference's year) documented; anything else, "" included, open.
BookingStatus fromStored(const QString& status);

// The word a pre-billed booking shows for its document, "PRE-CONTO"; its
// first letter is what Status stores.
QString preBillWord();

} // namespace bookingstatus
} // namespace velmora
