// Two receptionists' programs, twenty connections between them, book room
// 101 for overlapping nights at the same instant, round after round. In every
// round exactly one booking may be written and every other connection must be
// told that the room is occupied; at the end a direct INSERT that overlaps a
// written booking must be refused by the database itself.
//
//   velmora_booking_stress [--rounds 200] [--connections 20] [--server URI]
//
// Without --server the database is a SQLite file; with it, a throwaway
// database on that PostgreSQL server (its maintenance database's address).
// The program starts itself twice more as the two workstations.
#include "app/suite.h"
#include "data_generator.h"
#include "frame/database.h"
#include "frame/dialogs.h"
#include "frame/run_context.h"
#include "hotel/booking_screen.h"
#include "hotel/booking_store.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace velmora {
namespace {

// Connections must be told exactly this one message, and nothing else, to count as refused because
// the room was occupied. Any other text, or more than one message, counts as "other".
const QString kOccupied = QStringLiteral("La camera è occupata nel periodo richiesto");
// Round r uses the week starting at this day plus 7·r days, so no two rounds compete for the same
// nights. The direct INSERT at the end uses days 8 and 9, which are round 1's base plus one and
// plus two days.
const QDate kFirstRound(2030, 1, 7);
// The connections are split between this many child processes, started from this same program.
constexpr int kWorkstations = 2;

// The operator of one connection: remembers what it was told.
class RecordingDialogs : public Dialogs {
public:
    // `tell` records every message. `ask` answers with its default. Every other request is
    // answered with nothing chosen.
    void tell(const QString& message, const QString&, MessageIcon) override { told << message; }
    bool ask(const QString&, const QString&, bool defaultYes) override { return defaultYes; }
    std::optional<QString> prompt(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    QString chooseFile(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    PickResult pick(const PickRequest&) override { return {}; }
    ScreenResult openScreen(const ScreenRequest&) override { return {}; }
    QStringList told;
};

// The nights of connection k in a round: all of them share the round's
// third and fourth nights, none starts or ends on the same pair of days.
QDate firstNight(const QDate& base, int k) {
    return base.addDays(k % 3);
}
// For k = 0 to 5, the first-night offsets are 0, 1, 2, 0, 1, 2 and the nights are 4, 4, 2, 5, 3,
// 3. So the ranges are 0–3, 1–4, 2–3, 0–4, 1–3 and 2–4, and the pattern repeats every six
// connections.
int nightsOf(int k) {
    return 4 + k % 2 - k % 3;
}

// ---- One workstation: `count` connections waiting for the parent's rounds.

struct Round {
    int number = 0;
    QDate base;
    // An absolute wall-clock instant, so threads in both processes call save at the same moment,
    // however late each one read the round.
    qint64 goAt = 0; // ms since the epoch
};

// Each of `count` threads owns one connection and handles every round once. Each stdin line "R
// number base goAt" starts a round: the counters are reset, `pending` is set to `count`, and the
// threads are woken. The loop then waits until every thread has reported and answers with one "D"
// line. Any other line, or the end of input, stops all the threads.
int worker(const QString& location, int count, int firstConnection) {
    std::mutex mutex;
    std::condition_variable changed;
    Round round;
    // The threads still to report in the current round. It is guarded by `mutex`, as are the
    // counters, `round` and `quit`.
    int pending = 0;
    int saved = 0;
    int occupied = 0;
    int other = 0;
    QStringList otherTexts;
    bool quit = false;

    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < count; ++i) {
        const int k = firstConnection + i;
        // Only `k` is copied. Everything else refers to this function's locals, which stay valid
        // because every thread is joined before `worker` returns.
        threads.emplace_back(QThread::create([&, k] {
            std::unique_ptr<Database> db;
            try {
                // A failed open is logged and the pointer stays null. The thread still reports
                // each round, through the exception below, so the parent gets an answer and counts
                // it as "other".
                db = Database::open(location);
            } catch (const DbError& error) {
                std::fprintf(stderr, "connection %d: %s\n", k, qPrintable(error.description()));
            }
            int seen = 0;
            for (;;) {
                Round mine;
                {
                    std::unique_lock lock(mutex);
                    // `seen` is the last round this thread handled. This makes each round run once
                    // per thread and sends a thread back to waiting when a wake-up brings no new
                    // round.
                    changed.wait(lock, [&] { return quit || round.number != seen; });
                    if (quit) {
                        return;
                    }
                    // The round is copied under the lock, so the loop below can replace `round`
                    // without affecting this attempt.
                    mine = round;
                    seen = round.number;
                }
                RecordingDialogs dialogs;
                bool done = false;
                QString problem;
                try {
                    if (!db) {
                        throw DbError(DbError::kGeneric, QStringLiteral("stress"),
                                      QStringLiteral("nessuna connessione"));
                    }
                    RunContext run;
                    run.db = db.get();
                    run.dialogs = &dialogs;
                    run.setWorkingDate(QDate(2026, 12, 12));
                    BookingScreen screen(run);
                    screen.openNew(QStringLiteral("101"),
                                   firstNight(mine.base, k).toString(QStringLiteral("dd/MM/yyyy")));
                    screen.nights = QString::number(nightsOf(k));
                    screen.fieldLeft(BookingScreen::Field::Nights);
                    screen.roomTypeChosen(2);
                    screen.reference = QStringLiteral("POSTAZIONE %1").arg(k);
                    // Setting up the screen may tell things. Clearing here means only the messages
                    // raised by `save` decide how the attempt is counted.
                    dialogs.told.clear();
                    // If the setup finished after `goAt`, `wait` is zero or negative and the save
                    // happens at once.
                    const qint64 wait = mine.goAt - QDateTime::currentMSecsSinceEpoch();
                    if (wait > 0) {
                        QThread::msleep(static_cast<unsigned long>(wait));
                    }
                    done = screen.save();
                } catch (const std::exception& error) {
                    problem = QString::fromUtf8(error.what());
                }
                std::lock_guard lock(mutex);
                if (done && dialogs.told.isEmpty()) {
                    ++saved;
                } else if (!done && dialogs.told == QStringList{kOccupied}) {
                    ++occupied;
                } else {
                    ++other;
                    otherTexts << (problem.isEmpty() ? dialogs.told.join(QLatin1Char('|'))
                                                     : problem);
                }
                // The last thread to report wakes the reading loop. The other threads it also
                // wakes find no new round and wait again.
                if (--pending == 0) {
                    changed.notify_all();
                }
            }
        }));
        threads.back()->start();
    }

    QTextStream in(stdin);
    QTextStream out(stdout);
    QString line;
    while (in.readLineInto(&line)) {
        const QStringList parts = line.split(QLatin1Char(' '));
        // The end of input, after the parent closes the write channel, or any malformed line ends
        // the rounds.
        if (parts.size() != 4 || parts[0] != QLatin1String("R")) {
            break;
        }
        std::unique_lock lock(mutex);
        saved = occupied = other = 0;
        otherTexts.clear();
        pending = count;
        round = {parts[1].toInt(), QDate::fromString(parts[2], Qt::ISODate), parts[3].toLongLong()};
        changed.notify_all();
        changed.wait(lock, [&] { return pending == 0; });
        // The texts are joined with ';', their whitespace is collapsed and spaces become '_'. This
        // keeps the reply a single line of space-separated fields, and the texts arrive in the
        // parent as field 5.
        out << "D " << round.number << ' ' << saved << ' ' << occupied << ' ' << other << ' '
            << otherTexts.join(QLatin1Char(';'))
                   .simplified()
                   .replace(QLatin1Char(' '), QLatin1Char('_'))
            << Qt::endl;
    }
    {
        std::lock_guard lock(mutex);
        // `quit` is set under the lock so that no thread can check its wait condition between the
        // change and the notification.
        quit = true;
    }
    changed.notify_all();
    for (auto& t : threads) {
        t->wait();
    }
    return 0;
}

// ---- The parent: the database, the two workstations and the figures.

int parent(int rounds, int connections, const QString& server) {
    QTextStream out(stdout);
    bench::BenchDatabase database(server);
    Database& db = database.db();
    if (!db.dialect().isPostgres()) {
        db.useWriteAheadLog();
    }
    // The hotel starts with no bookings, so the final row count equals the rounds only if each
    // round wrote one booking.
    bench::addHotel(db, 1, 0);
    const QString engine =
        db.dialect().isPostgres() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
    std::vector<std::unique_ptr<QProcess>> workstations;
    // With 20 connections each workstation gets 10, and their first connection numbers are 0 and
    // 10. With 21, the last workstation takes the remainder, 11.
    const int perWorkstation = connections / kWorkstations;
    for (int w = 0; w < kWorkstations; ++w) {
        const int count =
            w + 1 == kWorkstations ? connections - perWorkstation * w : perWorkstation;
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The child runs the `--worker` branch of `main` with the database location, its
        // connection count and its first connection number.
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--worker"), db.location(), QString::number(count),
                  QString::number(perWorkstation * w)});
        if (!p->waitForStarted(10000)) {
            out << "cannot start a workstation\n";
            return 2;
        }
        workstations.push_back(std::move(p));
    }
    // Time for every connection to open before the first round.
    QThread::msleep(1500);

