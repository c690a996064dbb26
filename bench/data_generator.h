#pragma once

#include <QDate>
#include <functional>

namespace velmora {

class Database;

namespace bench {

// Fills a database that has the program's schema with `dishes` dishes spread
// over a dozen categories, half of them on the menu, in one transaction.
void addDishes(Database& db, int dishes);

// A restaurant of three halls with twenty tables each and 400 dishes, and its
// bills: 137 a day up to the last day (150,000 are three years), six or eight
// lines each (a million for 150,000 bills), a receipt, invoice or service
// note for nine bills in ten, the others open, waiting after the pre-bill or
// charged to a room. The states are those the board's synchronisation would
// leave. One transaction; the statistics are brought up to date after it.
void addRestaurant(Database& db, int bills, const QDate& lastDay);

// Bills a day in addRestaurant.
constexpr int kBillsPerDay = 137;

// Runs what a benchmark left to do before the program ends (dropping the
// databases it made on a server), while the application still exists.
void atEnd(std::function<void()> step);
void runAtEnd();

} // namespace bench
} // namespace velmora
