// The dining room's map of a hall of 60 tables with the 137 bills of its day,
// against the bare statement that returns the same rows, in a restaurant of
// 15,000 and of 150,000 stored bills: its cost follows the tables and bills
// shown, not the bills stored. SQLite and, when VELMORA_BENCH_PG (or
// VELMORA_TEST_PG) names a server, PostgreSQL.
#include "beside_bare.h"
#include "data_generator.h"
#include "frame/database.h"
#include "restaurant/dining_map_store.h"

#include <benchmark/benchmark.h>

namespace velmora {
namespace {

// The generated restaurant ends on this day; the big hall works the next one.
const QDate kLastDay(2026, 12, 12);
const QDate kMapDay = kLastDay.addDays(1);
const QString kHall = QStringLiteral("9");
constexpr int kTables = 60;

// Hall 9, sixty tables, and on the day after the generated ones a copy of the
// last day's bills (their states, a kitchen ticket sent for a line in three,
// a document for those that had one, numbered in a year of their own), spread
// over its tables. Made once per database.
void addBigHall(Database& db) {
    if (db.selectValue(QStringLiteral("SELECT count(*) FROM multicodici WHERE gruppo = 'SAL' AND "
                                      "codice = ?"),
                       {kHall})
            .toInt() > 0) {
        return;
    }
    const bool pg = db.dialect().isPostgres();
    Transaction tx(db);
    db.execute(QStringLiteral("INSERT INTO multicodici (gruppo, codice, descrizione) VALUES "
                              "('SAL', ?, 'SALA GRANDE')"),
               {kHall});
    for (int t = 1; t <= kTables; ++t) {
        // Two tables in three placed by hand, the others laid out by the map.
        const bool placed = t % 3 != 0;
        db.execute(QStringLiteral("INSERT INTO multicodici (gruppo, codice, descrizione, sala, "
                                  "tavposti, tavx, tavy) VALUES ('TAV', ?, ?, ?, ?, ?, ?)"),
                   {QStringLiteral("%1").arg(t, 3, 10, QLatin1Char('0')),
                    QStringLiteral("Tavolo %1").arg(t), kHall, 2 + t % 5,
                    placed ? QVariant(40 + (t % 10) * 150) : QVariant(),
                    placed ? QVariant(40 + (t / 10) * 140) : QVariant()});
    }
    const int offset =
        db.selectValue(QStringLiteral("SELECT max(id) FROM risto_contitesta")).toInt();
    const QString table = pg ? QStringLiteral("lpad(((id % 60) + 1)::text, 3, '0')")
                             : QStringLiteral("substr('000' || ((id % 60) + 1), -3)");
    db.execute(
        QStringLiteral(
            "INSERT INTO risto_contitesta (id, data, orario, tavolo, sala, cameriere, coperti, "
            "riferimento, note, codconto, camera, flagtest, prezzocoperti, rifdoc, totale, "
            "totsconto, apagare, percserv, totservizio, tipopagamento, idprenotazione, codpag, "
            "poc, idospite) SELECT id + ?, ?, orario, %1, ?, cameriere, coperti, riferimento, "
            "note, codconto, camera, flagtest, prezzocoperti, CASE WHEN rifdoc LIKE '20%' THEN "
            "'2027' || substr(rifdoc, 5) ELSE rifdoc END, totale, totsconto, apagare, percserv, "
            "totservizio, tipopagamento, 0, codpag, poc, idospite FROM risto_contitesta WHERE "
            "data = ?")
            .arg(table),
        {offset, db.dialect().date(kMapDay), kHall, db.dialect().date(kLastDay)});
    db.execute(
        QStringLiteral("INSERT INTO risto_contiriga (idtesta, codart, desart, portata, note, "
                       "prezzoun, quantita, sconto, totale, flgmezzaporzione, macrocateg, pesogr) "
                       "SELECT r.idtesta + ?, r.codart, r.desart, r.portata, r.note, r.prezzoun, "
                       "r.quantita, r.sconto, r.totale, r.flgmezzaporzione, r.macrocateg, r.pesogr "
                       "FROM risto_contiriga r JOIN risto_contitesta t ON t.id = r.idtesta WHERE "
                       "t.data = ?"),
        {offset, db.dialect().date(kLastDay)});
    db.execute(QStringLiteral("UPDATE risto_contiriga SET inviocomanda = ? WHERE idtesta > ? AND "
                              "id % 3 = 0"),
               {QDateTime(kMapDay, QTime(20, 0)), offset});
    db.execute(QStringLiteral(
                   "INSERT INTO tabfat01 (tipdoc, anndoc, numdoc, datdoc, rifdoc, webid, numbol, "
                   "codpag, codcf, totaledoc, totimp, totiva) SELECT substr(rifdoc, 5, 2), "
                   "'2027', id, data, rifdoc, id, 0, codpag, codconto, apagare, 0, 0 FROM "
                   "risto_contitesta WHERE id > ? AND rifdoc LIKE '2027%'"),
               {offset});
    tx.commit();
    db.execute(pg ? QStringLiteral("VACUUM ANALYZE") : QStringLiteral("ANALYZE"));
}

// The map's reading of the hall (tables, bills, states) beside the bare
// statement it runs.
void DiningMap(benchmark::State& state, bool server) {
    Database& db = bench::sharedRestaurant(server, static_cast<int>(state.range(0)), kLastDay);
    addBigHall(db);
    const diningmap::Statement bare = diningmap::statement(db, kHall, kMapDay);
    qsizetype tables = 0;
    qsizetype bills = 0;
    bench::timeBesideBare(state,
                          [&](int) {
                              const QList<MapTable> map = diningmap::read(db, kHall, kMapDay);
                              tables = map.size();
                              bills = 0;
                              for (const MapTable& t : map) {
                                  bills += t.bills.size();
                              }
                          },
                          {{"bare", [&](int) {
                                benchmark::DoNotOptimize(
                                    bench::readEveryColumn(db, bare.sql, bare.params));
                            }}});
    state.counters["tables"] = static_cast<double>(tables);
    state.counters["bills"] = static_cast<double>(bills);
}

const bool registered = [] {
    for (const bool server : {false, true}) {
        if (server && bench::benchServer().isEmpty()) {
            continue;
        }
        const std::string name =
            std::string("DiningMap/") + (server ? "PostgreSQL" : "SQLite") + "/Hall60";
        benchmark::RegisterBenchmark(name.c_str(),
                                     [server](benchmark::State& s) { DiningMap(s, server); })
            ->Arg(15000)
            ->Arg(150000)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
} // namespace velmora
