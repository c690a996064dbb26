#pragma once

#include <QString>
#include <optional>

namespace velmora {

class Database;

// How the documents of a type print, from `Tipodoc`.
struct DocumentTypePrinting {
    QString layout;          // Nomereport
    QString secondaryLayout; // FINCato2
    bool direct = false;     // StampaDiretta: straight to the printer
};

namespace documents {

// The printing of a document type; nothing when the type does not exist.
std::optional<DocumentTypePrinting> typePrinting(Database& db, const QString& type);

} // namespace documents
} // namespace velmora
