// Opening a bill of 40 lines and saving one line on it, in a restaurant of
// years of bills; each beside the bare statements that read or write the same
// rows.
#include "data_generator.h"
#include "frame/database.h"
#include "frame/run_context.h"
#include "restaurant/bill_screen.h"
#include "restaurant/bill_store.h"
#include "silent_dialogs.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace velmora {
namespace {

const QString kDish = QStringLiteral("0000042");
// The restaurant's working day.
const QDate kLastDay(2026, 12, 12);

// A restaurant of `bills` bills and, on its last day, an open bill of 40 lines.
struct Restaurant {
    explicit Restaurant(int bills) {
        bench::addRestaurant(data.db(), bills, kLastDay);
        run.db = &data.db();
        run.dialogs = &dialogs;
        run.setWorkingDate(kLastDay);
        billId = bench::addFortyLineBill(data.db(), kLastDay, 4);
    }
    Database& db() { return data.db(); }

    bench::BenchDatabase data;
    bench::SilentDialogs dialogs;
    RunContext run;
    int billId = 0;
};

// Made once per size for the whole run; closed while the application exists.
Restaurant& restaurant(int bills) {
    static std::map<int, std::unique_ptr<Restaurant>> made;
    if (made.empty()) {
        bench::atEnd([] { made.clear(); });
    }
    auto& r = made[bills];
    if (!r) {
        r = std::make_unique<Restaurant>(bills);
    }
    return *r;
}

template <class Action> double averageMs(int times, Action action) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < times; ++i) {
        action();
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e6 / times;
}

void report(benchmark::State& state, double screenMs, double bareMs) {
    state.counters["screen_ms"] = screenMs;
    state.counters["bare_ms"] = bareMs;
    state.counters["ratio"] = screenMs / bareMs;
    state.SetLabel(bench::BenchDatabase::engineName().toStdString());
}

// The bill screen loads the bill: header, state (document, room charge),
// names beside the codes, 40 lines, totals.
void BillOpens(benchmark::State& state) {
    Restaurant& r = restaurant(static_cast<int>(state.range(0)));
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        BillScreen screen(r.run);
        screen.open(QString::number(r.billId));
        benchmark::DoNotOptimize(screen.totals().toPay.units());
    }
    const double screenMs =
        static_cast<double>(timer.nsecsElapsed()) / 1e6 / static_cast<double>(state.iterations());
    // The bare statements: the header and its lines.
    const double bareMs = averageMs(200, [&] {
        benchmark::DoNotOptimize(r.db().selectRow(
            QStringLiteral("SELECT * FROM risto_contitesta WHERE id = ?"), {r.billId}));
        benchmark::DoNotOptimize(r.db().selectRows(
            QStringLiteral("SELECT * FROM risto_contiriga WHERE idtesta = ? ORDER BY portata, id"),
            {r.billId}));
    });
    report(state, screenMs, bareMs);
}
BENCHMARK(BillOpens)->Arg(15000)->Arg(150000)->Unit(benchmark::kMillisecond);

// A line added as the waiter types it: code looked up, quantity, "Registra"
// (the dish read again, the line and the bill's totals written in one
// transaction, the list read back). Each saved line is removed untimed, so
// the bill keeps its 40 lines.
void BillLineSaved(benchmark::State& state) {
    Restaurant& r = restaurant(static_cast<int>(state.range(0)));
    BillScreen screen(r.run);
    screen.open(QString::number(r.billId));
    qint64 elapsed = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        screen.add();
        screen.code = kDish;
        screen.fieldLeft(BillScreen::Field::Code);
        screen.quantity = QStringLiteral("2");
        screen.fieldLeft(BillScreen::Field::Quantity);
        screen.saveLine();
        elapsed += timer.nsecsElapsed();
        state.PauseTiming();
        bills::deleteLine(r.db(), r.billId, screen.lines().at(screen.currentRow()).id);
        state.ResumeTiming();
    }
    const double screenMs =
        static_cast<double>(elapsed) / 1e6 / static_cast<double>(state.iterations());
    // The bare statements: one line inserted in a transaction, the lines read back.
    qint64 bare = 0;
    constexpr int kBareRuns = 100;
    for (int i = 0; i < kBareRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        int lineId = 0;
        {
            Transaction tx(r.db());
            QSqlQuery query = r.db().exec(
                QStringLiteral("INSERT INTO risto_contiriga (idtesta, codart, desart, portata, "
                               "prezzoun, quantita, totale) VALUES (?, ?, ?, 1, ?, ?, ?) "
                               "RETURNING id"),
                {r.billId, kDish, QStringLiteral("PIATTO 42"), QStringLiteral("11.5"), 2,
                 QStringLiteral("23")});
            lineId = query.next() ? query.value(0).toInt() : 0;
            query.finish();
            tx.commit();
        }
        benchmark::DoNotOptimize(r.db().selectRows(
            QStringLiteral("SELECT * FROM risto_contiriga WHERE idtesta = ? ORDER BY portata, id"),
            {r.billId}));
        bare += timer.nsecsElapsed();
        r.db().execute(QStringLiteral("DELETE FROM risto_contiriga WHERE id = ?"), {lineId});
    }
    report(state, screenMs, static_cast<double>(bare) / 1e6 / kBareRuns);
}
BENCHMARK(BillLineSaved)->Arg(15000)->Arg(150000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora
