#pragma once

#include "frame/access.h"
#include "frame/database.h"

#include <QDate>
#include <QString>
#include <functional>
#include <memory>

namespace velmora {

class ProcessLauncher;
struct RunContext;

// What the start-up is given: the access screen's answer and the command line
// a calling program of the suite may pass ("" when started by hand).
struct StartupInput {
    AccessScreen::Result access;
    QString commandLine;
    QDate today;
};

// A notice the start-up gives last, once the database, the temporary database
// and the fixed records are ready: each subsystem registers its own at start
// (receipts handed to the fiscal register whose answer was never stored, ...).
using StartupNotice = std::function<void(RunContext& run, Database& db, ProcessLauncher& launcher)>;
// Registers a notice; one registered again under its name replaces it.
void registerStartupNotice(const QString& name, StartupNotice notice);

// The whole start-up, from the access password to the fixed records. Each
// refusal tells its message and ends the run; nothing is written to the
// database before the schema upgrade.
class Startup {
public:
    Startup(RunContext& run, const AccessPasswords& passwords, ProcessLauncher& launcher)
        : run_(run), passwords_(passwords), launcher_(launcher) {}
    ~Startup();

    // true when the main window may be shown; run.db then points at the
    // database owned by database().
    bool start(const StartupInput& input);
    std::unique_ptr<Database> takeDatabase();

    const QString& mainTitle() const { return mainTitle_; }

    // "Velmora rev. N Data Accesso: dd/mm/yyyy" and, when asked, " Azienda: NAME".
    static QString windowTitle(int revision, const QString& workingDate,
                               const QString& databasePath, bool withCompany);
    // The folder of the layouts when report.txt says nothing.
    static QString installDirFor(const QString& databasePath);
    // A SQLite file in a network folder cannot be shared safely.
    static bool isOnNetworkShare(const QString& path);

private:
    bool refuse(const QString& message, int icon = 0);
    void readUserFile();
    void readCommandLine(const QString& commandLine, const QDate& today);
    bool openAndCheck();

    RunContext& run_;
    const AccessPasswords& passwords_;
    ProcessLauncher& launcher_;
    std::unique_ptr<Database> db_;
    QString mainTitle_;
};

} // namespace velmora
