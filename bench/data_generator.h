#pragma once

namespace velmora {

class Database;

namespace bench {

// Fills a database that has the program's schema with `dishes` dishes spread
// over a dozen categories, half of them on the menu, in one transaction.
void addDishes(Database& db, int dishes);

} // namespace bench
} // namespace velmora
