#pragma once

#include "frame/change_log_store.h"

#include <QString>

namespace velmora {

struct RunContext;

// recordChange on the run's database and InstallDir; nothing without a database.
void recordChange(RunContext& run, const QString& table, const QString& key, const QString& mode);

} // namespace velmora
