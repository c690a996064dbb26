/*
 * Empties the temporary database's four printing copy tables inside one transaction, so either all
 * of them are cleared or none is.
 */
#include "hotel/printing_copies_store.h"

#include "frame/database.h"

namespace velmora::printcopies {

void empty(Database& temp) {
    Transaction tx(temp);
    for (const char* table :
         {"risto_contitesta", "risto_contiriga", "riep_catme", "risto_raggrrigo"}) {
        // The table names are fixed literals, so joining them into the statement text takes no
        // outside input.
        temp.execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    }
    tx.commit();
}

} // namespace velmora::printcopies
