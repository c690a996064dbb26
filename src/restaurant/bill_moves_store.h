#pragma once

#include "frame/decimal.h"
#include "restaurant/bill_store.h"

#include <QList>
#include <QString>

namespace velmora {

class Database;

// Moving a bill to another table, and splitting one in two.
namespace bills {

// How a move or a split ended. Nothing is written unless Moved, Joined or Split.
enum class MoveOutcome {
    Moved,       // the bill is on the other table
    Joined,      // its lines and covers joined the open bill of the other table
    Split,       // the chosen lines and covers are on a new bill
    BillMissing, // deleted by another workstation
    BillClosed,  // pre-billed, charged to a room or given its document meanwhile
    NoSuchTable, // the hall has no such table
    SameTable,   // the bill is already there
    LineChanged, // a line to split was changed or deleted meanwhile
    NothingToSplit,
};
struct MoveResult {
    MoveOutcome outcome = MoveOutcome::BillMissing;
    int id = 0; // the bill joined, or the new bill of a split
};

// Moves the open bill to the table of the hall, in one transaction, the
// bill's state read again under its lock: to a table with no open bill it
// moves; to a table with one (the earliest, if several) its lines join that
// bill, its covers and discount are added there and the emptied bill is
// removed. The totals of the bill that takes the lines follow.
MoveResult moveToTable(Database& db, int billId, const QString& hall, const QString& table);

// Part of one line of the bill that goes to the new bill.
struct SplitPart {
    BillLine asRead;  // the line as the screen read it
    Decimal quantity; // how much of it moves: all of it, or a part
};
// Moves the chosen lines (or parts of a line's quantity) and covers of the
// open bill to a new bill of the same table, day and time, in one
// transaction. A line moved in part is cut in two: the quantity and the
// total are shared out, the new line's total the moved share rounded to the
// cent and the old one keeping the rest, so the two add up to what it was;
// a line already sent to the kitchen stays sent in both halves. The discount
// is shared out the same way by the dishes' totals; both bills' totals are
// written again. Refused when the bill is no longer open or a line no
// longer holds what was read.
MoveResult split(Database& db, int billId, const QList<SplitPart>& parts, int covers);

} // namespace bills
} // namespace velmora
