// Work tables of the dish list and the dish statistics.
#include "dishes/dish_schema.h"

#include "shared_windows/suite_schema.h"

namespace velmora::schema {

// The permanent dish tables: the category table. The unique index on its code makes the database
// refuse a second category with the same code, and its description gets a plain index.
QList<TableDef> dishTables() {
    return {
        TableBuilder(QStringLiteral("risto_categ"))
            .text(QStringLiteral("codice"), 6)
            .text(QStringLiteral("descrizione"), 50)
            .text(QStringLiteral("siglass"), 10)
            .text(QStringLiteral("MacroCateg"), 10)
            .yesNo(QStringLiteral("Settore1"))
            .counter(QStringLiteral("id"))
            .unique(QStringLiteral("risto_categ_codice"), {QStringLiteral("codice")})
            .index(QStringLiteral("risto_categ_descrizione"), {QStringLiteral("descrizione")}),
    };
}

QList<TableDef> dishTempTables() {
    QList<TableDef> tables;
    // The categories as the printed bills and statistics group them.
    tables.append(TableBuilder(QStringLiteral("Riep_Catme"))
                      .text(QStringLiteral("Codice"), 6)
                      .text(QStringLiteral("Descrizione"), 50));
    // The price list reads a copy of the dishes, under the same name.
    for (const TableDef& table : suiteTables()) {
        // Only the suite table named exactly "Articoli" is copied, so the work copy has the
        // suite's own columns. If the suite defines no table by that name, no articles work table
        // is added.
        if (table.name == QLatin1String("Articoli")) {
            tables.append(table);
        }
    }
    // Both group tables get the same two columns, which dish_list::replaceCopy fills from the
    // group codes "GM1" and "GM2".
    for (const char* name : {"gruppi1", "gruppi2"}) {
        tables.append(TableBuilder(QLatin1String(name))
                          .text(QStringLiteral("CODICE"), 10)
                          .text(QStringLiteral("DESCRIZIONE"), 50));
    }
    // Codart is the key, so each dish code has one row. This holds because the sales query groups
    // by dish code.
    tables.append(TableBuilder(QStringLiteral("tmp_statpiatti"))
                      .text(QStringLiteral("Codart"), 20)
                      .text(QStringLiteral("Desart"), 60)
                      .text(QStringLiteral("Catmerce"), 10)
                      .number(QStringLiteral("QtaPranzo"))
                      .number(QStringLiteral("QtaCena"))
                      .currency(QStringLiteral("ImportoPranzo"))
                      .currency(QStringLiteral("ImportoCena"))
                      .key(QStringLiteral("Codart")));
    return tables;
}

void registerDishSchema() {
    // Hands the permanent and the work table lists to the registry under "dishes", with the
    // remaining entries left empty.
    registerPart({QStringLiteral("dishes"), dishTables, dishTempTables, {}, {}, {}});
}

} // namespace velmora::schema
