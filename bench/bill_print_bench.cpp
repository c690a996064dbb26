// The kitchen ticket of a 40-line bill: the bill copied into the temporary
// database in one transaction, then its layout rendered to a PDF.
#include "data_generator.h"
#include "frame/database.h"
#include "frame/report/report_engine.h"
#include "frame/run_context.h"
#include "restaurant/bill_printing.h"
#include "restaurant/bill_store.h"
#include "silent_dialogs.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace velmora {
namespace {

// Builds everything the ticket needs once per benchmark run: 400 dishes, a run context that points
// at the bench database and the silent dialogs, the working date, a temporary database file inside
// `dir`, and the layouts folder. The bill itself is added last, on the run context's working date.
struct TicketBill {
    TicketBill() {
        bench::addDishes(data.db(), 400);
        run.db = &data.db();
        run.dialogs = &dialogs;
        run.setWorkingDate(QDate(2026, 12, 12));
        run.TempDatabasePath = dir.filePath(QStringLiteral("temp_risto.db"));
        run.InstallDir = QStringLiteral(VELMORA_SOURCE_DIR) + QStringLiteral("/layouts/");
        billId = bench::addFortyLineBill(data.db(), run.workingDate(), 8);
    }

    bench::BenchDatabase data;
    bench::SilentDialogs dialogs;
    QTemporaryDir dir;
    // `run` is declared after `data`, `dialogs` and `dir`, so it is built after them and destroyed
    // before them. It keeps pointers to the database and the dialogs, and this order keeps those
    // pointers valid for its whole life.
    RunContext run;
    int billId = 0;
};

// Each iteration times `prepare` and the PDF rendering together. The `copy_ms` counter keeps only
// the `prepare` share, averaged per iteration. A failed print stops the benchmark with an error
// instead of timing an empty run.
void KitchenTicketToPdf(benchmark::State& state) {
    TicketBill bill;
    BillPrinting printing(bill.run);
    qint64 copying = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // Only this call adds to `copying`, so the destination setup and `report::run` below count
        // only toward the iteration time.
        auto prepared = printing.prepare(bill.billId, BillPrinting::Option::Ticket,
                                         billprint::TicketLines::Whole);
        copying += timer.nsecsElapsed();
        prepared->request.destination = ReportDestination::Pdf;
        // Every iteration writes to the same path inside the temporary directory.
        prepared->request.pdfFile = bill.dir.filePath(QStringLiteral("comanda.pdf"));
        const ReportOutcome printed = report::run(prepared->request, bill.dialogs, nullptr);
        if (!printed.done) {
            state.SkipWithError("the ticket was not printed");
            break;
        }
        benchmark::DoNotOptimize(printed.pages);
    }
    state.counters["copy_ms"] =
        static_cast<double>(copying) / 1e6 / static_cast<double>(state.iterations());
    state.SetLabel(bench::BenchDatabase::engineName().toStdString());
}
BENCHMARK(KitchenTicketToPdf)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora
