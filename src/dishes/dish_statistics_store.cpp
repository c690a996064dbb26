/*
 * Builds the queries behind the dish statistics and the dish list, and copies their results into
 * the work tables. sales groups the bill lines of a period by dish and splits quantities and
 * amounts between lunch and dinner, reading the sums through the dialect's exact-sum helpers.
 * dish_statistics::replaceCopy rewrites tmp_statpiatti from those rows. dish_list::replaceCopy
 * reads the group codes and the filtered dishes from the main database and rewrites gruppi1,
 * gruppi2 and articoli in the work database, inside one transaction.
 */
#include "dishes/dish_statistics_store.h"

#include "frame/database.h"
#include "frame/sql_dialect.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace velmora {

// Sums the four measures. An empty list gives a default DishSales.
DishSales salesTotal(const QList<DishSales>& rows) {
    DishSales total;
    for (const DishSales& row : rows) {
        total.lunchQuantity += row.lunchQuantity;
        total.dinnerQuantity += row.dinnerQuantity;
        total.lunchAmount += row.lunchAmount;
        total.dinnerAmount += row.dinnerAmount;
    }
    return total;
}

namespace dish_statistics {

Statement salesStatement(const SqlDialect& dialect, const SalesFilter& filter) {
    // A bill whose poc is 'P' counts as lunch. Any other value counts as dinner, including null,
    // because the comparison then fails into ELSE.
    const QString lunch = QStringLiteral("CASE WHEN t.poc = 'P' THEN r.%1 ELSE 0 END");
    const QString dinner = QStringLiteral("CASE WHEN t.poc = 'P' THEN 0 ELSE r.%1 END");
    // The same quantity expressions are reused in HAVING, which drops dishes whose lunch and
    // dinner quantities both sum to zero.
    const QString lunchQuantity = dialect.exactSum(lunch.arg(QLatin1String("quantita")));
    const QString dinnerQuantity = dialect.exactSum(dinner.arg(QLatin1String("quantita")));
    Statement s;
    s.sql = QStringLiteral("SELECT a.codart, a.desart, a.catmerce, c.descrizione, ") +
            lunchQuantity + QStringLiteral(", ") + dinnerQuantity + QStringLiteral(", ") +
            dialect.exactSum(lunch.arg(QLatin1String("totale"))) + QStringLiteral(", ") +
            dialect.exactSum(dinner.arg(QLatin1String("totale"))) +
            QStringLiteral(" FROM risto_contitesta t"
                           " JOIN risto_contiriga r ON r.idtesta = t.id"
                           " JOIN articoli a ON a.codart = r.codart"
                           " LEFT JOIN risto_categ c ON c.codice = a.catmerce"
                           " WHERE t.data BETWEEN ? AND ? AND t.id > 0 AND r.codart <> ''"
                           " AND a.tipoart = 99");
    // BETWEEN includes both ends of the period. The parameters follow the placeholder order: the
    // two dates, then the category if one is set.
    s.params = {dialect.date(filter.from), dialect.date(filter.to)};
    if (!filter.category.isEmpty()) {
        s.sql += QStringLiteral(" AND a.catmerce = ?");
        s.params << filter.category;
    }
    s.sql += QStringLiteral(" GROUP BY a.codart, a.desart, a.catmerce, c.descrizione HAVING ") +
             lunchQuantity + QStringLiteral(" <> 0 OR ") + dinnerQuantity +
             QStringLiteral(" <> 0 ORDER BY a.catmerce, a.desart, a.codart");
    return s;
}

QList<DishSales> sales(Database& db, const SalesFilter& filter) {
    const SqlDialect& dialect = db.dialect();
    const Statement s = salesStatement(dialect, filter);
    QSqlQuery q = db.exec(s.sql, s.params);
    QList<DishSales> out;
    while (q.next()) {
        // Values are read in SELECT order: code, description, category code, category description,
        // then lunch quantity, dinner quantity, lunch amount and dinner amount. A category missing
        // from risto_categ gives an empty description through the left join.
        out.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                    q.value(3).toString(), dialect.exactSumValue(q.value(4)),
                    dialect.exactSumValue(q.value(5)), dialect.exactSumValue(q.value(6)),
                    dialect.exactSumValue(q.value(7))});
    }
    return out;
}

