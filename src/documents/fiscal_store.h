#pragma once

#include "documents/fiscal_exchange.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace velmora {

class Database;

// What the fiscal exchange reads and writes in the database: the register's
// driver file, the stored receipt as the register prints it, its fiscal
// number, and the receipts sent to the register whose answer is not stored yet.
namespace fiscal {

// BANCHI.FileDriver of the register "V1"; empty when there is none.
QString driverFile(Database& db);
// Sets the driver file of the register "V1", made when missing; an empty
// path clears it (fiscal printing is then not offered).
void storeDriverFile(Database& db, const QString& path);
// Whether the shop's device settings are kept in this database at all.
bool hasShopSettings(Database& db);

// The stored receipt, its lines with their VAT departments and its payment
// type; nothing when the document is gone. `fixedMenuCode` sells as one amount.
std::optional<Receipt> receipt(Database& db, const QString& reference,
                               const QString& fixedMenuCode);
// VSORD of the document, trimmed; empty when none or the document is gone.
QString receiptNumber(Database& db, const QString& reference);

// A receipt handed to the driver whose answer is not stored yet.
struct InFlight {
    QString reference;
    QString workstation; // whose exchange folder holds its files
    QDateTime sentAt;
    QString digest; // SHA-256 of the exchange file, hex
    QString type;   // of the document, for the messages
    int number = 0;
};
std::optional<InFlight> inFlight(Database& db, const QString& reference);
QList<InFlight> inFlightAt(Database& db, const QString& workstation);
QList<InFlight> allInFlight(Database& db);
// False when the receipt is already in flight (from any workstation). With
// `replacing`, a mark of the same receipt from the same workstation gives way
// to this one, in one transaction.
bool markInFlight(Database& db, const InFlight& record, bool replacing = false);
void clearInFlight(Database& db, const QString& reference);

enum class Stored {
    Stored,
    AlreadyNumbered, // the receipt had a number already: it is kept
    DocumentGone,
};
// The fiscal number and the day of printing, in one statement, and the
// in-flight record cleared, in one transaction.
Stored storeNumber(Database& db, const QString& reference, const QString& number,
                   const QDate& printed);

} // namespace fiscal
} // namespace velmora
