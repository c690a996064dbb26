#pragma once

#include "frame/workbook.h"
#include "hotel/situation_store.h"

#include <QString>

namespace velmora {

// Writes the hotel's movements as a workbook of two sheets: "Dettaglio", one
// row per stay and charge (typed cells: dates as dates, amounts as numbers of
// two decimals), and "Testate", one row per booking (board and room type by
// name). The file appears whole or not at all: it is written beside the
// target and renamed at the end; only its owner reads it. Returns the reason
// when any part could not be written, empty otherwise.
QString writeSituationWorkbook(const QString& path, const SituationExport& rows);

} // namespace velmora
