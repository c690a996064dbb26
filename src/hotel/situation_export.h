#pragma once

#include "hotel/situation_store.h"

#include <QString>

namespace velmora {

// Writes the hotel's movements as a workbook of two sheets: "Dettaglio", one
// row per stay and charge (typed cells: dates as dates, amounts as numbers of
// two decimals), and "Testate", one row per booking. The file appears whole
// or not at all: it is written beside the target and renamed at the end.
// Returns the reason when it could not be written, empty otherwise.
QString writeSituationWorkbook(const QString& path, const SituationExport& rows);

} // namespace velmora
