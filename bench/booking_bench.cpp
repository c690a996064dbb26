// Bookings in a hotel of 60 rooms with 20,000 bookings: the occupation check
// against the bare statement that answers the same question, the save of a
// new booking (the check and the write in one transaction), and the planning's
// week against its bare statement, on SQLite and, when VELMORA_BENCH_PG (or
// VELMORA_TEST_PG) names a server, on PostgreSQL.
#include "beside_bare.h"
#include "data_generator.h"
#include "frame/database.h"
#include "frame/schema.h"
#include "hotel/booking_store.h"
#include "hotel/hotel_schema.h"
#include "hotel/hotel_store.h"
#include "hotel/planning_grid.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace velmora {
namespace {

constexpr int kRooms = 60;
constexpr int kBookings = 20000;
const QDate kFirstDay(2022, 1, 3);

// One generated hotel per engine, size and run. A smaller hotel starts later,
// so that the weeks the planning draws are full in both.
class Hotel {
public:
    Hotel(bool server, int bookings) : database_(server ? bench::benchServer() : QString()) {
        if (!server) {
            database_.db().useWriteAheadLog();
        }
        bench::addHotel(database_.db(), kRooms, bookings,
                        bookings >= kBookings ? kFirstDay : kFirstDay.addDays(380));
    }
    Database& db() { return database_.db(); }

