#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

class Dialogs;

// The administrator's commands; each returns the process exit code and
// writes what went wrong to standard error.
namespace admin {

// Creates the schema, upgrades it and ensures the fixed records.
void init(const QString& location, Dialogs& dialogs);
// The schema upgrade alone; returns the number of fields added.
int upgrade(const QString& location);
// Fills an initialised database with a small Italian restaurant and hotel.
void demo(const QString& location, Dialogs& dialogs);

int run(const QStringList& arguments);

} // namespace admin
} // namespace velmora
