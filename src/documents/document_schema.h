#pragma once

#include "frame/schema.h"

namespace velmora::schema {

// The documents with their lines, the number counters and the receipts
// handed to the fiscal register.
QList<TableDef> documentTables();
// The editor's work lines and the copies of one document.
QList<TableDef> documentTempTables();

// The documents' part of the databases.
void registerDocumentSchema();

} // namespace velmora::schema
