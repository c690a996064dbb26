#pragma once

#include "shared_windows/record_store.h"

#include <QString>

namespace velmora {

class Database;

// The customers of the shared ledger (`piacon`) under the customers' master.
namespace customers {

// The editor's rows: the accounts of the master, by code.
RecordSource customerSource(const QString& master);
// Whether documents were issued to the customer.
bool hasDocuments(Database& db, const QString& code);

} // namespace customers
} // namespace velmora
