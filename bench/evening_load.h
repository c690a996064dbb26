#pragma once

#include <QDate>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace velmora {

class Database;

namespace evening {

enum class Role { Waiter, Cashier, Receptionist };

// The error kind of an operation that found the server gone.
inline const QString kConnectionLost = QStringLiteral("connessione persa");

// What one workstation measured: the time of every operation that ran to its
// end, the refusals a busy evening expects (a table taken, a room occupied)
// and the errors, each by its kind.
struct Measures {
    std::map<QString, std::vector<double>> millis;
    std::map<QString, std::map<QString, int>> refusals;
    std::map<QString, std::map<QString, int>> errors;
    // Milliseconds from the start: the first operation that found the
    // connection lost, and the first one done after it.
    qint64 lostAtMs = -1;
    qint64 backAtMs = -1;

    void merge(const Measures& other);
};

// What the workstations share besides the database: the bills the waiters
// hand to the cash desk or to the reception, and the cash desk's register
// (its exchange files are fixed, so it prints one receipt at a time).
struct Evening {
    QString location; // the database
    QDate day;        // the working date
    QString home;     // the folder of the workstations' temporary files
    QString installDir;
    QStringList dishes; // dish codes sold by the piece
    QStringList rooms;
    QString customer;      // the invoices' account
    QString journal;       // what the register printed; empty: no register
    QString driverCommand; // the register's driver
    int thinkMs = 300;
    int seconds = 300;
    QElapsedTimer clock;
    std::atomic<bool> stop{false};

    std::mutex handOver;
    std::deque<int> toCashDesk;
    std::deque<int> toRoom;
    std::mutex registerTurn;
    // The PDF files of a layout are named by the second and the threads
    // share one print folder: the prints of one layout take turns.
    std::mutex kitchenPrinter;
    std::mutex cashDeskPrinter;

    qint64 nowMs() const { return clock.elapsed(); }
    std::optional<int> take(std::deque<int>& queue);
    void give(std::deque<int>& queue, int billId);
};

// One workstation until the evening stops: its own connection, run context,
// temporary database and operator.
Measures runWorkstation(Evening& evening, Role role, int index);

// The register as its journal tells it: "R1 37" → the numbers printed for it.
std::map<QString, QStringList> printedReceipts(const QString& journal);

struct Invariant {
    QString name;
    int breaks = 0;
    QStringList examples;
};
// The checks after the evening, plain reads of what the workstations left:
// the bills after firstBill, the documents of the day's year, the charges,
// the bookings and the register's journal.
QList<Invariant> checkInvariants(Database& db, const QDate& day, int firstBill,
                                 const QString& journal);

} // namespace evening
} // namespace velmora
