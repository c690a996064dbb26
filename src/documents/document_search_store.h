#pragma once

#include "frame/decimal.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariantList>
#include <optional>

namespace velmora {

class Database;

// Which documents the list shows: one type of one year in a period, and
// perhaps of one customer. The type always counts: an empty type lists nothing.
struct DocumentFilter {
    QString year;
    QString type;
    QDate from;
    QDate to;
    QString customer; // account code; "" for every customer
};

// One listed document.
struct DocumentListRow {
    QString type;
    QString year;
    std::optional<int> number; // none on a row written without one
    QDate date;
    QString payment;
    QString customer;
    QString company; // of the customer's account
    Decimal total;
    QString reference; // VSRifer
    QString receipt;   // VSORD, the fiscal receipt's number
    QString rifdoc;
    bool einvoiceWritten = false; // the invoice's electronic file was written
};

// The sums of the listed documents, exact.
struct DocumentTotals {
    int count = 0;
    Decimal total;   // Totaledoc
    Decimal taxable; // TotImp
    Decimal vat;     // TotIva
};

// What the references screen corrects in a saved document.
struct DocumentReferences {
    QString reference; // VSRifer
    QString heading1;  // Destinatario
    QString heading2;
    QString heading3;
    QString payment; // Codpag
};

// The statements of the document list and of the refusals and deletion of a
// document.
namespace document_search {

struct Statement {
    QString sql;
    QVariantList params;
};
// A page of the list, newest number first.
Statement listStatement(Database& db, const DocumentFilter& filter, int offset, int limit);
// The count and the three sums of the whole list.
Statement totalsStatement(Database& db, const DocumentFilter& filter);

QList<DocumentListRow> list(Database& db, const DocumentFilter& filter, int offset, int limit);
DocumentTotals totals(Database& db, const DocumentFilter& filter);

// Registered in the accounts: a movement names the document.
bool inAccounts(Database& db, const QString& year, const QString& type, int number);
// Sent for good to the electronic-invoice exchange (idsdi 1 or more).
bool sentToExchange(Database& db, const QString& rifdoc);

enum class Deletion {
    Deleted,
    Missing,         // no document of that reference
    SentToExchange,  // idsdi 1 or more
    ReceiptPrinted,  // a receipt with its fiscal receipt number
    ReceiptInFlight, // a receipt sent to the register whose answer is not stored
    InAccounts,      // registered in the accounts
};
// What stands in the way of deleting the document (year, type, number);
// nothing when it may go.
std::optional<Deletion> refusal(Database& db, const QString& year, const QString& type, int number);
// Deletes the document (year, type, number): header, lines and the bill's
// link to it, in one transaction under the lock of its numbering series'
// counter (so a save of the series waits, or is waited for). The refusals
// are checked again inside. When no number above the deleted one is left in
// its series and year, the counter goes back so that the number is given
// again; an earlier number leaves its gap. sharedLetters: the installation's
// letters of shared numbering.
Deletion deleteDocument(Database& db, const QString& year, const QString& type, int number,
                        const QString& sharedLetters);

// The reference data of a saved document; nothing when there is none.
std::optional<DocumentReferences> references(Database& db, const QString& rifdoc);
// Writes them; false when the document is no longer there.
bool saveReferences(Database& db, const QString& rifdoc, const DocumentReferences& values);
// A payment type's description; "" when there is none.
QString paymentDescription(Database& db, const QString& code);

} // namespace document_search
} // namespace velmora
