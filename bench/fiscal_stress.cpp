// Receipts sent to the fiscal register through the fake driver of the tests,
// with faults injected at random: answers that come after the wait (or never),
// the driver ending after it printed but before it answered, answers written
// in half, and the program itself stopping between the driver's answer and
// storing the number. After each fault the program starts again (it settles
// the answers that arrived), and the cashier sends the receipt again,
// answering the program's question from what the register printed. At the end
// no receipt may have been printed twice, none printed without its number
// stored (or still flagged in flight), every stored number must be the one
// the register printed, and every register total the document's.
//
//   velmora_fiscal_stress [--receipts 1000] [--wait 400] [--server URI]
//
// Without --server the database is a SQLite file; with it, a throwaway
// database on that PostgreSQL server (its maintenance database's address).
#include "app/suite.h"
#include "data_generator.h"
#include "documents/document_posting_store.h"
#include "documents/fiscal_printer.h"
#include "frame/database.h"
#include "frame/dialogs.h"
#include "frame/paths.h"
#include "frame/process_launcher.h"
#include "frame/settings_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace velmora {
namespace {

// For each receipt, posts a document and picks a fault: five faults with five chances in a hundred
// each, and none otherwise. It then sends the receipt through a fresh FiscalPrinter whose driver
// command carries the matching mode. ProgramStopped, thrown from beforeStoring, ends a send before
// its number is stored, and a new printer's tellInFlight then runs. Any outcome other than Printed
// is sent again in ok mode, and Cashier answers the printer's question from the journal once the
// WatchedLauncher's driver has stopped. At the end the journal and the database are compared per
// reference, and the result is printed with exit code 0 or 1.
struct ProgramStopped : std::runtime_error {
    ProgramStopped() : std::runtime_error("the program stopped") {}
};

// The register as its journal tells it: reference text ("R1 37") to the
// numbers printed for it, and their totals in cents.
struct Printed {
    // Parallel lists: the i-th number was printed with the i-th total.
    QList<QString> numbers;
    QList<qint64> cents;
};
// On a STAMPATO line, field 1 is the number, field 2 the reference and field 3 the total in cents.
// Each ERRORE line counts as malformed. A journal that cannot be opened gives an empty map with
// malformed at zero.
QHash<QString, Printed> readJournal(const QString& path, int* malformed) {
    QHash<QString, Printed> out;
    *malformed = 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return out;
    }
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QStringList f = line.split(QLatin1Char('|'));
        if (f.value(0) == QLatin1String("STAMPATO")) {
            out[f.value(2)].numbers.append(f.value(1));
            out[f.value(2)].cents.append(f.value(3).toLongLong());
        } else if (f.value(0) == QLatin1String("ERRORE")) {
            ++*malformed;
        }
    }
    return out;
}

// Starts the driver and remembers it, so that the cashier looks at the
// register only once it has stopped.
class WatchedLauncher : public ProcessLauncher {
public:
    // Remembers the last driver's pid, replacing the previous one.
    bool startDetached(const QString& program, const QStringList& arguments) override {
        return QProcess::startDetached(program, arguments, QString(), &pid_);
    }
    void waitUntilIdle() const {
        // Polls every 10 ms with signal 0, which only checks that the process exists, and has no
        // cap. If no driver has started, it returns at once.
        while (pid_ > 0 && ::kill(static_cast<pid_t>(pid_), 0) == 0) {
            QThread::msleep(10);
        }
    }

private:
    qint64 pid_ = 0;
};

// The cashier: asked whether the register printed a receipt, looks at it
// (the journal) once the driver stopped, and reads its number off it.
class Cashier : public Dialogs {
public:
    Cashier(const QString& journal, const WatchedLauncher& launcher)
        : journal_(journal), launcher_(launcher) {}
    // Set before each send, and the key Cashier looks up in the journal.
    QString receipt; // "R1 37", the one being sent
    int asked = 0;
    // Counts the questions answered yes.
    int toldPrinted = 0;
    QStringList messages;

