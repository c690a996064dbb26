#pragma once

#include "hotel/duties/police_file.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

namespace velmora {

class Database;

namespace hotel::police {

// The guests arrived on `day` or the day before and not sent yet: each
// booking's own guest, then its further guests with the booking's own guest
// as their head. Test bookings stay out.
QList<Guest> guestsToSend(Database& db, const QDate& day);

// The codes valid on `day`.
Codes validCodes(Database& db, const QDate& day);

// Records the sending of `guests` in the file `name`; the caller's
// transaction. A guest already recorded (another workstation sent it
// meanwhile) makes the insert fail.
void recordSent(Database& db, const QList<Guest>& guests, const QDate& day, const QString& name,
                const QByteArray& hash);

// Inside the caller's transaction: waits until no other workstation is
// making a file, so that the guests read next are those still to send.
void waitForOtherSenders(Database& db);

// How many guests arrived on `day` or before it, not sent and no longer
// sendable from `today` (the portal takes today's and yesterday's only),
// within the `days` before: what the planning and the start reminds of.
int unsentBefore(Database& db, const QDate& today, int days);

} // namespace hotel::police
} // namespace velmora
