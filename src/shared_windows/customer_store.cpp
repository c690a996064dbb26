/*
 * Points the customer editor at the piacon rows of one master, keyed, coded and ordered by
 * rifconto. It also counts a customer code's documents in tabfat01, and any count above zero
 * counts as having documents.
 */
#include "shared_windows/customer_store.h"

#include "frame/database.h"

namespace velmora::customers {

RecordSource customerSource(const QString& master) {
    RecordSource source;
    source.table = QStringLiteral("piacon");
    source.keyColumn = QStringLiteral("rifconto");
    source.codeColumn = QStringLiteral("rifconto");
    source.filter = QStringLiteral("t.mastro = ?");
    source.filterParams = {master};
    source.order = {QStringLiteral("rifconto")};
    return source;
}

bool hasDocuments(Database& db, const QString& code) {
    return db.selectValue(QStringLiteral("SELECT count(*) FROM tabfat01 WHERE codcf = ?"), {code})
               .toInt() > 0;
}

} // namespace velmora::customers
