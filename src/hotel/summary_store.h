#pragma once

#include "frame/decimal.h"

#include <QList>
#include <QMap>
#include <QString>

namespace velmora {

class Database;

// One payment row of the takings summary the totals commands leave in the
// temporary database: the board's lunches and dinners, the situation's rooms.
struct SummaryRow {
    QString code;
    QString description;
    int lunchCovers = 0;
    int dinnerCovers = 0;
    Decimal lunch;
    Decimal dinner;
    int days = 0;
    Decimal rooms;

    Decimal takings() const { return lunch + dinner; }
    int covers() const { return lunchCovers + dinnerCovers; }
};

namespace summary {

// The summary rows as the last totals command left them, by payment code.
QList<SummaryRow> rows(Database& temp);
// How many bookings the hotel situation listed last.
int listedBookings(Database& temp);
// The payment types' descriptions, by code in upper case, as the summary
// rows name them.
QMap<QString, QString> paymentDescriptions(Database& db);

} // namespace summary
} // namespace velmora
