#pragma once

#include "frame/database.h"
#include "frame/run_context.h"
#include "support/scripted_dialogs.h"

#include <QDate>
#include <QTemporaryDir>
#include <memory>

namespace velmora::test {

// A second workstation on a test's database: its own connection, run
// context, scripted dialogs and temporary database, as another computer at
// the restaurant would have them.
class Workstation {
public:
    explicit Workstation(const QString& location, const QDate& workingDate = QDate(2026, 12, 12))
        : db_(Database::open(location)) {
        run.setWorkingDate(workingDate);
        run.OperatorCode = QStringLiteral("01");
        ownValues();
    }
    // Set up as the first workstation is (date, operator, folders), with its
    // own connection, dialogs and temporary database.
    Workstation(const QString& location, const RunContext& like)
        : run(like), db_(Database::open(location)) {
        ownValues();
    }
    Database& db() { return *db_; }

    ScriptedDialogs dialogs;
    RunContext run;

private:
    void ownValues() {
        run.db = db_.get();
        run.dialogs = &dialogs;
        run.reportViewer = nullptr;
        run.launcher = nullptr;
        run.TempDatabasePath = home_.filePath(QStringLiteral("temp_risto.db"));
    }

    QTemporaryDir home_;
    std::unique_ptr<Database> db_;
};

} // namespace velmora::test
