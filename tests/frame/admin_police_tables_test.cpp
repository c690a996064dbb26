/*
 * Runs the tabelle-alloggiati command through `admin::run` with a range of argument lists,
 * checking the exit code and the number of places after each. The cases run in order on one
 * database, so the 7 places imported by the first must survive every later refusal.
 */
#include "admin/admin_commands.h"
#include "frame/schema.h"
#include "hotel/police_tables_fixture.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// velmora-admin tabelle-alloggiati FILE --db DATABASE: 0 when imported, 1
// when the file or the database is refused (nothing written), 2 for a
// command line that is not one.
TEST(AdminCommands, PoliceTablesImportAFileOrExitNotZero) {
    test::TestDatabase tdb;
    // The main schema is created first, so the places table exists to import into.
    schema::createMain(tdb.db());
    test::TableFiles files;
    const QString places = files.write(test::kPlacesFile);
    // A file whose only row, ROMA, is refused; the place count stays at 7.
    const QString bad = files.write("Codice;Descrizione;Provincia;DataFineVal\n1;ROMA;RM;\n");
    const QString command = QStringLiteral("tabelle-alloggiati");
    const QString db = QStringLiteral("--db");
    auto placesCount = [&] {
        return tdb.db().selectValue(QStringLiteral("SELECT count(*) FROM alloggiati_luoghi"));
    };
    const struct {
        QStringList arguments;
        int exitCode;
        const char* placesAfter;
    } cases[] = {
        {{command, places, db, tdb.location()}, 0, "7"},
        {{command, bad, db, tdb.location()}, 1, "7"},
        {{command, QStringLiteral("/percorso/inesistente.csv"), db, tdb.location()}, 1, "7"},
        {{command, places, db, QStringLiteral("/percorso/inesistente.db")}, 1, "7"},
        {{command, places}, 2, "7"},
        {{command, db, tdb.location()}, 2, "7"},
        {{command, places, QStringLiteral("--altro"), db, tdb.location()}, 2, "7"},
    };
    for (const auto& c : cases) {
        // The argument list is shown beside any failure.
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        EXPECT_EQ(admin::run(c.arguments), c.exitCode);
        EXPECT_EQ(placesCount(), QLatin1String(c.placesAfter));
    }
}

} // namespace
} // namespace velmora
