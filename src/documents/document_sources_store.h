#pragma once

#include "documents/document_totals.h"
#include "frame/document_types_store.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace velmora {

class Database;

// What the document editor reads from the main database to compose a
// document: the bill's or booking's lines, articles, customers, payments,
// VAT rates, service notes, and a saved document.
namespace documents {

// The bill's lines with their dish's category, category description and VAT
// code, in the order they were added; one statement.
QList<BillLineForDocument> billLinesForDocument(Database& db, int billId);

// An article as a document line needs it.
struct ArticleForLine {
    QString codart;
    QString desart;
    Decimal prezzo1; // the list price
    Decimal prezzo2; // the half-portion price
    QString unmis;
    QString aliva;
    QString catmerce;
};
std::optional<ArticleForLine> articleForLine(Database& db, const QString& code);

// The booking's charges as document lines, in the order they were added, each
// with its article's VAT code.
QList<WorkLine> bookingChargeLines(Database& db, int bookingId);

// The guest of a booking as the document's heading lines show it.
struct GuestForDocument {
    QString nominativo;
    QString indirizzo;
    QString citta;
    QString partitaIva;
    QString codiceFiscale;
};
std::optional<GuestForDocument> guestForDocument(Database& db, int guestId);

// A customer of the shared ledger (`piacon`).
struct Customer {
    QString code;
    QString ragsoc;
    QString ragsoc1;
    QString indirizzo;
    QString cap;
    QString citta;
    QString provincia;
    QString partitaIva;
    QString codfisc;
};
std::optional<Customer> customer(Database& db, const QString& code);

// A payment type offered by the restaurant.
struct PaymentChoice {
    QString code;
    QString description;
    QString tipo; // TipoPagamento: "C" and "P" are paid
};
QList<PaymentChoice> restaurantPayments(Database& db);

// The rates and descriptions of the VAT codes.
QHash<QString, VatRate> vatRates(Database& db, const QStringList& codes);

// The restaurant service notes ("O1") of a customer in a period, by number.
struct RestaurantNote {
    QDate datdoc;
    QString vsRifer;
    QString ora; // "hh:mm" of the bill
    int coperti = 0;
    Decimal total; // Tot001
};
QList<RestaurantNote> restaurantNotes(Database& db, const QString& customer, const QDate& from,
                                      const QDate& to);
// The hotel service notes ("O2") of a customer in a period of the year, each
// with its booking's dates and its lines, by number.
struct HotelNote {
    QDate datdoc;
    QDate arrival;   // the booking's first night
    QDate lastNight; // the booking's last night
    QList<WorkLine> lines;
};
QList<HotelNote> hotelNotes(Database& db, const QString& year, const QString& customer,
                            const QDate& from, const QDate& to);

// A saved document as the editor opens it again.
struct SavedDocument {
    int id = 0; // the header's row: a number given again is another row
    QString reference;
    QString type;
    int number = 0;
    QDate datdoc;
    QString codcf;
    Decimal discount; // Tot004
    QString codpag;
    int sourceId = 0; // the bill (WebId) or booking (NumBol)
    int colli = 0;
    QString ora;
    Decimal coverPrice; // Peso
    QString vsRifer;
    QString vsOrd; // the fiscal receipt number
    int guestId = 0;
    QString description;
    QString heading[3];
    QList<WorkLine> lines; // amount = quantity × net value, the net value alone for "FO"

    bool operator==(const SavedDocument&) const = default;
};
std::optional<SavedDocument> savedDocument(Database& db, const QString& reference,
                                           const QString& fixedMenuCode);

} // namespace documents
} // namespace velmora
