#include "data_generator.h"

#include "frame/database.h"
#include "frame/decimal.h"
#include "frame/schema.h"
#include "restaurant/bill_totals.h"

#include <QCoreApplication>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <atomic>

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

BenchDatabase::BenchDatabase() {
    QString location;
    if (onPostgres()) {
        name_ = QStringLiteral("vb_%1_%2")
                    .arg(QCoreApplication::applicationPid())
                    .arg(benchDatabases.fetch_add(1));
        auto admin = Database::open(serverUri());
        admin->execute(QStringLiteral("CREATE DATABASE ") + name_);
        QUrl url(serverUri());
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
            auto admin = Database::open(serverUri());
            admin->execute(QStringLiteral("DROP DATABASE IF EXISTS ") + name_ +
                           QStringLiteral(" WITH (FORCE)"));
        } catch (...) {
        }
    }
}

} // namespace velmora::bench
