#include "restaurant/bill_moves_store.h"

#include "frame/database.h"
#include "restaurant/bill_printing.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace velmora::bills {

namespace {

// The earliest other bill of the day still open on the table; 0 when none.
// A bill whose document or room charge was made elsewhere may still have an
// empty state: it counts as closed, as everywhere else.
int openBillOn(Database& db, const BillHeader& moving, const QString& hall, const QString& table) {
    for (const QSqlRecord& row : db.selectRows(
             QStringLiteral("SELECT id FROM risto_contitesta WHERE data = ? AND sala = ? AND "
                            "tavolo = ? AND id <> ? AND (rifdoc IS NULL OR rifdoc = '') AND "
                            "(flagtest IS NULL OR flagtest = ?) ORDER BY orario, id"),
             {db.dialect().date(moving.data), hall, table, moving.id, false})) {
        const int id = row.value(0).toInt();
        if (billState(db, id) == BillState::Open) {
            return id;
        }
    }
    return 0;
}

bool tableExists(Database& db, const QString& hall, const QString& table) {
    return db
        .selectRow(QStringLiteral("SELECT codice FROM multicodici WHERE gruppo = 'TAV' AND sala = "
                                  "? AND codice = ?"),
                   {hall, table})
        .has_value();
}

// The lines and covers of one bill join another, open one; the emptied bill
// goes.
void join(Database& db, const BillHeader& from, int into) {
    db.execute(QStringLiteral("UPDATE risto_contiriga SET idtesta = ? WHERE idtesta = ?"),
               {into, from.id});
    db.execute(QStringLiteral("UPDATE risto_contitesta SET coperti = coperti + ?, totsconto = "
                              "COALESCE(totsconto, 0) + ? WHERE id = ?"),
               {from.coperti, from.totsconto.toVariant(), into});
    db.execute(QStringLiteral("DELETE FROM risto_contitesta WHERE id = ?"), {from.id});
    writeTotals(db, into);
}

// The stored kitchen print of a line; a sent line whose print still is the
// line's own stays unchanged for the kitchen once cut.
QString sentPrintOf(Database& db, int lineId) {
    return db.selectValue(
        QStringLiteral("SELECT improntacomanda FROM risto_contiriga WHERE id = ?"), {lineId});
}

// Cuts `moved` of the line off into a new line of the other bill; both keep
// the kitchen's marks.
void cutLine(Database& db, const BillLine& line, Decimal moved, int intoBill) {
    const Decimal movedTotal = line.totale.timesOver(moved, line.quantita, 2);
    BillLine kept = line;
    kept.quantita = line.quantita - moved;
    kept.totale = line.totale - movedTotal;
    BillLine cut = line;
    cut.quantita = moved;
    cut.totale = movedTotal;
    const QString print = sentPrintOf(db, line.id);
    const bool unchangedSinceSent = !print.isEmpty() && print == billprint::kitchenPrint(line);
    const QVariant cutPrint =
        unchangedSinceSent ? QVariant(billprint::kitchenPrint(cut)) : QVariant(print);
    const QVariant keptPrint =
        unchangedSinceSent ? QVariant(billprint::kitchenPrint(kept)) : QVariant(print);
    db.execute(
        QStringLiteral("INSERT INTO risto_contiriga (idtesta, codart, desart, portata, note, "
                       "prezzoun, quantita, sconto, totale, flgmezzaporzione, macrocateg, pesogr, "
                       "inviocomanda, improntacomanda, variatacomanda) SELECT ?, codart, desart, "
                       "portata, note, prezzoun, ?, sconto, ?, flgmezzaporzione, macrocateg, "
                       "pesogr, inviocomanda, ?, variatacomanda FROM risto_contiriga WHERE id = ?"),
        {intoBill, cut.quantita.toVariant(), cut.totale.toVariant(),
         print.isEmpty() ? QVariant() : cutPrint, line.id});
    db.execute(QStringLiteral("UPDATE risto_contiriga SET quantita = ?, totale = ?, "
                              "improntacomanda = ? WHERE id = ?"),
               {kept.quantita.toVariant(), kept.totale.toVariant(),
                print.isEmpty() ? QVariant() : keptPrint, line.id});
}

} // namespace

