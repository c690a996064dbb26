#pragma once

#include "documents/document_posting_store.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <memory>

namespace velmora {

class Database;

namespace bench {

// Fills a database that has the program's schema with `dishes` dishes spread
// over a dozen categories, half of them on the menu, in one transaction.
void addDishes(Database& db, int dishes);

// Fills a database that has the program's schema with `count` hotel guests:
// Italian names and surnames, addresses, towns with their province and
// postcode, phones, and tax codes that pass the check, in one transaction.
// Guest i (from 0) is called guestName(i).
void addGuests(Database& db, int count);
QString guestName(int index);

// A throwaway database with the program's schema: a SQLite file, or a new
// database on the PostgreSQL server whose maintenance database
// VELMORA_BENCH_PG names (postgresql://user@host:port/postgres). Dropped at
// the end.
class BenchDatabase {
public:
    BenchDatabase();
    // On the server whose maintenance database the address names; a SQLite
    // file when it is empty.
    explicit BenchDatabase(const QString& server);
    ~BenchDatabase();
    BenchDatabase(const BenchDatabase&) = delete;
    BenchDatabase& operator=(const BenchDatabase&) = delete;

    static bool onPostgres();
    // "SQLite" or "PostgreSQL", for the benchmarks' labels.
    static QString engineName();
    Database& db() { return *db_; }
    // The file, or the server's address of the database made.
    const QString& location() const { return location_; }

private:
    QTemporaryDir dir_;
    QString location_;
    QString server_;
    QString name_;
    std::unique_ptr<Database> db_;
};
// A restaurant of three halls with twenty tables each, six waiters and 400
// dishes, and its bills: 137 a day up to the last day (150,000 are three
// years), six or eight lines each (a million for 150,000 bills; some of two
// portions, some half portions), headers whose totals are their lines and
// covers, a receipt, invoice or service note for nine bills in ten (its
// number the bill's id, with the bill's customer, total, and taxable amount
// and VAT at 10%), the others open, waiting after the pre-bill or charged to
// a room. The states
// are those the board's synchronisation would leave. One transaction; the
// statistics are brought up to date after it.
void addRestaurant(Database& db, int bills, const QDate& lastDay);

// An open bill of 40 lines at table 007 of hall 1 on `day`, with `covers`
// covers at 2.00, over three courses; every fifth line carries a note. Its id.
int addFortyLineBill(Database& db, const QDate& day, int covers);

// Bills a day in addRestaurant.
constexpr int kBillsPerDay = 137;

// A hotel: `rooms` rooms ("101", "102", ...) priced by occupants and band,
// and `bookings` bookings spread over them, one after another with a gap of
// zero to three nights, so that none overlaps: 20,000 over 60 rooms are about
// five years. The first starts on `firstDay`. With `charges`, that many
// charges spread evenly over the bookings, on their nights: bar, laundry and
// meals charged from the restaurant (each of those carries its own bill id).
// One transaction.
void addHotel(Database& db, int rooms, int bookings, const QDate& firstDay = QDate(2022, 1, 3),
              int charges = 0);

// What saving sales documents needs: the VAT codes "04", "10" and "22", the
// receipt type "R1" and the cash payment "CONT". One transaction.
void addDocumentSetup(Database& db);

// A new receipt "R1" of 2026 paid in cash, with `lines` lines over the VAT
// codes 04, 10 and 22 (dishes of addDishes or addRestaurant), two covers at
// 2.00 and its totals and breakdown computed, ready for documents::post;
// issued for the bill `bill` (0: a manual document).
struct ReceiptToSave {
    documents::DocumentToPost document;
    QList<documents::WorkLine> lines;
    documents::Numbering numbering;
};
ReceiptToSave receipt(int lines, int bill = 0);

// The server of the benchmarks that also run on PostgreSQL: VELMORA_BENCH_PG,
// else VELMORA_TEST_PG; empty when there is none.
QString benchServer();
// The restaurant of addRestaurant(bills, lastDay) in a SQLite file (server
// false) or on the benchmarks' server: made once per run, engine and size,
// and dropped at the end. SQLite lets readers work while it writes.
Database& sharedRestaurant(bool server, int bills, const QDate& lastDay);

// Runs what a benchmark left to do before the program ends (dropping the
// databases it made on a server), while the application still exists.
void atEnd(std::function<void()> step);
void runAtEnd();

// The options of a stress program, "--name value" pairs: whole numbers into
// the places named, "--server" into server; other names are left alone.
void readOptions(const QStringList& args, const std::map<QString, int*>& numbers, QString& server);
// Runs a stress program's work, then what is left to do at the end; a
// database error is printed and ends it with 2.
int runStress(const std::function<int()>& work);

} // namespace bench
} // namespace velmora
