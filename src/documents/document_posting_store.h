#pragma once

#include "documents/document_sources_store.h"
#include "documents/document_store.h"
#include "documents/document_totals.h"

#include <QDate>
#include <QList>
#include <QString>

namespace velmora {

class Database;

// Writing a composed document into the shared document tables: its header
// (`TABFAT01`), its lines (`TABFAT02`) and the link back to its bill, all in
// one transaction.
namespace documents {

// Where the document came from: it decides the link column.
enum class Origin {
    Restaurant, // "R": a bill, linked through WebId and the bill's rifdoc
    Hotel,      // "A": a booking, linked through NumBol
};

struct DocumentToPost {
    Origin origin = Origin::Restaurant;
    QString type;
    QString year;      // the working year
    int number = 0;    // for a new document: the number on screen
    QString reference; // for a saved document: its Rifdoc
    QDate date;
    QString customer; // piacon.rifconto, may be empty
    QString payment;  // pagamenti.codice, may be empty
    QString bank;     // BAncheAPP.codice, may be empty
    QString store = QStringLiteral("01");
    QString cause = QStringLiteral("VEN");
    QString time;     // "hh:mm" of the bill
    int sourceId = 0; // the bill or booking
    int guestId = 0;
    DocumentTotals totals;
    int covers = 0; // for a hotel document the days of the stay
    Decimal coverPrice;
    QString riferimento;
    QString description;
    QString annotation1;
    QString annotation2;
    QString heading[3];
    QString defaultVat; // the installation's default VAT code
    QString priceList;
    QString currency;
    QString fixedMenuCode; // its line's amount is its price
};

// How the number of a new document is given.
struct Numbering {
    bool isNew = true;
    // The operator typed the number: it is checked, not taken from the series.
    bool typedByHand = false;
    NumberingSeries series;
};

enum class PostOutcome {
    Posted,
    NumberTaken,       // "Documento già esistente"
    SourceGone,        // the bill or booking no longer exists
    DocumentGone,      // the saved document was deleted meanwhile
    DocumentReplaced,  // deleted meanwhile, and its reference taken by another document
    DocumentChanged,   // another workstation saved it since it was read
    BillHasDocument,   // the bill has another document (`reference` names it)
    BillChargedToRoom, // the bill was charged to a hotel room
};

struct PostResult {
    PostOutcome outcome = PostOutcome::Posted;
    int number = 0;
    QString reference;
    SavedDocument saved; // once posted: the document as it now stands
};

// Posts the document in one transaction: a new one takes the next number of
// its series (or is checked when typed by hand) and adds its header; a saved
// one rewrites its header and replaces its lines. The lines are numbered
// 1, 2, ... in order, a line without code but with a description gets the
// code ".", a line with neither is left out (its number is not reused). A
// restaurant document is written into its bill's rifdoc; the bill is held
// first, and a bill that has another document, or was charged to a room, is
// refused. A saved document is written only over the very document
// `asRead` holds (the same row, still as it was read). Anything refused
// leaves both tables, the bill and the series' counter as they were.
PostResult post(Database& db, const DocumentToPost& document, const QList<WorkLine>& lines,
                const Numbering& numbering, const SavedDocument* asRead = nullptr);

// The annotation of a paid or unpaid payment type.
QString paymentAnnotation(const QString& paymentType);

} // namespace documents
} // namespace velmora
