// How much processor time the start-up takes on the demo database: from the
// access password to the fixed records, the schema upgrade included.
#include "admin/admin_commands.h"
#include "frame/access.h"
#include "frame/process_launcher.h"
#include "frame/run_context.h"
#include "frame/startup.h"
#include "silent_dialogs.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace velmora {
namespace {

class NoLauncher : public ProcessLauncher {
public:
    bool startDetached(const QString&, const QStringList&) override { return true; }
};

void StartupOnTheDemoDatabase(benchmark::State& state) {
    QTemporaryDir home;
    qputenv("VELMORA_HOME", home.path().toUtf8());
    bench::SilentDialogs dialogs;
    const QString database = home.filePath(QStringLiteral("demo.db"));
    admin::init(database, dialogs);
    admin::demo(database, dialogs);
    QDir(home.path()).mkpath(QStringLiteral("norva_loc"));
    QFile user(home.filePath(QStringLiteral("norva_loc/user.txt")));
    if (!user.open(QIODevice::WriteOnly) ||
        user.write((database + QStringLiteral("\r\n01\r\n")).toUtf8()) < 0) {
        state.SkipWithError("user.txt not written");
        return;
    }
    user.close();
    const AccessPasswords passwords = AccessPasswords::defaults();
    NoLauncher launcher;
    for (auto _ : state) {
        RunContext run;
        run.dialogs = &dialogs;
        Startup startup(run, passwords, launcher);
        AccessScreen access(passwords);
        access.setPassword(QStringLiteral("corvane"));
        if (!startup.start({access.ok(), QString(), QDate(2026, 12, 12)})) {
            state.SkipWithError("the start-up was refused");
            break;
        }
    }
    qunsetenv("VELMORA_HOME");
}
// Processor time is what the figure in bench/README.md is about: the wall
// clock of a shared machine says little.
BENCHMARK(StartupOnTheDemoDatabase)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora
