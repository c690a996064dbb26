#pragma once

#include "hotel/duties/police_file.h"

#include <QDate>
#include <QList>
#include <QString>

namespace velmora {

class Database;

namespace hotel::police {

// What making the day's file came to.
struct Outcome {
    QList<Problem> problems; // guests to mend: nothing was written
    QString path;            // the file written
    int guests = 0;          // the guests in it
    QString error;           // the file or the database refused
    bool nothingToSend() const { return problems.isEmpty() && error.isEmpty() && guests == 0; }
};

// The file's name for `day`: "alloggiati_20261212.txt", with "_2", "_3"...
// when one of that day was written before.
QString fileNameFor(const QString& folder, const QDate& day);

// The guests of `day` (and those of the day before not sent yet), checked,
// written to `path` atomically and recorded as sent in one transaction: a
// guest is never sent twice, and a file is never left without its record.
Outcome writeFile(Database& db, const QDate& day, const QDate& today, const QString& path);

} // namespace hotel::police
} // namespace velmora
