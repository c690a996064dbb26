// Two workstations' programs, four connections each, save receipts of one
// series and year as fast as they can, and one save in ten is rolled back
// after it has taken its number. At the end the receipts must be numbered
// 1, 2, ... with no number twice and none missing, the series' counter must
// stand at the highest, every receipt must have its lines, and no save may
// have been told that the database was busy.
//
//   velmora_document_stress [--saves 4000] [--connections 4] [--rollback 10]
//                           [--server URI]
//   velmora_document_stress --kill-test 50 [--server URI]
//
// The kill test starts a workstation that saves in a loop and kills it (kill
// -9) at a random moment, again and again; after every kill no receipt may be
// without lines, no line without its receipt, and the counter never behind
// the highest number.
//
// Without --server the database is a SQLite file; with it, a throwaway
// database on that PostgreSQL server (its maintenance database's address).
// The program starts itself as the workstations.
#include "app/suite.h"
#include "data_generator.h"
#include "documents/document_posting_store.h"
#include "frame/database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace velmora {
namespace {

constexpr int kWorkstations = 2;
constexpr int kLinesPerReceipt = 4;
const QString kType = QStringLiteral("R1");
const QString kYear = QStringLiteral("2026");

// The engine told the caller that the database was busy: SQLite's BUSY and
// LOCKED (a busy timeout that ran out), PostgreSQL's deadlock, lock timeout
// and serialisation failure.
bool isBusy(const DbError& error) {
    const QString& code = error.nativeCode();
    if (code == QLatin1String("40P01") || code == QLatin1String("55P03") ||
        code == QLatin1String("40001")) {
        return true;
    }
    bool numeric = false;
    const int value = code.toInt(&numeric);
    return (numeric && ((value & 0xff) == 5 || (value & 0xff) == 6)) ||
           error.description().contains(QLatin1String("database is locked"), Qt::CaseInsensitive);
}

// What the connections of one workstation did.
struct Tally {
    int committed = 0;
    int rolledBack = 0;
    int busy = 0;
    int refused = 0; // post() answered something else than Posted
    int other = 0;   // any other error
    QString firstProblem;
    std::vector<qint64> micros; // each save's time
};

// Saves receipts on `connections` connections of this process, each in a
// thread of its own, `saves` each (forever when negative); `rollback` in a
// hundred are rolled back after post() has taken their number. `ready` is
// called once every connection is open; the saves start when it returns.
// `inside`, when given, holds a byte per connection: 1 while it is saving,
// 2 once its transaction is open (begun, writing or committing).
Tally saveReceipts(const QString& location, int connections, int saves, int rollback, quint32 seed,
                   const std::function<void()>& ready, uchar* inside = nullptr) {
    std::mutex mutex;
    std::condition_variable changed;
    int opened = 0;
    bool go = false;
    Tally all;
    std::vector<std::unique_ptr<QThread>> threads;
    for (int k = 0; k < connections; ++k) {
        threads.emplace_back(QThread::create([&, k] {
            Tally mine;
            std::unique_ptr<Database> db;
            try {
                db = Database::open(location);
            } catch (const DbError& error) {
                mine.other = 1;
                mine.firstProblem = error.description();
            }
            {
                std::unique_lock lock(mutex);
                ++opened;
                changed.notify_all();
                changed.wait(lock, [&] { return go; });
            }
            QRandomGenerator random(seed * 1000 + static_cast<quint32>(k));
            const bench::ReceiptToSave receipt = bench::receipt(kLinesPerReceipt);
            for (int i = 0; db && (saves < 0 || i < saves); ++i) {
                const bool rollBack = static_cast<int>(random.bounded(100)) < rollback;
                QElapsedTimer timer;
                timer.start();
                if (inside) {
                    inside[k] = 1;
                }
                try {
                    // post() commits its own transaction; inside this one
                    // only this one's end decides.
                    Transaction outer(*db);
                    if (inside) {
                        inside[k] = 2;
                    }
                    const documents::PostResult result =
                        documents::post(*db, receipt.document, receipt.lines, receipt.numbering);
                    if (result.outcome != documents::PostOutcome::Posted) {
                        ++mine.refused;
                    } else if (rollBack) {
                        ++mine.rolledBack;
                    } else {
                        outer.commit();
                        ++mine.committed;
                    }
                } catch (const DbError& error) {
                    ++(isBusy(error) ? mine.busy : mine.other);
                    if (mine.firstProblem.isEmpty()) {
                        mine.firstProblem = error.description();
                    }
                }
                if (inside) {
                    inside[k] = 0;
                }
                mine.micros.push_back(timer.nsecsElapsed() / 1000);
            }
            std::lock_guard lock(mutex);
            all.committed += mine.committed;
            all.rolledBack += mine.rolledBack;
            all.busy += mine.busy;
            all.refused += mine.refused;
            all.other += mine.other;
            if (all.firstProblem.isEmpty()) {
                all.firstProblem = mine.firstProblem;
            }
            all.micros.insert(all.micros.end(), mine.micros.begin(), mine.micros.end());
        }));
        threads.back()->start();
    }
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return opened == connections; });
    }
    ready();
    {
        std::lock_guard lock(mutex);
        go = true;
    }
    changed.notify_all();
    for (auto& t : threads) {
        t->wait();
    }
    return all;
}

