// The month's guest movement for the statistics office in a hotel of 60
// rooms and 20,000 bookings, each with its guest and every other one with a
// further guest: the stays of the month read in one statement and the days
// counted, beside the bare statement that reads the same rows.
#include "beside_bare.h"
#include "data_generator.h"
#include "frame/database.h"
#include "hotel/duties/istat_movement.h"
#include "hotel/duties/istat_store.h"

#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace velmora {
namespace {

// The generated hotel begins on this day, and the measured months are counted from it, so the
// generator and monthOf must both use it.
const QDate kFirstDay(2022, 1, 3);

// One hotel with its guests for each engine. It is built on first use and kept for every round and
// every benchmark of the run.
class GuestHotel {
public:
    explicit GuestHotel(bool server) : database_(server ? bench::benchServer() : QString()) {
        Database& db = database_.db();
        // Only the SQLite file is switched to write-ahead logging; the server database is left as
        // it opens.
        if (!server) {
            db.useWriteAheadLog();
        }
        bench::addHotel(db, 60, 20000, kFirstDay);
        const char* provinces[] = {"AR", "FI", "SI", "RM", "MI"};
        const char* states[] = {"100000215", "100000216", "100000219"};
        // All 20,000 rounds of inserts and updates run inside one transaction, which is committed
        // once after the loop.
        Transaction tx(db);
        for (int b = 1; b <= 20000; ++b) {
            // Every fourth guest is foreign. A foreign guest has no province and takes the same
            // code from states for both residence and citizenship. The others take a province and
            // one fixed code for both. For example, guest 7 gets provinces[2], sex 2 and a birth
            // date in month 8 of year 1950 + 7, while guest 8 is foreign with states[2], sex 1 and
            // a birth date in month 9.
            const bool foreign = b % 4 == 0;
            db.execute(QStringLiteral("INSERT INTO albergo_clienti (id, nominativo, provincia, "
                                      "statoresidenza, codcittadinanza, sesso, datanascita) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                       {b, QStringLiteral("OSPITE %1").arg(b),
                        foreign ? QString() : QLatin1String(provinces[b % 5]),
                        foreign ? QLatin1String(states[b % 3]) : QStringLiteral("100000100"),
                        foreign ? QLatin1String(states[b % 3]) : QStringLiteral("100000100"),
                        1 + b % 2, db.dialect().date(QDate(1950 + b % 50, 1 + b % 12, 1))});
            // Booking b gets guest b as its main guest, so the first half of the UNION finds every
            // booking.
            db.execute(QStringLiteral("UPDATE alb_prenotazioni SET idospite = ? WHERE id = ?"),
                       {b, b});
            // Even bookings get the previous booking's guest, b - 1, as a further guest. That
            // makes 10,000 rows for the second half of the UNION.
            if (b % 2 == 0) {
                db.execute(QStringLiteral("INSERT INTO alb_prenotazionisoggetti (idprenotazione, "
                                          "idcliente, tipoalloggiato) VALUES (?, ?, ?)"),
                           {b, b - 1, 19});
            }
        }
        tx.commit();
    }
    Database& db() { return database_.db(); }

    // The clearing is handed to bench::atEnd only on the first call, while the map is still empty.
    // Later calls reuse the slot of their engine.
    static GuestHotel& get(bool server) {
        static std::map<bool, std::unique_ptr<GuestHotel>> made;
        if (made.empty()) {
            bench::atEnd([] { made.clear(); });
        }
        auto& slot = made[server];
        if (!slot) {
            slot = std::make_unique<GuestHotel>(server);
        }
        return *slot;
    }

private:
    bench::BenchDatabase database_;
};

void IstatMonth(benchmark::State& state, bool server) {
    Database& db = GuestHotel::get(server).db();
    const SqlDialect& d = db.dialect();
    // Twenty months within the hotel's five years.
    const auto monthOf = [](int round) {
        // round % 20 gives twenty months, starting six months after the first day. Round 25 gives
        // the same month as round 5: eleven months after the first day, cut back to the first of
        // that month.
        const QDate day = kFirstDay.addMonths(6 + round % 20);
        return QDate(day.year(), day.month(), 1);
    };
    // The inner UNION ALL puts each booking's main guest beside its further guests. Each is joined
    // to the guest record, and then left-joined to the place of residence, so guests with no known
    // town are still read.
    const QString bare = QStringLiteral(
        "SELECT g.id, g.guest, g.kind, g.camera, g.datainizio, g.datafine, c.comuneresidenza, "
        "c.statoresidenza, c.provincia, l.provincia, c.codcittadinanza, c.sesso, c.datanascita "
        "FROM (SELECT p.id, p.idospite AS guest, p.tipoalloggiato AS kind, p.camera, "
        "p.datainizio, p.datafine FROM alb_prenotazioni p WHERE p.id > 0 AND p.idospite > 0 AND "
        "p.datainizio <= ? AND p.datafine >= ? AND (p.flgtest IS NULL OR p.flgtest = ?) UNION "
        "ALL SELECT p.id, s.idcliente, s.tipoalloggiato, p.camera, p.datainizio, p.datafine FROM "
        "alb_prenotazioni p JOIN alb_prenotazionisoggetti s ON s.idprenotazione = p.id WHERE "
        "p.id > 0 AND p.datainizio <= ? AND p.datafine >= ? AND (p.flgtest IS NULL OR "
        "p.flgtest = ?)) g JOIN albergo_clienti c ON c.id = g.guest LEFT JOIN alloggiati_luoghi "
        "l ON l.codice = c.comuneresidenza");
    qsizetype stays = 0;
    int presences = 0;
    bench::timeBesideBare(
        state,
        [&](int round) {
            const QDate first = monthOf(round);
            // The stays are read from the first to the last day of the month, and the days of that
            // month are counted from them.
            const auto read =
                hotel::istat_data::guestStays(db, first, first.addMonths(1).addDays(-1));
            const auto days = istat::monthFigures(read, first.year(), first.month());
            // Only the last round's figures survive; they become the counters after the timing.
            stays = read.size();
            presences = 0;
            for (const istat::Day& day : days) {
                presences += day.present;
            }
        },
        {{"bare", [&](int round) {
              const QDate first = monthOf(round);
              // Stays are taken if they begin by the month's last day and end no earlier than the
              // day before its first. The same three values are bound again for the second half of
              // the UNION, with false matching the test flag.
              const QVariant last = d.date(first.addMonths(1).addDays(-1));
              const QVariant before = d.date(first.addDays(-1));
              benchmark::DoNotOptimize(
                  bench::readEveryColumn(db, bare, {last, before, false, last, before, false}));
          }}});
    state.counters["last_stays"] = static_cast<double>(stays);
    state.counters["last_presences"] = presences;
}

// Registration runs at static initialisation. The PostgreSQL benchmark is registered only when
// bench::benchServer names a server.
const bool registered = [] {
    for (const bool server : {false, true}) {
        if (server && bench::benchServer().isEmpty()) {
            continue;
        }
        const std::string engine = server ? "PostgreSQL" : "SQLite";
        // With UseManualTime the library reports only the iteration times set explicitly, not its
        // own clock.
        benchmark::RegisterBenchmark(("IstatMonth/" + engine).c_str(),
                                     [server](benchmark::State& s) { IstatMonth(s, server); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
} // namespace velmora
