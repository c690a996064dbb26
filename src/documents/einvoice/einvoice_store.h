#pragma once

#include "documents/document_totals.h"
#include "documents/einvoice/fatturapa.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace velmora {

class Database;
class Dialogs;

// The statements of the electronic invoices: the business's fiscal data, a
// posted document as the invoice file tells it, and the files written.
namespace einvoice {

// The business's fiscal data as the settings hold it ("FATTPA_..."), the
// business data printed on the documents ("DITTA_...") where the fiscal
// setting is not given.
struct FiscalSettings {
    fatturapa::Sender sender;
    QString folder; // FATTPA_CARTELLA: where the files go; empty: the shared folder's
};
FiscalSettings fiscalSettings(Database& db, Dialogs& dialogs);
// The value of a business datum printed on the documents that a fiscal
// setting stands in for ("DITTA_PIVA" for "FATTPA_PARTITAIVA"...); empty when none.
QString businessDefault(Database& db, Dialogs& dialogs, const QString& fiscalKey);
// The setting keys, in the order the window shows them.
QStringList fiscalKeys();

// One slot of the posted VAT breakdown (`TABFAT01.CodIVAn...`).
struct PostedSlot {
    QString code;
    Decimal taxable;
    Decimal rate;
    Decimal vat;
};

// A posted document as the invoice file needs it.
struct PostedDocument {
    QString reference;
    QString type;
    int number = 0;
    QDate date;
    fatturapa::Customer customer;
    QString customerCode;
    QList<documents::WorkLine> lines;         // the lines as posted, amounts VAT included
    QHash<QString, documents::VatRate> rates; // of the lines' VAT codes and of the slots'
    QList<PostedSlot> breakdown;              // the posted VAT slots, in order
    Decimal covers;        // the cover charges (`SpeseTrasporto`), in the first slot
    int colli = 0;         // the covers
    Decimal discount;      // `Tot004`, off the first slot
    Decimal total;         // `Totaledoc`
    QString paymentMethod; // the payment type's electronic-invoice code ("MP01"...)
    QList<fatturapa::GatheredDocument> gathered; // a deferred invoice's service notes
};
// The document of the reference, nothing when it is not stored.
std::optional<PostedDocument> postedDocument(Database& db, Dialogs& dialogs,
                                             const QString& reference);

// A document's file as written.
struct WrittenFile {
    QString reference;
    QString progressive;
    QString fileName;
    QDateTime writtenAt;
    QString hash; // SHA-256 of the content, in hexadecimal
};
std::optional<WrittenFile> writtenFile(Database& db, const QString& reference);
// Which of the references have their file written.
QSet<QString> writtenReferences(Database& db, const QStringList& references);

// Inside the caller's transaction (which it requires): holds the sender's
// counter row until that transaction ends, so two workstations writing files
// take turns.
void lockProgressives(Database& db, const QString& sender);
// Inside the transaction that holds the lock: the next progressive of the
// sender, never given before.
int takeProgressive(Database& db, const QString& sender);
// Records the file of a document, or its new writing when it had one.
void recordFile(Database& db, const WrittenFile& file);

// The courtesy copy's data, written into the temporary database's work
// tables (emptied first) for its layout.
struct CourtesyCopy {
    fatturapa::Sender sender;
    fatturapa::Customer customer;
    fatturapa::Invoice invoice;
    QString fileName; // empty: not written yet
};
void writeCourtesyCopy(Database& temp, const CourtesyCopy& copy);

} // namespace einvoice
} // namespace velmora
