#pragma once

#include "frame/run_context.h"
#include "frame/schema.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"

namespace velmora::test {

// A fresh database with the program's schema, and a run context on it.
class SchemaDatabase {
public:
    SchemaDatabase() {
        schema::createMain(tdb.db());
        run.db = &tdb.db();
        run.dialogs = &dialogs;
        run.setWorkingDate(QDate(2026, 12, 12));
        run.OperatorCode = QStringLiteral("01");
    }
    Database& db() { return tdb.db(); }

    ScriptedDialogs dialogs;
    TestDatabase tdb;
    RunContext run;
};

} // namespace velmora::test
