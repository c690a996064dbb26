#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace velmora {

class Database;

// The document types (`Tipodoc`) as the screens name them.
namespace documents {

// A document type's description and numbering suffix; nothing when unknown.
struct DocumentType {
    QString description;
    QString suffix;
};
std::optional<DocumentType> documentType(Database& db, const QString& type);
// How a list shows a type to choose: "F1 - FATTURA RISTORANTE", the bare code
// when the type has no description.
QString typeLabel(const QString& type, const QString& description);
// The labels of the types, in their order.
QStringList typeLabels(Database& db, const QStringList& types);

} // namespace documents
} // namespace velmora