    static Hotel& get(bool server, int bookings = kBookings) {
        static std::map<std::pair<bool, int>, std::unique_ptr<Hotel>> made;
        if (made.empty()) {
            bench::atEnd([] { made.clear(); });
        }
        auto& slot = made[{server, bookings}];
        if (!slot) {
            slot = std::make_unique<Hotel>(server, bookings);
        }
        return *slot;
    }

private:
    bench::BenchDatabase database_;
};

// The bare statement: the ids of the room's other bookings that meet the nights.
qsizetype bareClashes(Database& db, const QString& room, const QDate& first, const QDate& last) {
    return bench::readEveryColumn(
        db,
        QStringLiteral("SELECT id FROM alb_prenotazioni WHERE id > 0 AND camera = ? "
                       "AND datainizio <= ? AND datafine >= ? AND id <> ? ORDER BY id"),
        {room, db.dialect().date(last), db.dialect().date(first), 0});
}

// A week in the middle of the hotel's years, room by room; the bare
// statement runs beside the check in every iteration, in turn before and
// after, and the ratio of the two is reported.
void OccupationCheck(benchmark::State& state, bool server) {
    Database& db = Hotel::get(server).db();
    qsizetype found = 0;
    const auto nightsOf = [](int round) {
        const QDate first = kFirstDay.addDays(400 + round % 900);
        return std::pair{first, first.addDays(6)};
    };
    const auto roomOf = [](int round) { return QString::number(101 + round % kRooms); };
    bench::timeBesideBare(state,
                          [&](int round) {
                              const auto [first, last] = nightsOf(round);
                              found = bookings::clashes(db, roomOf(round), first, last, 0).size();
                          },
                          {{"bare", [&](int round) {
                                const auto [first, last] = nightsOf(round);
                                benchmark::DoNotOptimize(
                                    bareClashes(db, roomOf(round), first, last));
                            }}});
    state.counters["last_found"] = static_cast<double>(found);
}

// A new booking saved: the occupation check and the insert in one
// transaction, each in a free week after the generated years.
void SaveBooking(benchmark::State& state, bool server) {
    Database& db = Hotel::get(server).db();
    static std::map<bool, int> saved;
    int& n = saved[server];
    for (auto _ : state) {
        Booking b;
        b.camera = QString::number(101 + n % kRooms);
        b.datainizio = QDate(2035, 1, 1).addDays(7 * (n / kRooms));
        b.datafine = b.datainizio.addDays(2);
        b.data = QDate(2026, 12, 12);
        b.posti = 2;
        b.prezzoGiorno = Decimal(80);
        ++n;
        const auto result = bookings::save(db, b);
        if (result.outcome != bookings::SaveOutcome::Saved) {
            state.SkipWithError("booking not saved");
            return;
        }
    }
}

// The planning's week: the rooms, the week's bookings in one statement with
// their guests and documents, and the cells. Beside it, the bare statements
// (the rooms and the same statement, every column read), the week read as a
// plain range of nights (as a database without the rooms' guard is read),
// and the week read with a statement for each of the 60 rooms.
void PlanningWeek(benchmark::State& state, bool server) {
    Database& db = Hotel::get(server, static_cast<int>(state.range(0))).db();
    const SqlDialect& d = db.dialect();
    // Twenty weeks of the hotel's second year, which both sizes fill.
    const auto weekOf = [](int round) {
        return planning::Week::of(kFirstDay.addDays(400 + (7 * round) % 140));
    };
    const QString rooms = QStringLiteral("SELECT codice FROM alb_camere WHERE codice > ? ORDER BY "
                                         "codice");
    const QString weekStatement = QStringLiteral(
        "SELECT p.id, p.camera, p.datainizio, p.datafine, p.posti, c.nominativo, p.riferimento, "
        "p.nota, p.nota2, p.daconfermare, p.flgtest, p.arrivato, p.nonpronta, p.status, (SELECT "
        "min(f.rifdoc) FROM tabfat01 f WHERE f.numbol = p.id) FROM alb_prenotazioni p LEFT JOIN "
        "albergo_clienti c ON c.id = p.idospite WHERE p.id > 0 AND p.datainizio <= ? AND "
        "p.datafine >= ?");
    qsizetype stays = 0;
    int nights = 0;
    bench::timeBesideBare(
        state,
        [&](int round) {
            const planning::Week week = weekOf(round);
            const QList<PlannedStay> read =
                bookings::staysBetween(db, week.monday, week.sunday(), true, true);
            const planning::Grid grid =
                planning::grid(hotel::planningRooms(db), read, week, {false, week.monday});
            stays = read.size();
            nights = 0;
            for (const auto& row : grid.cells) {
                for (const planning::Cell& cell : row) {
                    nights += cell.bookingId > 0 ? 1 : 0;
                }
            }
        },
        {{"bare",
          [&](int round) {
              const planning::Week week = weekOf(round);
              benchmark::DoNotOptimize(bench::readEveryColumn(db, rooms, {QStringLiteral("0")}));
              const QVariant monday = d.date(week.monday);
              const QVariant sunday = d.date(week.sunday());
              const QString byRoom = QStringLiteral(
                  " AND p.id IN (SELECT b.id FROM alb_camere r JOIN alb_prenotazioni b ON "
                  "b.camera = r.codice WHERE b.datainizio >= ? AND b.datainizio <= ? UNION ALL "
                  "SELECT (SELECT b.id FROM alb_prenotazioni b WHERE b.camera = r.codice AND "
                  "b.id > 0 AND b.datainizio < ? ORDER BY b.datainizio DESC LIMIT 1) FROM "
                  "alb_camere r) ORDER BY p.id");
              const QString byNights =
                  QStringLiteral(" AND ") + schema::stayNights(QStringLiteral("p.")) +
                  QStringLiteral(" && daterange(?, ?, '[]') AND p.datainizio IS NOT NULL AND "
                                 "p.datafine IS NOT NULL ORDER BY p.id");
              benchmark::DoNotOptimize(bench::readEveryColumn(
                  db, weekStatement + (d.isPostgres() ? byNights : byRoom),
                  d.isPostgres() ? QVariantList{sunday, monday, monday, sunday}
                                 : QVariantList{sunday, monday, monday, sunday, monday}));
          }},
         {"range",
          [&](int round) {
              const planning::Week week = weekOf(round);
              benchmark::DoNotOptimize(bench::readEveryColumn(db, rooms, {QStringLiteral("0")}));
              benchmark::DoNotOptimize(
                  bench::readEveryColumn(db, weekStatement + QStringLiteral(" ORDER BY p.id"),
                                         {d.date(week.sunday()), d.date(week.monday)}));
          }},
         {"per_room", [&](int round) {
              const planning::Week week = weekOf(round);
              for (const QString& room : hotel::planningRooms(db)) {
                  benchmark::DoNotOptimize(bench::readEveryColumn(
                      db,
                      QStringLiteral("SELECT * FROM alb_prenotazioni WHERE id > 0 AND camera = ? "
                                     "AND datainizio <= ? AND datafine >= ? ORDER BY id"),
                      {room, d.date(week.sunday()), d.date(week.monday)}));
              }
          }}});
    state.counters["last_bookings"] = static_cast<double>(stays);
    state.counters["last_nights"] = nights;
}

const bool registered = [] {
    for (const bool server : {false, true}) {
        if (server && bench::benchServer().isEmpty()) {
            continue;
        }
        const std::string engine = server ? "PostgreSQL" : "SQLite";
        benchmark::RegisterBenchmark(("OccupationCheck/" + engine).c_str(),
                                     [server](benchmark::State& s) { OccupationCheck(s, server); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("SaveBooking/" + engine).c_str(), [server](
                                                                            benchmark::State& s) {
            SaveBooking(s, server);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("PlanningWeek/" + engine).c_str(),
                                     [server](benchmark::State& s) { PlanningWeek(s, server); })
            ->Arg(2000)
            ->Arg(kBookings)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
} // namespace velmora
