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
        run.db = db_.get();
        run.dialogs = &dialogs;
        run.setWorkingDate(workingDate);
        run.OperatorCode = QStringLiteral("01");
        run.TempDatabasePath = home_.filePath(QStringLiteral("temp_risto.db"));
    }
    Database& db() { return *db_; }

    ScriptedDialogs dialogs;
    RunContext run;

private:
    QTemporaryDir home_;
    std::unique_ptr<Database> db_;
};

} // namespace velmora::test
