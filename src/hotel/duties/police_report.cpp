#include "hotel/duties/police_report.h"

#include "frame/database.h"
#include "hotel/duties/police_report_store.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace velmora::hotel::police {

QString fileNameFor(const QString& folder, const QDate& day) {
    const QString base = QStringLiteral("alloggiati_") + day.toString(QStringLiteral("yyyyMMdd"));
    QString name = base + QStringLiteral(".txt");
    for (int n = 2; QFile::exists(QDir(folder).filePath(name)); ++n) {
        name = base + QStringLiteral("_%1.txt").arg(n);
    }
    return QDir(folder).filePath(name);
}

Outcome writeFile(Database& db, const QDate& day, const QDate& today, const QString& path) {
    Outcome outcome;
    Transaction tx(db);
    // Another workstation making its file meanwhile: its guests are read as
    // sent once it is done, and never end up in two files.
    waitForOtherSenders(db);
    const QList<Guest> guests = guestsToSend(db, day);
    if (guests.isEmpty()) {
        return outcome;
    }
    outcome.problems = check(guests, today, validCodes(db, today));
    if (!outcome.problems.isEmpty()) {
        return outcome;
    }
    const QByteArray text = fileText(guests);
    const QByteArray hash = QCryptographicHash::hash(text, QCryptographicHash::Sha256);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
        outcome.error = QStringLiteral("Impossibile scrivere il file ") +
                        QDir::toNativeSeparators(path) + QStringLiteral(": ") + file.errorString();
        return outcome;
    }
    // Recorded first: another workstation that sent one of these guests
    // meanwhile makes this fail, and no file is left behind.
    recordSent(db, guests, day, QFileInfo(path).fileName(), hash);
    if (!file.commit()) {
        outcome.error = QStringLiteral("Impossibile scrivere il file ") +
                        QDir::toNativeSeparators(path) + QStringLiteral(": ") + file.errorString();
        return outcome;
    }
    try {
        tx.commit();
    } catch (...) {
        QFile::remove(path);
        throw;
    }
    outcome.path = path;
    outcome.guests = static_cast<int>(guests.size());
    return outcome;
}

} // namespace velmora::hotel::police
