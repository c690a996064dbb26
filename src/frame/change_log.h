#pragma once

#include <QString>

namespace velmora {

struct RunContext;

// Records a change for the suite's synchronisation, only where the
// installation asks for it ("variazioni.ini" in InstallDir) and the database
// has the `Variazioni` table.
void recordChange(RunContext& run, const QString& table, const QString& key, const QString& mode);

} // namespace velmora
