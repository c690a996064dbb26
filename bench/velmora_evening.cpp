// A whole evening's mixed load on one database: waiters opening bills and
// sending courses to the kitchen, cashiers pre-billing and closing bills into
// receipts through the register (the fake driver of the tests) and invoices,
// a receptionist booking rooms, charging dinners to rooms and closing stays.
// Every workstation is a thread with its own connection, run context and
// temporary database, working through the screen models the windows use. It
// prints the time of each operation and the errors by kind, then checks what
// must hold of the data left behind.
//
//   velmora_evening [--server URI] [--seconds 300] [--workstations 11]
//                   [--think 300] [--restart-at SECONDS --pgdata DIR]
//
// Without --server the database is a SQLite file; with it, a throwaway
// database on that PostgreSQL server (its maintenance database's address).
// --restart-at restarts that server (pg_ctl restart -m immediate) in the
// middle of the run: the workstations must come back by themselves.
#include "admin/admin_commands.h"
#include "app/suite.h"
#include "data_generator.h"
#include "dishes/article_store.h"
#include "evening_load.h"
#include "frame/database.h"
#include "frame/paths.h"
#include "frame/settings_store.h"
#include "silent_dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <memory>
#include <unistd.h>
#include <vector>

namespace velmora {
namespace {

using evening::Evening;
using evening::Measures;
using evening::Role;

// Options of the command line. restartAt stays -1 unless a restart is asked for, and pgdata is
// needed only with it.
struct Options {
    QString server;
    int seconds = 300;
    int workstations = 11;
    int thinkMs = 300;
    int restartAt = -1;
    QString pgdata;
};

// The register: the fake driver of the tests, its settings, a department
// for every VAT code. False when the driver was not built.
bool setUpRegister(Database& db, Evening& evening) {
    // The driver is looked for beside the built tests, relative to this program's folder. When no
    // such file exists, the evening runs without a register.
    const QString driver =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../tests/fake_fiscal_driver");
    if (!QFileInfo(driver).isFile()) {
        return false;
    }
    bench::SilentDialogs dialogs;
    // The register's driver file holds only a placeholder word. The real command is the fake
    // driver with its journal, kept in the evening so the invariant check can read the journal.
    const QString driverFile = evening.home + QStringLiteral("/printf.drv");
    QFile file(driverFile);
    file.open(QIODevice::WriteOnly);
    file.write("driver");
    file.close();
    evening.journal = evening.home + QStringLiteral("/journal.txt");
    evening.driverCommand = driver + QStringLiteral(" --mode=ok --journal=") + evening.journal;
    SettingsStore shop(db, dialogs);
    shop.WriteShopSetting(QStringLiteral("PRINTF_COM_V1"), QStringLiteral("1"), {});
    shop.WriteShopSetting(QStringLiteral("PRINTF_STR_V1"), QStringLiteral("9600,N,8,1"), {});
    shop.WriteShopSetting(QStringLiteral("DATAIN_ECR"),
                          QStringLiteral("01/01/%1").arg(evening.day.year()), {});
    shop.WriteShopSetting(QStringLiteral("RISTO_DRIVER"), evening.driverCommand, {});
    // One register row, V1, points at the placeholder driver file.
    db.insertRecord(QStringLiteral("BANCHI"), {{QStringLiteral("Codice"), QStringLiteral("V1")},
                                               {QStringLiteral("FileDriver"), driverFile}});
    // Each of the three VAT codes is given its register department. Only these three rows of
    // Codiva are touched.
    for (const auto& [vat, department] :
         {std::pair{"04", "3"}, std::pair{"10", "1"}, std::pair{"22", "2"}}) {
        db.updateRecords(QStringLiteral("Codiva"), {{QStringLiteral("Codice"), QLatin1String(vat)}},
                         {{QStringLiteral("RIFECR"), QLatin1String(department)}});
    }
    return true;
}

// The restaurant and hotel of the demo installation, the register, and what
// the workstations need to know of them: the dishes sold by the piece, the
// rooms, an account for the invoices.
void prepare(Database& db, const QString& location, Evening& evening) {
    bench::SilentDialogs dialogs;
    // The demo installation is created at the database's location before dishes and rooms are read
    // from it.
    admin::init(location, dialogs);
    admin::demo(location, dialogs);
    // Dish codes are the numbers 1 to 60, padded to seven digits with zeros, so 5 becomes 0000005.
    // A code is kept only if the article exists, is not sold by weight, does not have the unit FO,
    // and has a first price above zero.
    for (int n = 1; n <= 60; ++n) {
        const QString code = QStringLiteral("%1").arg(n, 7, 10, QLatin1Char('0'));
        const auto dish = articles::lookup(db, code);
        if (dish && !dish->soldByWeight && dish->Unmis.trimmed() != QLatin1String("FO") &&
            dish->prezzo[0] > Decimal(0)) {
            evening.dishes << code;
        }
    }
    // Room codes are read in order and trimmed, so the workstations can book them by code.
    for (const QSqlRecord& row :
         db.selectRows(QStringLiteral("SELECT codice FROM alb_camere ORDER BY codice"))) {
        evening.rooms << row.value(0).toString().trimmed();
    }
    evening.customer = QStringLiteral("02010001");
    evening.installDir = QStringLiteral(VELMORA_SOURCE_DIR) + QStringLiteral("/layouts/");
}

// Restarts the server as its owner would, without waiting for the sessions.
qint64 restartServer(const QString& pgdata, QString* output) {
    QString pgCtl = QStringLiteral("pg_ctl");
    // When version folders exist under /usr/lib/postgresql, pg_ctl is taken from the last one in
    // name order. Otherwise it is found on the path.
    QDir lib(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    if (!versions.isEmpty()) {
        pgCtl = lib.filePath(versions.last() + QStringLiteral("/bin/pg_ctl"));
    }
    // -m immediate stops the server without waiting for the open sessions, and -w waits for it to
    // come back. Its log goes into the data folder.
    const QString command = pgCtl + QStringLiteral(" restart -m immediate -w -D ") + pgdata +
                            QStringLiteral(" -l ") + pgdata + QStringLiteral("/restart.log");
    QElapsedTimer clock;
    clock.start();
    QProcess process;
    // When run as root, the command is run as the postgres user through su, since the server is
    // restarted as its owner. Otherwise it runs in a shell as the current user.
    if (::geteuid() == 0) {
        process.start(QStringLiteral("su"),
                      {QStringLiteral("postgres"), QStringLiteral("-c"), command});
    } else {
        process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    }
    // The wait is at most two minutes. Standard output and error are joined into one message for
    // the report.
    process.waitForFinished(120000);
    *output =
        QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError())
            .trimmed();
    // The result is the restart's milliseconds when pg_ctl exits with code 0, and -1 otherwise.
    return process.exitCode() == 0 ? clock.elapsed() : -1;
}

// This is the nearest-rank percentile of an already sorted list. rank = ceil(q * n) and the index
// is rank - 1, clamped to the list. With n = 20 and q = 0.95, rank 19 gives index 18. An empty
// list gives 0.
double percentile(std::vector<double> sorted, double q) {
    if (sorted.empty()) {
        return 0;
    }
    const size_t rank = static_cast<size_t>(std::ceil(q * static_cast<double>(sorted.size())));
    return sorted[std::min(sorted.size() - 1, rank == 0 ? 0 : rank - 1)];
}

// The roles are one receptionist from three workstations up, and (2 * count + 5) / 11 cashiers (at
// least one) from two up; the rest are waiters. For 11 this gives 2 cashiers, 1 receptionist and 8
// waiters. For 2 it gives one cashier and one waiter, and for 1 a single waiter. The order of the
// list fixes each workstation's number.
QList<Role> rolesFor(int count) {
    QList<Role> roles;
    const int receptionists = count >= 3 ? 1 : 0;
    const int cashiers = count >= 2 ? std::max(1, (count * 2 + 5) / 11) : 0;
    for (int i = 0; i < count - receptionists - cashiers; ++i) {
        roles << Role::Waiter;
    }
    for (int i = 0; i < cashiers; ++i) {
        roles << Role::Cashier;
    }
    for (int i = 0; i < receptionists; ++i) {
        roles << Role::Receptionist;
    }
    return roles;
}

QString roleName(Role role) {
    switch (role) {
    case Role::Waiter:
        return QStringLiteral("waiter");
    case Role::Cashier:
        return QStringLiteral("cashier");
    case Role::Receptionist:
        return QStringLiteral("receptionist");
    }
    // A value outside the three roles gives an empty name.
    return {};
}

int printMeasures(QTextStream& out, const Measures& all, bool restarted) {
    out << "\n| operation | count | p50 ms | p95 ms | p99 ms | slowest ms "
           "|\n|---|---|---|---|---|---|\n";
    // The times are copied for each operation before sorting, so the merged measures stay as they
    // are. The slowest time is the last after sorting.
    for (auto [op, times] : all.millis) {
        std::sort(times.begin(), times.end());
        out << "| " << op << " | " << times.size() << " | "
            << QString::number(percentile(times, 0.50), 'f', 1) << " | "
            << QString::number(percentile(times, 0.95), 'f', 1) << " | "
            << QString::number(percentile(times, 0.99), 'f', 1) << " | "
            << QString::number(times.empty() ? 0.0 : times.back(), 'f', 1) << " |\n";
    }
    // Refusals and notices are only listed; they never count as errors.
    out << "\nexpected refusals and notices:\n";
    for (const auto& [op, kinds] : all.refusals) {
        for (const auto& [kind, n] : kinds) {
            out << "  " << op << ": " << kind << ": " << n << '\n';
        }
    }
    int unexpected = 0;
    out << "errors:\n";
    for (const auto& [op, kinds] : all.errors) {
        for (const auto& [kind, n] : kinds) {
            // A lost connection is expected only when the server was restarted. Every other error,
            // and every lost connection without a restart, counts as unexpected.
            const bool expected = restarted && kind == evening::kConnectionLost;
            unexpected += expected ? 0 : n;
            out << "  " << op << ": " << kind << ": " << n << (expected ? " (the restart)" : "")
                << '\n';
        }
    }
    out << "unexpected errors: " << unexpected << '\n';
    return unexpected;
}

int runEvening(const Options& options) {
    QTextStream out(stdout);
    QTemporaryDir home;
    // The temporary home is set first, so every later step of the run uses it.
    qputenv("VELMORA_HOME", home.path().toLocal8Bit());
    QDir().mkpath(paths::sharedDir());
    bench::BenchDatabase bench(options.server);
    Database& db = bench.db();

    Evening evening;
    evening.location = bench.location();
    // The working day is a year from today.
    evening.day = QDate::currentDate().addYears(1);
    evening.home = home.path();
    evening.thinkMs = options.thinkMs;
    evening.seconds = options.seconds;
    prepare(db, bench.location(), evening);
    const bool withRegister = setUpRegister(db, evening);
    // This is the highest bill id before the run. The invariant check receives it together with
    // the working day and the journal.
    const int firstBill =
        db.selectValue(QStringLiteral("SELECT max(id) FROM risto_contitesta")).toInt();

    const QList<Role> roles = rolesFor(options.workstations);
    out << "engine: " << (options.server.isEmpty() ? "SQLite" : "PostgreSQL") << ", "
        << roles.size() << " workstations (" << roles.count(Role::Waiter) << " waiters, "
        << roles.count(Role::Cashier) << " cashiers, " << roles.count(Role::Receptionist)
        << " receptionist), " << options.seconds << " s, think time " << options.thinkMs
        << " ms, register: " << (withRegister ? "fake driver" : "none (driver not built)")
        << Qt::endl;

    // The vector is sized before the threads start, so each thread writes only its own slot and no
    // lock is needed.
    std::vector<Measures> measures(static_cast<size_t>(roles.size()));
    std::vector<std::unique_ptr<QThread>> threads;
    evening.clock.start();
    for (int i = 0; i < roles.size(); ++i) {
        // Only i is captured by value. An exception leaving a workstation is counted as an error
        // of the "postazione" operation, with its message, instead of escaping the thread.
        threads.emplace_back(QThread::create([&, i] {
            try {
                measures[static_cast<size_t>(i)] = evening::runWorkstation(evening, roles[i], i);
            } catch (const std::exception& error) {
                ++measures[static_cast<size_t>(i)]
                      .errors[QStringLiteral("postazione")][QString::fromUtf8(error.what())];
            }
        }));
        threads.back()->start();
    }
    qint64 restartAtMs = -1;
    qint64 restartTook = -1;
    QString restartOutput;
    // The main thread polls every 100 ms until the run's seconds are up. The restart happens at
    // most once, since restartAtMs is then set. After it, the loop checks the clock again at once,
    // since pg_ctl may have taken much of the time.
    while (evening.nowMs() < qint64(options.seconds) * 1000) {
        if (options.restartAt >= 0 && restartAtMs < 0 &&
            evening.nowMs() >= qint64(options.restartAt) * 1000) {
            restartAtMs = evening.nowMs();
            restartTook = restartServer(options.pgdata, &restartOutput);
            continue;
        }
        QThread::msleep(100);
    }
    // Every workstation is stopped and joined before the measures are read, so none is still
    // writing its slot.
    evening.stop = true;
    for (auto& thread : threads) {
        thread->wait();
    }
    const qint64 elapsed = evening.nowMs();

    Measures all;
    for (const Measures& m : measures) {
        all.merge(m);
    }
    const bool restarted = restartAtMs >= 0;
    const int unexpected = printMeasures(out, all, restarted);
    bool everyoneBack = true;
    if (restarted) {
        out << "\nserver restarted at " << restartAtMs / 1000.0 << " s: "
            << (restartTook >= 0 ? QStringLiteral("pg_ctl took %1 ms").arg(restartTook)
                                 : QStringLiteral("pg_ctl failed: ") + restartOutput)
            << '\n';
        for (int i = 0; i < roles.size(); ++i) {
            const Measures& m = measures[static_cast<size_t>(i)];
            out << "  workstation " << i + 1 << " (" << roleName(roles[i]) << "): ";
            // A workstation that never saw the connection lost does not fail the run. One that
            // lost it and never came back does.
            if (m.lostAtMs < 0) {
                out << "never found the connection lost\n";
            } else if (m.backAtMs < 0) {
                everyoneBack = false;
                out << "lost it at " << m.lostAtMs / 1000.0 << " s, never back\n";
            } else {
                out << "lost it at " << m.lostAtMs / 1000.0 << " s, back "
                    << m.backAtMs - restartAtMs << " ms after the restart began\n";
            }
        }
    }
    out << "\ninvariants after " << elapsed / 1000.0 << " s:\n";
    int breaks = 0;
    for (const evening::Invariant& invariant :
         evening::checkInvariants(db, evening.day, firstBill, evening.journal)) {
        // Without a register, the invariants whose names begin with "receipts" are skipped.
        if (!withRegister && invariant.name.startsWith(QLatin1String("receipts"))) {
            continue;
        }
        breaks += invariant.breaks;
        out << "  " << invariant.name << ": " << invariant.breaks << " breaks\n";
        for (const QString& example : invariant.examples) {
            out << "    " << example << '\n';
        }
    }
    // The run passes only when no invariant breaks, there are no unexpected errors, every
    // workstation that lost the connection came back, and any restart made pg_ctl succeed.
    const bool passed =
        breaks == 0 && unexpected == 0 && everyoneBack && (!restarted || restartTook >= 0);
    out << (passed ? "PASSED" : "FAILED") << Qt::endl;
    return passed ? 0 : 1;
}

} // namespace
} // namespace velmora

