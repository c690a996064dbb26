// The document list on the documents of a three-year restaurant (135,000):
// one quarter of receipts, and the receipts of a whole year, against the bare
// statements that return the same page and totals, on SQLite and, when
// VELMORA_BENCH_PG (or VELMORA_TEST_PG) names a server, on PostgreSQL.
#include "beside_bare.h"
#include "data_generator.h"
#include "documents/document_search_screen.h"
#include "documents/document_search_store.h"
#include "frame/database.h"
#include "frame/run_context.h"
#include "silent_dialogs.h"

#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace velmora {
namespace {

const QDate kLastDay(2026, 12, 12);
constexpr int kBills = 150000;

// "Estrai" on the receipts of a quarter (period 0..3) or of the whole working
// year (-1): the first page and the totals; the bare statements of the same
// page and totals run beside it in every iteration, in turn before and after.
void DocumentSearch(benchmark::State& state, bool server, int quarter) {
    Database& db = bench::sharedRestaurant(server, kBills, kLastDay);
    bench::SilentDialogs dialogs;
    RunContext run;
    run.db = &db;
    run.dialogs = &dialogs;
    run.setWorkingDate(kLastDay);
    DocumentSearchScreen screen(run);
    screen.typeIndex = 0; // R1
    if (quarter >= 0) {
        screen.choosePeriod(quarter);
    } else {
        screen.fromDate.clear();
        screen.toDate.clear();
    }
    if (!screen.extract()) {
        state.SkipWithError("the period was refused");
        return;
    }
    // The year's dates stand for the empty ones, as the screen reads them.
    const QDate from = quarter >= 0
                           ? QDate::fromString(screen.fromDate, QStringLiteral("dd/MM/yyyy"))
                           : QDate(kLastDay.year(), 1, 1);
    const QDate to = quarter >= 0 ? QDate::fromString(screen.toDate, QStringLiteral("dd/MM/yyyy"))
                                  : QDate(kLastDay.year(), 12, 31);
    const DocumentFilter filter{run.WorkingYear, QStringLiteral("R1"), from, to, {}};
    const auto page =
        document_search::listStatement(db, filter, 0, DocumentSearchScreen::kPageSize + 1);
    const auto totals = document_search::totalsStatement(db, filter);
    bench::timeBesideBare(
        state, [&](int) { screen.extract(); },
        {{"bare", [&](int) {
              benchmark::DoNotOptimize(bench::readEveryColumn(db, page.sql, page.params));
              benchmark::DoNotOptimize(bench::readEveryColumn(db, totals.sql, totals.params));
          }}});
    state.counters["rows"] = static_cast<double>(screen.rows().size());
    state.counters["documents"] = screen.totals().count;
}

const bool registered = [] {
    const struct {
        const char* name;
        int quarter;
    } cases[] = {{"ThirdQuarter", 2}, {"Year", -1}};
    for (const bool server : {false, true}) {
        if (server && bench::benchServer().isEmpty()) {
            continue;
        }
        for (const auto& c : cases) {
            const std::string name =
                std::string("DocumentSearch/") + (server ? "PostgreSQL/" : "SQLite/") + c.name;
            benchmark::RegisterBenchmark(name.c_str(),
                                         [server, quarter = c.quarter](benchmark::State& state) {
                                             DocumentSearch(state, server, quarter);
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
