/*
 * Builds benchmark databases and fills them with restaurant, hotel, guest and sales-document data
 * generated deterministically from loop indices, so equal arguments always give equal rows. The
 * restaurant path writes dishes, halls, tables and waiters row by row, then fills temporary helper
 * tables and creates every bill header, document and bill line with three set-based INSERT …
 * SELECT statements. Totals are computed in C++ from the same index formulas the SQL uses, and a
 * price check guards that agreement. BenchDatabase owns a SQLite file or a per-instance PostgreSQL
 * database, and sharedRestaurant caches one per argument set. runAtEnd releases that cache, so
 * callers should run it (directly or through runStress) before the program exits.
 */
#include "data_generator.h"

#include "documents/document_totals.h"
#include "frame/database.h"
#include "frame/decimal.h"
#include "frame/input_rules.h"
#include "frame/schema.h"
#include "restaurant/bill_store.h"
#include "restaurant/bill_totals.h"

#include <QCoreApplication>
#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace velmora::bench {

// Writes twelve categories and `dishes` articles in one transaction. Article codes are the 1-based
// index zero-padded to seven digits, so text order equals index order; addRestaurant relies on
// this when it reads the dishes back sorted by codart. prezzo1 is 5 + i % 40 plus ".50" and
// prezzo2 is 3 + i % 20 plus ".00"; for example dish 45 gets "10.50" and "8.00".
void addDishes(Database& db, int dishes) {
    static const char* const categories[] = {"ANT", "PRI", "SEC", "CON", "PIZ", "DOL",
                                             "BEV", "VIN", "FRU", "GEL", "CAF", "SER"};
    static const char* const words[] = {"PASTA", "RISOTTO",  "ZUPPA", "PIZZA",  "FILETTO",
                                        "TORTA", "INSALATA", "VINO",  "GELATO", "CROSTATA"};
    Transaction tx(db);
    for (const char* category : categories) {
        db.execute(
            QStringLiteral("INSERT INTO risto_categ (codice, descrizione) VALUES (?, ?)"),
            {QLatin1String(category), QStringLiteral("CATEGORIA ") + QLatin1String(category)});
    }
    // Each dish takes its word from i % 10 and its category from i % 12, and every second dish is
    // flagged active on the web.
    for (int i = 0; i < dishes; ++i) {
        db.execute(
            QStringLiteral("INSERT INTO articoli (codart, desart, catmerce, prezzo1, prezzo2, "
                           "tipoart, flg_attivoweb, note) VALUES (?, ?, ?, ?, ?, 99, ?, ?)"),
            {QStringLiteral("%1").arg(i + 1, 7, 10, QLatin1Char('0')),
             QStringLiteral("%1 DELLA CASA N. %2").arg(QLatin1String(words[i % 10])).arg(i),
             QLatin1String(categories[i % 12]), QStringLiteral("%1.50").arg(5 + i % 40),
             QStringLiteral("%1.00").arg(3 + i % 20), i % 2 == 0,
             QStringLiteral("nota %1").arg(i % 97)});
    }
    tx.commit();
}

namespace {

// Inserts the rows into a helper table, a few hundred per statement.
void fill(Database& db, const QString& table, int columns, const QList<QVariantList>& rows) {
    // Each statement carries kRowsPerStatement times `columns` placeholders, so nine columns give
    // 1800 parameters per statement. The INSERT names no columns, so each row must list its values
    // in the table's column order.
    constexpr int kRowsPerStatement = 200;
    for (qsizetype start = 0; start < rows.size(); start += kRowsPerStatement) {
        QStringList marks;
        QVariantList params;
        // mid clamps at the end of the list, so the last statement takes whatever rows remain; an
        // empty list sends no statement at all.
        for (const QVariantList& row : rows.mid(start, kRowsPerStatement)) {
            QStringList one;
            for (int i = 0; i < columns; ++i) {
                one << QStringLiteral("?");
            }
            marks << QLatin1Char('(') + one.join(QStringLiteral(", ")) + QLatin1Char(')');
            params += row;
        }
        db.execute(
            QStringLiteral("INSERT INTO %1 VALUES %2").arg(table, marks.join(QStringLiteral(", "))),
            params);
    }
}

// Rows added a batch at a time: one statement of many VALUES.
class BatchInsert {
public:
    // The batch size keeps a statement near 1000 placeholders at most: fifteen columns give 66
    // rows, or 990 parameters, per statement. A table with more than 1000 columns still gets one
    // row per statement.
    BatchInsert(Database& db, QString table, QStringList columns)
        : db_(db), table_(std::move(table)), columns_(std::move(columns)),
          batch_(std::max<int>(1, 1000 / static_cast<int>(columns_.size()))) {}
    // Whatever is left below a full batch is written here, so the object must be destroyed before
    // the enclosing transaction commits.
    ~BatchInsert() { flush(); }
    BatchInsert(const BatchInsert&) = delete;
    BatchInsert& operator=(const BatchInsert&) = delete;

    // The row must have one value per column, in the order given to the constructor. When the
    // batch fills up it is written at once.
    void add(const QVariantList& row) {
        values_ += row;
        if (++rows_ == batch_) {
            flush();
        }
    }
    // Builds "(?,?,…)" once per call and repeats it rows_ times, then resets the buffer so the
    // next batch starts empty. Calling it with nothing buffered does nothing, which keeps the
    // destructor harmless after an exact final batch.
    void flush() {
        if (rows_ == 0) {
            return;
        }
        const QString one = QLatin1Char('(') +
                            QStringList(columns_.size(), QStringLiteral("?")).join(u',') +
                            QLatin1Char(')');
        db_.execute(QStringLiteral("INSERT INTO ") + table_ + QStringLiteral(" (") +
                        columns_.join(u',') + QStringLiteral(") VALUES ") +
                        QStringList(rows_, one).join(u','),
                    values_);
        values_.clear();
        rows_ = 0;
    }

private:
    Database& db_;
    QString table_;
    QStringList columns_;
    int batch_;
    int rows_ = 0;
    QVariantList values_;
};

} // namespace

