#pragma once

#include "frame/decimal.h"
#include "frame/report/report_request.h"
#include "restaurant/bill_store.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace velmora {

struct RunContext;

namespace billprint {

struct BillRows;

// A bill line as the kitchen knows it: what it was last sent as, and when.
struct KitchenLine {
    BillLine line;
    QDateTime sent;    // invalid: never sent
    QString sentPrint; // the line's kitchen print when it was sent
    bool sentAsChanged = false;
};

// What the kitchen reads of a line (dish, description, course, quantity,
// half portion, weight, notes), reduced to 40 characters: a line whose
// print differs from the one sent was changed since.
QString kitchenPrint(const BillLine& line);

// Which lines a kitchen ticket carries.
enum class TicketLines {
    New,      // never sent, or changed since they were sent
    Whole,    // every line of the bill
    LastSent, // the lines of the last ticket, again
};

// A line on a ticket; changed: it was sent before and is sent again because
// it changed.
struct TicketLine {
    int id = 0;
    bool changed = false;
};
QList<TicketLine> ticketLines(const QList<KitchenLine>& lines, TicketLines which);

// A dish of a bill line: its unit (a lump sum prices the group at its
// price) and its category.
struct LineDish {
    QString unit;
    QString category;
};

// One line of the grouped bill.
struct GroupedLine {
    QString codart; // the dish code, followed by "|Mz" for the half portions
    Decimal quantita;
    Decimal prezzoun; // the highest unit price of the group
    Decimal totale;
    QString desart; // the highest description
    bool half = false;
    QString macrocateg; // the dish's category, when wanted and the dish has one

    bool operator==(const GroupedLine&) const = default;
};

// The same dish across courses makes one line, whole and half portions
// apart: the summed quantity at the group's highest unit price (a lump sum:
// that price alone; weighed dishes: the sum of what was weighed).
// dishOf gives each code's unit and category; categories: fill macrocateg.
QList<GroupedLine> groupLines(const QList<BillLine>& lines, const QHash<QString, LineDish>& dishOf,
                              bool categories);

} // namespace billprint

// The printing commands of the bill screen: the four print options, the
// kitchen ticket of new lines only and the pre-bill. The bill is copied into
// the workstation's temporary database in one transaction; the report reads
// the copy after it is committed, and the bill changes (lines marked as sent,
// pre-billed) only once the print has succeeded.
class BillPrinting {
public:
    enum class Option {
        Ticket,      // "Comanda": the kitchen ticket
        List,        // "Elenco": the lines as entered, with the totals
        Bill,        // "Conto": grouped lines
        GroupedBill, // "Conto Raggr": grouped lines with category subtotals
    };
    static QString layoutOf(Option option);
    static QString captionOf(Option option);

    explicit BillPrinting(RunContext& run);

    Option option = Option::Ticket;
    // The ticket carries only the lines not yet sent, or changed since.
    bool newLinesOnly = true;

    // A copy prepared in the temporary database and the request that prints it.
    struct Prepared {
        ReportRequest request;
        QList<billprint::TicketLine> sent; // ticket lines to mark once printed
        QHash<int, QString> prints;        // their kitchen prints, as printed
        bool marksLines = false;
    };
    // Writes the copy of the bill for the option; nothing when the bill is
    // gone or the temporary database cannot be written (the operator was told).
    std::optional<Prepared> prepare(int billId, Option chosen,
                                    billprint::TicketLines which = billprint::TicketLines::Whole);

    // "S&tampa": the selected option. A ticket of new lines only with nothing
    // new offers to print the last ticket again. True when something printed.
    bool print(int billId);

    // The pre-bill: asks to close the bill, prints the option chosen (a
    // kitchen ticket with every line) and then marks it pre-billed. The
    // bill's new state as stored; nothing when it did not change.
    std::optional<QString> preBill(int billId);

private:
    std::optional<Prepared> prepareFrom(const billprint::BillRows& bill, int billId, Option chosen,
                                        billprint::TicketLines which);
    bool printPrepared(const Prepared& prepared, int billId);

    RunContext& run_;
};

} // namespace velmora
