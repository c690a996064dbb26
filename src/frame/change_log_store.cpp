/*
 * Adds one row to the change log table for an added or changed record, naming its mode, table and
 * key, but only when the installation folder holds variazioni.ini and the database has that table.
 */
#include "frame/change_log_store.h"

#include "frame/database.h"
#include "frame/paths.h"

#include <QFileInfo>

namespace velmora {

void recordChange(Database& db, const QString& installDir, const QString& table, const QString& key,
                  const QString& mode) {
    // tableExists compares names in upper case, so "VARIAZIONI" here and "variazioni" in the
    // insert name the same table; any failed condition simply writes nothing.
    if (installDir.isEmpty() ||
        !QFileInfo::exists(paths::join(installDir, QStringLiteral("variazioni.ini"))) ||
        !db.tableExists(QStringLiteral("VARIAZIONI"))) {
        return;
    }
    db.insertRecord(QStringLiteral("variazioni"), {{QStringLiteral("VARIAZIONETIPO"), mode},
                                                   {QStringLiteral("VARIAZIONETABELLA"), table},
                                                   {QStringLiteral("IDVARIAZIONE"), key}});
}

} // namespace velmora
