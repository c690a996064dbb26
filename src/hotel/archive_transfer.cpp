/*
 * Runs an archive transfer that only the assistance may start. It asks for a fixed word, then
 * reads the other database's location from the first line of the user file. It refuses when that
 * location is the database in use, and otherwise opens it and runs the command's move. Each
 * exception the move throws becomes an Outcome and a critical message, and only a completed move
 * shows the command's done text.
 */
#include "hotel/archive_transfer.h"

#include "frame/dialogs.h"
#include "frame/paths.h"
#include "frame/run_context.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace velmora::archive {

namespace {

const QString kWarning = QStringLiteral("Attenzione!");

// An unreadable file and a blank first line both give an empty result, which runTransfer reports
// as a file it cannot open.
QString firstLine(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    QTextStream in(&file);
    return in.readLine().remove(QLatin1Char('\r')).trimmed();
}

// Two spellings of one database: the same server address, or the same file.
bool sameDatabase(const QString& a, const QString& b) {
    // A server address has no file behind it, so it is matched as text with case ignored.
    if (Database::isServerLocation(a) || Database::isServerLocation(b)) {
        return a.compare(b, Qt::CaseInsensitive) == 0;
    }
    const QFileInfo left(a);
    const QFileInfo right(b);
    // Canonical paths resolve links and relative parts but are empty for a missing file, so they
    // are used only when both files exist; otherwise the absolute paths are compared.
    if (left.exists() && right.exists()) {
        return left.canonicalFilePath() == right.canonicalFilePath();
    }
    return left.absoluteFilePath() == right.absoluteFilePath();
}

} // namespace

Outcome runTransfer(RunContext& run, const TransferCommand& command) {
    const QString day = command.upTo.toString(QStringLiteral("dd/MM/yyyy"));
    const auto answer = run.dialogs->prompt(
        QStringLiteral("Importazione movimenti da versione precedente fino alla data ") + day +
            QStringLiteral(".Per eseguire digitare la password"),
        QStringLiteral("Attenzione ! Funzione riservata all'assistenza"));
    // A cancelled prompt and a wrong word both end here, before any file or database is touched.
    if (!answer || answer->compare(QLatin1String("PELTRIX"), Qt::CaseInsensitive) != 0) {
        return Outcome::NotRun;
    }
    const QString userFile = paths::userFile();
    const QString location = firstLine(userFile);
    if (location.isEmpty()) {
        run.dialogs->tell(QStringLiteral("Impossibile aprire ") + userFile, kWarning,
                          MessageIcon::Critical);
        return Outcome::NotRun;
    }
    // The move copies rows into one database and deletes them from the other, so both ends must be
    // distinct databases.
    if (sameDatabase(location, run.DatabasePath)) {
        run.dialogs->tell(QStringLiteral("Il database di destinazione (") +
                              Database::displayLocation(location) +
                              QStringLiteral(") è quello in uso: aprire con il livello 3 il "
                                             "database della versione precedente."),
                          kWarning, MessageIcon::Critical);
        return Outcome::NotRun;
    }
    std::unique_ptr<Database> other;
    try {
        other = Database::open(location);
    } catch (const DbError&) {
        run.dialogs->tell(QStringLiteral("Impossibile aprire ") +
                              Database::displayLocation(location),
                          kWarning, MessageIcon::Critical);
        return Outcome::NotRun;
    }
    Counts counts;
    // Incomplete, Undone and any other DbError each get their own message and outcome.
    try {
        counts = command.move(*other);
    } catch (const Incomplete& error) {
        run.dialogs->tell(QStringLiteral("Trasferimento interrotto: ") + error.description(),
                          kWarning, MessageIcon::Critical);
        return Outcome::Incomplete;
    } catch (const Undone& error) {
        run.dialogs->tell(command.undoneText + QLatin1Char('\n') + error.description(), kWarning,
                          MessageIcon::Critical);
        return Outcome::Failed;
    } catch (const DbError& error) {
        run.dialogs->tell(QStringLiteral("Trasferimento non eseguito: i due database sono "
                                         "rimasti come prima.\n") +
                              error.description(),
                          kWarning, MessageIcon::Critical);
        return Outcome::Failed;
    }
    // Counts are only complete here, after the move returned without throwing.
    run.dialogs->tell(command.doneText(counts), QStringLiteral("Fatto!"), MessageIcon::Information);
    return Outcome::Moved;
}

} // namespace velmora::archive
