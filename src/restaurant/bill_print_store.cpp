/*
 * Reads one bill for printing, writes the print copy into the temporary database, and records what
 * a print did to the bill. readBill returns untyped rows with every column as stored, plus the
 * unit and category of each dish on the bill; kitchenLines turns those rows into typed lines by
 * finding columns by name. writeCopy replaces any earlier copy in the temporary database. markSent
 * and markPreBilled write back to the main database, each in its own transaction.
 */
#include "restaurant/bill_print_store.h"

#include "frame/database.h"
#include "hotel/printing_copies_store.h"
#include "restaurant/bill_store.h"

#include <QSqlQuery>

namespace velmora::billprint {

namespace {

const QString kHeaders = QStringLiteral("risto_contitesta");
const QString kLines = QStringLiteral("risto_contiriga");

// A moment as the column takes it: to the millisecond, so that two tickets of
// one second stay apart.
QVariant momentValue(const QDateTime& when, const SqlDialect& dialect) {
    // Postgres takes the QDateTime itself; other dialects get ISO text with milliseconds, which
    // momentOf parses back.
    return dialect.isPostgres() ? QVariant(when) : QVariant(when.toString(Qt::ISODateWithMs));
}

// Inverse of momentValue. Null gives an invalid QDateTime, which KitchenLine reads as never sent;
// anything that is not a native datetime is parsed as ISO text.
QDateTime momentOf(const QVariant& value) {
    if (value.isNull()) {
        return {};
    }
    if (value.typeId() == QMetaType::QDateTime) {
        return value.toDateTime();
    }
    return QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
}

} // namespace

// Rows are read with the table definition's own column list, so positions are looked up by name,
// ignoring case. An unknown name throws rather than giving a bad index.
qsizetype BillRows::lineColumn(const QString& name) const {
    for (qsizetype i = 0; i < lineColumns.size(); ++i) {
        if (lineColumns[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    throw DbError(DbError::kGeneric, QStringLiteral("Stampa conto"),
                  QStringLiteral("Colonna sconosciuta: ") + name);
}

QList<KitchenLine> BillRows::kitchenLines() const {
    // All positions are resolved before the loop, so a missing column throws before any line is
    // built.
    const qsizetype id = lineColumn(QStringLiteral("id"));
    const qsizetype idtesta = lineColumn(QStringLiteral("idtesta"));
    const qsizetype codart = lineColumn(QStringLiteral("codart"));
    const qsizetype desart = lineColumn(QStringLiteral("desart"));
    const qsizetype portata = lineColumn(QStringLiteral("portata"));
    const qsizetype note = lineColumn(QStringLiteral("note"));
    const qsizetype prezzoun = lineColumn(QStringLiteral("prezzoun"));
    const qsizetype quantita = lineColumn(QStringLiteral("quantita"));
    const qsizetype totale = lineColumn(QStringLiteral("totale"));
    const qsizetype half = lineColumn(QStringLiteral("flgMezzaporzione"));
    const qsizetype pesogr = lineColumn(QStringLiteral("pesogr"));
    const qsizetype sent = lineColumn(QStringLiteral("InvioComanda"));
    const qsizetype print = lineColumn(QStringLiteral("ImprontaComanda"));
    const qsizetype changed = lineColumn(QStringLiteral("VariataComanda"));
    QList<KitchenLine> out;
    out.reserve(lines.size());
    for (const QVariantList& row : lines) {
        KitchenLine k;
        k.line.id = row[id].toInt();
        k.line.idtesta = row[idtesta].toInt();
        k.line.codart = row[codart].toString();
        k.line.desart = row[desart].toString();
        k.line.portata = row[portata].toInt();
        k.line.note = row[note].toString();
        k.line.prezzoun = Decimal::fromVariant(row[prezzoun]);
        k.line.quantita = Decimal::fromVariant(row[quantita]);
        k.line.totale = Decimal::fromVariant(row[totale]);
        k.line.flgMezzaporzione = row[half].toBool();
        k.line.pesogr = row[pesogr].toInt();
        k.sent = momentOf(row[sent]);
        k.sentPrint = row[print].toString();
        k.sentAsChanged = row[changed].toBool();
        out.append(k);
    }
    return out;
}

BillRows readBill(Database& db, int billId) {
    BillRows bill;
    bill.headerColumns = rowcopy::definition(kHeaders).columns;
    bill.header =
        rowcopy::readRows(db, kHeaders, bill.headerColumns, QStringLiteral("id = ?"), {billId});
    // No header row means the bill is gone. Lines and dishes are then left empty, so callers only
    // need to test header.
    if (bill.header.isEmpty()) {
        return bill;
    }
    // The kitchen reads the waiter's name; the bill keeps the waiter's code.
    for (qsizetype i = 0; i < bill.headerColumns.size(); ++i) {
        if (bill.headerColumns.at(i).name.compare(QLatin1String("cameriere"),
                                                  Qt::CaseInsensitive) == 0) {
            // Only the first header row is changed. The waiter's code is kept when multicodici has
            // no non-blank description for it.
            QVariant& waiter = bill.header[0][i];
            const QString name = db.selectValue(
                QStringLiteral("SELECT descrizione FROM multicodici WHERE gruppo = 'ADD' AND "
                               "codice = ? ORDER BY codice LIMIT 1"),
                {waiter.toString().trimmed()});
            if (!name.trimmed().isEmpty()) {
                waiter = name.trimmed();
            }
        }
    }
    bill.lineColumns = rowcopy::definition(kLines).columns;
    bill.lines = rowcopy::readRows(db, kLines, bill.lineColumns,
                                   QStringLiteral("idtesta = ? ORDER BY portata, id"), {billId});
    QSqlQuery q = db.exec(QStringLiteral("SELECT codart, unmis, catmerce FROM articoli WHERE "
                                         "codart IN (SELECT codart FROM risto_contiriga "
                                         "WHERE idtesta = ?) ORDER BY codart"),
                          {billId});
    while (q.next()) {
        // Keys are trimmed and upper-cased, as groupLines looks them up. When stored codes differ
        // only by case or spaces, the first in codart order wins.
        const QString code = q.value(0).toString().trimmed().toUpper();
        if (!bill.dishes.contains(code)) {
            bill.dishes.insert(code,
                               {q.value(1).toString().trimmed(), q.value(2).toString().trimmed()});
        }
    }
    return bill;
}

QList<QPair<QString, QString>> categories(Database& db) {
    QList<QPair<QString, QString>> out;
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT codice, descrizione FROM risto_categ ORDER BY codice"));
    while (q.next()) {
        out.append({q.value(0).toString(), q.value(1).toString()});
    }
    return out;
}

void writeCopy(Database& temp, const PrintCopy& copy) {
    Transaction tx(temp);
    // Emptying first, inside the same transaction, means the report never reads rows left by an
    // earlier print.
    printcopies::empty(temp);
    rowcopy::insertRows(temp, kHeaders, copy.headerColumns, copy.header);
    rowcopy::insertRows(temp, kLines, copy.lineColumns, copy.lines);
    for (const GroupedLine& g : copy.grouped) {
        temp.execute(QStringLiteral("INSERT INTO risto_raggrrigo (idtesta, codart, quantita, "
                                    "prezzoun, totale, desart, flgmezzaporzione, macrocateg) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                     {copy.billId, g.codart, g.quantita.toVariant(), g.prezzoun.toVariant(),
                      g.totale.toVariant(), g.desart, g.half,
                      g.macrocateg.isEmpty() ? QVariant() : QVariant(g.macrocateg)});
    }
    for (const auto& [code, description] : copy.categories) {
        temp.execute(QStringLiteral("INSERT INTO riep_catme (codice, descrizione) VALUES (?, ?)"),
                     {code, description});
    }
    tx.commit();
}

void markSent(Database& db, int billId, const QList<TicketLine>& lines,
              const QHash<int, QString>& prints, const QDateTime& when) {
    // Every line of one ticket gets the identical moment. ticketLines finds the last ticket as the
    // lines sharing the latest moment.
    const QVariant moment = momentValue(when, db.dialect());
    Transaction tx(db);
    for (const TicketLine& l : lines) {
        // The idtesta condition leaves out lines that moved to another bill meanwhile. A line with
        // no entry in prints is stored with an empty print, so it reads as changed next time.
        db.execute(QStringLiteral("UPDATE risto_contiriga SET inviocomanda = ?, "
                                  "improntacomanda = ?, variatacomanda = ? "
                                  "WHERE id = ? AND idtesta = ?"),
                   {moment, prints.value(l.id), l.changed, l.id, billId});
    }
    tx.commit();
}

bool markPreBilled(Database& db, int billId) {
    Transaction tx(db);
    // The header row is locked before the state is read, so the check and the update see the same
    // rifdoc. A missing bill returns false without committing.
    if (!db.selectRow(QStringLiteral("SELECT id FROM risto_contitesta WHERE id = ?") +
                          db.dialect().lockRows(),
                      {billId})) {
        return false;
    }
    const BillState state = bills::billState(db, billId);
    // An already pre-billed bill passes again; any other state refuses.
    if (state != BillState::Open && state != BillState::PreBilled) {
        return false;
    }
    db.execute(QStringLiteral("UPDATE risto_contitesta SET rifdoc = ? WHERE id = ?"),
               {billstate::toStored(BillState::PreBilled), billId});
    tx.commit();
    return true;
}

} // namespace velmora::billprint
