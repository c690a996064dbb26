#pragma once

#include <QString>

namespace velmora {

struct RunContext;

namespace einvoice {

// The courtesy copy's layout.
inline const QString kCourtesyLayout = QStringLiteral("fattura_elettronica.rpt");

// Prints the courtesy copy of the invoice of the reference: the data its
// electronic file holds (or will hold), composed as the file is, through the
// layout "fattura_elettronica.rpt" over the temporary database. What keeps
// the invoice from being composed is told, and nothing is printed.
bool printCourtesyCopy(RunContext& run, const QString& reference);

} // namespace einvoice
} // namespace velmora
