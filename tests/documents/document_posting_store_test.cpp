/*
 * Stress-tests documents::post() across eight connections, each on its own thread. The fixture
 * builds one manual R1 receipt for 2026, with totals from documentTotals() over three lines at VAT
 * codes 10 and 22. Every thread posts that same document repeatedly, each time inside an outer
 * Transaction that it either commits or lets roll back. Outcomes are gathered under a mutex and
 * then checked against the stored TABFAT01 numbers, the doc_numeratori counter and the TABFAT02
 * line count.
 */
#include "documents/document_fixture.h"
#include "documents/document_posting_store.h"

#include <QSqlRecord>
#include <QThread>
#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace velmora {
namespace {

using documents::PostOutcome;

class DocumentPosting : public ::testing::Test {
protected:
    // A manual receipt of three lines over two VAT codes.
    static documents::DocumentToPost receipt(const QList<documents::WorkLine>& lines) {
        // Totals are computed from the given lines with a VAT table keyed by code (rate and
        // description), so the same lines must later be passed to post().
        documents::DocumentToPost d;
        d.type = QStringLiteral("R1");
        d.year = QStringLiteral("2026");
        d.date = QDate(2026, 12, 12);
        d.payment = QStringLiteral("CONT");
        d.defaultVat = QStringLiteral("10");
        d.totals = documents::documentTotals(
            lines, 0, Decimal(), Decimal(),
            {{QStringLiteral("10"), {Decimal(10), QStringLiteral("IVA 10%"), {}}},
             {QStringLiteral("22"), {Decimal(22), QStringLiteral("IVA 22%"), {}}}});
        return d;
    }
    static QList<documents::WorkLine> lines() {
        QList<documents::WorkLine> out;
        // Three lines of quantity 1, each with a total equal to its price: 9.50 and 18.00 at VAT
        // 10, and 24.00 at VAT 22.
        for (const auto& [code, vat, price] :
             {std::tuple{"CARB", "10", "9.50"}, std::tuple{"TAGL", "10", "18.00"},
              std::tuple{"CHIA", "22", "24.00"}}) {
            documents::WorkLine l;
            l.codart = QLatin1String(code);
            l.desart = QLatin1String(code);
            l.quantita = Decimal(1);
            l.prezzoUn = test::DocumentData::money(price);
            l.totale = l.prezzoUn;
            l.codiva = QLatin1String(vat);
            out.append(l);
        }
        return out;
    }

    test::DocumentData data;
};

// Two workstations of four connections each save receipts of one series at
// once, and every fifth save is rolled back after post() has taken its number
// (post() commits only its own nested transaction). The committed receipts
// are numbered 1, 2, ... with none twice and none missing, each with all its
// lines, and the series' counter stands at the highest: a number given back
// by a rollback is taken by the next save.
TEST_F(DocumentPosting, EightConnectionsNumberWithoutGapsWhileSomeRollBack) {
    // 8 connections × 25 saves gives 200 posts in all.
    constexpr int kConnections = 8;
    constexpr int kSaves = 25;
    const QList<documents::WorkLine> workLines = lines();
    const documents::DocumentToPost document = receipt(workLines);
    documents::Numbering numbering;
    numbering.series = {QStringLiteral("R1"), false};

    std::mutex mutex;
    QList<int> committed;
    int rolledBack = 0;
    QStringList problems;
    std::vector<std::unique_ptr<QThread>> connections;
    for (int k = 0; k < kConnections; ++k) {
        connections.emplace_back(QThread::create([&, k] {
            try {
                auto db = Database::open(data.tdb.location());
                for (int i = 0; i < kSaves; ++i) {
                    // For any k, the 25 consecutive values of i + k include exactly five multiples
                    // of 5, so each thread rolls back 5 saves and 40 are rolled back in all.
                    const bool rollBack = (i + k) % 5 == 0;
                    // The outer transaction is left uncommitted for rolled-back saves and for any
                    // outcome other than Posted, so the number and lines that post() wrote are
                    // discarded with it.
                    Transaction outer(*db);
                    const documents::PostResult result =
                        documents::post(*db, document, workLines, numbering);
                    const bool posted = result.outcome == PostOutcome::Posted;
                    if (posted && !rollBack) {
                        outer.commit();
                    }
                    // The lock covers only the bookkeeping after commit, so the threads' database
                    // work still overlaps.
                    std::lock_guard lock(mutex);
                    if (!posted) {
                        // The outcome is written as its integer value so the message shows which
                        // one came back.
                        problems << QStringLiteral("outcome %1").arg(int(result.outcome));
                    } else if (rollBack) {
                        ++rolledBack;
                    } else {
                        committed.append(result.number);
                    }
                }
            } catch (const std::exception& error) {
                std::lock_guard lock(mutex);
                problems << QString::fromUtf8(error.what());
            }
        }));
        connections.back()->start();
    }
    for (auto& c : connections) {
        c->wait();
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('|')).toStdString();
    // 200 / 5 = 40 rolled-back saves.
    EXPECT_EQ(rolledBack, kConnections * kSaves / 5);
    // 200 − 40 = 160 committed receipts.
    ASSERT_EQ(committed.size(), kConnections * kSaves - rolledBack);

    std::sort(committed.begin(), committed.end());
    QList<int> stored;
    // The fixture's own connection reads the results after every thread has finished.
    for (const QSqlRecord& row : data.db().selectRows(
             QStringLiteral("SELECT numdoc FROM tabfat01 WHERE tipdoc = ? AND anndoc = ? "
                            "ORDER BY numdoc"),
             {QStringLiteral("R1"), QStringLiteral("2026")})) {
        stored.append(row.value(0).toInt());
    }
    // Stored numbers must equal the committed ones, so no rolled-back number survives in the
    // table.
    EXPECT_EQ(stored, committed);
    for (int i = 0; i < stored.size(); ++i) {
        // Numbers must run 1 to 160 in order.
        ASSERT_EQ(stored[i], i + 1) << "a number twice or missing";
    }
    // The counter's ultimo must equal the stored count, which is also the highest number, 160.
    EXPECT_EQ(data.db()
                  .selectValue(QStringLiteral("SELECT ultimo FROM doc_numeratori WHERE serie = ? "
                                              "AND anno = ?"),
                               {QStringLiteral("R1"), QStringLiteral("2026")})
                  .toInt(),
              stored.size());
    // Every receipt has its three lines and no line is left of a rolled-back save.
    EXPECT_EQ(data.db()
                  .selectValue(QStringLiteral("SELECT count(*) FROM tabfat02 l WHERE EXISTS "
                                              "(SELECT 1 FROM tabfat01 h WHERE h.rifdoc = "
                                              "l.rifdoc)"))
                  .toInt(),
              3 * stored.size());
    // The total line count also equals three per receipt, so no orphan line is left behind.
    EXPECT_EQ(data.db().selectValue(QStringLiteral("SELECT count(*) FROM tabfat02")).toInt(),
              3 * stored.size());
}

} // namespace
} // namespace velmora
