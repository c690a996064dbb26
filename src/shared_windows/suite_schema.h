#pragma once

#include "frame/schema.h"

namespace velmora::schema {

// The tables the suite's programs share: articles, the ledger, payment
// types, banks, the small code tables of the goods.
QList<TableDef> suiteTables();

// The shared tables' part of the databases.
void registerSuiteSchema();

} // namespace velmora::schema