    void tell(const QString& message, const QString&, MessageIcon) override {
        messages.append(message);
    }
    // Every question is handled the same way: wait for the driver, read the journal, keep the
    // first number printed for receipt, and say yes only if there is one. If the journal holds "R1
    // 37" printed as 0012, answer_ becomes "0012" and the reply is true.
    bool ask(const QString&, const QString&, bool) override {
        ++asked;
        launcher_.waitUntilIdle();
        int malformed = 0;
        const auto printed = readJournal(journal_, &malformed);
        answer_ = printed.value(receipt).numbers.value(0);
        toldPrinted += answer_.isEmpty() ? 0 : 1;
        return !answer_.isEmpty();
    }
    std::optional<QString> prompt(const QString&, const QString&, const QString&) override {
        // Every prompt gets the number from the last question, empty when there was none.
        return answer_;
    }
    QString chooseFile(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    PickResult pick(const PickRequest&) override { return {}; }
    ScreenResult openScreen(const ScreenRequest&) override { return {}; }

private:
    QString journal_;
    const WatchedLauncher& launcher_;
    QString answer_;
};

enum class Fault { None, Late, Never, CrashAfterPrinting, ProgramStops, HalfWritten };

const char* faultName(Fault f) {
    switch (f) {
    case Fault::None:
        return "none";
    case Fault::Late:
        return "answer after the wait";
    case Fault::Never:
        return "no answer, nothing printed";
    case Fault::CrashAfterPrinting:
        return "driver ends after printing";
    case Fault::ProgramStops:
        return "program stops before storing";
    case Fault::HalfWritten:
        return "answer written in half";
    }
    // Reached only for a value outside the enum.
    return "";
}

int stress(int count, int waitMs, const QString& server) {
    QTextStream out(stdout);
    QTemporaryDir home;
    // The program's home is the temporary directory, which QTemporaryDir removes when stress
    // returns.
    qputenv("VELMORA_HOME", home.path().toLocal8Bit());
    QDir().mkpath(paths::sharedDir());
    // The fake driver is looked for relative to this program's own directory. Without it the run
    // returns 2.
    const QString driver =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../tests/fake_fiscal_driver");
    if (!QFileInfo(driver).isFile()) {
        out << "the fake driver is missing: " << driver << Qt::endl;
        return 2;
    }
    const QString journal = home.filePath(QStringLiteral("journal.txt"));
    // A small driver file is written so that the V1 record in BANCHI can name it.
    const QString driverFile = home.filePath(QStringLiteral("printf.drv"));
    {
        QFile f(driverFile);
        f.open(QIODevice::WriteOnly);
        f.write("driver");
    }

    bench::BenchDatabase bench(server);
    Database& db = bench.db();
    bench::addDocumentSetup(db);
    for (const auto& [vat, department] :
         {std::pair{"04", "3"}, std::pair{"10", "1"}, std::pair{"22", "2"}}) {
        // Each VAT code is given its register department through RIFECR.
        db.updateRecords(QStringLiteral("Codiva"), {{QStringLiteral("Codice"), QLatin1String(vat)}},
                         {{QStringLiteral("RIFECR"), QLatin1String(department)}});
    }
    db.insertRecord(QStringLiteral("BANCHI"), {{QStringLiteral("Codice"), QStringLiteral("V1")},
                                               {QStringLiteral("FileDriver"), driverFile}});
    WatchedLauncher launcher;
    Cashier cashier(journal, launcher);
    SettingsStore shop(db, cashier);
    shop.WriteShopSetting(QStringLiteral("PRINTF_COM_V1"), QStringLiteral("1"), {});
    shop.WriteShopSetting(QStringLiteral("PRINTF_STR_V1"), QStringLiteral("9600,N,8,1"), {});
    // Settings are loaded once. settingsFor copies them and changes only the driver command, so
    // mode "half" gives driver --mode=half --journal=<journal>.
    const fiscal::Settings base = *FiscalPrinter::loadSettings(db, cashier);
    const auto settingsFor = [&](const QString& mode) {
        fiscal::Settings s = base;
        s.driverCommand =
            driver + QStringLiteral(" --mode=") + mode + QStringLiteral(" --journal=") + journal;
        return s;
    };
    const QString workstation = QStringLiteral("CASSA1|") + paths::sharedDir();
    // A fresh FiscalPrinter for each send, created as a new program would create it, with the
    // configured answer wait.
    const auto printer = [&] {
        auto p = std::make_unique<FiscalPrinter>(db, cashier, &launcher, workstation);
        p->setTiming({waitMs, 20});
        return p;
    };

    // With a fixed seed, the same options give the same faults on the same receipts each run.
    QRandomGenerator random(20261213);
    QHash<Fault, int> faults;
    std::vector<qint64> sendMicros;
    int inFlightAfterFault = 0;
    int restarts = 0;
    QHash<QString, QString> references; // "R1 37" → Rifdoc
    QElapsedTimer all;
    all.start();
    for (int i = 0; i < count; ++i) {
        // Two to seven lines per receipt, numbered i + 1 so each document is new.
        bench::ReceiptToSave r = bench::receipt(2 + random.bounded(6));
        r.document.number = i + 1;
        const documents::PostResult posted = documents::post(db, r.document, r.lines, r.numbering);
        if (posted.outcome != documents::PostOutcome::Posted) {
            out << "receipt " << i + 1 << " not saved" << Qt::endl;
            return 2;
        }
        // The journal keys receipts as R1 followed by the posted number, which is what Cashier
        // looks up.
        const QString name = QStringLiteral("R1 ") + QString::number(posted.number);
        references.insert(name, posted.reference);
        cashier.receipt = name;

        // Each fault takes five of the values 0 to 99, so a draw of 12 gives CrashAfterPrinting,
        // and 25 to 99 give no fault.
        const int draw = static_cast<int>(random.bounded(100));
        const Fault fault = draw < 5    ? Fault::Late
                            : draw < 10 ? Fault::Never
                            : draw < 15 ? Fault::CrashAfterPrinting
                            : draw < 20 ? Fault::ProgramStops
                            : draw < 25 ? Fault::HalfWritten
                                        : Fault::None;
        ++faults[fault];
        QString mode = QStringLiteral("ok");
        switch (fault) {
        case Fault::Late:
            // The answer comes after three times the wait: 1200 ms for the default of 400.
            mode = QStringLiteral("late --delay=") + QString::number(waitMs * 3);
            break;
        case Fault::Never:
            mode = QStringLiteral("never");
            break;
        case Fault::CrashAfterPrinting:
            mode = QStringLiteral("crash-after");
            break;
        case Fault::HalfWritten:
            mode = QStringLiteral("half");
            break;
        // None and ProgramStops keep the driver in ok mode, since ProgramStops acts on the
        // program's side.
        default:
            break;
        }
        QElapsedTimer clock;
        clock.start();
        auto first = printer();
        if (fault == Fault::ProgramStops) {
            // Thrown just before the number would be stored, so it leaves send.
            first->beforeStoring = [] { throw ProgramStopped(); };
        }
        FiscalPrinter::Result result = FiscalPrinter::Result::NotPrinted;
        try {
            result = first->send(posted.reference, settingsFor(mode));
        } catch (const ProgramStopped&) {
            // The program starts again: it stores what arrived meanwhile.
            ++restarts;
            // A new printer settles the answers that arrived, and the result is set to InFlight so
            // that the second send follows.
            printer()->tellInFlight();
            result = FiscalPrinter::Result::InFlight;
        }
        // Only fault-free sends are timed, because the others include the waits.
        if (fault == Fault::None) {
            sendMicros.push_back(clock.nsecsElapsed() / 1000);
        }
        if (result != FiscalPrinter::Result::Printed) {
            // Counts the receipts still flagged in flight after the fault, before the second send.
            inFlightAfterFault += fiscal::inFlight(db, posted.reference) ? 1 : 0;
            // The cashier sends it again; the program asks first.
            result = printer()->send(posted.reference, settingsFor(QStringLiteral("ok")));
        }
        if (result != FiscalPrinter::Result::Printed) {
            out << name << " (" << faultName(fault) << ") not printed after the second try"
                << Qt::endl;
        }
    }
    const qint64 elapsedMs = all.elapsed();
    // Waits for the last driver, then four times the answer wait for late answers, before the
    // journal is read.
    launcher.waitUntilIdle();
    QThread::msleep(static_cast<unsigned long>(waitMs * 4)); // the last late answers

    int malformed = 0;
    const auto printed = readJournal(journal, &malformed);
    int printedTwice = 0;
    int lost = 0;
    int wrongNumber = 0;
    int wrongTotal = 0;
    int stillInFlight = 0;
    int printedReceipts = 0;
    for (auto it = references.cbegin(); it != references.cend(); ++it) {
        const Printed p = printed.value(it.key());
        const QString number = fiscal::receiptNumber(db, it.value());
        const bool flagged = fiscal::inFlight(db, it.value()).has_value();
        stillInFlight += flagged ? 1 : 0;
        printedReceipts += p.numbers.isEmpty() ? 0 : 1;
        printedTwice += p.numbers.size() > 1 ? 1 : 0;
        // Lost means the register printed the receipt, but no number was stored and no in-flight
        // flag is left.
        if (!p.numbers.isEmpty() && number.isEmpty() && !flagged) {
            ++lost;
        }
        // A stored number must be one the register printed for that reference.
        if (!number.isEmpty() && !p.numbers.contains(number)) {
            ++wrongNumber;
        }
        const auto doc = db.selectRow(
            QStringLiteral("SELECT totaledoc FROM tabfat01 WHERE rifdoc = ?"), {it.value()});
        // The document total is turned into cents by dividing its units by 100, and it is compared
        // with every total printed for this receipt.
        const qint64 total = Decimal::fromVariant(doc->value(0)).units() / 100;
        for (const qint64 cents : p.cents) {
            wrongTotal += cents != total ? 1 : 0;
        }
    }
    std::sort(sendMicros.begin(), sendMicros.end());
    // The quantile is taken by index, q times the size, clamped to the last element. For 750
    // timings and q 0.99 the index is 742, and microseconds divided by 1000 give milliseconds.
    const auto at = [&](double q) {
        return sendMicros.empty()
                   ? 0.0
                   : sendMicros[std::min(sendMicros.size() - 1,
                                         static_cast<size_t>(q * double(sendMicros.size())))] /
                         1000.0;
    };
    out << "engine: " << (server.isEmpty() ? "SQLite" : "PostgreSQL") << ", " << count
        << " receipts, answer awaited " << waitMs << " ms, " << elapsedMs / 1000.0 << " s\n";
    for (const Fault f : {Fault::None, Fault::Late, Fault::Never, Fault::CrashAfterPrinting,
                          Fault::ProgramStops, Fault::HalfWritten}) {
        out << "  " << faultName(f) << ": " << faults.value(f) << '\n';
    }
    out << "in flight after the fault: " << inFlightAfterFault << ", program restarts: " << restarts
        << ", questions to the cashier: " << cashier.asked << " (printed: " << cashier.toldPrinted
        << ")\n"
        << "receipts printed: " << printedReceipts << ", printed twice: " << printedTwice
        << ", lost: " << lost << ", still in flight: " << stillInFlight
        << ", number not the register's: " << wrongNumber
        << ", register total not the document's: " << wrongTotal
        << ", malformed exchange files: " << malformed << '\n'
        << "send without fault: median " << at(0.5) << " ms, 99th percentile " << at(0.99)
        << " ms, slowest " << at(1.0) << " ms\n";
    // Passing needs no double print, loss, wrong number or total, or malformed file, with every
    // receipt printed and none still in flight.
    const bool passed = printedTwice == 0 && lost == 0 && wrongNumber == 0 && wrongTotal == 0 &&
                        malformed == 0 && printedReceipts == count && stillInFlight == 0;
    out << (passed ? "PASSED" : "FAILED") << Qt::endl;
    return passed ? 0 : 1;
}

} // namespace
} // namespace velmora

// Options default to 1000 receipts and a 400 ms wait. Values below 1 receipt or 50 ms are raised
// to those minimums before stress runs under runStress.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    velmora::registerSuite();
    const QStringList args = QCoreApplication::arguments().mid(1);
    int receipts = 1000;
    int waitMs = 400;
    QString server;
    velmora::bench::readOptions(
        args, {{QStringLiteral("--receipts"), &receipts}, {QStringLiteral("--wait"), &waitMs}},
        server);
    return velmora::bench::runStress(
        [&] { return velmora::stress(std::max(receipts, 1), std::max(waitMs, 50), server); });
}