double percentileMs(std::vector<qint64> micros, double share) {
    if (micros.empty()) {
        return 0;
    }
    std::sort(micros.begin(), micros.end());
    const auto at = static_cast<std::size_t>(share * static_cast<double>(micros.size() - 1));
    return static_cast<double>(micros[at]) / 1000.0;
}

// ---- The workstations.

// Says READY once its connections are open, waits for GO, saves, and
// answers with its tally on one line.
int worker(const QString& location, int connections, int saves, int rollback, quint32 seed) {
    QTextStream in(stdin);
    QTextStream out(stdout);
    const Tally t = saveReceipts(location, connections, saves, rollback, seed, [&] {
        out << "READY" << Qt::endl;
        in.readLine();
    });
    out << "D " << t.committed << ' ' << t.rolledBack << ' ' << t.busy << ' ' << t.refused << ' '
        << t.other << ' ' << percentileMs(t.micros, 0.5) << ' ' << percentileMs(t.micros, 0.99)
        << ' ' << percentileMs(t.micros, 1.0) << ' '
        << (t.firstProblem.isEmpty()
                ? QStringLiteral("-")
                : t.firstProblem.simplified().replace(QLatin1Char(' '), QLatin1Char('_')))
        << Qt::endl;
    return 0;
}

// Saves until it is killed; marks in the file `marks` which connections are
// inside a save.
int saver(const QString& location, int connections, int rollback, quint32 seed,
          const QString& marks) {
    QTextStream out(stdout);
    QFile file(marks);
    uchar* inside = nullptr;
    if (file.open(QIODevice::ReadWrite) && file.resize(connections)) {
        inside = file.map(0, connections);
    }
    saveReceipts(
        location, connections, -1, rollback, seed, [&] { out << "READY" << Qt::endl; }, inside);
    return 0;
}

// ---- The checks on the database.

struct Numbers {
    int count = 0;
    int distinct = 0;
    int lowest = 0;
    int highest = 0;
    int counter = 0;
    int headersWithoutLines = 0;
    int linesWithoutHeader = 0;
    int linesOfOtherCount = 0; // receipts whose lines are not all there
    int lines = 0;
    QString integrity = QStringLiteral("-");

    int duplicates() const { return count - distinct; }
    int gaps() const { return count == 0 ? 0 : highest - lowest + 1 - distinct; }
};

Numbers readNumbers(Database& db) {
    Numbers n;
    const auto row = db.selectRow(QStringLiteral("SELECT count(*), count(DISTINCT numdoc), "
                                                 "min(numdoc), max(numdoc) FROM tabfat01 "
                                                 "WHERE tipdoc = ? AND anndoc = ?"),
                                  {kType, kYear});
    n.count = row->value(0).toInt();
    n.distinct = row->value(1).toInt();
    n.lowest = row->value(2).toInt();
    n.highest = row->value(3).toInt();
    n.counter = db.selectValue(QStringLiteral("SELECT ultimo FROM doc_numeratori WHERE serie = ? "
                                              "AND anno = ?"),
                               {kType, kYear})
                    .toInt();
    n.headersWithoutLines =
        db.selectValue(QStringLiteral("SELECT count(*) FROM tabfat01 h WHERE NOT EXISTS "
                                      "(SELECT 1 FROM tabfat02 l WHERE l.rifdoc = h.rifdoc)"))
            .toInt();
    n.linesWithoutHeader =
        db.selectValue(QStringLiteral("SELECT count(*) FROM tabfat02 l WHERE NOT EXISTS "
                                      "(SELECT 1 FROM tabfat01 h WHERE h.rifdoc = l.rifdoc)"))
            .toInt();
    n.linesOfOtherCount =
        db.selectValue(QStringLiteral("SELECT count(*) FROM (SELECT rifdoc FROM tabfat02 "
                                      "GROUP BY rifdoc HAVING count(*) <> ?) x"),
                       {kLinesPerReceipt})
            .toInt();
    n.lines = db.selectValue(QStringLiteral("SELECT count(*) FROM tabfat02")).toInt();
    if (!db.dialect().isPostgres()) {
        n.integrity = db.selectValue(QStringLiteral("PRAGMA integrity_check"));
    }
    return n;
}

