/*
 * Runs the program's start-up as one chain. It takes the access screen's answer, gets the database
 * path, operator and working date from the user file or the command line, and refuses a missing or
 * network-shared database file. It then opens the database, checks the operator and date, loads
 * parameters, upgrades the schema, prepares the temporary database, launches the installation
 * script, ensures the fixed records and finally runs every registered notice. Each refusal shows
 * its message and returns false. A DbError thrown while opening or checking drops the database and
 * is reported before start() returns false.
 */
#include "frame/startup.h"

#include "frame/database.h"
#include "frame/error_report.h"
#include "frame/fixed_records.h"
#include "frame/input_rules.h"
#include "frame/lookups.h"
#include "frame/paths.h"
#include "frame/process_launcher.h"
#include "frame/revision.h"
#include "frame/run_context.h"
#include "frame/schema.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QUrl>

namespace velmora {

namespace {

// The local work database of the printing copies, with its tables.
void prepareTempDatabase(const QString& path) {
    schema::openTemp(path);
}

// A function-local static is built on its first call, so a registration made at any moment, even
// from another file's static initialisation, finds the list constructed.
QList<std::pair<QString, StartupNotice>>& notices() {
    static QList<std::pair<QString, StartupNotice>> registered;
    return registered;
}

} // namespace

// The search is linear by name. A replaced notice keeps its place, so notices always run in
// first-registration order; a new name goes to the end.
void registerStartupNotice(const QString& name, StartupNotice notice) {
    for (auto& [known, registered] : notices()) {
        if (known == name) {
            registered = std::move(notice);
            return;
        }
    }
    notices().append({name, std::move(notice)});
}

// The company part of the title comes from the path. For a server location it is the URL path
// without its first character. For a file, backslashes are first turned into slashes so QFileInfo
// splits a Windows path on any platform: "C:\dati\ditta.db" gives "ditta", upper-cased to "DITTA".
QString Startup::windowTitle(int revision, const QString& workingDate, const QString& databasePath,
                             bool withCompany) {
    QString title = QStringLiteral("Velmora rev. ") + QString::number(revision) +
                    QStringLiteral(" Data Accesso: ") + workingDate;
    if (withCompany) {
        const QString name =
            Database::isServerLocation(databasePath)
                ? QUrl(databasePath).path().mid(1)
                : QFileInfo(QString(databasePath).replace(QLatin1Char('\\'), QLatin1Char('/')))
                      .completeBaseName();
        title += QStringLiteral(" Azienda: ") + name.toUpper();
    }
    return title;
}

QString Startup::installDirFor(const QString& databasePath) {
    // A server location or an empty path gives the shared folder.
    if (Database::isServerLocation(databasePath) || databasePath.isEmpty()) {
        return paths::sharedDir();
    }
    // A drive path keeps its first 10 characters, as it always has on Windows;
    // any other path gives its folder.
    if (databasePath.size() > 1 && databasePath[1] == QLatin1Char(':')) {
        // For example "D:\DITTA1\dati.db" gives "D:\DITTA1\".
        return databasePath.left(10);
    }
    // Either separator counts: "/srv/dati.db" gives "/srv/", with its trailing separator. A bare
    // file name with no separator gives an empty string.
    const int slash = std::max(databasePath.lastIndexOf(QLatin1Char('/')),
                               databasePath.lastIndexOf(QLatin1Char('\\')));
    return slash < 0 ? QString() : databasePath.left(slash + 1);
}

bool Startup::isOnNetworkShare(const QString& path) {
    // UNC-style prefixes are network paths without asking the file system.
    if (path.startsWith(QLatin1String("\\\\")) || path.startsWith(QLatin1String("//"))) {
        return true;
    }
    static const QByteArray networkTypes[] = {"nfs",   "nfs4",  "cifs",       "smb",        "smb2",
                                              "smb3",  "smbfs", "9p",         "fuse.sshfs", "afs",
                                              "ncpfs", "davfs", "fuse.davfs2"};
    // Any type not in the list, including an empty one, counts as local.
    const QByteArray type = QStorageInfo(path).fileSystemType();
    for (const QByteArray& network : networkTypes) {
        if (type == network) {
            return true;
        }
    }
    return false;
}

// Always returns false, so callers can end with `return refuse(...)`. Icon 0 shows no icon; any
// other value shows the information icon.
bool Startup::refuse(const QString& message, int icon) {
    // The refusals name no title of their own: they share the program's warning title.
    run_.dialogs->tell(message, QStringLiteral("Attenzione!"),
                       icon == 0 ? MessageIcon::None : MessageIcon::Information);
    return false;
}

void Startup::readUserFile() {
    // Line one is the database path; line two is the operator, cut to two characters. A missing
    // line reads as an empty string, and an empty file leaves both values as they were.
    const QStringList lines = paths::readLocalLines(paths::userFile());
    if (!lines.isEmpty()) {
        run_.DatabasePath = lines.value(0).trimmed();
        run_.OperatorCode = lines.value(1).trimmed().left(2);
    }
    // Recomputed even when the file is empty, from whatever path is then current.
    run_.InstallDir = installDirFor(run_.DatabasePath);
}

// Fields sit at fixed offsets: operator at 12–13, date at 14–23, path from 24. On a shorter line,
// mid() gives empty strings, so an empty path is then refused at step 6. The current year is
// passed on to complete a date typed without one.
void Startup::readCommandLine(const QString& commandLine, const QDate& today) {
    // Read by position: action (3), value (9), operator (2), date (10), database.
    const QString upper = commandLine.toUpper();
    run_.OperatorCode = upper.mid(12, 2);
    // The path keeps its case: file names are case-sensitive off Windows.
    run_.DatabasePath = commandLine.mid(24).trimmed();
    run_.WorkingDate =
        input::NormalizeDate(upper.mid(14, 10).trimmed(), QString::number(today.year()));
}

bool Startup::start(const StartupInput& input) {
    run_.CurrentProcName = QStringLiteral("Avvio");
    // 1-2. The access screen has spoken; an unknown password ends silently.
    if (input.access.cancelled) {
        // Cancelling ends the run with no message. A warning, by contrast, is shown but does not
        // stop it.
        return false;
    }
    if (!input.access.warning.isEmpty()) {
        run_.dialogs->tell(input.access.warning, QStringLiteral("Attenzione!"),
                           MessageIcon::Critical);
    }
    run_.AccessLevel = passwords_.levelFor(input.access.password);
    if (run_.AccessLevel == 0) {
        return false;
    }
    // 3-5. Where the data is, who works and on which day.
    run_.TempDatabasePath = paths::tempDatabase();
    if (input.commandLine.trimmed().isEmpty()) {
        readUserFile();
        // Only access level 3 may take the database chosen on the access screen, and only when
        // started without a command line.
        if (run_.AccessLevel == 3 && !input.access.databasePath.isEmpty()) {
            run_.DatabasePath = input.access.databasePath;
        }
        run_.setWorkingDate(input.today);
    } else {
        readCommandLine(input.commandLine, input.today);
    }
    // 6. The database must be there.
    const bool server = Database::isServerLocation(run_.DatabasePath);
    // Server locations skip the file-existence check.
    if (run_.DatabasePath.isEmpty() || (!server && !QFileInfo::exists(run_.DatabasePath))) {
        return refuse(QStringLiteral("File database: ") + run_.DatabasePath +
                      QStringLiteral(" inesistente!"));
    }
    if (!server && isOnNetworkShare(run_.DatabasePath)) {
        return refuse(QStringLiteral("Il database ") + run_.DatabasePath +
                      QStringLiteral(" si trova in una cartella di rete: per lavorare da più "
                                     "postazioni usate un server PostgreSQL."));
    }
    // 7. The title.
    mainTitle_ = windowTitle(kRevision, run_.WorkingDate, run_.DatabasePath, true);
    try {
        // Before the report, the database is released and run_.db cleared so that nothing keeps a
        // pointer to it. A ProgramEnd thrown by the report is swallowed so that start() still
        // returns false.
        return openAndCheck();
    } catch (const DbError& error) {
        db_.reset();
        run_.db = nullptr;
        try {
            ErrorReport(*run_.dialogs, error, run_.CurrentProcName);
        } catch (const ProgramEnd&) {
        }
        return false;
    }
}

bool Startup::openAndCheck() {
    db_ = Database::open(run_.DatabasePath);
    // run_.db points at the database owned by db_; the lookups and everything after depend on it.
    run_.db = db_.get();
    Lookups lookups(run_);
    // 8-10. The operator and the working date.
    if (lookups.OperatorLookup(run_.OperatorCode) == 0) {
        return refuse(QStringLiteral("Operatore inesistente: ") + run_.OperatorCode);
    }
    if (run_.WorkingDate.isEmpty()) {
        return refuse(QStringLiteral("Data ricevuta non valida"), 1);
    }
    // The last four characters, i.e. the year of a dd/mm/yyyy date.
    run_.WorkingYear = run_.WorkingDate.right(4);
    // 11. The installation's parameters.
    lookups.ParametersLoad();
    // 12. Where the layouts are.
    if (run_.AccessLevel != 3) {
        // Levels other than 3 take the folder from the report file's first line, falling back to
        // installDirFor. Level 3 keeps InstallDir as it stands.
        const QString reportDir = paths::readLocalLines(paths::reportDirFile()).value(0).trimmed();
        run_.InstallDir = reportDir.isEmpty() ? installDirFor(run_.DatabasePath) : reportDir;
    }
    // 13. The first writes: tables and fields a newer release needs.
    schema::createMain(*db_);
    schema::upgrade(*db_);
    const QStringList findings = schema::unguardedFindings(*db_);
    if (!findings.isEmpty()) {
        run_.dialogs->tell(
            QStringLiteral("Nel database ci sono dati da correggere:\n") +
                findings.join(QLatin1Char('\n')) +
                QStringLiteral("\nFinché restano, il database non può impedire che si ripetano "
                               "(due postazioni possono scrivere gli stessi dati)."),
            QStringLiteral("Attenzione"));
    }
    prepareTempDatabase(run_.TempDatabasePath);
    // 14. The installation's own start-up script, not waited for.
    const QString script = paths::startupScript();
    if (QFileInfo::exists(script)) {
        // Started detached with the install folder as its only argument; start-up does not wait.
        launcher_.startDetached(script, {run_.InstallDir});
    }
    // 15-18. Fixed records and the display formats.
    ensureFixedRecords(*db_, *run_.dialogs);
    run_.PriceFormat = QStringLiteral("###,##0.00");
    run_.ValueFormat = QStringLiteral("###,##0.00");
    for (const auto& [name, notice] : notices()) {
        // Notices run last, once the database, temporary database and fixed records are ready.
        notice(run_, *db_, launcher_);
    }
    return true;
}

Startup::~Startup() = default;

std::unique_ptr<Database> Startup::takeDatabase() {
    // Ownership moves to the caller and db_ becomes empty. run_.db still points at the database,
    // so the new owner must keep it alive while run_ is in use.
    return std::move(db_);
}

} // namespace velmora
