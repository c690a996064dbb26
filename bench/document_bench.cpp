// Saving a new receipt of 40 lines over three VAT codes, issued for a bill of
// 40 lines in a restaurant of 15,000 bills, beside the bare statements that
// write the same rows; on SQLite and, when VELMORA_BENCH_PG (or
// VELMORA_TEST_PG) names a server, on PostgreSQL.
#include "beside_bare.h"
#include "data_generator.h"
#include "documents/document_posting_store.h"
#include "frame/database.h"

#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace velmora {
namespace {

const QDate kLastDay(2026, 12, 12);
constexpr int kBills = 15000;

// One generated restaurant per engine and run, with what documents need and
// an open bill of 40 lines on its last day.
class Restaurant {
public:
    explicit Restaurant(bool server) : database_(server ? bench::benchServer() : QString()) {
        bench::addRestaurant(db(), kBills, kLastDay);
        bench::addDocumentSetup(db());
        billId_ = bench::addFortyLineBill(db(), kLastDay, 2);
    }
    Database& db() { return database_.db(); }
    int billId() const { return billId_; }

    static Restaurant& get(bool server) {
        static std::map<bool, std::unique_ptr<Restaurant>> made;
        if (made.empty()) {
            bench::atEnd([] { made.clear(); });
        }
        auto& slot = made[server];
        if (!slot) {
            slot = std::make_unique<Restaurant>(server);
        }
        return *slot;
    }

private:
    bench::BenchDatabase database_;
    int billId_ = 0;
};

// The bare writes: a header with the type, year, number and reference and
// the 40 lines in one statement, in one transaction. Type "ZZ" keeps their
// numbers apart from the receipts'.
void bareSave(Database& db, const bench::ReceiptToSave& receipt, int number) {
    const QString reference = QStringLiteral("2026ZZ%1").arg(number, 8, 10, QLatin1Char('0'));
    Transaction tx(db);
    db.execute(QStringLiteral("INSERT INTO tabfat01 (tipdoc, anndoc, numdoc, datdoc, rifdoc, "
                              "webid, totaledoc) VALUES (?, ?, ?, ?, ?, ?, ?)"),
               {QStringLiteral("ZZ"), QStringLiteral("2026"), number,
                db.dialect().date(receipt.document.date), reference, receipt.document.sourceId,
                receipt.document.totals.toPay.toVariant()});
    QStringList rows;
    QVariantList params;
    int numrig = 0;
    for (const documents::WorkLine& line : receipt.lines) {
        rows << QStringLiteral("(?,?,?,?,?,?,?,?,?,?,?)");
        params << QStringLiteral("ZZ") << QStringLiteral("2026") << number << ++numrig
               << line.codart << line.desart << line.quantita.toVariant()
               << line.prezzoUn.toVariant() << line.prezzoUn.toVariant() << line.codiva
               << reference;
    }
    db.execute(QStringLiteral("INSERT INTO tabfat02 (tipdoc, anndoc, numdoc, numrig, codart, "
                              "desart, quanti, prezzo, vnetto, aliva, rifdoc) VALUES ") +
                   rows.join(QLatin1Char(',')),
               params);
    tx.commit();
}

// documents::post of a new receipt: the number taken under the series'
// counter row, the header with the customer, type and payment read, the
// lines with their dishes read, the bill's rifdoc written, one transaction.
// The receipts stay: every iteration adds one, as a day of service does.
void DocumentSave(benchmark::State& state, bool server) {
    Restaurant& r = Restaurant::get(server);
    Database& db = r.db();
    const bench::ReceiptToSave receipt =
        bench::receipt(static_cast<int>(state.range(0)), r.billId());
    static std::map<bool, int> bareNumbers;
    int& bareNumber = bareNumbers[server];
    bool failed = false;
    bench::timeBesideBare(state,
                          [&](int) {
                              const auto result = documents::post(db, receipt.document,
                                                                  receipt.lines, receipt.numbering);
                              failed = failed || result.outcome != documents::PostOutcome::Posted;
                          },
                          {{"bare", [&](int) { bareSave(db, receipt, ++bareNumber); }}});
    if (failed) {
        state.SkipWithError("receipt not posted");
    }
}

const bool registered = [] {
    for (const bool server : {false, true}) {
        if (server && bench::benchServer().isEmpty()) {
            continue;
        }
        const std::string engine = server ? "PostgreSQL" : "SQLite";
        benchmark::RegisterBenchmark(("DocumentSave/" + engine).c_str(),
                                     [server](benchmark::State& s) { DocumentSave(s, server); })
            ->Arg(40)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
} // namespace velmora