int main(int argc, char** argv) {
    // The kitchen tickets and documents are rendered to PDF files: fonts, no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The GUI application is created before the suite is registered and the options are read.
    QGuiApplication app(argc, argv);
    velmora::registerSuite();
    const QStringList args = QCoreApplication::arguments().mid(1);
    velmora::Options options;
    velmora::bench::readOptions(args,
                                {{QStringLiteral("--seconds"), &options.seconds},
                                 {QStringLiteral("--workstations"), &options.workstations},
                                 {QStringLiteral("--think"), &options.thinkMs},
                                 {QStringLiteral("--restart-at"), &options.restartAt}},
                                options.server);
    // --pgdata is read apart from the other options. The last occurrence that has a value wins.
    for (int i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--pgdata")) {
            options.pgdata = args[i + 1];
        }
    }
    // A restart needs both the server's address and its data folder; otherwise the program stops
    // with exit code 2.
    if (options.restartAt >= 0 && (options.server.isEmpty() || options.pgdata.isEmpty())) {
        QTextStream(stderr) << "--restart-at needs --server and --pgdata\n";
        return 2;
    }
    // Seconds and workstations are raised to at least 1 before the run.
    options.seconds = std::max(options.seconds, 1);
    options.workstations = std::max(options.workstations, 1);
    return velmora::bench::runStress([&] { return velmora::runEvening(options); });
}