QString engineOf(Database& db) {
    return db.dialect().isPostgres() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
}

std::unique_ptr<QProcess> startSelf(const QStringList& args) {
    auto p = std::make_unique<QProcess>();
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(QCoreApplication::applicationFilePath(), args);
    return p;
}

// The next line the process writes; empty when it writes none in time.
QString lineOf(QProcess& p, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!p.canReadLine()) {
        const qint64 left = timeoutMs - timer.elapsed();
        if (left <= 0 || !p.waitForReadyRead(static_cast<int>(left))) {
            return {};
        }
    }
    return QString::fromUtf8(p.readLine()).trimmed();
}

// ---- The stress run.

int stress(int saves, int connections, int rollback, const QString& server) {
    QTextStream out(stdout);
    bench::BenchDatabase database(server);
    Database& db = database.db();
    bench::addDishes(db, 400);
    bench::addDocumentSetup(db);

    std::vector<std::unique_ptr<QProcess>> workstations;
    for (int w = 0; w < kWorkstations; ++w) {
        workstations.push_back(
            startSelf({QStringLiteral("--worker"), db.location(), QString::number(connections),
                       QString::number(saves), QString::number(rollback), QString::number(w + 1)}));
    }
    for (auto& p : workstations) {
        if (lineOf(*p, 60000) != QLatin1String("READY")) {
            out << "a workstation did not start\n";
            return 2;
        }
    }
    QElapsedTimer elapsed;
    elapsed.start();
    for (auto& p : workstations) {
        p->write("GO\n");
    }
    Tally total;
    QStringList timings;
    for (int w = 0; w < kWorkstations; ++w) {
        const QStringList parts = lineOf(*workstations[w], 3600 * 1000).split(QLatin1Char(' '));
        if (parts.value(0) != QLatin1String("D")) {
            out << "a workstation stopped answering\n";
            return 2;
        }
        total.committed += parts.value(1).toInt();
        total.rolledBack += parts.value(2).toInt();
        total.busy += parts.value(3).toInt();
        total.refused += parts.value(4).toInt();
        total.other += parts.value(5).toInt();
        timings << QStringLiteral("workstation %1: median %2 ms, 99th percentile %3 ms, slowest "
                                  "%4 ms")
                       .arg(w + 1)
                       .arg(parts.value(6), parts.value(7), parts.value(8));
        if (parts.value(9) != QLatin1String("-")) {
            out << "workstation " << w + 1 << ", first problem: " << parts.value(9) << '\n';
        }
        workstations[w]->waitForFinished(30000);
    }
    const qint64 ms = elapsed.elapsed();
    const Numbers n = readNumbers(db);
    const int attempted = kWorkstations * connections * saves;

    out << "engine: " << engineOf(db) << ", " << kWorkstations << " workstations x " << connections
        << " connections x " << saves << " saves (" << attempted << "), " << rollback
        << "% rolled back after taking their number\n"
        << "committed: " << total.committed << ", rolled back: " << total.rolledBack
        << ", refused by post(): " << total.refused << ", busy/locked errors: " << total.busy
        << ", other errors: " << total.other << '\n'
        << "receipts in the table: " << n.count << ", numbers " << n.lowest << " to " << n.highest
        << ", duplicates: " << n.duplicates() << ", gaps: " << n.gaps()
        << ", counter: " << n.counter << '\n'
        << "lines: " << n.lines << ", receipts without lines: " << n.headersWithoutLines
        << ", lines without receipt: " << n.linesWithoutHeader
        << ", receipts with a wrong number of lines: " << n.linesOfOtherCount << '\n';
    for (const QString& t : timings) {
        out << t << '\n';
    }
    out << "time: " << ms << " ms, "
        << (ms > 0 ? (total.committed + total.rolledBack) * 1000LL / ms : 0) << " saves a second\n";
    const bool passed = total.committed + total.rolledBack == attempted && total.busy == 0 &&
                        total.refused == 0 && total.other == 0 && n.count == total.committed &&
                        n.duplicates() == 0 && n.gaps() == 0 && n.lowest == 1 &&
                        n.counter == n.highest && n.headersWithoutLines == 0 &&
                        n.linesWithoutHeader == 0 && n.linesOfOtherCount == 0 &&
                        n.lines == n.count * kLinesPerReceipt &&
                        (n.integrity == QLatin1String("-") || n.integrity == QLatin1String("ok"));
    out << (passed ? "PASSED" : "FAILED") << Qt::endl;
    return passed ? 0 : 1;
}

// ---- The kill test.

