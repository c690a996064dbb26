// What must hold after the evening, read with plain statements.
#include "evening_load.h"
#include "frame/database.h"
#include "frame/decimal.h"
#include "frame/sql_dialect.h"

#include <QSqlRecord>
#include <map>

namespace velmora::evening {
namespace {

// Counts the breaks but keeps only the first five example texts; count lets one row stand for
// several breaks, as numbering passes its gaps plus duplicates.
void broken(Invariant& invariant, const QString& example, int count = 1) {
    invariant.breaks += count;
    if (invariant.examples.size() < 5) {
        invariant.examples << example;
    }
}

// Reads a money column as Decimal; every amount summed or compared below goes through it.
Decimal money(const QSqlRecord& row, int column) {
    return Decimal::fromVariant(row.value(column));
}

// Every bill's totals are its lines and covers, less its discount.
Invariant billTotals(Database& db, int firstBill) {
    Invariant out{QStringLiteral("bill totals equal their lines"), 0, {}};
    // The sum of line totals per bill, limited to ids above firstBill so bills left from earlier
    // runs are not checked.
    std::map<int, Decimal> dishes;
    for (const QSqlRecord& row :
         db.selectRows(QStringLiteral("SELECT idtesta, totale FROM risto_contiriga "
                                      "WHERE idtesta > ?"),
                       {firstBill})) {
        dishes[row.value(0).toInt()] += money(row, 1);
    }
    for (const QSqlRecord& row : db.selectRows(
             QStringLiteral("SELECT id, coperti, prezzocoperti, totsconto, totale, apagare "
                            "FROM risto_contitesta WHERE id > ?"),
             {firstBill})) {
        const int id = row.value(0).toInt();
        // A bill without lines has the totals of its opening until its first line.
        if (dishes.find(id) == dishes.end()) {
            continue;
        }
        const Decimal total = dishes[id] + Decimal(row.value(1).toInt()) * money(row, 2);
        if (money(row, 4) != total || money(row, 5) != total - money(row, 3)) {
            broken(out, QStringLiteral("bill %1: %2 stored, %3 from its lines")
                            .arg(id)
                            .arg(money(row, 4).toPlainString(), total.toPlainString()));
        }
    }
    return out;
}

// At most one document for a bill, and for a stay.
Invariant documentsPerSource(Database& db, int firstBill) {
    Invariant out{QStringLiteral("at most one document per bill or stay"), 0, {}};
    // Several tabfat01 rows sharing one webid above firstBill mean one bill was turned into more
    // than one document.
    for (const QSqlRecord& row :
         db.selectRows(QStringLiteral("SELECT webid, count(*) FROM tabfat01 WHERE webid > ? "
                                      "GROUP BY webid HAVING count(*) > 1"),
                       {firstBill})) {
        broken(out, QStringLiteral("bill %1: %2 documents")
                        .arg(row.value(0).toInt())
                        .arg(row.value(1).toInt()));
    }
    // Stays are checked across the whole table, not only after firstBill; numbol 0 is excluded, so
    // documents without a stay are never counted as duplicates.
    for (const QSqlRecord& row :
         db.selectRows(QStringLiteral("SELECT numbol, count(*) FROM tabfat01 WHERE numbol > 0 "
                                      "GROUP BY numbol HAVING count(*) > 1"))) {
        broken(out, QStringLiteral("stay %1: %2 documents")
                        .arg(row.value(0).toInt())
                        .arg(row.value(1).toInt()));
    }
    return out;
}

// The numbers of every type in the year: 1 to the count, none twice.
Invariant numbering(Database& db, const QDate& day) {
    Invariant out{QStringLiteral("document numbers without gaps or duplicates"), 0, {}};
    // Grouped by document type within the day's year, passed as a string for comparison with
    // anndoc.
    for (const QSqlRecord& row : db.selectRows(
             QStringLiteral("SELECT tipdoc, count(*), count(DISTINCT numdoc), min(numdoc), "
                            "max(numdoc) FROM tabfat01 WHERE anndoc = ? GROUP BY tipdoc"),
             {QString::number(day.year())})) {
        const int count = row.value(1).toInt();
        const int distinct = row.value(2).toInt();
        const int lowest = row.value(3).toInt();
        const int highest = row.value(4).toInt();
        // Numbers missing below the highest, and numbers given twice.
        const int gaps = highest - distinct;
        const int twice = count - distinct;
        if (gaps + twice > 0) {
            broken(out,
                   QStringLiteral("%1: %2 documents, %3 numbers, from %4 to %5")
                       .arg(row.value(0).toString().trimmed())
                       .arg(count)
                       .arg(distinct)
                       .arg(lowest)
                       .arg(highest),
                   gaps + twice);
        }
    }
    return out;
}

// Every charge is its bill's amount, on its bill's booking, and every bill
// charged to a room has its charge.
Invariant roomCharges(Database& db, int firstBill) {
    Invariant out{QStringLiteral("room charges match their bills"), 0, {}};
    for (const QSqlRecord& row :
         db.selectRows(QStringLiteral("SELECT a.idconto, a.idprenotazione, a.totale, t.id, "
                                      "t.idprenotazione, t.apagare FROM alb_prenotazioniadd a "
                                      "LEFT JOIN risto_contitesta t ON t.id = a.idconto "
                                      "WHERE a.idconto > ?"),
                       {firstBill})) {
        // The LEFT JOIN leaves t.id null when the charged bill does not exist; otherwise the
        // charge must sit on the bill's booking with the bill's apagare.
        if (row.value(3).isNull() || row.value(1).toInt() != row.value(4).toInt() ||
            money(row, 2) != money(row, 5)) {
            broken(out, QStringLiteral("bill %1: charged %2 to stay %3")
                            .arg(row.value(0).toInt())
                            .arg(money(row, 2).toPlainString())
                            .arg(row.value(1).toInt()));
        }
    }
    // The reverse direction: bills marked ALBERGO above firstBill with no charge row at all.
    for (const QSqlRecord& row :
         db.selectRows(QStringLiteral("SELECT t.id FROM risto_contitesta t WHERE t.id > ? AND "
                                      "t.rifdoc = 'ALBERGO' AND NOT EXISTS (SELECT 1 FROM "
                                      "alb_prenotazioniadd a WHERE a.idconto = t.id)"),
                       {firstBill})) {
        broken(out, QStringLiteral("bill %1: charged to a room without its charge")
                        .arg(row.value(0).toInt()));
    }
    return out;
}

Invariant bookingOverlaps(Database& db) {
    Invariant out{QStringLiteral("no bookings overlap"), 0, {}};
    // Overlap uses inclusive dates, so a departure on the day of another arrival in the same room
    // counts; a.id < b.id reports each pair once, and the check covers all bookings, not only this
    // evening's.
    for (const QSqlRecord& row : db.selectRows(
             QStringLiteral("SELECT a.id, b.id, a.camera FROM alb_prenotazioni a "
                            "JOIN alb_prenotazioni b ON a.camera = b.camera AND a.id < b.id "
                            "AND a.datainizio <= b.datafine AND b.datainizio <= a.datafine "
                            "WHERE a.id > 0 AND b.id > 0"))) {
        broken(out, QStringLiteral("room %1: bookings %2 and %3")
                        .arg(row.value(2).toString().trimmed())
                        .arg(row.value(0).toInt())
                        .arg(row.value(1).toInt()));
    }
    return out;
}

// Every receipt of the year printed once, its number the register's, none
// left in flight.
Invariant receipts(Database& db, const QDate& day, const QString& journal) {
    Invariant out{QStringLiteral("receipts printed once, none lost or in flight"), 0, {}};
    // The journal's view of each receipt; more than one printed number means the register printed
    // it again.
    const auto printed = printedReceipts(journal);
    for (const auto& [name, numbers] : printed) {
        if (numbers.size() > 1) {
            broken(out, name + QStringLiteral(" printed %1 times").arg(numbers.size()));
        }
    }
    // Receipts are the year's documents whose type starts with R; the fourth column counts
    // in-flight rows still pointing at the document's rifdoc.
    for (const QSqlRecord& row :
         db.selectRows(QStringLiteral("SELECT d.tipdoc, d.numdoc, d.vsord, (SELECT count(*) FROM "
                                      "risto_scontrini_in_corso s WHERE s.rifdoc = d.rifdoc) FROM "
                                      "tabfat01 d WHERE d.anndoc = ? AND d.tipdoc LIKE 'R%'"),
                       {QString::number(day.year())})) {
        // Built as trimmed type, a space and the number, such as "R1 37", the key form
        // printedReceipts uses.
        const QString name = row.value(0).toString().trimmed() + QLatin1Char(' ') +
                             QString::number(row.value(1).toInt());
        const QString number = row.value(2).toString().trimmed();
        const auto it = printed.find(name);
        // Checked in order: still in flight, then no stored number (telling whether the register
        // printed it), then a stored number the register never printed for it.
        if (row.value(3).toInt() > 0) {
            broken(out, name + QStringLiteral(" still in flight"));
        } else if (number.isEmpty()) {
            broken(out, name + (it == printed.end() ? QStringLiteral(" never printed")
                                                    : QStringLiteral(" printed, number lost")));
        } else if (it == printed.end() || !it->second.contains(number)) {
            broken(out, name + QStringLiteral(" has number ") + number +
                            QStringLiteral(", not the register's"));
        }
    }
    return out;
}

} // namespace

// Runs the six checks in this order and returns their results in the same order; each is a
// separate read with no state shared.
QList<Invariant> checkInvariants(Database& db, const QDate& day, int firstBill,
                                 const QString& journal) {
    return {billTotals(db, firstBill), documentsPerSource(db, firstBill),
            numbering(db, day),        roomCharges(db, firstBill),
            bookingOverlaps(db),       receipts(db, day, journal)};
}

} // namespace velmora::evening