namespace {
// Function-local static, so the list exists from its first use regardless of static initialization
// order.
std::vector<std::function<void()>>& endSteps() {
    static std::vector<std::function<void()>> steps;
    return steps;
}
} // namespace

// Steps are kept in the order registered and run later by runAtEnd.
void atEnd(std::function<void()> step) {
    endSteps().push_back(std::move(step));
}

// Runs the steps in registration order, then empties the list so a later call does not run them
// again.
void runAtEnd() {
    for (auto& step : endSteps()) {
        step();
    }
    endSteps().clear();
}

// Reads the arguments as option/value pairs starting at index 0. A trailing option with no value
// is ignored, and so are unknown options. A numeric value that is not an integer becomes 0 through
// QString::toInt.
void readOptions(const QStringList& args, const std::map<QString, int*>& numbers, QString& server) {
    for (int i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--server")) {
            server = args[i + 1];
        } else if (const auto n = numbers.find(args[i]); n != numbers.end()) {
            *n->second = args[i + 1].toInt();
        }
    }
}

// Only DbError is caught: its description goes to stderr and the result becomes 2. The end steps
// run in both of those cases, while any other exception propagates without running them.
int runStress(const std::function<int()>& work) {
    int result = 0;
    try {
        result = work();
    } catch (const DbError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.description()));
        result = 2;
    }
    runAtEnd();
    return result;
}

int addFortyLineBill(Database& db, const QDate& day, int covers) {
    BillHeader h;
    h.data = day;
    h.orario = QStringLiteral("20:30");
    h.tavolo = QStringLiteral("007");
    h.sala = QStringLiteral("1");
    h.coperti = covers;
    h.prezzocoperti = Decimal(2);
    const int id = bills::writeHeader(db, h);
    for (int i = 0; i < 40; ++i) {
        BillLine l;
        l.idtesta = id;
        l.codart = QStringLiteral("%1").arg(i * 9 + 1, 7, 10, QLatin1Char('0'));
        l.desart = QStringLiteral("PIATTO %1").arg(i * 9 + 1);
        l.portata = 1 + i / 14;
        l.quantita = Decimal(1 + i % 2);
        l.prezzoun = Decimal(5 + i % 30);
        l.totale = l.quantita * l.prezzoun;
        l.note = i % 5 == 0 ? QStringLiteral("senza sale") : QString();
        bills::saveLine(db, l);
    }
    return id;
}

namespace {

// The dishes of addDishes: a whole portion, a half portion.
Decimal wholePrice(int dish) {
    // Must equal the prezzo1 that addDishes writes for the same index; addRestaurant checks this
    // against the stored articles and throws if they differ.
    return Decimal(5 + dish % 40) + Decimal::fromUnits(5000);
}
// Must equal prezzo2 from addDishes, i.e. 3 + dish % 20.
Decimal halfPrice(int dish) {
    return Decimal(3 + dish % 20);
}

// The lines of bill `id`: six, or eight for every third bill; one line in
// five of two portions, one in eleven a half portion. The statement that
// writes the lines follows the same rules.
int linesOf(int id) {
    // Same rule as the SQL join condition s.k < 6 + (2 when t.id % 3 = 0).
    return id % 3 == 0 ? 8 : 6;
}
// Same formula as the SQL join on bench_dishes.k. The modulus 400 matches the 400 dishes
// addRestaurant creates.
int dishOf(int id, int line) {
    return (id * 7 + line * 13) % 400;
}
bool isDouble(int id, int line) {
    return (id + line) % 5 == 0;
}
bool isHalf(int id, int line) {
    return (id + line) % 11 == 0;
}
Decimal lineTotalOf(int id, int line) {
    const int dish = dishOf(id, line);
    const Decimal price = isHalf(id, line) ? halfPrice(dish) : wholePrice(dish);
    return bills::lineTotal(price, Decimal(isDouble(id, line) ? 2 : 1), false, 0);
}

const Decimal kCoverPrice = Decimal(2) + Decimal::fromUnits(5000);

// Cycles 2 to 6 covers. The SQL writes 2 + b.n % 5 with id = b.n + 1, which is the same value.
int coversOf(int id) {
    return 2 + (id - 1) % 5;
}

} // namespace