MoveResult moveToTable(Database& db, int billId, const QString& hall, const QString& table) {
    Transaction tx(db);
    // The bills are taken in the order of their numbers, so two
    // workstations moving bills towards each other's table do not wait on
    // each other for ever.
    const auto before = header(db, billId);
    if (!before) {
        return {MoveOutcome::BillMissing, 0};
    }
    const int candidate = openBillOn(db, *before, hall, table);
    for (const int id : {std::min(billId, candidate), std::max(billId, candidate)}) {
        if (id > 0 && !lockBill(db, id) && id == billId) {
            return {MoveOutcome::BillMissing, 0};
        }
    }
    if (billState(db, billId) != BillState::Open) {
        return {MoveOutcome::BillClosed, 0};
    }
    const auto bill = header(db, billId);
    if (!bill) {
        return {MoveOutcome::BillMissing, 0};
    }
    if (!tableExists(db, hall, table)) {
        return {MoveOutcome::NoSuchTable, 0};
    }
    if (bill->tavolo.compare(table, Qt::CaseInsensitive) == 0 &&
        bill->sala.compare(hall, Qt::CaseInsensitive) == 0) {
        return {MoveOutcome::SameTable, 0};
    }
    // The table's open bill as it is now: it may have closed, or another may
    // have been opened, since the first look.
    const int target = openBillOn(db, *bill, hall, table);
    if (target > 0 && target != candidate && !lockBill(db, target)) {
        return {MoveOutcome::BillMissing, 0};
    }
    if (target > 0 && billState(db, target) == BillState::Open) {
        join(db, *bill, target);
        tx.commit();
        return {MoveOutcome::Joined, target};
    }
    db.execute(QStringLiteral("UPDATE risto_contitesta SET sala = ?, tavolo = ? WHERE id = ?"),
               {hall, table, billId});
    tx.commit();
    return {MoveOutcome::Moved, billId};
}

MoveResult split(Database& db, int billId, const QList<SplitPart>& parts, int covers) {
    Transaction tx(db);
    if (!lockBill(db, billId)) {
        return {MoveOutcome::BillMissing, 0};
    }
    if (billState(db, billId) != BillState::Open) {
        return {MoveOutcome::BillClosed, 0};
    }
    const auto bill = header(db, billId);
    if (!bill) {
        return {MoveOutcome::BillMissing, 0};
    }
    const bool anyLine = std::any_of(parts.cbegin(), parts.cend(),
                                     [](const SplitPart& p) { return p.quantity > Decimal(0); });
    if (covers < 0 || (!anyLine && covers == 0)) {
        return {MoveOutcome::NothingToSplit, 0};
    }
    if (covers > bill->coperti) {
        return {MoveOutcome::LineChanged, 0};
    }
    // Every line as it is now: what is split must be what the operator saw.
    Decimal dishes;
    const QList<BillLine> stored = lines(db, billId);
    for (const BillLine& l : stored) {
        dishes += l.totale;
    }
    for (const SplitPart& p : parts) {
        const auto now = std::find_if(stored.cbegin(), stored.cend(),
                                      [&](const BillLine& l) { return l.id == p.asRead.id; });
        if (now == stored.cend() || *now != p.asRead || p.quantity < Decimal(0) ||
            p.quantity > now->quantita) {
            return {MoveOutcome::LineChanged, 0};
        }
    }
    BillHeader fresh = *bill;
    fresh.id = 0;
    fresh.coperti = covers;
    const int newId = writeHeader(db, fresh);
    Decimal moved = Decimal(covers) * bill->prezzocoperti;
    for (const SplitPart& p : parts) {
        if (p.quantity <= Decimal(0)) {
            continue;
        }
        if (p.quantity == p.asRead.quantita) {
            db.execute(QStringLiteral("UPDATE risto_contiriga SET idtesta = ? WHERE id = ?"),
                       {newId, p.asRead.id});
            moved += p.asRead.totale;
        } else {
            cutLine(db, p.asRead, p.quantity, newId);
            moved += p.asRead.totale.timesOver(p.quantity, p.asRead.quantita, 2);
        }
    }
    // The discount shared out as the amounts are: together the two bills
    // still take off what the one did.
    const Decimal total = dishes + Decimal(bill->coperti) * bill->prezzocoperti;
    const Decimal movedDiscount = bill->totsconto.timesOver(moved, total, 2);
    db.execute(QStringLiteral("UPDATE risto_contitesta SET coperti = ?, totsconto = ?, percserv = "
                              "?, idprenotazione = 0 WHERE id = ?"),
               {covers, movedDiscount.toVariant(), bill->percserv.toVariant(), newId});
    db.execute(
        QStringLiteral("UPDATE risto_contitesta SET coperti = ?, totsconto = ? WHERE id = ?"),
        {bill->coperti - covers, (bill->totsconto - movedDiscount).toVariant(), billId});
    writeTotals(db, billId);
    writeTotals(db, newId);
    tx.commit();
    return {MoveOutcome::Split, newId};
}

} // namespace velmora::bills
