#pragma once

#include "frame/decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

namespace velmora {

class Database;
class SqlDialect;

// What one dish sold in a period, at lunch and at dinner.
struct DishSales {
    QString code;
    QString description;
    QString category;
    QString categoryDescription;
    Decimal lunchQuantity;
    Decimal dinnerQuantity;
    Decimal lunchAmount;
    Decimal dinnerAmount;

    Decimal quantity() const { return lunchQuantity + dinnerQuantity; }
    Decimal amount() const { return lunchAmount + dinnerAmount; }
    bool operator==(const DishSales&) const = default;
};

// The period (both days included) and, when given, the dish category.
struct SalesFilter {
    QDate from;
    QDate to;
    QString category;
};

// The sales of a list of dishes added up, lunch and dinner apart.
DishSales salesTotal(const QList<DishSales>& rows);

namespace dish_statistics {

struct Statement {
    QString sql;
    QVariantList params;
};

// One aggregate over the bill lines of the period: every dish (an article of
// type 99) with what its lines sold, by category and description. Lines of
// bills marked "P" are lunch, any other mark dinner; lines whose dish is no
// longer an article, and dishes whose lunch and dinner quantities are both
// zero, are left out. Columns: code, description, category and its
// description, then lunch and dinner quantities and lunch and dinner amounts
// as exact sums.
Statement salesStatement(const SqlDialect& dialect, const SalesFilter& filter);

// The rows of salesStatement, read exactly.
QList<DishSales> sales(Database& db, const SalesFilter& filter);

// Replaces the printing copy of the statistics in the temporary database, in
// one transaction.
void replaceCopy(Database& temp, const QList<DishSales>& rows);

} // namespace dish_statistics

// The filters of the dish price list; an empty one takes every dish.
struct DishListFilter {
    QString category;
    QString group1; // the articles' CATINV
    QString group2; // the articles' RAGSTA
};

namespace dish_list {

// Replaces the price list's copy in the temporary database, in one
// transaction: the two groups of the code table and the dishes of the filter
// with their whole and half portion prices. Returns the dishes copied.
int replaceCopy(Database& db, Database& temp, const DishListFilter& filter);

} // namespace dish_list
} // namespace velmora
