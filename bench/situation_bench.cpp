// The hotel situation of a hotel of 60 rooms, 20,000 bookings and 80,000
// charges: the list of a month and of a year, and the export of a month (its
// rows, and the rows with the workbook written), each beside the bare
// statement that returns the same rows, on SQLite and, when VELMORA_BENCH_PG
// (or VELMORA_TEST_PG) names a server, on PostgreSQL.
#include "beside_bare.h"
#include "data_generator.h"
#include "frame/database.h"
#include "hotel/situation_export.h"
#include "hotel/situation_store.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace velmora {
namespace {

// Sizes of the generated hotel, shared by both engines and every benchmark in this file.
constexpr int kRooms = 60;
constexpr int kBookings = 20000;
constexpr int kCharges = 80000;
const QDate kFirstDay(2022, 1, 3);

// VELMORA_BENCH_PG wins when set; otherwise VELMORA_TEST_PG is used. An empty result means SQLite
// only.
QString serverUri() {
    const QString bench = qEnvironmentVariable("VELMORA_BENCH_PG");
    return bench.isEmpty() ? qEnvironmentVariable("VELMORA_TEST_PG") : bench;
}

// One generated hotel per engine, built on first use and shared by the situation and export
// benchmarks.
class Hotel {
public:
    explicit Hotel(bool server) : database_(server ? serverUri() : QString()) {
        // Write-ahead logging is asked for on the SQLite file only.
        if (!server) {
            database_.db().useWriteAheadLog();
        }
        // The 80,000 charges are generated with the bookings, so the charge totals and the
        // export's detail rows have data.
        bench::addHotel(database_.db(), kRooms, kBookings, kFirstDay, kCharges);
    }
    Database& db() { return database_.db(); }

