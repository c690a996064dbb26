#pragma once

#include "frame/decimal.h"
#include "frame/document_types_store.h"
#include "hotel/booking_status.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariantList>
#include <optional>

namespace velmora {

class Database;

// The states the hotel situation lists, as the operator chooses them.
enum class SituationState { Any, Open, PreBill, Issued, Deferred };
// Test bookings: kept out, only them, or both.
enum class SituationTest { NoTest, TestOnly, All };

// Which bookings the situation lists. Empty texts, 0 and invalid dates add no
// condition. Bookings to be confirmed are never listed.
struct SituationFilter {
    QDate from; // departures from this day...
    QDate to;   // ...to this one, both included
    QString room;
    int roomType = 0;  // Posti
    QString reference; // found anywhere in the booking's reference
    QString company;   // account code
    int guest = 0;
    SituationState state = SituationState::Any;
    SituationTest test = SituationTest::All;
    // With state Any: every booking (the two higher access levels), or only
    // those with an issued document (the ordinary level).
    bool everyBooking = false;
};

// One listed booking, with the columns of Tmp_Prenotazioni.
struct SituationRow {
    int id = 0;
    QDate data;
    QDate arrival;   // DataInizio
    QDate lastNight; // DataFine
    QString room;
    int posti = 0;
    QString company; // CodConto
    QString companyName;
    QString reference;
    Decimal dailyPrice;
    Decimal discount;
    BookingStatus status = BookingStatus::Open;
    int guest = 0;
    QString guestName;
    Decimal charges;  // TotAddebiti
    QString document; // the issued document's reference ("" when none)
    QString payment;  // its payment code
    QString note;

    QDate departure() const { return lastNight.addDays(1); }
    int nights() const { return static_cast<int>(arrival.daysTo(departure())); }
    QString roomType() const;
    // The reference shown: the issued document, "PRE-CONTO ***" for a
    // pre-billed booking, or "".
    QString shownReference() const;
    bool deferred() const {
        return documents::kindOfReference(document) == DocumentKind::ServiceNote;
    }
    Decimal stay() const { return Decimal(nights()) * dailyPrice; } // totpernott
    Decimal total() const { return stay() + charges - discount; }
};

// One row of the rooms' totals by payment kind.
struct RoomTotal {
    QString code;
    QString description;
    int days = 0;
    Decimal total;
};

// One line of the spreadsheet export: a stay, or a charge of it.
struct ExportLine {
    int booking = 0;
    QString room;
    QDate arrival;
    QDate departure;
    int persons = 0;
    int nights = 0;
    QString board; // "COMPLETA", "MEZZA PENSIONE", "PERNOTTAMENTO "
    QString reference;
    QString guest;
    QString company;
    Decimal quantity;
    Decimal amount; // Addebito
    int covers = 0;
    QString service;
    QString document;
};

// One booking of the export's headers sheet.
struct ExportHeader {
    int booking = 0;
    QString room;
    int board = 0;
    QDate arrival;
    QDate lastNight;
    Decimal discount;
    Decimal amount; // nights x price - discount
    int posti = 0;
    QString reference;
    QString guest;
    QString company;
    QString service;
    QString document;
};

struct SituationExport {
    QList<ExportHeader> headers;
    QList<ExportLine> lines;
};

// The statements of the hotel situation.
namespace situation {

// The listed bookings, by departure and room, each with its guest, company,
// charges and issued document: one statement, whose work follows the
// bookings of the period.
QList<SituationRow> list(Database& db, const SituationFilter& filter);
struct Statement {
    QString sql;
    QVariantList params;
};
Statement listStatement(Database& db, const SituationFilter& filter);

// The list into Tmp_Prenotazioni of the temporary database, in place of
// what was there, in one transaction.
void replaceListed(Database& temp, const QList<SituationRow>& rows);

// Guests per room type (Posti 1 ... 6) as the export counts them.
int persons(int posti);
// The totals by payment kind: the document's payment code, "PRE" for a
// pre-billed booking, "DIFF" for a deferred document, "XXX" for none.
QList<RoomTotal> roomTotals(const QList<SituationRow>& rows,
                            const QMap<QString, QString>& paymentDescriptions);
// Replaces conti_rieptotali with the rooms' totals, in one transaction.
void replaceRoomTotals(Database& temp, const QList<RoomTotal>& totals);

// The booking's Status; nothing when it no longer exists.
std::optional<BookingStatus> status(Database& db, int id);
// A pre-billed booking open again; rows changed (0 when it is no longer pre-billed).
int reopen(Database& db, int id);

// The export of the bookings the filter lists (to be confirmed left out):
// headers, and lines (the stay, then its charges) with an amount.
SituationExport exportRows(Database& db, const SituationFilter& filter);

} // namespace situation
} // namespace velmora