// Restaurant data for `bills` bills spread over whole days that end on lastDay. Bill ids run
// 1..bills in date and slot order. Everything up to the helper-table drop happens in one
// transaction.
void addRestaurant(Database& db, int bills, const QDate& lastDay) {
    const bool pg = db.dialect().isPostgres();
    // Rounds up, so 250 bills at 100 per day need 3 days.
    const int days = (bills + kBillsPerDay - 1) / kBillsPerDay;
    // The last of the `days` days is lastDay itself.
    const QDate firstDay = lastDay.addDays(1 - days);
    addDishes(db, 400);
    Transaction tx(db);
    for (int hall = 1; hall <= 3; ++hall) {
        db.execute(QStringLiteral("INSERT INTO multicodici (gruppo, codice, descrizione) VALUES "
                                  "('SAL', ?, ?)"),
                   {QString::number(hall), QStringLiteral("SALA %1").arg(hall)});
        // Table codes are zero-padded to three digits and repeat in every hall; bench_tables below
        // produces the same codes.
        for (int table = 1; table <= 20; ++table) {
            db.execute(QStringLiteral("INSERT INTO multicodici (gruppo, codice, descrizione, "
                                      "sala) VALUES ('TAV', ?, ?, ?)"),
                       {QStringLiteral("%1").arg(table, 3, 10, QLatin1Char('0')),
                        QStringLiteral("Tavolo %1").arg(table), QString::number(hall)});
        }
    }
    for (int waiter = 1; waiter <= 6; ++waiter) {
        db.execute(QStringLiteral("INSERT INTO multicodici (gruppo, codice, descrizione) VALUES "
                                  "('ADD', ?, ?)"),
                   {QString::number(waiter), QStringLiteral("CAMERIERE %1").arg(waiter)});
    }
    db.execute(QStringLiteral("INSERT INTO piacon (mastro, codice, rifconto, ragsoc) VALUES "
                              "('0201', '0001', '02010001', 'CLIENTE DI PROVA SRL')"));

    // Helper tables the statements below join; dropped at the end.
    const QString integer = pg ? QStringLiteral("integer") : QStringLiteral("INTEGER");
    const QString text = pg ? QStringLiteral("text") : QStringLiteral("TEXT");
    const QString money = pg ? QStringLiteral("numeric(19,4)") : QStringLiteral("NUMERIC");
    const QString date = pg ? QStringLiteral("date") : QStringLiteral("DATE");
    // Column type spellings are picked per dialect so the same helper tables build on both
    // engines.
    db.execute(QStringLiteral("CREATE TABLE bench_days (n %1, giorno %2)").arg(integer, date));
    db.execute(QStringLiteral("CREATE TABLE bench_slots (k %1)").arg(integer));
    db.execute(
        QStringLiteral("CREATE TABLE bench_tables (k %1, sala %2, tavolo %2)").arg(integer, text));
    db.execute(
        QStringLiteral("CREATE TABLE bench_times (k %1, orario %2, poc %2)").arg(integer, text));
    db.execute(QStringLiteral("CREATE TABLE bench_totals (id %1 PRIMARY KEY, importo %2, "
                              "imponibile %2, iva %2)")
                   .arg(integer, money));
    // Each dish's unit price and line total for a whole or half portion, one or two.
    db.execute(QStringLiteral("CREATE TABLE bench_dishes (k %1, codart %2, desart %2, intero %3, "
                              "mezzo %3, intero1 %3, intero2 %3, mezzo1 %3, mezzo2 %3)")
                   .arg(integer, text, money));
    QList<QVariantList> rows;
    for (int n = 0; n < days; ++n) {
        // Day n sits at firstDay + n, so it lines up with the slot arithmetic in the bill INSERT.
        rows.append({n, db.dialect().date(firstDay.addDays(n))});
    }
    fill(db, QStringLiteral("bench_days"), 2, rows);
    rows.clear();
    // The slot table is reused as the line number of the bill-line INSERT, so it must hold at
    // least eight rows for bills with eight lines.
    for (int k = 0; k < kBillsPerDay; ++k) {
        rows.append(QVariantList{k});
    }
    fill(db, QStringLiteral("bench_slots"), 1, rows);
    rows.clear();
    // Sixty entries: halls 1 + k / 20 and tables 1 + k % 20. For example, k 45 gives hall 3, table
    // "006".
    for (int k = 0; k < 60; ++k) {
        rows.append({k, QString::number(1 + k / 20),
                     QStringLiteral("%1").arg(1 + k % 20, 3, 10, QLatin1Char('0'))});
    }
    fill(db, QStringLiteral("bench_tables"), 3, rows);
    rows.clear();
    // Twelve lunch and twelve dinner times; the meal is the one they give.
    for (int k = 0; k < 24; ++k) {
        // Lunch hours 12–14 and dinner hours 19–21, four quarter-hours each. For example, k 13
        // gives hour 19 and minutes 15, so "19:15".
        const int hour = k < 12 ? 12 + k / 4 : 19 + (k - 12) / 4;
        const QString time =
            QStringLiteral("%1:%2").arg(hour).arg((k % 4) * 15, 2, 10, QLatin1Char('0'));
        rows.append({k, time, bills::mealOf(hour)});
    }
    fill(db, QStringLiteral("bench_times"), 3, rows);
    rows.clear();
    // Computes each bill's total in C++ with the same per-line rules the SQL INSERT applies. That
    // lets documents and headers carry amounts that agree with their lines without summing in SQL.
    for (int id = 1; id <= bills; ++id) {
        Decimal total = Decimal(coversOf(id)) * kCoverPrice;
        for (int line = 0; line < linesOf(id); ++line) {
            total += lineTotalOf(id, line);
        }
        // Everything at 10% VAT, the amounts VAT included.
        const Decimal taxable =
            total.dividedBy(*Decimal::parse(QStringLiteral("1.1"))).roundedHalfEven(2);
        rows.append({id, total.toVariant(), taxable.toVariant(), (total - taxable).toVariant()});
    }
    fill(db, QStringLiteral("bench_totals"), 4, rows);
    rows.clear();
    int k = 0;
    // Rows come back in index order because the codes are zero-padded, so k matches the index
    // dishOf uses.
    for (const auto& dish : db.selectRows(QStringLiteral(
             "SELECT codart, desart, prezzo1, prezzo2 FROM articoli ORDER BY codart"))) {
        const Decimal whole = Decimal::fromVariant(dish.value(2));
        const Decimal half = Decimal::fromVariant(dish.value(3));
        // Guards the assumption that stored prices equal wholePrice/halfPrice; if they differed,
        // bench_totals would not match the lines written from bench_dishes.
        if (whole != wholePrice(k) || half != halfPrice(k)) {
            throw std::logic_error("the dishes' prices are not the ones the totals assume");
        }
        // intero1/intero2 and mezzo1/mezzo2 hold the precomputed line totals for one and two
        // portions, so the line INSERT only has to pick a column.
        rows.append({k++, dish.value(0), dish.value(1), whole.toVariant(), half.toVariant(),
                     whole.toVariant(), (whole * Decimal(2)).toVariant(), half.toVariant(),
                     (half * Decimal(2)).toVariant()});
    }
    fill(db, QStringLiteral("bench_dishes"), 9, rows);

    // Nine bills in ten have their document; of the others one in four is
    // charged to a room, one in four waits after its pre-bill, the rest are open.
    const QString year = pg ? QStringLiteral("to_char(b.giorno, 'YYYY')")
                            : QStringLiteral("strftime('%Y', b.giorno)");
    const QString number = pg ? QStringLiteral("lpad((b.n + 1)::text, 8, '0')")
                              : QStringLiteral("substr('00000000' || (b.n + 1), -8)");
    // A multiple of 13 wins over a multiple of 7, so b.n 91 gets O1.
    const QString type =
        QStringLiteral("CASE WHEN b.n % 13 = 0 THEN 'O1' WHEN b.n % 7 = 0 THEN 'F1' ELSE 'R1' END");
    // Placeholders are filled in order: %1 year, %2 type, %3 number, then %4 bills per day, %5
    // offset and %6 cover price. b.n is d.n × bills per day + slot − offset, and WHERE b.n ≥ 0
    // drops the first `offset` slots of the first day. With 100 per day and 250 bills, the offset
    // is 50, so the first day keeps 50 bills and ids run 1..250. Each id joins its precomputed
    // totals, and the table and time come from b.n modulo 60 and 24.
    db.execute(
        QStringLiteral(
            "INSERT INTO risto_contitesta (id, data, orario, tavolo, sala, cameriere, coperti, "
            "riferimento, note, codconto, camera, flagtest, prezzocoperti, rifdoc, totale, "
            "totsconto, apagare, percserv, totservizio, tipopagamento, idprenotazione, codpag, "
            "poc, idospite) "
            "SELECT b.n + 1, b.giorno, tm.orario, tb.tavolo, tb.sala, "
            "'CAMERIERE ' || (1 + b.n % 6), 2 + b.n % 5, "
            "CASE WHEN b.n % 4 = 0 THEN 'CLIENTE ' || (b.n % 997) ELSE '' END, "
            "'', CASE WHEN b.n % 17 = 0 THEN '02010001' ELSE '' END, "
            "CASE WHEN b.n % 10 = 0 AND b.n % 40 = 0 THEN '101' ELSE '' END, false, %6, "
            "CASE WHEN b.n % 10 <> 0 THEN %1 || %2 || %3 WHEN b.n % 40 = 0 THEN 'ALBERGO' "
            "WHEN b.n % 20 = 0 THEN 'PRE-CONTO' ELSE '' END, "
            "a.importo, 0, a.importo, 0, 0, 0, CASE WHEN b.n % 40 = 0 THEN 1 + b.n % 50 ELSE 0 "
            "END, CASE WHEN b.n % 10 = 0 THEN '' WHEN b.n % 3 = 0 THEN 'POS1' ELSE 'CONT' END, "
            "tm.poc, 0 "
            "FROM (SELECT d.n * %4 + s.k - %5 AS n, d.giorno FROM bench_days d CROSS JOIN "
            "bench_slots s) b JOIN bench_tables tb ON tb.k = b.n % 60 JOIN bench_times tm ON "
            "tm.k = b.n % 24 JOIN bench_totals a ON a.id = b.n + 1 WHERE b.n >= 0")
            .arg(year, type, number)
            .arg(kBillsPerDay)
            // The first day is the one with fewer bills: the last is a whole day.
            .arg(days * kBillsPerDay - bills)
            .arg(kCoverPrice.toPlainString()));
    // substr 1–4 is the year and 5–6 the type from rifdoc. LIKE '20%' keeps references that start
    // with a year beginning "20", which leaves out 'ALBERGO', 'PRE-CONTO' and the empty ones.
    db.execute(QStringLiteral(
        "INSERT INTO tabfat01 (tipdoc, anndoc, numdoc, datdoc, rifdoc, webid, numbol, codpag, "
        "codcf, totaledoc, totimp, totiva) SELECT substr(t.rifdoc, 5, 2), substr(t.rifdoc, 1, 4), "
        "t.id, t.data, t.rifdoc, t.id, 0, t.codpag, t.codconto, t.apagare, a.imponibile, a.iva "
        "FROM risto_contitesta t JOIN bench_totals a ON a.id = t.id WHERE t.rifdoc LIKE '20%'"));
    // Every bill is joined with slots 0..5, or 0..7 for ids divisible by three, and with the dish
    // chosen by (id × 7 + slot × 13) % 400. Half portions ((id + slot) % 11 = 0) and doubles ((id
    // + slot) % 5 = 0) pick the matching precomputed column, as lineTotalOf does.
    db.execute(QStringLiteral(
        "INSERT INTO risto_contiriga (idtesta, codart, desart, portata, note, prezzoun, quantita, "
        "sconto, totale, flgmezzaporzione, macrocateg, pesogr) "
        "SELECT t.id, d.codart, d.desart, 1 + s.k % 4, '', "
        "CASE WHEN (t.id + s.k) % 11 = 0 THEN d.mezzo ELSE d.intero END, "
        "CASE WHEN (t.id + s.k) % 5 = 0 THEN 2 ELSE 1 END, 0, "
        "CASE WHEN (t.id + s.k) % 11 = 0 THEN CASE WHEN (t.id + s.k) % 5 = 0 THEN d.mezzo2 "
        "ELSE d.mezzo1 END WHEN (t.id + s.k) % 5 = 0 THEN d.intero2 ELSE d.intero1 END, "
        "(t.id + s.k) % 11 = 0, '', 0 "
        "FROM risto_contitesta t JOIN bench_slots s ON s.k < 6 + CASE WHEN t.id % 3 = 0 THEN 2 "
        "ELSE 0 END JOIN bench_dishes d ON d.k = (t.id * 7 + s.k * 13) % 400"));
    // Dropped inside the transaction, so a failure anywhere above leaves no helper tables behind
    // once it rolls back.
    for (const char* helper : {"bench_days", "bench_slots", "bench_tables", "bench_times",
                               "bench_totals", "bench_dishes"}) {
        db.execute(QStringLiteral("DROP TABLE ") + QLatin1String(helper));
    }
    // Ids were inserted explicitly, so the serial sequence is advanced to the maximum id;
    // otherwise the next bill written through the sequence would reuse an existing id.
    if (pg) {
        db.selectValue(QStringLiteral("SELECT setval(pg_get_serial_sequence('risto_contitesta', "
                                      "'id'), max(id)) FROM risto_contitesta"));
    }
    tx.commit();
    // Runs after commit because PostgreSQL rejects VACUUM inside a transaction block.
    db.execute(pg ? QStringLiteral("VACUUM ANALYZE") : QStringLiteral("ANALYZE"));
}

} // namespace velmora::bench

