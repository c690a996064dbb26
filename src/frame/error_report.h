#pragma once

#include <QString>

namespace velmora {

class DbError;
class Dialogs;

// Thrown to end the program after a fatal message (an unreadable database).
struct ProgramEnd {
    int exitCode = 1;
};

// The shared run-time error report: every screen's failures come here.
// Error 3343 (not a database of ours) shows the format message and throws
// ProgramEnd; error 13 is silent; anything else is shown and the screen goes on.
void ErrorReport(Dialogs& dialogs, int number, const QString& source, const QString& description,
                 const QString& procName);
void ErrorReport(Dialogs& dialogs, const DbError& error, const QString& procName);

} // namespace velmora
