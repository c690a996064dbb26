#pragma once

#include "frame/schema.h"

namespace velmora::schema {

// Work tables of the dish list and the dish statistics.
QList<TableDef> dishTempTables();

// The dishes' part of the databases.
void registerDishSchema();

} // namespace velmora::schema
