#pragma once

#include <QString>
#include <functional>

namespace velmora {

class Database;
class Dialogs;

// Records a subsystem makes sure of at every start (the board articles, the
// service-note document types and the settings that offer them, ...);
// existing rows are left as they are.
using FixedRecords = std::function<void(Database& db, Dialogs& dialogs)>;
// Registers a subsystem's fixed records; registered again under its name, they
// replace the earlier ones.
void registerFixedRecords(const QString& name, FixedRecords records);

// Writes every registered subsystem's fixed records, in one transaction.
void ensureFixedRecords(Database& db, Dialogs& dialogs);

} // namespace velmora
