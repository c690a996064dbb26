#include "restaurant/bill_store.h"

#include "frame/database.h"

namespace velmora::bills {

bool setReference(Database& db, Owner owner, int id, const QString& value) {
    if (owner == Owner::Bill) {
        return db.execute(QStringLiteral("UPDATE risto_contitesta SET rifdoc = ? WHERE id = ?"),
                          {value, id}) > 0;
    }
    return db.execute(QStringLiteral("UPDATE alb_prenotazioni SET status = ? WHERE id = ?"),
                      {value.left(1), id}) > 0;
}

QString documentFor(Database& db, Owner owner, int id) {
    const QString reference = db.selectValue(
        owner == Owner::Bill
            ? QStringLiteral("SELECT rifdoc FROM tabfat01 WHERE webid = ? ORDER BY rifdoc LIMIT 1")
            : QStringLiteral(
                  "SELECT rifdoc FROM tabfat01 WHERE numbol = ? ORDER BY rifdoc LIMIT 1"),
        {id});
    return reference.size() > 5 ? reference : QString();
}

void emptyPrintingCopies(Database& temp) {
    Transaction tx(temp);
    for (const char* table :
         {"risto_contitesta", "risto_contiriga", "riep_catme", "risto_raggrrigo"}) {
        temp.execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    }
    tx.commit();
}

} // namespace velmora::bills
