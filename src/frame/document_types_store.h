#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace velmora {

class Database;

// What a document is, by its type's first letter: "R1" a receipt, "F1" or
// "FD" an invoice, "O1" or "O2" a service note; any other letter is none of
// these.
enum class DocumentKind { Receipt, Invoice, ServiceNote, Other };

// The document types (`Tipodoc`) as the screens name them.
namespace documents {

DocumentKind kindOf(const QString& type);
// The kind of a stored document reference: year, type, number ("2026O100012");
// any other text (a pre-bill, a room charge) is none.
DocumentKind kindOfReference(const QString& reference);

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
