#include "data_generator.h"

#include "frame/database.h"
#include "frame/decimal.h"
#include "frame/schema.h"
#include "restaurant/bill_totals.h"

#include <QCoreApplication>
#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <atomic>
#include <vector>

namespace velmora::bench {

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
    constexpr int kRowsPerStatement = 200;
    for (qsizetype start = 0; start < rows.size(); start += kRowsPerStatement) {
        QStringList marks;
        QVariantList params;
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

} // namespace

namespace {
std::vector<std::function<void()>>& endSteps() {
    static std::vector<std::function<void()>> steps;
    return steps;
}
} // namespace

void atEnd(std::function<void()> step) {
    endSteps().push_back(std::move(step));
}

void runAtEnd() {
    for (auto& step : endSteps()) {
        step();
    }
    endSteps().clear();
}

void addRestaurant(Database& db, int bills, const QDate& lastDay) {
    const bool pg = db.dialect().isPostgres();
    const int days = (bills + kBillsPerDay - 1) / kBillsPerDay;
    const QDate firstDay = lastDay.addDays(1 - days);
    addDishes(db, 400);
    Transaction tx(db);
    for (int hall = 1; hall <= 3; ++hall) {
        db.execute(QStringLiteral("INSERT INTO multicodici (gruppo, codice, descrizione) VALUES "
                                  "('SAL', ?, ?)"),
                   {QString::number(hall), QStringLiteral("SALA %1").arg(hall)});
        for (int table = 1; table <= 20; ++table) {
            db.execute(QStringLiteral("INSERT INTO multicodici (gruppo, codice, descrizione, "
                                      "sala) VALUES ('TAV', ?, ?, ?)"),
                       {QStringLiteral("%1").arg(table, 3, 10, QLatin1Char('0')),
                        QStringLiteral("Tavolo %1").arg(table), QString::number(hall)});
        }
    }
    db.execute(QStringLiteral("INSERT INTO piacon (mastro, codice, rifconto, ragsoc) VALUES "
                              "('0201', '0001', '02010001', 'CLIENTE DI PROVA SRL')"));

    // Helper tables the statements below join; dropped at the end.
    const QString integer = pg ? QStringLiteral("integer") : QStringLiteral("INTEGER");
    const QString text = pg ? QStringLiteral("text") : QStringLiteral("TEXT");
    const QString money = pg ? QStringLiteral("numeric(19,4)") : QStringLiteral("NUMERIC");
    const QString date = pg ? QStringLiteral("date") : QStringLiteral("DATE");
    db.execute(QStringLiteral("CREATE TABLE bench_days (n %1, giorno %2)").arg(integer, date));
    db.execute(QStringLiteral("CREATE TABLE bench_slots (k %1)").arg(integer));
    db.execute(
        QStringLiteral("CREATE TABLE bench_tables (k %1, sala %2, tavolo %2)").arg(integer, text));
    db.execute(
        QStringLiteral("CREATE TABLE bench_times (k %1, orario %2, poc %2)").arg(integer, text));
    db.execute(QStringLiteral("CREATE TABLE bench_amounts (k %1, importo %2)").arg(integer, money));
    db.execute(QStringLiteral("CREATE TABLE bench_dishes (k %1, codart %2, desart %2, prezzo %3)")
                   .arg(integer, text, money));
    QList<QVariantList> rows;
    for (int n = 0; n < days; ++n) {
        rows.append({n, db.dialect().date(firstDay.addDays(n))});
    }
    fill(db, QStringLiteral("bench_days"), 2, rows);
    rows.clear();
    for (int k = 0; k < kBillsPerDay; ++k) {
        rows.append(QVariantList{k});
    }
    fill(db, QStringLiteral("bench_slots"), 1, rows);
    rows.clear();
    for (int k = 0; k < 60; ++k) {
        rows.append({k, QString::number(1 + k / 20),
                     QStringLiteral("%1").arg(1 + k % 20, 3, 10, QLatin1Char('0'))});
    }
    fill(db, QStringLiteral("bench_tables"), 3, rows);
    rows.clear();
    // Twelve lunch and twelve dinner times; the meal is the one they give.
    for (int k = 0; k < 24; ++k) {
        const int hour = k < 12 ? 12 + k / 4 : 19 + (k - 12) / 4;
        const QString time =
            QStringLiteral("%1:%2").arg(hour).arg((k % 4) * 15, 2, 10, QLatin1Char('0'));
        rows.append({k, time, hour > 17 ? QStringLiteral("C") : QStringLiteral("P")});
    }
    fill(db, QStringLiteral("bench_times"), 3, rows);
    rows.clear();
    for (int k = 0; k < 20; ++k) {
        rows.append({k, (Decimal(18 + 7 * k) + Decimal::fromUnits(5000 * (k % 2))).toVariant()});
    }
    fill(db, QStringLiteral("bench_amounts"), 2, rows);
    rows.clear();
    int k = 0;
    for (const auto& dish : db.selectRows(
             QStringLiteral("SELECT codart, desart, prezzo1 FROM articoli ORDER BY codart"))) {
        rows.append(
            {k++, dish.value(0), dish.value(1), Decimal::fromVariant(dish.value(2)).toVariant()});
    }
    fill(db, QStringLiteral("bench_dishes"), 4, rows);

    // Nine bills in ten have their document; of the others one in four is
    // charged to a room, one in four waits after its pre-bill, the rest are open.
    const QString year = pg ? QStringLiteral("to_char(b.giorno, 'YYYY')")
                            : QStringLiteral("strftime('%Y', b.giorno)");
    const QString number = pg ? QStringLiteral("lpad((b.n + 1)::text, 8, '0')")
                              : QStringLiteral("substr('00000000' || (b.n + 1), -8)");
    const QString type =
        QStringLiteral("CASE WHEN b.n % 13 = 0 THEN 'O1' WHEN b.n % 7 = 0 THEN 'F1' ELSE 'R1' END");
    db.execute(
        QStringLiteral(
            "INSERT INTO risto_contitesta (id, data, orario, tavolo, sala, cameriere, coperti, "
            "riferimento, note, codconto, camera, flagtest, prezzocoperti, rifdoc, totale, "
            "totsconto, apagare, percserv, totservizio, tipopagamento, idprenotazione, codpag, "
            "poc, idospite) "
            "SELECT b.n + 1, b.giorno, tm.orario, tb.tavolo, tb.sala, 'MARCO', 2 + b.n % 5, '', "
            "'', CASE WHEN b.n % 17 = 0 THEN '02010001' ELSE '' END, "
            "CASE WHEN b.n % 10 = 0 AND b.n % 40 = 0 THEN '101' ELSE '' END, false, 2.5, "
            "CASE WHEN b.n % 10 <> 0 THEN %1 || %2 || %3 WHEN b.n % 40 = 0 THEN 'ALBERGO' "
            "WHEN b.n % 20 = 0 THEN 'PRE-CONTO' ELSE '' END, "
            "a.importo, 0, a.importo, 0, 0, 0, CASE WHEN b.n % 40 = 0 THEN 1 + b.n % 50 ELSE 0 "
            "END, CASE WHEN b.n % 10 = 0 THEN '' WHEN b.n % 3 = 0 THEN 'POS1' ELSE 'CONT' END, "
            "tm.poc, 0 "
            "FROM (SELECT d.n * %4 + s.k - %5 AS n, d.giorno FROM bench_days d CROSS JOIN "
            "bench_slots s) b JOIN bench_tables tb ON tb.k = b.n % 60 JOIN bench_times tm ON "
            "tm.k = b.n % 24 JOIN bench_amounts a ON a.k = b.n % 20 WHERE b.n >= 0")
            .arg(year, type, number)
            .arg(kBillsPerDay)
            // The first day is the one with fewer bills: the last is a whole day.
            .arg(days * kBillsPerDay - bills));
    db.execute(QStringLiteral(
        "INSERT INTO tabfat01 (tipdoc, anndoc, numdoc, datdoc, rifdoc, webid, numbol, codpag, "
        "totaledoc) SELECT substr(rifdoc, 5, 2), substr(rifdoc, 1, 4), id, data, rifdoc, id, 0, "
        "codpag, apagare FROM risto_contitesta WHERE rifdoc LIKE '20%'"));
    db.execute(QStringLiteral(
        "INSERT INTO risto_contiriga (idtesta, codart, desart, portata, note, prezzoun, quantita, "
        "sconto, totale, flgmezzaporzione, macrocateg, pesogr) "
        "SELECT t.id, d.codart, d.desart, 1 + s.k % 4, '', d.prezzo, 1, 0, d.prezzo, false, '', 0 "
        "FROM risto_contitesta t JOIN bench_slots s ON s.k < 6 + CASE WHEN t.id % 3 = 0 THEN 2 "
        "ELSE 0 END JOIN bench_dishes d ON d.k = (t.id * 7 + s.k * 13) % 400"));
    for (const char* helper : {"bench_days", "bench_slots", "bench_tables", "bench_times",
                               "bench_amounts", "bench_dishes"}) {
        db.execute(QStringLiteral("DROP TABLE ") + QLatin1String(helper));
    }
    if (pg) {
        db.selectValue(QStringLiteral("SELECT setval(pg_get_serial_sequence('risto_contitesta', "
                                      "'id'), max(id)) FROM risto_contitesta"));
    }
    tx.commit();
    db.execute(pg ? QStringLiteral("VACUUM ANALYZE") : QStringLiteral("ANALYZE"));
}

} // namespace velmora::bench

