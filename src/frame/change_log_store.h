#pragma once

#include <QString>

namespace velmora {

class Database;

// Records a change of a row (mode "I" added, "U" changed) in `Variazioni` for
// the suite's synchronisation, only where the installation asks for it
// ("variazioni.ini" in installDir) and the database has that table. It
// writes inside the caller's transaction when there is one.
void recordChange(Database& db, const QString& installDir, const QString& table, const QString& key,
                  const QString& mode);

} // namespace velmora
