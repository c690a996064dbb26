// Opening the dish editor on a large article table reads one page of rows.
#include "data_generator.h"
#include "dishes/dish_editor_screen.h"
#include "frame/database.h"
#include "frame/run_context.h"
#include "frame/schema.h"
#include "shared_windows/record_editor.h"
#include "silent_dialogs.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace velmora {
namespace {

struct DishTable {
    explicit DishTable(int dishes) {
        db = Database::open(dir.filePath(QStringLiteral("bench.db")),
                            Database::OpenMode::CreateIfMissing);
        schema::createMain(*db);
        bench::addDishes(*db, dishes);
        run.db = db.get();
        run.dialogs = &dialogs;
    }
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    bench::SilentDialogs dialogs;
    RunContext run;
};

// The editor as the dish screen opens it: the rows counted, the first page read.
void DishEditorOpens(benchmark::State& state) {
    DishTable table(static_cast<int>(state.range(0)));
    qint64 rowsRead = 0;
    for (auto _ : state) {
        RecordEditor editor(table.run, dishEditorScreen(table.run));
        editor.load();
        rowsRead = editor.store().rowsRead();
        benchmark::DoNotOptimize(editor.code());
    }
    state.counters["rows_read"] = static_cast<double>(rowsRead);
}
BENCHMARK(DishEditorOpens)->Arg(20000)->Unit(benchmark::kMillisecond);

// A bare statement over the same table, timed with the rows it returns.
void timeStatement(benchmark::State& state, const QString& sql) {
    DishTable table(static_cast<int>(state.range(0)));
    qsizetype rows = 0;
    for (auto _ : state) {
        rows = table.db->selectRows(sql).size();
    }
    state.counters["rows_read"] = static_cast<double>(rows);
}

const char* const kDishList = "SELECT * FROM articoli WHERE tipoart > 0 AND codart >= '0' "
                              "ORDER BY codart";

// The bare statement of one page, for comparison.
void DishPageQuery(benchmark::State& state) {
    timeStatement(state, QLatin1String(kDishList) + QStringLiteral(" LIMIT 100"));
}
BENCHMARK(DishPageQuery)->Arg(20000)->Unit(benchmark::kMillisecond);

// What the editor read before it read pages: the whole list.
void DishWholeListQuery(benchmark::State& state) {
    timeStatement(state, QLatin1String(kDishList));
}
BENCHMARK(DishWholeListQuery)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora
