#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTextStream>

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

// Renders one layout to a PDF (needs a QGuiApplication):
// print LAYOUT --data FILE [--select FORMULA] [--formula name=value ...]
//       [--db DATABASE] --pdf OUT
int print(const QStringList& arguments);
// The file of a layout given by path, or by name from the installed layouts
// (the folder of report.txt, then the one beside the program).
QString findLayout(const QString& layout);

// Changes an access password of this workstation. The password is read twice
// from `in`, one line each; `prompts`, when given, asks for each line.
int password(const QStringList& arguments, QTextStream& in, QTextStream* prompts = nullptr);

// Imports a table file of the police portal into the database:
// tabelle-alloggiati FILE --db DATABASE. 0 and the rows imported, or not 0
// and why the file was refused (nothing written).
int policeTables(const QStringList& arguments);
// Writes the police file of a day's arrivals (and the day before's not yet
// sent): alloggiati DD/MM/YYYY --db DATABASE --out FILE [--oggi DD/MM/YYYY].
// 0 when written (or nobody to send); not 0 with each guest to mend, and
// nothing written. The portal takes the arrivals of `today` and the day before.
int policeFile(const QStringList& arguments, QDate today);
// The month's guest movement as the region's upload file:
// istat MM/YYYY --db DATABASE --out FILE. The structure's code and beds are
// the settings "ISTAT_CODICE" and "ISTAT_LETTI".
int guestMovement(const QStringList& arguments);
// Writes the electronic invoice of a posted document into a folder:
// fatturapa REFERENCE --db DATABASE --out FOLDER. 0 and the file's path, or
// not 0 with the refusal or the schema's error (nothing written).
int electronicInvoice(const QStringList& arguments);

int run(const QStringList& arguments);

} // namespace admin
} // namespace velmora
