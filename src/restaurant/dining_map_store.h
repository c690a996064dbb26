#pragma once

#include "frame/decimal.h"
#include "restaurant/dining_layout.h"

#include <QDate>
#include <QList>
#include <QPoint>
#include <QString>
#include <QVariantList>
#include <optional>

namespace velmora {

class Database;

// What a table of the map shows of its bill.
enum class MapState {
    Free,          // no bill of the day
    Open,          // lines can be added, nothing sent to the kitchen yet
    KitchenSent,   // open, and a kitchen ticket has gone
    PreBilled,     // "PRE-CONTO"
    ChargedToRoom, // "ALBERGO"
    Documented,    // its receipt, invoice or service note issued
};

// One bill of the day on a table.
struct MapBill {
    int id = 0;
    QString time; // "hh:mm", the opening
    int covers = 0;
    Decimal toPay; // the amount so far
    MapState state = MapState::Open;
    QString reference; // the party's name
};

// One table of a hall, with the bills of the day it carries.
struct MapTable {
    QString code;
    QString description;
    int seats = 0;
    TableShape shape = TableShape::Square;
    std::optional<QPoint> place; // as stored; none when never placed
    QList<MapBill> bills;        // by opening time
};

// A table's place as the layout editor saves it.
struct TablePlace {
    QString code;
    QPoint place;
    TableShape shape = TableShape::Square;
};

// The statements of the dining room's map.
namespace diningmap {

// The state shown for a bill whose state, brought up to date the board's
// way (see board::synchronised), is `state`: a kitchen ticket sent splits
// the open bills in two.
MapState stateOf(const QString& state, bool kitchenSent);

// The tables of the hall, in code order, each with the bills of the day on
// it (test bills aside, as the board lists them), in one statement. A bill
// takes the state the board would list it with, without writing it.
QList<MapTable> read(Database& db, const QString& hall, const QDate& day);

struct Statement {
    QString sql;
    QVariantList params;
};
// The statement read() runs, for comparison.
Statement statement(Database& db, const QString& hall, const QDate& day);

// Stores the places and shapes of the hall's tables, in one transaction;
// returns how many tables were written.
int savePlaces(Database& db, const QString& hall, const QList<TablePlace>& places);

} // namespace diningmap
} // namespace velmora
