#pragma once

#include "frame/database.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <functional>
#include <string>
#include <vector>

namespace velmora::bench {

// A bare statement timed beside what a benchmark measures: `name` gives the
// counters "<name>_ms" and the ratio of the measured time to it ("ratio" for
// "bare", "ratio_<name>" otherwise).
struct BareStep {
    std::string name;
    std::function<void(int round)> run;
};

// Times `measured` with its bare steps in every iteration, each in turn the
// first, so that neither side always finds the caches the other left.
// `round` (0, 1, ...) lets `measured` and the steps vary their input; the
// iteration's time is the measured one.
inline void timeBesideBare(benchmark::State& state, const std::function<void(int round)>& measured,
                           const std::vector<BareStep>& bare) {
    const auto seconds = [](const QElapsedTimer& timer) {
        return static_cast<double>(timer.nsecsElapsed()) / 1e9;
    };
    double measuredSeconds = 0;
    std::vector<double> bareSeconds(bare.size(), 0);
    int round = 0;
    const std::size_t steps = bare.size() + 1;
    for (auto _ : state) {
        double measuredNow = 0;
        for (std::size_t i = 0; i < steps; ++i) {
            const std::size_t step = (static_cast<std::size_t>(round) + i) % steps;
            QElapsedTimer timer;
            timer.start();
            if (step == 0) {
                measured(round);
                measuredNow = seconds(timer);
            } else {
                bare[step - 1].run(round);
                bareSeconds[step - 1] += seconds(timer);
            }
        }
        ++round;
        measuredSeconds += measuredNow;
        state.SetIterationTime(measuredNow);
    }
    const double iterations = static_cast<double>(state.iterations());
    for (std::size_t i = 0; i < bare.size(); ++i) {
        const std::string& name = bare[i].name;
        state.counters[name + "_ms"] = bareSeconds[i] / iterations * 1000;
        state.counters[name == "bare" ? "ratio" : "ratio_" + name] =
            bareSeconds[i] > 0 ? measuredSeconds / bareSeconds[i] : 0;
    }
}

// A bare statement run and every column of every row read, nothing else;
// the rows read.
inline qsizetype readEveryColumn(Database& db, const QString& sql, const QVariantList& params) {
    QSqlQuery q = db.exec(sql, params);
    const int columns = q.record().count();
    qsizetype rows = 0;
    while (q.next()) {
        for (int i = 0; i < columns; ++i) {
            benchmark::DoNotOptimize(q.value(i));
        }
        ++rows;
    }
    return rows;
}

} // namespace velmora::bench
