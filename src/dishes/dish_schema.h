#pragma once

#include "frame/schema.h"

namespace velmora::schema {

// The dishes' categories.
QList<TableDef> dishTables();
// Work tables of the dish list and the dish statistics, and the category
// summary of the printed bills.
QList<TableDef> dishTempTables();

// The dishes' part of the databases.
void registerDishSchema();

} // namespace velmora::schema
