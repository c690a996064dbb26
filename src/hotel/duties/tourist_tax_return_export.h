#pragma once

#include "hotel/duties/tourist_tax_return_store.h"

#include <QString>

namespace velmora::hotel::tax {

// The return as a workbook: a sheet of stays with its totals and one of
// exempt nights by reason. Returns why it could not be written, empty when done.
QString writeReturnWorkbook(const QString& path, const MonthlyReturn& r);

} // namespace velmora::hotel::tax