namespace velmora::bench {

namespace {

// Counter that gives each BenchDatabase in this process a distinct database name.
std::atomic<int> benchDatabases{0};

QString serverUri() {
    return qEnvironmentVariable("VELMORA_BENCH_PG");
}

} // namespace

// Only VELMORA_BENCH_PG is read here, whereas benchServer also falls back to VELMORA_TEST_PG.
bool BenchDatabase::onPostgres() {
    return !serverUri().isEmpty();
}

QString BenchDatabase::engineName() {
    return onPostgres() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
}

BenchDatabase::BenchDatabase() : BenchDatabase(serverUri()) {}

// With a server URI, creates a database named from the process id and the counter, so concurrent
// processes and several instances in one process do not collide. It then connects to that database
// by replacing the URI's path. Without a server it uses a bench.db file in dir_. Either way, the
// main schema is created before the object is usable.
BenchDatabase::BenchDatabase(const QString& server) : server_(server) {
    QString location;
    if (!server_.isEmpty()) {
        name_ = QStringLiteral("vb_%1_%2")
                    .arg(QCoreApplication::applicationPid())
                    .arg(benchDatabases.fetch_add(1));
        auto admin = Database::open(server_);
        admin->execute(QStringLiteral("CREATE DATABASE ") + name_);
        QUrl url(server_);
        url.setPath(QLatin1Char('/') + name_);
        location = url.toString();
    } else {
        location = dir_.filePath(QStringLiteral("bench.db"));
    }
    db_ = Database::open(location, Database::OpenMode::CreateIfMissing);
    schema::createMain(*db_);
    location_ = location;
}

// The own connection is closed first so the drop does not fail on it; WITH (FORCE) also ends any
// other connection. Errors are swallowed because a destructor must not throw.
BenchDatabase::~BenchDatabase() {
    db_.reset();
    if (!name_.isEmpty()) {
        try {
            auto admin = Database::open(server_);
            admin->execute(QStringLiteral("DROP DATABASE IF EXISTS ") + name_ +
                           QStringLiteral(" WITH (FORCE)"));
        } catch (...) {
        }
    }
}

// Requires rooms > 0 when bookings > 0, and bookings > 0 when charges > 0, since both are used as
// divisors. Everything but the final ANALYZE runs in one transaction.
void addHotel(Database& db, int rooms, int bookings, const QDate& firstDay, int charges) {
    const SqlDialect& dialect = db.dialect();
    Transaction tx(db);
    QStringList marks;
    // Twenty-five placeholders: five standard prices plus four bands of five.
    for (int i = 0; i < 25; ++i) {
        marks << QStringLiteral("?");
    }
    for (int r = 0; r < rooms; ++r) {
        QVariantList row{QString::number(101 + r), QStringLiteral("CAMERA %1").arg(101 + r)};
        for (int n = 1; n <= 5; ++n) {
            row << QStringLiteral("%1.00").arg(30 + 20 * n);
        }
        for (int band = 0; band < 4; ++band) {
            for (int n = 1; n <= 5; ++n) {
                // Band C has no prices of its own: the standard ones serve.
                row << (band == 2 ? QStringLiteral("0")
                                  : QStringLiteral("%1.00").arg(25 + 20 * n - 5 * band));
            }
        }
        db.execute(QStringLiteral("INSERT INTO alb_camere (codice, descrizione, prezzo1, prezzo2, "
                                  "prezzo3, prezzo4, prezzo5, prezzoa1, prezzoa2, prezzoa3, "
                                  "prezzoa4, prezzoa5, prezzob1, prezzob2, prezzob3, prezzob4, "
                                  "prezzob5, prezzoc1, prezzoc2, prezzoc3, prezzoc4, prezzoc5, "
                                  "prezzod1, prezzod2, prezzod3, prezzod4, prezzod5) VALUES (?, "
                                  "?, ") +
                       marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
                   row);
    }
    // next[r] is the first free night of room r, so bookings of the same room never overlap. Each
    // new stay starts (b / rooms + r) % 4 days after that.
    QList<QDate> next(rooms, firstDay);
    QList<QPair<QDate, int>> stays; // first night and nights of each booking
    for (int b = 0; b < bookings; ++b) {
        const int r = b % rooms;
        // For example, with 10 rooms, booking 13 is room 3, lasts 1 + (91 + 3) % 7 = 4 nights and
        // starts (1 + 3) % 4 = 0 days after the room's previous stay.
        const int nights = 1 + (b * 7 + r) % 7;
        const QDate first = next[r].addDays((b / rooms + r) % 4);
        const QDate last = first.addDays(nights - 1);
        next[r] = last.addDays(1);
        const int posti = 1 + b % 5;
        db.execute(
            QStringLiteral("INSERT INTO alb_prenotazioni (data, datainizio, datafine, camera, "
                           "posti, riferimento, idospite, prezzogiorno, sconto, daconfermare, "
                           "flgtest, arrivato, nonpronta, idpensione, status) VALUES (?, ?, ?, ?, "
                           "?, ?, 0, ?, 0, ?, ?, ?, ?, ?, ?)"),
            {dialect.date(first.addDays(-10)), dialect.date(first), dialect.date(last),
             QString::number(101 + r), posti, QStringLiteral("PRENOTAZIONE %1").arg(b + 1),
             QStringLiteral("%1.00").arg(30 + 20 * posti), b % 10 == 0, b % 97 == 0, true, false,
             b % 3, b % 5 == 0 ? QStringLiteral("P") : QString()});
        stays.append({first, nights});
    }
    // The charges, a few hundred rows per statement.
    constexpr int kPerStatement = 200;
    int bill = 0;
    // Charges are written kPerStatement at a time, eight parameters each. Charge c belongs to
    // booking c % bookings and falls on night (c / bookings) % nights of that stay, so its date
    // always lies within the stay.
    for (int start = 0; start < charges; start += kPerStatement) {
        QString sql = QStringLiteral("INSERT INTO alb_prenotazioniadd (idprenotazione, data, "
                                     "codart, desart, quantita, importo, totale, idconto) VALUES ");
        QVariantList params;
        for (int c = start; c < std::min(charges, start + kPerStatement); ++c) {
            const int b = c % bookings;
            const auto& [first, nights] = stays.at(b);
            // Kind 0 is a meal with quantity 1 and its own increasing account number in idconto.
            // Kind 1 is laundry, and kinds 2 and 3 are both bar charges whose total is price ×
            // quantity with idconto 0.
            const int kind = c % 4;
            const int quantity = 1 + c % 3;
            const int price = kind == 0 ? 25 + c % 40 : 3 + c % 9;
            sql += (c == start ? QStringLiteral("(") : QStringLiteral(", (")) +
                   QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?)");
            params << b + 1 << dialect.date(first.addDays((c / bookings) % nights))
                   << (kind == 0   ? QStringLiteral("PASTI")
                       : kind == 1 ? QStringLiteral("LAVANDERIA")
                                   : QStringLiteral("BAR"))
                   << (kind == 0 ? QStringLiteral("PASTO %1 COPERTI").arg(quantity + 1)
                                 : QStringLiteral("ADDEBITO %1").arg(c + 1))
                   << (kind == 0 ? 1 : quantity) << QStringLiteral("%1.00").arg(price)
                   << QStringLiteral("%1.00").arg(kind == 0 ? price : price * quantity)
                   << (kind == 0 ? ++bill : 0);
        }
        db.execute(sql, params);
    }
    tx.commit();
    db.execute(QStringLiteral("ANALYZE"));
}

} // namespace velmora::bench

