// How long a new database takes to be created and upgraded.
#include "frame/database.h"
#include "frame/schema.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace velmora {
namespace {

void CreateAndUpgradeSchema(benchmark::State& state) {
    for (auto _ : state) {
        QTemporaryDir dir;
        auto db = Database::open(dir.filePath(QStringLiteral("new.db")),
                                 Database::OpenMode::CreateIfMissing);
        schema::createMain(*db);
        benchmark::DoNotOptimize(schema::upgrade(*db));
    }
}
BENCHMARK(CreateAndUpgradeSchema)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora
