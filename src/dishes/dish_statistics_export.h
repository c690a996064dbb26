#pragma once

#include "dishes/dish_statistics_store.h"

#include <QList>
#include <QString>

namespace velmora {

// Writes the dish statistics as a workbook of one sheet: the heading, one
// row per dish and the totals (sums that the spreadsheet keeps as formulas).
// Returns the reason when the file could not be written, empty otherwise.
QString writeStatisticsWorkbook(const QString& path, const QString& heading,
                                const QList<DishSales>& rows);

} // namespace velmora
