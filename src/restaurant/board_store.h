#pragma once

#include "frame/database.h"
#include "frame/decimal.h"
#include "hotel/archive_transfer_store.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

namespace velmora {

// The states the board lists, as the operator chooses them.
enum class BoardState { Any, Open, PreBill, Issued, Room, Deferred };
// Test bills: kept out, only them, or both.
enum class BoardTest { NoTest, TestOnly, All };

// Which bills the board lists. Empty texts and invalid dates add no condition.
struct BoardFilter {
    QString hall;
    QDate from; // the period, when both dates are given
    QDate to;
    QString reference; // found anywhere in the bill's reference
    BoardState state = BoardState::Any;
    BoardTest test = BoardTest::NoTest;
    QString table;
    QString customer; // account code
    // When valid, only the bills of this day and those already turned into
    // documents (the restriction of the normal access level).
    QDate onlyDayOrIssued;
};

// One listed bill.
struct BoardRow {
    int id = 0;
    QString table;
    QDate date;
    QString time;
    QString lunchOrDinner; // "P" or "C"
    QString hall;
    QString room;
    QString waiter;
    int covers = 0;
    QString reference;
    QString company; // of the customer account
    QString payment; // the closing document's payment code
    Decimal total;
    Decimal discount;
    Decimal toPay;
    QString state; // rifdoc
};

// What a bill's state is made of, and what the synchronisation makes of it.
struct BillSync {
    QString lunchOrDinner;
    QString state;
    QString payment;
    bool operator==(const BillSync&) const = default;
};

// The document issued for a bill, when there is one.
struct IssuedDocument {
    QString reference; // "" when none
    QString payment;
};

// One payment row of the takings summary.
struct TotalsRow {
    QString code;
    QString description;
    int lunchCovers = 0;
    int dinnerCovers = 0;
    Decimal lunch;
    Decimal dinner;
};

// How many rows the archive transfer moved.
struct TransferCounts {
    int bills = 0;
    int lines = 0;
    int codes = 0;
    int accounts = 0;
    int dishes = 0;
    int categories = 0;
    int guests = 0;
};

// The statements of the table situation board.
namespace board {

// "C" when the first two characters of the time are an hour above 17, else "P".
QString lunchOrDinner(const QString& time);

// The state a bill takes from the documents and room charges made elsewhere:
// the issued document's reference (a pre-bill stays one unless the reference
// is a document of a year), its payment code, charged to a room when a
// charge row of a booking carries it (a booking chosen on the bill but not
// charged leaves it open), lunch or dinner from its time.
BillSync synchronised(const BillSync& current, const QString& time, bool roomCharged,
                      const IssuedDocument& document);

// The columns a statement over bills named "t" adds for the state they take
// from elsewhere: charged to a room (1 or 0), the issued document's reference
// and its payment code (Null when none); and the join they need after the
// bills. The document table may give a bill more than one row, by reference:
// the first counts.
QString documentColumns();
QString documentJoin(const SqlDialect& dialect);

// The halls, code and description, by code.
QList<QPair<QString, QString>> halls(Database& db);

// Brings the selected bills' states up to date, then lists them by date and
// time (latest first within a day). One reading gives the rows and what each
// should become; only the rows that change are written, each once, in one
// statement for the whole selection (one per few hundred rows) and one
// transaction, and then the list is read again. written: how many rows
// were changed.
QList<BoardRow> synchroniseAndList(Database& db, const BoardFilter& filter, int* written = nullptr);
// The selected bills as they are stored.
QList<BoardRow> list(Database& db, const BoardFilter& filter);

// The statements of the board, for comparison: the list as stored, and the
// list with each bill's document, which the listing reads and synchronises.
struct Statement {
    QString sql;
    QVariantList params;
};
Statement listStatement(Database& db, const BoardFilter& filter);
Statement listWithDocumentsStatement(Database& db, const BoardFilter& filter);

bool exists(Database& db, int id);
// The bill's rifdoc; "" also when there is no such bill.
QString state(Database& db, int id);
int lineCount(Database& db, int id);

enum class Deletion { Deleted, Missing, HasDocument, BookingHasDocument };
// The bill, its lines and the charge row that put it on a room's account, in
// one transaction; refused when a document has been issued for the bill
// meanwhile, or for the booking it is charged to (that document counts the
// meal). documentReference receives the document that refused it.
Deletion deleteBill(Database& db, int id, QString* documentReference = nullptr);

// Back to open from the state read: a pre-bill, or a room charge whose room
// and booking are cleared and whose charge row leaves the booking (refused
// while the booking has its document, see roomcharge::release). Rows
// changed: 0 when the bill is no longer in that state or was refused.
int reopen(Database& db, int id, const QString& fromState);

// Replaces the takings summary of the temporary database, in one transaction.
void replaceTotals(Database& temp, const QList<TotalsRow>& rows);

// Copies the selected bills into the temporary database for printing, in
// place of what was there; returns how many.
int copyForPrinting(Database& db, Database& temp, const BoardFilter& filter);

// Moves the pre-bills up to the day (with their lines) from the source into
// the target, all or nothing, the archive's way (archive::move): the master
// data replaced first, the copied bills under new numbers, the source's
// bills deleted once the copy is verified.
TransferCounts transfer(Database& source, Database& target, const QDate& upTo);

// The target committed, the source did not (archive::Undone); and taking the
// copies out of the target failed too (archive::Incomplete).
using TransferUndone = archive::Undone;
using TransferIncomplete = archive::Incomplete;

} // namespace board
} // namespace velmora
