// The table situation board on a three-year restaurant: the listing (the
// synchronisation with documents and room charges, then the list) against the
// bare statement of the list that returns the same rows, on SQLite and, when
// VELMORA_BENCH_PG (or VELMORA_TEST_PG) names a server, on PostgreSQL.
#include "beside_bare.h"
#include "data_generator.h"
#include "frame/database.h"
#include "frame/schema.h"
#include "restaurant/board_store.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUrl>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace velmora {
namespace {

// The last day of the generated restaurant: the working day of the board.
const QDate kLastDay(2026, 12, 12);

// A bare statement: every column of every row read, nothing else.
qsizetype bareList(Database& db, const board::Statement& s) {
    return bench::readEveryColumn(db, s.sql, s.params);
}

enum class Period { Day, Month, NormalLevelYear };

BoardFilter filterFor(Period period) {
    BoardFilter f;
    f.to = kLastDay;
    switch (period) {
    case Period::Day:
        f.from = kLastDay;
        break;
    case Period::Month:
        f.from = kLastDay.addDays(-29);
        break;
    case Period::NormalLevelYear:
        f.from = kLastDay.addDays(-364);
        f.onlyDayOrIssued = kLastDay;
        break;
    }
    return f;
}

// Times the board's listing against two bare statements, each run beside it
// in every iteration in turn: the one that returns the same rows (every bill
// with its document, from which the listing takes the state it shows) and the
// list as stored, which lacks the documents.
void BoardListing(benchmark::State& state, bool server, Period period) {
    Database& db = bench::sharedRestaurant(server, static_cast<int>(state.range(0)), kLastDay);
    const BoardFilter filter = filterFor(period);
    const board::Statement sameRows = board::listWithDocumentsStatement(db, filter);
    const board::Statement stored = board::listStatement(db, filter);
    qsizetype rows = 0;
    int written = 0;
    bench::timeBesideBare(
        state, [&](int) { rows = board::synchroniseAndList(db, filter, &written).size(); },
        {{"bare", [&](int) { benchmark::DoNotOptimize(bareList(db, sameRows)); }},
         {"stored", [&](int) { benchmark::DoNotOptimize(bareList(db, stored)); }}});
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["written"] = written;
}

const bool registered = [] {
    const struct {
        const char* name;
        Period period;
        QList<int> sizes;
    } cases[] = {{"Day", Period::Day, {15000, 150000}},
                 {"Month", Period::Month, {150000}},
                 {"NormalLevelYear", Period::NormalLevelYear, {150000}}};
    for (const bool server : {false, true}) {
        if (server && bench::benchServer().isEmpty()) {
            continue;
        }
        for (const auto& c : cases) {
            const std::string name =
                std::string("BoardListing/") + (server ? "PostgreSQL/" : "SQLite/") + c.name;
            auto* b = benchmark::RegisterBenchmark(
                name.c_str(), [server, period = c.period](benchmark::State& state) {
                    BoardListing(state, server, period);
                });
            for (const int size : c.sizes) {
                b->Arg(size);
            }
            b->UseManualTime()->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

} // namespace
} // namespace velmora
