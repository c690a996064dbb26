#pragma once

#include "hotel/duties/tourist_tax.h"
#include "shared_windows/record_store.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace velmora {

class Database;
class Dialogs;
class SettingsStore;

namespace hotel::tax {

// An exemption reason the receptionist chooses on a guest of a stay.
struct Exemption {
    QString code;
    QString description;
};

// The municipality's rules as stored: the rates by season
// (`Tassa_Soggiorno_Tariffe`) and the settings "TASSA_ETA_ESENTE" (guests
// younger are exempt) and "TASSA_NOTTI_MAX" (nights taxed at most per stay).
tourist_tax::Rules rules(Database& db, SettingsStore& settings);
QList<Exemption> exemptions(Database& db);

// The choices of a guest's exemption: none first, then "CODE - description"
// for each reason; the code is the text before kExemptionSeparator.
inline const QString kExemptionSeparator = QStringLiteral(" - ");
QStringList exemptionEntries(Database& db);
QString exemptionCode(const QString& entry);
// The entry of a stored code: "" for none, the code alone when it is no
// longer among the reasons.
QString exemptionEntry(const QStringList& entries, const QString& code);

// A stay as the booking window holds it, perhaps not saved yet: its own
// guest with the reason chosen for it, and the further guests stored with
// the booking (none for a new one).
struct Stay {
    int bookingId = 0;
    int ownGuestId = 0;
    QString ownExemption;
    QDate arrival;
    QDate departure; // the day after the last night
};
tourist_tax::StayTax stayTax(Database& db, SettingsStore& settings, const Stay& stay);
// The tax of a booking as stored.
tourist_tax::StayTax stayTax(Database& db, SettingsStore& settings, int bookingId);

// The rates' and the reasons' tables as their editors list them.
RecordSource ratesSource();
RecordSource exemptionsSource();
// Inside the transaction that wrote the rate `id`, with the rates held: a
// rate sharing a day with another is refused (DbError, a constraint
// violation), so two workstations never store two rates for one night.
void refuseOverlappingRate(Database& db, int id);

// The VAT code of the tax's line: "TASSA_CODIVA", by default "N1", a code
// excluded from VAT.
QString vatCode(SettingsStore& settings);
// Makes sure the tax's VAT code exists: rate 0, excluded from VAT (Natura
// N1), on the register's department for amounts outside VAT.
void ensureVatCode(Database& db, Dialogs& dialogs);

// The tax as one line of the stay's pre-bill and document.
struct TaxLine {
    QString description; // "Imposta di soggiorno (N pernottamenti)"
    Decimal amount;
    QString vatCode;
};
// Nothing when the stay owes no tax.
std::optional<TaxLine> stayTaxLine(Database& db, SettingsStore& settings, int bookingId);

} // namespace hotel::tax
} // namespace velmora