    // The map is cleared through bench::atEnd, which is registered only on the first call while
    // the map is empty. Each engine's hotel is made once.
    static Hotel& get(bool server) {
        static std::map<bool, std::unique_ptr<Hotel>> made;
        if (made.empty()) {
            bench::atEnd([] { made.clear(); });
        }
        auto& slot = made[server];
        if (!slot) {
            slot = std::make_unique<Hotel>(server);
        }
        return *slot;
    }

private:
    bench::BenchDatabase database_;
};

// Departures of a month (or a year) within the generated years, a different
// one each round.
std::pair<QDate, QDate> periodOf(int round, bool year) {
    // A year alternates between the second and third generated years: round 0 takes the one, round
    // 1 the other, round 2 the first again.
    if (year) {
        const QDate from(2023 + round % 2, 1, 1);
        return {from, from.addYears(1).addDays(-1)};
    }
    // A month is one of 30 consecutive months, from a fixed start within the data. Round 31
    // repeats round 1. The period ends on the month's last day.
    const QDate from = QDate(2022, 3, 1).addMonths(round % 30);
    return {from, from.addMonths(1).addDays(-1)};
}

// The bare statement of the situation: the bookings departing in the period
// with their company, guest, charges and document, every column read.
qsizetype bareSituation(Database& db, const QDate& from, const QDate& to) {
    // Dates are turned into values through the dialect, so the same binding serves SQLite and
    // PostgreSQL.
    const SqlDialect& d = db.dialect();
    // The charge total and the first document are read by correlated subqueries, one of each per
    // booking. The last condition keeps only bookings that have a guest, an account beginning with
    // 0, or a non-empty reference.
    return bench::readEveryColumn(
        db,
        QStringLiteral(
            "SELECT p.id, p.data, p.datainizio, p.datafine, p.camera, p.posti, p.codconto, "
            "a.ragsoc, p.riferimento, p.prezzogiorno, p.sconto, p.status, p.idospite, "
            "c.nominativo, (SELECT sum(x.totale) FROM alb_prenotazioniadd x WHERE "
            "x.idprenotazione = p.id), (SELECT min(f.rifdoc) FROM tabfat01 f WHERE f.numbol = "
            "p.id), p.nota FROM alb_prenotazioni p LEFT JOIN piacon a ON a.rifconto = p.codconto "
            "LEFT JOIN albergo_clienti c ON c.id = p.idospite WHERE p.id > 0 AND p.datafine "
            "BETWEEN ? AND ? AND (p.daconfermare IS NULL OR p.daconfermare = ?) AND (p.idospite > "
            "0 OR p.codconto LIKE '0%' OR length(p.riferimento) > 0) ORDER BY p.datafine, "
            "p.camera, p.id"),
        {d.date(from.addDays(-1)), d.date(to.addDays(-1)), false});
}

void Situation(benchmark::State& state, bool server, bool year) {
    Database& db = Hotel::get(server).db();
    qsizetype listed = 0;
    bench::timeBesideBare(state,
                          [&](int round) {
                              const auto [from, to] = periodOf(round, year);
                              SituationFilter f;
                              f.from = from;
                              f.to = to;
                              // everyBooking is set so the list covers the whole period.
                              f.everyBooking = true;
                              // Only the size of the last round's list is kept, for the counter.
                              listed = situation::list(db, f).size();
                          },
                          {{"bare", [&](int round) {
                                const auto [from, to] = periodOf(round, year);
                                benchmark::DoNotOptimize(bareSituation(db, from, to));
                            }}});
    state.counters["last_bookings"] = static_cast<double>(listed);
}

// The bare statements of the export: the stored queries' stays with their
// document, and their charges with an amount.
void bareExport(Database& db, const QDate& from, const QDate& to) {
    const SqlDialect& d = db.dialect();
    // The same three values serve both statements: both bounds one day back, and false for
    // daconfermare.
    const QVariantList period{d.date(from.addDays(-1)), d.date(to.addDays(-1)), false};
    // The first statement reads the header rows from the stored query, each with its lowest
    // document reference.
    benchmark::DoNotOptimize(bench::readEveryColumn(
        db,
        QStringLiteral("SELECT t.*, (SELECT min(f.rifdoc) FROM tabfat01 f WHERE f.numbol = t.ID) "
                       "FROM Qry_DettaglioAlbergoTestata t WHERE t.ID > 0 AND t.DataFine BETWEEN "
                       "? AND ? AND (t.daconfermare IS NULL OR t.daconfermare = ?) ORDER BY t.ID"),
        period));
    // The second statement reads only detail rows whose charge is not zero, ordered by booking and
    // then charge.
    benchmark::DoNotOptimize(bench::readEveryColumn(
        db,
        QStringLiteral("SELECT * FROM Qry_DettaglioAlbergo WHERE Id > 0 AND DataFine BETWEEN ? "
                       "AND ? AND (daconfermare IS NULL OR daconfermare = ?) AND Addebito <> 0 "
                       "ORDER BY Id, IdAddebito"),
        period));
}

void ExportMonth(benchmark::State& state, bool server, bool workbook) {
    Database& db = Hotel::get(server).db();
    // The folder lives for the whole benchmark. Each round with a workbook overwrites the same
    // export.xlsx inside it.
    QTemporaryDir dir;
    qsizetype lines = 0;
    bench::timeBesideBare(state,
                          [&](int round) {
                              // Exports always cover a month; the year periods are used by
                              // Situation only.
                              const auto [from, to] = periodOf(round, false);
                              // Every stay of the period, as the assistance lists them.
                              SituationFilter filter;
                              filter.from = from;
                              filter.to = to;
                              filter.everyBooking = true;
                              const SituationExport rows = situation::exportRows(db, filter);
                              lines = rows.lines.size();
                              // Without a workbook, only the gathering of rows is timed. With it,
                              // the file writing is timed too, while the bare side stays the same
                              // two statements.
                              if (workbook) {
                                  writeSituationWorkbook(
                                      dir.filePath(QStringLiteral("export.xlsx")), rows);
                              }
                          },
                          {{"bare", [&](int round) {
                                const auto [from, to] = periodOf(round, false);
                                bareExport(db, from, to);
                            }}});
    state.counters["last_lines"] = static_cast<double>(lines);
}

// Each engine gets four benchmarks: the situation of a month and of a year, and the month's export
// with and without the workbook. PostgreSQL is registered only when serverUri is not empty.
const bool registered = [] {
    for (const bool server : {false, true}) {
        if (server && serverUri().isEmpty()) {
            continue;
        }
        const std::string engine = server ? "PostgreSQL" : "SQLite";
        for (const bool year : {false, true}) {
            benchmark::RegisterBenchmark(
                ((year ? "SituationYear/" : "SituationMonth/") + engine).c_str(),
                [server, year](benchmark::State& s) { Situation(s, server, year); })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
        for (const bool workbook : {false, true}) {
            benchmark::RegisterBenchmark(
                ((workbook ? "ExportMonthWorkbook/" : "ExportMonth/") + engine).c_str(),
                [server, workbook](benchmark::State& s) { ExportMonth(s, server, workbook); })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

} // namespace
} // namespace velmora
