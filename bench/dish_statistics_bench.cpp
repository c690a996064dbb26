// The dish statistics on a three-year restaurant, for one month and for one
// year: the screen's computation against the bare aggregate statement that
// returns the same rows, on SQLite and, when VELMORA_BENCH_PG (or
// VELMORA_TEST_PG) names a server, on PostgreSQL.
#include "beside_bare.h"
#include "data_generator.h"
#include "dishes/dish_statistics_screen.h"
#include "dishes/dish_statistics_store.h"
#include "frame/database.h"
#include "frame/run_context.h"
#include "silent_dialogs.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace velmora {
namespace {

const QDate kLastDay(2026, 12, 12);
constexpr int kBills = 150000;

// The bare statement: every column of every row read, nothing else.
qsizetype bareSales(Database& db, const SalesFilter& filter) {
    const dish_statistics::Statement s = dish_statistics::salesStatement(db.dialect(), filter);
    return bench::readEveryColumn(db, s.sql, s.params);
}

// "&Visualizza" on the screen: the period read back from its fields, the
// sales read exactly; the bare statement runs beside it in every iteration,
// in turn before and after, and the ratio of the two is reported.
void DishStatistics(benchmark::State& state, bool server, int days) {
    Database& db = bench::sharedRestaurant(server, kBills, kLastDay);
    bench::SilentDialogs dialogs;
    RunContext run;
    run.db = &db;
    run.dialogs = &dialogs;
    run.setWorkingDate(kLastDay);
    const QDate from = kLastDay.addDays(1 - days);
    DishStatisticsScreen screen(run);
    screen.startDate = from.toString(QStringLiteral("dd/MM/yyyy"));
    screen.endDate = run.WorkingDate;
    qsizetype rows = 0;
    bench::timeBesideBare(state,
                          [&](int) {
                              if (!screen.show()) {
                                  state.SkipWithError("the period was refused");
                              }
                              rows = screen.rows().size();
                          },
                          {{"bare", [&](int) {
                                benchmark::DoNotOptimize(bareSales(db, {from, kLastDay, {}}));
                            }}});
    state.counters["rows"] = static_cast<double>(rows);
}

const bool registered = [] {
    const struct {
        const char* name;
        int days;
    } cases[] = {{"Month", 30}, {"Year", 365}};
    for (const bool server : {false, true}) {
        if (server && bench::benchServer().isEmpty()) {
            continue;
        }
        for (const auto& c : cases) {
            const std::string name =
                std::string("DishStatistics/") + (server ? "PostgreSQL/" : "SQLite/") + c.name;
            benchmark::RegisterBenchmark(name.c_str(),
                                         [server, days = c.days](benchmark::State& state) {
                                             DishStatistics(state, server, days);
                                         })
                ->Arg(kBills)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

} // namespace
} // namespace velmora
