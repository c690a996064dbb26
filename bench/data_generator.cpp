#include "data_generator.h"

#include "frame/database.h"

#include <QString>

namespace velmora::bench {

void addDishes(Database& db, int dishes) {
    static const char* const categories[] = {"ANT", "PRI", "SEC", "CON", "PIZ", "DOL",
                                             "BEV", "VIN", "FRU", "GEL", "CAF", "SER"};
    static const char* const words[] = {"PASTA", "RISOTTO",  "ZUPPA", "PIZZA",  "FILETTO",
                                        "TORTA", "INSALATA", "VINO",  "GELATO", "CROSTATA"};
    Transaction tx(db);
    for (const char* category : categories) {
        db.execute(
            QStringLiteral("INSERT INTO risto_categ (codice, descrizione) VALUES (?, ?)"),
            {QLatin1String(category), QStringLiteral("CATEGORIA ") + QLatin1String(category)});
    }
    for (int i = 0; i < dishes; ++i) {
        db.execute(
            QStringLiteral("INSERT INTO articoli (codart, desart, catmerce, prezzo1, prezzo2, "
                           "tipoart, flg_attivoweb, note) VALUES (?, ?, ?, ?, ?, 99, ?, ?)"),
            {QStringLiteral("%1").arg(i + 1, 7, 10, QLatin1Char('0')),
             QStringLiteral("%1 DELLA CASA N. %2").arg(QLatin1String(words[i % 10])).arg(i),
             QLatin1String(categories[i % 12]), QStringLiteral("%1.50").arg(5 + i % 40),
             QStringLiteral("%1.00").arg(3 + i % 20), i % 2 == 0,
             QStringLiteral("nota %1").arg(i % 97)});
    }
    tx.commit();
}

} // namespace velmora::bench
