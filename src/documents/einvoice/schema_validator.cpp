/*
 * Loads one XML Schema file and checks XML documents held in memory against it. The constructor
 * parses the schema once and keeps the libxml2 schema inside a private Schema holder, which frees
 * it. When loading fails, loadError_ records why. firstError then parses each document without
 * network access, validates it, and reports only the first error libxml2 raises, through the
 * shared collect handler.
 */
#include "documents/einvoice/schema_validator.h"

#include <QFileInfo>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

namespace velmora {

namespace {

// This is the handler's state for one parse or validation: it holds the first error seen, or
// nothing.
struct Collected {
    std::optional<SchemaValidator::Error> first;
};

// libxml2 may report many errors. Only the first is kept, with its line, its trimmed message and,
// when the error carries a node with a name, that element's name. Later errors and null reports
// are ignored.
void collect(void* data, const xmlError* error) {
    auto* collected = static_cast<Collected*>(data);
    if (collected->first || error == nullptr) {
        return;
    }
    SchemaValidator::Error e;
    e.line = error->line;
    e.message = QString::fromUtf8(error->message).trimmed();
    if (error->node != nullptr) {
        const auto* node = static_cast<const xmlNode*>(error->node);
        if (node->name != nullptr) {
            e.element = QString::fromUtf8(reinterpret_cast<const char*>(node->name));
        }
    }
    collected->first = e;
}

// libxml2 before 2.12 declares the handler with a non-const error.
void collectAny(void* data, xmlErrorPtr error) {
    collect(data, error);
}

} // namespace

// The holder owns the parsed schema and frees it when the validator is destroyed. A null schema
// means loading failed.
struct SchemaValidator::Schema {
    xmlSchemaPtr schema = nullptr;
    ~Schema() {
        if (schema != nullptr) {
            xmlSchemaFree(schema);
        }
    }
};

// schema_ is created before any check, so firstError can always dereference it, even when the file
// is missing.
SchemaValidator::SchemaValidator(const QString& schemaPath) : schema_(std::make_unique<Schema>()) {
    if (!QFileInfo(schemaPath).isFile()) {
        loadError_ = QStringLiteral("Schema non trovato: ") + schemaPath;
        return;
    }
    xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(schemaPath.toLocal8Bit().constData());
    Collected errors;
    xmlSchemaSetParserStructuredErrors(parser, collectAny, &errors);
    schema_->schema = xmlSchemaParse(parser);
    xmlSchemaFreeParserCtxt(parser);
    if (schema_->schema == nullptr) {
        loadError_ = QStringLiteral("Schema non leggibile: ") + schemaPath +
                     (errors.first ? QStringLiteral(" (") + errors.first->message + QLatin1Char(')')
                                   : QString());
    }
}

SchemaValidator::~SchemaValidator() = default;

std::optional<SchemaValidator::Error> SchemaValidator::firstError(const QByteArray& xml) const {
    if (schema_->schema == nullptr) {
        return Error{0, {}, loadError_};
    }
    Collected errors;
    // XML_PARSE_NONET stops the parser from fetching anything over the network. "documento.xml" is
    // only the name libxml2 gives the document in its messages.
    xmlDocPtr doc = xmlReadMemory(xml.constData(), static_cast<int>(xml.size()), "documento.xml",
                                  nullptr, XML_PARSE_NONET);
    if (doc == nullptr) {
        const xmlError* last = xmlGetLastError();
        return Error{last != nullptr ? last->line : 0,
                     {},
                     last != nullptr ? QString::fromUtf8(last->message).trimmed()
                                     : QStringLiteral("XML non leggibile")};
    }
    xmlSchemaValidCtxtPtr context = xmlSchemaNewValidCtxt(schema_->schema);
    xmlSchemaSetValidStructuredErrors(context, collectAny, &errors);
    const int result = xmlSchemaValidateDoc(context, doc);
    xmlSchemaFreeValidCtxt(context);
    xmlFreeDoc(doc);
    if (result == 0) {
        return std::nullopt;
    }
    return errors.first ? errors.first : Error{0, {}, QStringLiteral("documento non valido")};
}

} // namespace velmora