    int goodRounds = 0;
    int savedTotal = 0;
    int occupiedTotal = 0;
    int otherTotal = 0;
    qint64 slowest = 0;
    QElapsedTimer all;
    all.start();
    for (int r = 1; r <= rounds; ++r) {
        const QDate base = kFirstRound.addDays(7 * r);
        // The 150 ms margin gives both workstations time to read the line and fill their screens
        // before the common instant.
        const qint64 goAt = QDateTime::currentMSecsSinceEpoch() + 150;
        for (auto& p : workstations) {
            p->write(QStringLiteral("R %1 %2 %3\n")
                         .arg(r)
                         .arg(base.toString(Qt::ISODate))
                         .arg(goAt)
                         .toUtf8());
        }
        int saved = 0;
        int occupied = 0;
        int other = 0;
        for (auto& p : workstations) {
            // The replies are read one workstation at a time. If 60 seconds pass without data, the
            // whole run is abandoned with exit code 2.
            while (!p->canReadLine()) {
                if (!p->waitForReadyRead(60000)) {
                    out << "a workstation stopped answering in round " << r << '\n';
                    return 2;
                }
            }
            // The reply fields are "D", the round, saved, occupied, other and the texts. A missing
            // field reads as empty and counts as 0.
            const QStringList parts =
                QString::fromUtf8(p->readLine()).trimmed().split(QLatin1Char(' '));
            saved += parts.value(2).toInt();
            occupied += parts.value(3).toInt();
            other += parts.value(4).toInt();
            if (parts.value(4).toInt() > 0) {
                out << "round " << r << ": " << parts.value(5) << '\n';
            }
        }
        // This measures the time from the start instant to the last reply of the round.
        slowest = std::max(slowest, QDateTime::currentMSecsSinceEpoch() - goAt);
        // A good round has exactly one save, a refusal for every other connection, and nothing
        // unexpected.
        const bool good = saved == 1 && occupied == connections - 1 && other == 0;
        goodRounds += good ? 1 : 0;
        savedTotal += saved;
        occupiedTotal += occupied;
        otherTotal += other;
        if (!good) {
            out << "round " << r << " WRONG: " << saved << " saved, " << occupied << " occupied, "
                << other << " other\n";
        }
    }
    const qint64 elapsed = all.elapsed();
    for (auto& p : workstations) {
        // Closing the write channel ends each worker's input loop, which then stops its threads.
        p->closeWriteChannel();
        p->waitForFinished(30000);
    }

