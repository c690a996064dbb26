#pragma once

#include "frame/row_copy_store.h"
#include "frame/schema.h"
#include "restaurant/bill_printing.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

namespace velmora {

class Database;

// The statements of bill printing: the bill read for its copy, the copy
// written into the temporary database, and the marks a print leaves.
namespace billprint {

// One bill read for printing, every column as stored, with one query per
// table: its header (none when the bill is gone), its lines by course and
// the dishes of those lines.
struct BillRows {
    QList<ColumnDef> headerColumns;
    rowcopy::Rows header;
    QList<ColumnDef> lineColumns;
    rowcopy::Rows lines;
    QHash<QString, LineDish> dishes; // by code in upper case

    // The lines as the kitchen knows them, in the same order.
    QList<KitchenLine> kitchenLines() const;
    qsizetype lineColumn(const QString& name) const;
};
BillRows readBill(Database& db, int billId);

// The dish categories, code and description, by code.
QList<QPair<QString, QString>> categories(Database& db);

// What goes into the temporary database for one print.
struct PrintCopy {
    QList<ColumnDef> headerColumns;
    rowcopy::Rows header;
    QList<ColumnDef> lineColumns;
    rowcopy::Rows lines;
    QList<GroupedLine> grouped;
    QList<QPair<QString, QString>> categories;
    int billId = 0;
};

// Empties the printing copies and writes this one, in one transaction.
void writeCopy(Database& temp, const PrintCopy& copy);

// The lines went to the kitchen at that moment: each remembers it, what it
// said then and whether it went as changed. One transaction; lines deleted
// meanwhile are skipped.
void markSent(Database& db, int billId, const QList<TicketLine>& lines,
              const QHash<int, QString>& prints, const QDateTime& when);

// The bill is marked pre-billed unless it has meanwhile taken
// another one (a document, a room charge). False when it did not.
bool markPreBilled(Database& db, int billId);

} // namespace billprint
} // namespace velmora
