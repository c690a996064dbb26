/*
 * Hands a change record to the database-level recordChange with the run's InstallDir, writing
 * nothing when the run has no database.
 */
#include "frame/change_log.h"

#include "frame/run_context.h"

namespace velmora {

void recordChange(RunContext& run, const QString& table, const QString& key, const QString& mode) {
    if (run.db != nullptr) {
        recordChange(*run.db, run.InstallDir, table, key, mode);
    }
}

} // namespace velmora
