#pragma once

#include "documents/einvoice/einvoice_store.h"
#include "documents/einvoice/fatturapa.h"
#include "documents/einvoice/schema_validator.h"

#include <QString>
#include <QStringList>

namespace velmora {

class Database;
class Dialogs;

// A posted invoice as its electronic file: composed from the document as it
// is stored, checked against the official schema, then written.
namespace einvoice {

// The official schema's file, shipped with the layouts.
inline const QString kSchemaFile = QStringLiteral("Schema_del_file_xml_FatturaPA_v1.2.2.xsd");
// The schema loaded once per file for the whole run.
const SchemaValidator& schemaAt(const QString& path);
// Where the schema is looked for by a program without a run context: the
// installed layouts beside it.
QString installedSchema();

// The invoice's data and what keeps it from being written (empty: nothing).
struct Composed {
    fatturapa::Customer customer;
    fatturapa::Invoice invoice;
    QString refusal;
};
// The document's lines net of VAT, their VAT extracted line by line as the
// breakdown extracts it from the slot; the covers and the discount as lines
// of the first slot; one summary per rate and Natura equal to the posted
// breakdown, with the cents the lines miss as its rounding; the lines excluded
// from VAT summed under their Natura.
Composed compose(const PostedDocument& document);

// What keeps the business's fiscal data from making an invoice; empty when nothing.
QString senderRefusal(const fatturapa::Sender& sender);

// The invoice's number: "12/F1", its type kept so that each series stays unique.
QString invoiceNumber(const QString& type, int number);
// The progressive of the file's name: five digits.
QString progressiveText(int progressive);

// The schema's first error as the operator reads it: the field, whose it is
// (the business, the customer, a line...) and what is wrong.
QString schemaErrorText(const QByteArray& xml, const SchemaValidator::Error& error);

// The folder of the invoices' files when the setting names none.
QString defaultFolder();

struct WriteOutcome {
    QString path; // the file written; empty when refused
    QString progressive;
    bool again = false; // the document's file was written before: same progressive and name
    QString error;      // why nothing was written
};
// Writes the document's file into `folder` (empty: the setting's, or the
// default) in one transaction: the progressive is taken under the sender's
// counter lock (a document written again keeps its own), the invoice is
// checked against `schema`, and only a valid one is written, atomically,
// and recorded.
WriteOutcome writeFile(Database& db, Dialogs& dialogs, const SchemaValidator& schema,
                       const QString& reference, const QString& folder = {});

// The folder the files of the database go into.
QString folderOf(Database& db, Dialogs& dialogs);

} // namespace einvoice
} // namespace velmora