// ---- A restaurant of some years

namespace velmora::bench {

namespace {

// Rows added a batch at a time: one statement of many VALUES.
class BatchInsert {
public:
    BatchInsert(Database& db, QString table, QStringList columns)
        : db_(db), table_(std::move(table)), columns_(std::move(columns)),
          batch_(std::max<int>(1, 1000 / static_cast<int>(columns_.size()))) {}
    ~BatchInsert() { flush(); }

    void add(const QVariantList& row) {
        values_ += row;
        if (++rows_ == batch_) {
            flush();
        }
    }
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

// Explicit ids were written: a PostgreSQL counter goes on after them.
void continueCounter(Database& db, const QString& table) {
    if (db.dialect().isPostgres()) {
        db.execute(QStringLiteral("SELECT setval(pg_get_serial_sequence('") + table +
                   QStringLiteral("', 'id'), (SELECT max(id) FROM ") + table +
                   QStringLiteral("))"));
    }
}

Decimal wholePrice(int dish) {
    return Decimal(5 + dish % 40) + *Decimal::parse(QStringLiteral("0.50"));
}

Decimal halfPrice(int dish) {
    return Decimal(3 + dish % 20);
}

} // namespace

void addRestaurant(Database& db, const RestaurantShape& shape) {
    addDishes(db, shape.dishes);
    Transaction tx(db);
    {
        BatchInsert codes(db, QStringLiteral("multicodici"),
                          {QStringLiteral("gruppo"), QStringLiteral("codice"),
                           QStringLiteral("descrizione"), QStringLiteral("sala")});
        for (int hall = 1; hall <= shape.halls; ++hall) {
            codes.add({QStringLiteral("SAL"), QString::number(hall),
                       QStringLiteral("SALA %1").arg(hall), QString()});
            for (int t = 1; t <= shape.tablesPerHall; ++t) {
                const QString table = QStringLiteral("%1").arg((hall - 1) * shape.tablesPerHall + t,
                                                               3, 10, QLatin1Char('0'));
                codes.add({QStringLiteral("TAV"), table, QStringLiteral("Tavolo ") + table,
                           QString::number(hall)});
            }
        }
        for (int w = 1; w <= 6; ++w) {
            codes.add({QStringLiteral("ADD"), QString::number(w),
                       QStringLiteral("CAMERIERE %1").arg(w), QString()});
        }
    }
    BatchInsert headers(
        db, QStringLiteral("risto_contitesta"),
        {QStringLiteral("id"), QStringLiteral("data"), QStringLiteral("orario"),
         QStringLiteral("tavolo"), QStringLiteral("sala"), QStringLiteral("cameriere"),
         QStringLiteral("coperti"), QStringLiteral("riferimento"), QStringLiteral("flagtest"),
         QStringLiteral("prezzocoperti"), QStringLiteral("poc"), QStringLiteral("rifdoc"),
         QStringLiteral("codpag"), QStringLiteral("idprenotazione"), QStringLiteral("totale"),
         QStringLiteral("totsconto"), QStringLiteral("apagare"), QStringLiteral("percserv"),
         QStringLiteral("totservizio")});
    BatchInsert lines(db, QStringLiteral("risto_contiriga"),
                      {QStringLiteral("id"), QStringLiteral("idtesta"), QStringLiteral("codart"),
                       QStringLiteral("desart"), QStringLiteral("portata"),
                       QStringLiteral("prezzoun"), QStringLiteral("quantita"),
                       QStringLiteral("totale"), QStringLiteral("flgmezzaporzione"),
                       QStringLiteral("pesogr")});
    BatchInsert documents(db, QStringLiteral("tabfat01"),
                          {QStringLiteral("id"), QStringLiteral("tipdoc"), QStringLiteral("anndoc"),
                           QStringLiteral("numdoc"), QStringLiteral("datdoc"),
                           QStringLiteral("rifdoc"), QStringLiteral("webid"),
                           QStringLiteral("codpag"), QStringLiteral("totaledoc")});
    static const char* const types[] = {"R1", "R1", "R1", "R1", "R1", "R1", "R1", "F1", "O1"};
    static const char* const payments[] = {"CONT", "CONT", "POS1", "POS2", "ASS"};
    static const int lineCounts[] = {4, 7, 9};
    QHash<QString, int> numbers; // the last number of each type and year
    const Decimal coverPrice(2);
    const QDate firstDay = shape.lastDay.addDays(1 - shape.days);
    int lineId = 0;
    int documentId = 0;
    for (int i = 0; i < shape.bills; ++i) {
        const int id = i + 1;
        const QDate day = firstDay.addDays(static_cast<qint64>(i) * shape.days / shape.bills);
        const bool lunch = i % 2 == 0;
        const int hour = lunch ? 12 + (i / 2) % 3 : 19 + (i / 2) % 4;
        const QString time = QStringLiteral("%1:%2")
                                 .arg(hour, 2, 10, QLatin1Char('0'))
                                 .arg((i * 7) % 60, 2, 10, QLatin1Char('0'));
        const int tableNumber = i % (shape.halls * shape.tablesPerHall);
        const QString table = QStringLiteral("%1").arg(tableNumber + 1, 3, 10, QLatin1Char('0'));
        const QString hall = QString::number(tableNumber / shape.tablesPerHall + 1);
        const int covers = 1 + i % 6;

        Decimal dishes;
        const int count = lineCounts[i % 3];
        for (int j = 0; j < count; ++j) {
            const int dish = (i * 7 + j * 13) % shape.dishes;
            const bool half = (i + j) % 11 == 0;
            const Decimal price = half ? halfPrice(dish) : wholePrice(dish);
            const Decimal quantity((i + j) % 5 == 0 ? 2 : 1);
            const Decimal total = bills::lineTotal(price, quantity, false, 0);
            dishes += total;
            lines.add({++lineId, id, QStringLiteral("%1").arg(dish + 1, 7, 10, QLatin1Char('0')),
                       QStringLiteral("PIATTO %1").arg(dish + 1), 1 + j * 3 / count,
                       price.toVariant(), quantity.toVariant(), total.toVariant(), half, 0});
        }
        const Decimal total = dishes + Decimal(covers) * coverPrice;

        QString state;
        QString payment;
        int booking = 0;
        if (day == shape.lastDay) {
            state = QString(); // today's bills are still open
        } else if (i % 100 < shape.documentPercent) {
            const QString type = QLatin1String(types[i % 9]);
            const QString year = QString::number(day.year());
            const int number = ++numbers[year + type];
            state = year + type + QStringLiteral("%1").arg(number, 8, 10, QLatin1Char('0'));
            payment = QLatin1String(payments[i % 5]);
            documents.add({++documentId, type, year, number, db.dialect().date(day), state, id,
                           payment, total.toVariant()});
        } else if (i % 10 == 0) {
            state = QStringLiteral("ALBERGO");
            booking = 1 + i % 50;
        } else {
            state = QStringLiteral("PRE-CONTO");
        }
        headers.add({id, db.dialect().date(day), time, table, hall,
                     QStringLiteral("CAMERIERE %1").arg(1 + i % 6), covers,
                     i % 4 == 0 ? QStringLiteral("CLIENTE %1").arg(i % 997) : QString(),
                     i % 250 == 0, coverPrice.toVariant(), bills::mealOf(hour), state, payment,
                     booking, total.toVariant(), 0, total.toVariant(), 0, 0});
    }
    headers.flush();
    lines.flush();
    documents.flush();
    continueCounter(db, QStringLiteral("risto_contitesta"));
    continueCounter(db, QStringLiteral("risto_contiriga"));
    continueCounter(db, QStringLiteral("tabfat01"));
    tx.commit();
    // A server that has run for years knows its tables: the planner's
    // statistics, as autovacuum would gather them.
    if (db.dialect().isPostgres()) {
        db.execute(QStringLiteral("ANALYZE"));
    }
}

namespace {

std::atomic<int> benchDatabases{0};

QString serverUri() {
    return qEnvironmentVariable("VELMORA_BENCH_PG");
}

} // namespace

bool BenchDatabase::onPostgres() {
    return !serverUri().isEmpty();
}

QString BenchDatabase::engineName() {
    return onPostgres() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
}

BenchDatabase::BenchDatabase() : BenchDatabase(serverUri()) {}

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
}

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

void addHotel(Database& db, int rooms, int bookings, const QDate& firstDay) {
    const SqlDialect& dialect = db.dialect();
    Transaction tx(db);
    QStringList marks;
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
    QList<QDate> next(rooms, firstDay);
    for (int b = 0; b < bookings; ++b) {
        const int r = b % rooms;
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
    }
    tx.commit();
    db.execute(QStringLiteral("ANALYZE"));
}

} // namespace velmora::bench