int killTest(int kills, int connections, int rollback, const QString& server) {
    QTextStream out(stdout);
    bench::BenchDatabase database(server);
    Database& db = database.db();
    bench::addDishes(db, 400);
    bench::addDocumentSetup(db);

    QTemporaryDir dir;
    const QString marks = dir.filePath(QStringLiteral("inside"));
    QRandomGenerator random(20261213);
    int wrongAfterKill = 0;
    int cutShort = 0;     // saves under way at the kills
    int openAtKill = 0;   // kills with a transaction open
    int growingKills = 0; // kills after which more receipts were saved than before
    int previous = 0;
    qint64 aliveMs = 0;
    for (int k = 1; k <= kills; ++k) {
        {
            QFile file(marks);
            file.open(QIODevice::WriteOnly | QIODevice::Truncate);
            file.write(QByteArray(connections, '\0'));
        }
        auto p = startSelf({QStringLiteral("--saver"), db.location(), QString::number(connections),
                            QString::number(rollback), QString::number(k), marks});
        if (lineOf(*p, 60000) != QLatin1String("READY")) {
            out << "the workstation did not start\n";
            return 2;
        }
        // Past the first saves, then anywhere in a save: opening, numbering,
        // writing or committing.
        const auto wait = 100 + random.bounded(700);
        QThread::msleep(wait);
        aliveMs += wait;
        p->kill();
        p->waitForFinished(30000);
        {
            QFile file(marks);
            file.open(QIODevice::ReadOnly);
            const QByteArray state = file.readAll();
            cutShort += static_cast<int>(state.count('\1') + state.count('\2'));
            openAtKill += state.contains('\2') ? 1 : 0;
        }
        const Numbers n = readNumbers(db);
        growingKills += n.count > previous ? 1 : 0;
        previous = n.count;
        const bool good = n.headersWithoutLines == 0 && n.linesWithoutHeader == 0 &&
                          n.linesOfOtherCount == 0 && n.counter >= n.highest &&
                          n.duplicates() == 0 && n.gaps() == 0 &&
                          (n.integrity == QLatin1String("-") || n.integrity == QLatin1String("ok"));
        if (!good) {
            ++wrongAfterKill;
            out << "after kill " << k << ": " << n.count << " receipts, counter " << n.counter
                << ", highest " << n.highest << ", without lines " << n.headersWithoutLines
                << ", lines without receipt " << n.linesWithoutHeader << ", integrity "
                << n.integrity << '\n';
        }
    }
    const Numbers n = readNumbers(db);
    out << "engine: " << engineOf(db) << ", " << kills << " kills (kill -9) of a workstation of "
        << connections << " connections saving receipts, " << rollback << "% rolled back; alive "
        << aliveMs / std::max(kills, 1) << " ms on average\n"
        << "receipts saved: " << n.count << " (numbers " << n.lowest << " to " << n.highest
        << "), lines: " << n.lines
        << ", kills after which receipts had been added: " << growingKills
        << ", saves cut short by the kills: " << cutShort
        << ", kills with a transaction open: " << openAtKill << '\n'
        << "receipts without lines: " << n.headersWithoutLines
        << ", lines without receipt: " << n.linesWithoutHeader
        << ", receipts with a wrong number of lines: " << n.linesOfOtherCount
        << ", duplicates: " << n.duplicates() << ", gaps: " << n.gaps()
        << ", counter: " << n.counter << " (highest " << n.highest << ")"
        << ", integrity check: " << n.integrity << '\n'
        << "kills after which a check failed: " << wrongAfterKill << '\n';
    const bool passed = wrongAfterKill == 0 && n.count > 0 && n.counter == n.highest;
    out << (passed ? "PASSED" : "FAILED") << Qt::endl;
    return passed ? 0 : 1;
}

} // namespace
} // namespace velmora

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    velmora::registerSuite();
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.value(0) == QLatin1String("--worker")) {
        return velmora::worker(args.value(1), args.value(2).toInt(), args.value(3).toInt(),
                               args.value(4).toInt(), args.value(5).toUInt());
    }
    if (args.value(0) == QLatin1String("--saver")) {
        return velmora::saver(args.value(1), args.value(2).toInt(), args.value(3).toInt(),
                              args.value(4).toUInt(), args.value(5));
    }
    int saves = 4000;
    int connections = 4;
    int rollback = 10;
    int kills = 0;
    QString server;
    velmora::bench::readOptions(args,
                                {{QStringLiteral("--saves"), &saves},
                                 {QStringLiteral("--connections"), &connections},
                                 {QStringLiteral("--rollback"), &rollback},
                                 {QStringLiteral("--kill-test"), &kills}},
                                server);
    return velmora::bench::runStress([&] {
        return kills > 0 ? velmora::killTest(kills, std::max(connections, 1),
                                             std::clamp(rollback, 0, 100), server)
                         : velmora::stress(std::max(saves, 1), std::max(connections, 1),
                                           std::clamp(rollback, 0, 100), server);
    });
}