void replaceCopy(Database& temp, const QList<DishSales>& rows) {
    Transaction tx(temp);
    // The delete and every insert share one transaction, which is committed after the last row.
    temp.execute(QStringLiteral("DELETE FROM tmp_statpiatti"));
    for (const DishSales& row : rows) {
        temp.execute(QStringLiteral("INSERT INTO tmp_statpiatti (Codart, Desart, Catmerce, "
                                    "QtaPranzo, QtaCena, ImportoPranzo, ImportoCena) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {row.code, row.description, row.category, row.lunchQuantity.toVariant(),
                      row.dinnerQuantity.toVariant(), row.lunchAmount.toVariant(),
                      row.dinnerAmount.toVariant()});
    }
    tx.commit();
}

} // namespace dish_statistics

namespace dish_list {

int replaceCopy(Database& db, Database& temp, const DishListFilter& filter) {
    const QString groups =
        QStringLiteral("SELECT codice, descrizione FROM multicodici WHERE gruppo = ?");
    // Both group tables are copied whole; the filters apply only to the dishes.
    const QList<QSqlRecord> group1 = db.selectRows(groups, {QStringLiteral("GM1")});
    const QList<QSqlRecord> group2 = db.selectRows(groups, {QStringLiteral("GM2")});
    QString sql = QStringLiteral("SELECT codart, desart, unmis, aliva, catmerce, note, catinv, "
                                 "ragsta, prezzo1, prezzo2 FROM articoli WHERE tipoart = 99");
    QVariantList params;
    // Each non-empty filter adds one "AND column = ?" and one parameter, in the same order. With
    // only group1 "X", the query gets "AND catinv = ?" and the parameters are ["X"].
    for (const auto& [column, value] :
         {std::pair{"catmerce", filter.category}, std::pair{"catinv", filter.group1},
          std::pair{"ragsta", filter.group2}}) {
        if (!value.isEmpty()) {
            sql += QStringLiteral(" AND ") + QLatin1String(column) + QStringLiteral(" = ?");
            params << value;
        }
    }
    const QList<QSqlRecord> dishes = db.selectRows(sql, params);

    Transaction tx(temp);
    temp.execute(QStringLiteral("DELETE FROM gruppi1"));
    temp.execute(QStringLiteral("DELETE FROM gruppi2"));
    temp.execute(QStringLiteral("DELETE FROM articoli"));
    for (const auto& [table, rows] :
         {std::pair{"gruppi1", &group1}, std::pair{"gruppi2", &group2}}) {
        const QString insert = QStringLiteral("INSERT INTO ") + QLatin1String(table) +
                               QStringLiteral(" (CODICE, DESCRIZIONE) VALUES (?, ?)");
        for (const QSqlRecord& row : *rows) {
            temp.execute(insert, {row.value(0), row.value(1)});
        }
    }
    for (const QSqlRecord& row : dishes) {
        QVariantList values;
        // Values keep the SELECT column order, which matches the INSERT column list.
        for (int i = 0; i < row.count(); ++i) {
            values << row.value(i);
        }
        // Prices go in exact, whatever the engine handed back; a missing one
        // stays missing.
        for (const int price : {8, 9}) {
            if (!values[price].isNull()) {
                values[price] = Decimal::fromVariant(values[price]).toVariant();
            }
        }
        temp.execute(QStringLiteral("INSERT INTO articoli (CODART, DESART, UNMIS, ALIVA, "
                                    "CATMERCE, NOTE, CATINV, RAGSTA, PREZZO1, PREZZO2) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     values);
    }
    tx.commit();
    // Returns the number of dishes copied.
    return static_cast<int>(dishes.size());
}

} // namespace dish_list
} // namespace velmora
