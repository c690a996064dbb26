// How long the dish search takes on a large article table.
#include "app/suite.h"
#include "data_generator.h"
#include "dishes/dish_search.h"
#include "frame/database.h"
#include "frame/run_context.h"
#include "frame/schema.h"
#include "silent_dialogs.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace velmora {
namespace {

// Each run makes its own SQLite file holding state.range(0) dishes; everything before the loop is
// setup and is not timed.
void DishSearchByDescription(benchmark::State& state) {
    QTemporaryDir dir;
    auto db = Database::open(dir.filePath(QStringLiteral("bench.db")),
                             Database::OpenMode::CreateIfMissing);
    schema::createMain(*db);
    bench::addDishes(*db, static_cast<int>(state.range(0)));
    bench::SilentDialogs dialogs;
    RunContext run;
    run.db = db.get();
    run.dialogs = &dialogs;
    DishSearch search(run);
    search.open(QString());
    search.byDescription = true;
    // The second argument picks the match: 0 for the plain search, any other value for a
    // "contains" search, so both Args pairs search the same 20,000 dishes.
    search.contains = state.range(1) != 0;
    search.text = QStringLiteral("torta");
    for (auto _ : state) {
        search.extract();
        benchmark::DoNotOptimize(search.lines().size());
    }
}
BENCHMARK(DishSearchByDescription)
    ->Args({20000, 0})
    ->Args({20000, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora

int main(int argc, char** argv) {
    // Printing lays reports out with fonts: a GUI application, without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // Set before QGuiApplication is built, which reads the platform; a platform already in the
        // environment is kept.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    velmora::registerSuite();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Runs the queued end steps after the benchmarks but while the application still exists.
    velmora::bench::runAtEnd();
    benchmark::Shutdown();
    return 0;
}
