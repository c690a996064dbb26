#pragma once

#include "frame/schema.h"

namespace velmora::schema {

// The bills with their lines.
QList<TableDef> restaurantTables();
// The bills' printing copies and the takings summary.
QList<TableDef> restaurantTempTables();

// The restaurant's part of the databases.
void registerRestaurantSchema();

} // namespace velmora::schema
