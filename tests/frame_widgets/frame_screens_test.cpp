#include "frame/database.h"
#include "frame/decimal.h"
#include "frame/run_context.h"
#include "frame/widgets/frame_screens.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// A failing command goes to the shared error report and the program goes on;
// an exception leaving a Qt event handler would end it instead.
TEST(SafelyRunCommand, DatabaseErrorsAndOverflowsGoToTheErrorReport) {
    test::ScriptedDialogs dialogs;
    RunContext run;
    run.dialogs = &dialogs;
    safely(run, QStringLiteral("Conto"), [] {
        throw DbError(DbError::kGeneric, QStringLiteral("Database"), QStringLiteral("rotto"));
    });
    safely(run, QStringLiteral("Totali"),
           [] { return Decimal::fromUnits(Decimal::kMaxUnits) + Decimal(1); });
    EXPECT_EQ(
        dialogs.takeTexts(),
        (QStringList{QStringLiteral("Errore # 3146 generato da Database\rrotto In modulo Conto"),
                     QStringLiteral("Errore # 6 generato da Velmora\rOverflow In modulo Totali")}));
    EXPECT_EQ(run.CurrentProcName, QStringLiteral("Totali"));
}

} // namespace
} // namespace velmora
