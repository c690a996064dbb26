// The guest search on 50,000 guests: the search window's first page of the
// names beginning with a fragment, against the bare statement that returns
// the same rows, on SQLite and, when VELMORA_BENCH_PG (or VELMORA_TEST_PG)
// names a server, on PostgreSQL.
#include "beside_bare.h"
#include "data_generator.h"
#include "frame/database.h"
#include "frame/run_context.h"
#include "hotel/guest_search_screen.h"
#include "silent_dialogs.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace velmora {
namespace {

// One generated hotel's guests, made once per run and engine and size.
class Guests {
public:
    Guests(bool server, int count) : database_(server ? bench::benchServer() : QString()) {
        bench::addGuests(database_.db(), count);
    }
    Database& db() { return database_.db(); }

    static Guests& get(bool server, int count) {
        static std::map<std::pair<bool, int>, std::unique_ptr<Guests>> made;
        if (made.empty()) {
            bench::atEnd([] { made.clear(); });
        }
        auto& slot = made[{server, count}];
        if (!slot) {
            slot = std::make_unique<Guests>(server, count);
        }
        return *slot;
    }

private:
    bench::BenchDatabase database_;
};

// The bare statement of the search's first page: every column of every row read.
qsizetype barePage(Database& db, const QString& fragment) {
    const bool pg = db.dialect().isPostgres();
    const QString name =
        pg ? QStringLiteral("lower(nominativo::text) COLLATE \"C\"") : QStringLiteral("nominativo");
    return bench::readEveryColumn(
        db,
        QStringLiteral("SELECT id, nominativo, indirizzo, citta FROM "
                       "albergo_clienti WHERE ") +
            name + QStringLiteral(" >= ? AND ") + name +
            QStringLiteral(" LIKE ? ESCAPE '\\' ORDER BY ") + name +
            QStringLiteral(", id LIMIT ? OFFSET 0"),
        {QStringLiteral("a"), SqlDialect::startsWithPattern(pg ? fragment.toLower() : fragment),
         GuestSearchScreen::kPageSize + 1});
}

// Times the search; the bare statement runs beside it in every iteration, in
// turn before and after, and the ratio of the two is reported.
void GuestSearchByName(benchmark::State& state, bool server, const QString& fragment) {
    Database& db = Guests::get(server, static_cast<int>(state.range(0))).db();
    bench::SilentDialogs dialogs;
    RunContext run;
    run.db = &db;
    run.dialogs = &dialogs;
    qsizetype rows = 0;
    bench::timeBesideBare(
        state,
        [&](int) {
            GuestSearchScreen screen(run, fragment);
            screen.open();
            rows = screen.lines().size();
        },
        {{"bare", [&](int) { benchmark::DoNotOptimize(barePage(db, fragment)); }}});
    state.counters["rows"] = static_cast<double>(rows);
}

const bool registered = [] {
    // A common beginning (a page of many) and a rare one (a few names).
    const struct {
        const char* name;
        const char* fragment;
    } cases[] = {{"Common", "RO"}, {"Rare", "MAZZA M"}};
    for (const bool server : {false, true}) {
        if (server && bench::benchServer().isEmpty()) {
            continue;
        }
        for (const auto& c : cases) {
            const std::string name =
                std::string("GuestSearchByName/") + (server ? "PostgreSQL/" : "SQLite/") + c.name;
            auto* b = benchmark::RegisterBenchmark(
                name.c_str(),
                [server, fragment = QString::fromLatin1(c.fragment)](benchmark::State& state) {
                    GuestSearchByName(state, server, fragment);
                });
            b->Arg(50000)->UseManualTime()->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

} // namespace
} // namespace velmora
