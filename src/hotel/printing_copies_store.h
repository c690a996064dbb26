#pragma once

namespace velmora {

class Database;

// The printing copies of the temporary database: the bill or stay being
// printed, its lines and their summaries. A bill's and a booking's pre-bill
// both print from them.
namespace printcopies {

// Empties them, in one transaction.
void empty(Database& temp);

} // namespace printcopies
} // namespace velmora