    const int written =
        db.selectValue(QStringLiteral("SELECT count(*) FROM alb_prenotazioni")).toInt();
    // A direct INSERT over the first round's nights.
    bool directRefused = false;
    // The insert bypasses the booking screen and its checks. If it succeeds, or fails with an
    // error that is not an occupation refusal, `directRefused` stays false.
    try {
        db.insertRecord(QStringLiteral("alb_prenotazioni"),
                        {{QStringLiteral("camera"), QStringLiteral("101")},
                         {QStringLiteral("datainizio"), kFirstRound.addDays(8)},
                         {QStringLiteral("datafine"), kFirstRound.addDays(9)},
                         {QStringLiteral("posti"), 1}},
                        QStringLiteral("id"));
    } catch (const DbError& error) {
        directRefused = bookings::isOccupationRefusal(error);
    }

    out << "engine: " << engine << ", " << kWorkstations << " workstations, " << connections
        << " connections, " << rounds << " rounds\n"
        << "rounds with exactly one booking and " << connections - 1
        << " occupation messages: " << goodRounds << " of " << rounds << '\n'
        << "saved: " << savedTotal << ", occupied: " << occupiedTotal
        << ", anything else: " << otherTotal << ", bookings in the table: " << written << '\n'
        << "direct overlapping INSERT refused by the database: " << (directRefused ? "yes" : "NO")
        << '\n'
        << "time: " << elapsed << " ms in all, " << elapsed / std::max(rounds, 1)
        << " ms a round, slowest round " << slowest << " ms after the start instant\n";
    // The run passes only if every round was good, the table holds one booking per round, the
    // database refused the direct overlap, and nothing unexpected happened in any round.
    const bool passed =
        goodRounds == rounds && written == rounds && directRefused && otherTotal == 0;
    out << (passed ? "PASSED" : "FAILED") << Qt::endl;
    return passed ? 0 : 1;
}

} // namespace
} // namespace velmora

// The same executable serves as the parent and as each workstation, depending on whether the first
// argument is `--worker`.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    velmora::registerSuite();
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.value(0) == QLatin1String("--worker")) {
        return velmora::worker(args.value(1), args.value(2).toInt(), args.value(3).toInt());
    }
    int rounds = 200;
    int connections = 20;
    QString server;
    velmora::bench::readOptions(
        args,
        {{QStringLiteral("--rounds"), &rounds}, {QStringLiteral("--connections"), &connections}},
        server);
    return velmora::bench::runStress(
        [&] { return velmora::parent(std::max(rounds, 1), std::max(connections, 2), server); });
}