// ---- The guests of a hotel of some years

namespace velmora::bench {

namespace {

const char* const kSurnames[] = {
    "ROSSI",   "RUSSO",   "FERRARI",    "ESPOSITO", "BIANCHI",    "ROMANO",  "COLOMBO",
    "RICCI",   "MARINO",  "GRECO",      "BRUNO",    "GALLO",      "CONTI",   "DE LUCA",
    "MANCINI", "COSTA",   "GIORDANO",   "RIZZO",    "LOMBARDI",   "MORETTI", "BARBIERI",
    "FONTANA", "SANTORO", "MARIANI",    "RINALDI",  "CARUSO",     "FERRARA", "GALLI",
    "MARTINI", "LEONE",   "LONGO",      "GENTILE",  "MARTINELLI", "VITALE",  "LOMBARDO",
    "SERRA",   "COPPOLA", "DE SANTIS",  "D'ANGELO", "MARCHETTI",  "PARISI",  "VILLA",
    "CONTE",   "FERRO",   "FABBRI",     "BIANCO",   "MARINI",     "GRASSO",  "VALENTINI",
    "MESSINA", "SALA",    "DE ANGELIS", "GATTI",    "PELLEGRINI", "PALUMBO", "SANNA",
    "FARINA",  "RIVA",    "MONTI",      "CATTANEO", "MORELLI",    "AMATO",   "SILVESTRI",
    "MAZZA",   "TESTA",   "DELL'ORTO",  "ORLANDO",  "GUERRA",     "NERI",    "CARBONE"};
const char* const kMen[] = {"MARCO",   "ALESSANDRO", "GIUSEPPE", "FRANCESCO", "LUCA",
                            "ANDREA",  "GIOVANNI",   "ROBERTO",  "STEFANO",   "PAOLO",
                            "MATTEO",  "LORENZO",    "DAVIDE",   "SIMONE",    "ANTONIO",
                            "MASSIMO", "FABIO",      "RICCARDO", "PIETRO",    "TOMMASO"};
const char* const kWomen[] = {"GIULIA", "FRANCESCA", "CHIARA",   "SARA",   "MARTINA",
                              "ANNA",   "VALENTINA", "ELENA",    "LAURA",  "ALESSIA",
                              "SILVIA", "FEDERICA",  "ELISA",    "PAOLA",  "GIORGIA",
                              "MARIA",  "SOFIA",     "BEATRICE", "MONICA", "ROBERTA"};
const struct {
    const char* town;
    const char* province;
    const char* postcode;
    const char* cadastre;
} kTowns[] = {{"ROMA", "RM", "00185", "H501"},    {"MILANO", "MI", "20121", "F205"},
              {"NAPOLI", "NA", "80133", "F839"},  {"TORINO", "TO", "10121", "L219"},
              {"PALERMO", "PA", "90133", "G273"}, {"GENOVA", "GE", "16121", "D969"},
              {"BOLOGNA", "BO", "40121", "A944"}, {"FIRENZE", "FI", "50122", "D612"},
              {"BARI", "BA", "70121", "A662"},    {"CATANIA", "CT", "95121", "C351"},
              {"VENEZIA", "VE", "30121", "L736"}, {"VERONA", "VR", "37121", "L781"},
              {"MESSINA", "ME", "98122", "F158"}, {"PADOVA", "PD", "35121", "G224"},
              {"TRIESTE", "TS", "34121", "L424"}, {"BRESCIA", "BS", "25121", "B157"},
              {"PARMA", "PR", "43121", "G337"},   {"PRATO", "PO", "59100", "G999"},
              {"MODENA", "MO", "41121", "F257"},  {"REGGIO EMILIA", "RE", "42121", "H223"},
              {"PERUGIA", "PG", "06121", "G478"}, {"LIVORNO", "LI", "57123", "E625"},
              {"RAVENNA", "RA", "48121", "H199"}, {"CAGLIARI", "CA", "09124", "B354"},
              {"FOGGIA", "FG", "71121", "D643"},  {"RIMINI", "RN", "47921", "H294"},
              {"SALERNO", "SA", "84121", "H703"}, {"FERRARA", "FE", "44121", "D548"},
              {"SASSARI", "SS", "07100", "I452"}, {"LATINA", "LT", "04100", "E472"},
              {"MONZA", "MB", "20900", "F704"},   {"PESCARA", "PE", "65121", "G482"},
              {"BERGAMO", "BG", "24121", "A794"}, {"TRENTO", "TN", "38122", "L378"},
              {"VICENZA", "VI", "36100", "L840"}, {"BOLZANO", "BZ", "39100", "A952"},
              {"NOVARA", "NO", "28100", "F952"},  {"PIACENZA", "PC", "29121", "G535"},
              {"ANCONA", "AN", "60121", "A271"},  {"UDINE", "UD", "33100", "L483"}};
const char* const kStreets[] = {"VIA ROMA",      "VIA GARIBALDI", "CORSO ITALIA", "VIA MAZZINI",
                                "VIA VERDI",     "PIAZZA DANTE",  "VIA CAVOUR",   "VIALE EUROPA",
                                "VIA DEI MILLE", "VIA MARCONI"};

// Only upper-case vowels count, which matches the upper-case names and surnames used here.
bool isVowel(QChar c) {
    return QStringLiteral("AEIOU").contains(c);
}

// The three letters of a surname or name in the tax code.
QString taxLetters(const QString& word, bool name) {
    QString consonants;
    QString vowels;
    for (const QChar c : word) {
        if (!c.isLetter()) {
            continue;
        }
        (isVowel(c) ? vowels : consonants) += c;
    }
    if (name && consonants.size() >= 4) {
        consonants = consonants.left(1) + consonants.mid(2, 2);
    }
    return (consonants + vowels + QStringLiteral("XXX")).left(3);
}

// A tax code of the person: the check character is the one the check accepts.
QString taxCode(const QString& surname, const QString& name, const QDate& born, bool woman,
                const char* cadastre) {
    static const char months[] = "ABCDEHLMPRST";
    const QString body =
        taxLetters(surname, false) + taxLetters(name, true) +
        QStringLiteral("%1").arg(born.year() % 100, 2, 10, QLatin1Char('0')) +
        QLatin1Char(months[born.month() - 1]) +
        QStringLiteral("%1").arg(born.day() + (woman ? 40 : 0), 2, 10, QLatin1Char('0')) +
        QLatin1String(cadastre);
    for (char check = 'A'; check <= 'Z'; ++check) {
        if (input::TaxCodeCheck(body + QLatin1Char(check)).isEmpty()) {
            return body + QLatin1Char(check);
        }
    }
    return {};
}

} // namespace

// Surnames cycle with index % surnames. The sex flips after each full pass over the surnames, and
// the first name advances every two passes. An apostrophe in the surname is replaced by QChar(96).
QString guestName(int index) {
    const int surnames = static_cast<int>(std::size(kSurnames));
    const int names = static_cast<int>(std::size(kMen));
    const bool woman = (index / surnames) % 2 == 1;
    const char* name =
        woman ? kWomen[(index / surnames / 2) % names] : kMen[(index / surnames / 2) % names];
    // Names and surnames repeat; the number tells the people apart.
    return QString::fromLatin1(kSurnames[index % surnames]).replace(QLatin1Char('\''), QChar(96)) +
           QLatin1Char(' ') + QLatin1String(name);
}

// Everything is written in one transaction through a BatchInsert. The inner block makes its
// destructor flush the last partial batch before commit.
void addGuests(Database& db, int count) {
    const int surnames = static_cast<int>(std::size(kSurnames));
    const int towns = static_cast<int>(std::size(kTowns));
    Transaction tx(db);
    {
        BatchInsert guests(
            db, QStringLiteral("albergo_clienti"),
            {QStringLiteral("nominativo"), QStringLiteral("indirizzo"), QStringLiteral("cap"),
             QStringLiteral("citta"), QStringLiteral("provincia"), QStringLiteral("nazione"),
             QStringLiteral("natoa"), QStringLiteral("datanascita"), QStringLiteral("cittadinanza"),
             QStringLiteral("tipodocumento"), QStringLiteral("numerodocumento"),
             QStringLiteral("telefono"), QStringLiteral("cellulare1"),
             QStringLiteral("codicefiscale"), QStringLiteral("fascia")});
        for (int i = 0; i < count; ++i) {
            const bool woman = (i / surnames) % 2 == 1;
            const QString full = guestName(i);
            const QString surname = QLatin1String(kSurnames[i % surnames]);
            // The first name is the word after the last space, which works for surnames that
            // contain spaces because first names have none.
            const QString name = full.mid(full.lastIndexOf(QLatin1Char(' ')) + 1);
            const auto& home = kTowns[(i * 7) % towns];
            const auto& birth = kTowns[(i * 13) % towns];
            // Birth dates are 1940-01-01 plus (i × 7919) modulo 65 × 365 days. Home and birth
            // towns use different strides over the town list, so they usually differ.
            const QDate born = QDate(1940, 1, 1).addDays((i * 7919) % (365 * 65));
            guests.add(
                {full,
                 QStringLiteral("%1 %2").arg(QLatin1String(kStreets[i % 10])).arg(1 + i % 150),
                 QLatin1String(home.postcode), QLatin1String(home.town),
                 QLatin1String(home.province), QStringLiteral("I"), QLatin1String(birth.town),
                 db.dialect().date(born), QStringLiteral("ITALIANA"), QString::number(1 + i % 3),
                 QStringLiteral("AX%1").arg(i, 7, 10, QLatin1Char('0')),
                 QStringLiteral("0%1 %2").arg(2 + i % 8).arg(100000 + (i * 37) % 900000),
                 QStringLiteral("3%1%2").arg(20 + i % 80).arg(1000000 + (i * 91) % 9000000),
                 taxCode(surname, name, born, woman, birth.cadastre), i % 5});
        }
    }
    tx.commit();
    // On PostgreSQL only the guest table is analyzed; SQLite analyzes the whole database.
    if (db.dialect().isPostgres()) {
        db.execute(QStringLiteral("ANALYZE albergo_clienti"));
    } else {
        db.execute(QStringLiteral("ANALYZE"));
    }
}

// ---- Sales documents

namespace {

struct ReceiptVat {
    const char* code;
    int rate;
    const char* description;
};
constexpr ReceiptVat kReceiptVat[] = {
    {"04", 4, "IVA 4%"}, {"10", 10, "IVA 10%"}, {"22", 22, "IVA 22%"}};

} // namespace

// Writes the three VAT codes, document type R1 and payment CONT, which are the values receipt()
// uses, so a document built there refers to existing records.
void addDocumentSetup(Database& db) {
    Transaction tx(db);
    for (const ReceiptVat& vat : kReceiptVat) {
        db.insertRecord(QStringLiteral("Codiva"),
                        {{QStringLiteral("Codice"), QLatin1String(vat.code)},
                         {QStringLiteral("Aliquota"), Decimal(vat.rate).toVariant()},
                         {QStringLiteral("Descrizione"), QLatin1String(vat.description)}});
    }
    db.insertRecord(QStringLiteral("Tipodoc"),
                    {{QStringLiteral("Codice"), QStringLiteral("R1")},
                     {QStringLiteral("Descrizione"), QStringLiteral("RICEVUTA RISTORANTE")},
                     {QStringLiteral("Nomereport"), QStringLiteral("ricevuta.rpt")}});
    db.insertRecord(QStringLiteral("Pagamenti"),
                    {{QStringLiteral("codice"), QStringLiteral("CONT")},
                     {QStringLiteral("descrizione"), QStringLiteral("CONTANTI")},
                     {QStringLiteral("TipoPagamento"), QStringLiteral("C")},
                     {QStringLiteral("ChkAttivoRistorante"), true}});
    tx.commit();
}

// Builds a receipt of `lines` lines for bill `bill`, using the same code, price and quantity
// pattern as addFortyLineBill. VAT codes cycle over 04, 10 and 22. Totals come from
// documents::documentTotals with two covers at 2 and the rate table built from kReceiptVat. The
// numbering is marked new in series R1.
ReceiptToSave receipt(int lines, int bill) {
    ReceiptToSave out;
    QHash<QString, documents::VatRate> rates;
    for (const ReceiptVat& vat : kReceiptVat) {
        rates.insert(QLatin1String(vat.code),
                     {Decimal(vat.rate), QLatin1String(vat.description), QString()});
    }
    for (int i = 0; i < lines; ++i) {
        documents::WorkLine line;
        line.id = i + 1;
        line.idtesta = bill;
        line.codart = QStringLiteral("%1").arg(i * 9 + 1, 7, 10, QLatin1Char('0'));
        line.desart = QStringLiteral("PIATTO %1").arg(i * 9 + 1);
        line.quantita = Decimal(1 + i % 2);
        line.prezzoUn = Decimal(5 + i % 30);
        line.totale = line.quantita * line.prezzoUn;
        line.codiva = QLatin1String(kReceiptVat[i % 3].code);
        line.unmis = QStringLiteral("NR");
        out.lines.append(line);
    }
    documents::DocumentToPost& d = out.document;
    d.origin = documents::Origin::Restaurant;
    d.type = QStringLiteral("R1");
    d.year = QStringLiteral("2026");
    d.date = QDate(2026, 12, 12);
    d.payment = QStringLiteral("CONT");
    d.time = QStringLiteral("20:30");
    d.sourceId = bill;
    d.covers = 2;
    d.coverPrice = Decimal(2);
    d.defaultVat = QStringLiteral("10");
    d.totals = documents::documentTotals(out.lines, d.covers, d.coverPrice, Decimal(), rates);
    out.numbering.isNew = true;
    out.numbering.series = {QStringLiteral("R1"), false};
    return out;
}

// VELMORA_BENCH_PG takes precedence, and VELMORA_TEST_PG is used only when the former is unset or
// empty.
QString benchServer() {
    const QString bench = qEnvironmentVariable("VELMORA_BENCH_PG");
    return bench.isEmpty() ? qEnvironmentVariable("VELMORA_TEST_PG") : bench;
}

// Returns a restaurant database that is built once for each (server, bills, lastDay) and reused
// afterwards. The first insertion into an empty cache registers a step that clears it at runAtEnd,
// so the databases are closed, and on a server dropped, before static destruction. The returned
// reference stays valid only until then.
Database& sharedRestaurant(bool server, int bills, const QDate& lastDay) {
    static std::map<std::tuple<bool, int, QDate>, std::unique_ptr<BenchDatabase>> made;
    if (made.empty()) {
        atEnd([] { made.clear(); });
    }
    auto& slot = made[{server, bills, lastDay}];
    if (!slot) {
        slot = std::make_unique<BenchDatabase>(server ? benchServer() : QString());
        // The SQLite file is switched to write-ahead logging before it is filled.
        if (!server) {
            slot->db().useWriteAheadLog();
        }
        addRestaurant(slot->db(), bills, lastDay);
    }
    return slot->db();
}

} // namespace velmora::bench
