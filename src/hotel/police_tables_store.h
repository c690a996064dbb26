#pragma once

#include "frame/lookup_kinds.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace velmora {

class Database;

// The code tables of the police portal the guests' data is written in:
// places (municipalities and foreign states) and identity document types.
namespace hotel::police {

// The state code of Italy in the places table.
inline const QString kItaly = QStringLiteral("100000100");
// The province the portal gives its foreign states.
inline const QString kStateProvince = QStringLiteral("ES");

// A code of the places table.
struct Place {
    QString code;        // 9 digits
    QString description; // at most 60 characters
    QString province;    // 2 letters; "ES" for a foreign state
    bool state = false;  // a foreign state (or Italy) rather than a municipality
    QDate validUntil;    // the day the code stopped being valid; invalid: still valid
    bool operator==(const Place&) const = default;
};

// A code of the identity document types.
struct DocumentType {
    QString code;        // at most 5 characters
    QString description; // at most 60 characters
    bool operator==(const DocumentType&) const = default;
};

// Pickers over the valid codes, each searching code and name for the text
// it is given (empty: every row).
inline constexpr LookupKind kMunicipalityLookup{804};
inline constexpr LookupKind kStateLookup{805};
inline constexpr LookupKind kPlaceLookup{806}; // municipalities and states
inline constexpr LookupKind kDocumentTypeLookup{807};
// Registers them with the code lookup.
void registerLookups();

// Replace every row of their table with the given ones, in one transaction.
void replacePlaces(Database& db, const QList<Place>& places);
void replaceDocumentTypes(Database& db, const QList<DocumentType>& types);

// The place or document type of a code, valid or not; nothing when unknown.
std::optional<Place> place(Database& db, const QString& code);
std::optional<DocumentType> documentType(Database& db, const QString& code);

} // namespace hotel::police
} // namespace velmora
