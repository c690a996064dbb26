#pragma once

#include "frame/decimal.h"
#include "restaurant/bill_state.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace velmora {

class Database;

// One bill header (risto_contitesta).
struct BillHeader {
    int id = 0; // 0 for a bill not written yet
    QDate data;
    QString orario; // "hh:mm"
    QString tavolo;
    QString sala;
    QString cameriere;
    int coperti = 0;
    QString riferimento;
    QString note;
    QString codconto;
    QString camera;
    bool flagtest = false;
    Decimal prezzocoperti;
    QString poc; // "P" lunch, "C" dinner
    int idospite = 0;
    int idprenotazione = 0;
    QString rifdoc; // the state as stored (see billstate::fromStored)
    Decimal totale;
    Decimal totsconto;
    Decimal apagare;
    Decimal percserv;
    Decimal totservizio;
};

// One bill line (risto_contiriga).
struct BillLine {
    int id = 0; // 0 for a line not written yet
    int idtesta = 0;
    QString codart;
    QString desart;
    int portata = 1;
    QString note;
    Decimal prezzoun;
    Decimal quantita;
    Decimal totale;
    bool flgMezzaporzione = false;
    int pesogr = 0;

    bool operator==(const BillLine&) const = default;
};

// The statements of the restaurant's bills: headers, lines and the routines
// every restaurant screen shares.
namespace bills {

// The state a bill takes: its rifdoc as billstate::toStored writes it. False
// when there is no such bill.
bool setReference(Database& db, int billId, const QString& value);

// The reference of the document issued for the bill (through the document's
// WEBID); "" when there is none, and when what is stored is 5 characters or
// fewer. A booking's: hotel::bookingDocument.
QString documentFor(Database& db, int billId);

// --- Headers

// The bill-header writer: a header with id 0 becomes a new open bill and its
// id, read back from the insert itself, is returned; otherwise the bill's
// opening data are written over (0 when it no longer exists). The meal mark
// follows the time.
int writeHeader(Database& db, const BillHeader& header);
// The bill, or nothing when it no longer exists.
std::optional<BillHeader> header(Database& db, int id);
// Another bill of that day for the table of the hall is still open.
bool tableHasOpenBill(Database& db, const QDate& day, const QString& table, const QString& hall);
// The bill's state by the one rule every screen and store follows: documented
// when its document exists (reference receives it); charged to a room when a
// charge row of a booking carries it (a booking chosen but not charged does
// not close the bill); pre-billed when rifdoc says so; else open, whatever
// else rifdoc holds (a stale room charge, a room-charge mark).
BillState billState(Database& db, int billId, QString* reference = nullptr);

// Inside a transaction of the bill's own stores: takes the bill until the
// commit (false when it no longer exists), so a second workstation writing
// it waits; and writes the header's totals again from its lines, covers,
// discount and service percentage.
bool lockBill(Database& db, int billId);
void writeTotals(Database& db, int billId);

// --- Lines

// The bill's lines by course, then in the order they were added.
QList<BillLine> lines(Database& db, int billId);
// One line, or nothing when it no longer exists.
std::optional<BillLine> line(Database& db, int lineId);
// The highest course on the bill; nothing when it has no lines.
std::optional<int> highestCourse(Database& db, int billId);

// How a write of lines ended. Nothing is written unless Saved.
enum class LineWrite {
    Saved,
    BillMissing, // the bill was deleted (by another workstation)
    LineMissing, // the line was deleted meanwhile
    LineChanged, // the line no longer holds what was read
    BillClosed,  // pre-billed, charged to a room or given its document meanwhile
};
struct LineWriteResult {
    LineWrite outcome = LineWrite::Saved;
    int id = 0; // the line written
};
// Adds the line (id 0) or writes it over when it still holds asRead, only
// while the bill is still open; the bill's totals follow, in the same
// transaction. Workstations writing lines
// of one bill at once wait for each other on the bill, so every line counts
// in its totals.
LineWriteResult saveLine(Database& db, const BillLine& line,
                         const std::optional<BillLine>& asRead = std::nullopt);
// Deletes one line of the bill while it is still open; the totals follow in
// the same transaction.
LineWrite deleteLine(Database& db, int billId, int lineId);

// The bill screen is left: the bill takes its state and its totals are
// written from its lines, in one transaction. False when the bill no longer
// exists.
bool leave(Database& db, int billId, BillState state, const QString& reference = QString());

// --- Totals and header

// The header's totals (dishes and covers, discount, amount to pay, service)
// written again from the lines, in one transaction. False when the bill no
// longer exists.
bool storeTotals(Database& db, int billId);
// The service percentage, or the discount, stored with the totals that
// follow from it, in one transaction. False when the bill no longer exists.
bool storeServicePercent(Database& db, int billId, Decimal percent);
bool storeDiscount(Database& db, int billId, Decimal discount);

// What the header edit of the bill screen writes.
struct HeaderEdit {
    int coperti = 0;
    QString orario; // "hh:mm"; the meal mark follows it
    QString riferimento;
    QString note;
    QString codconto;
    QString camera;
    bool flagtest = false;
    Decimal prezzocoperti;
    int idprenotazione = 0;
    Decimal percserv;
    Decimal totsconto;
};
enum class HeaderWrite {
    Saved,
    BillMissing, // deleted by another workstation
    BillClosed,  // pre-billed, charged to a room or given its document meanwhile
};
// Writes the edited header of an open bill and its totals, in one transaction.
HeaderWrite saveHeader(Database& db, int billId, const HeaderEdit& edit);

// Ties the open bill to a booking and its room, in one transaction.
HeaderWrite tieToBooking(Database& db, int billId, int bookingId, const QString& room);

// A hotel room with that code exists.
bool roomExists(Database& db, const QString& room);
// The document types offered for closing a bill: the values of the settings
// RISTO_TIPDOC..., in order.
QStringList documentTypes(Database& db);

} // namespace bills
} // namespace velmora
