#pragma once

namespace velmora {

class Database;
class Dialogs;

// The records every start makes sure of: the board articles PENS-M1..5 and
// PENS-C1..5, the service-note document types "O1" and "O2" and the two
// settings that offer them. Existing rows are left as they are.
void ensureFixedRecords(Database& db, Dialogs& dialogs);

} // namespace velmora
