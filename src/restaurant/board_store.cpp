/*
 * Builds and runs the SQL of the restaurant table board over the bill headers in risto_contitesta.
 * One condition builder turns a BoardFilter into a WHERE fragment with positional values, and
 * three callers share it: the plain listing, the listing joined to each bill's issued document,
 * and the copy into the temporary database for printing. synchroniseAndList reads the joined
 * listing once and derives each bill's meal, payment and state through synchronised. It then
 * writes only the differing columns, in chunked CASE updates inside one transaction, and re-reads
 * the plain list. The other functions check, delete, reopen, summarise and archive bills.
 */
#include "restaurant/board_store.h"

#include "frame/database.h"
#include "frame/row_copy_store.h"
#include "frame/schema.h"
#include "hotel/archive_transfer_store.h"
#include "hotel/room_charge_store.h"
#include "restaurant/bill_room_charge_store.h"
#include "restaurant/bill_state.h"
#include "restaurant/bill_store.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <optional>

namespace velmora::board {

namespace {

// Statements carry at most this many values of a list (both engines take far more).
constexpr int kChunk = 400;

// A WHERE fragment and its positional values, kept in the order of the ? marks in sql; callers
// append the fragment after WHERE.
struct Conditions {
    QString sql;
    QVariantList params;
};

// The selection of the board, on the bill headers named with the prefix.
Conditions conditions(const SqlDialect& dialect, const BoardFilter& f, const QString& p) {
    // Starting with id > 0 lets every later term be appended with AND without tracking which term
    // is first; it also leaves out rows whose id is 0 or below.
    Conditions c;
    c.sql = p + QStringLiteral("id > 0");
    // Appends a term and its values together, so params stays in step with the ? marks in the
    // order they appear in sql.
    auto add = [&](const QString& term, const QVariantList& values = {}) {
        c.sql += QStringLiteral(" AND ") + term;
        c.params += values;
    };
    if (!f.hall.isEmpty()) {
        add(p + QStringLiteral("sala = ?"), {f.hall});
    }
    // A period needs both ends; a single valid date adds no condition.
    if (f.from.isValid() && f.to.isValid()) {
        add(p + QStringLiteral("data BETWEEN ? AND ?"), {dialect.date(f.from), dialect.date(f.to)});
    }
    if (!f.reference.isEmpty()) {
        // The ESCAPE clause makes backslash the escape character of the pattern that
        // containsPattern builds from the reference.
        add(p + QStringLiteral("riferimento LIKE ? ESCAPE '\\'"),
            {SqlDialect::containsPattern(f.reference)});
    }
    // A deferred document's type begins with "O": the fifth character.
    const QString rifdoc = p + QStringLiteral("rifdoc");
    // Each board state is recognised from rifdoc alone. Empty or Null is open, and the stored
    // pre-bill marker is a pre-bill. A value starting with ALB is charged to a room. A value
    // starting with 20 is a document, which is deferred when its fifth character is O and issued
    // otherwise.
    switch (f.state) {
    case BoardState::Any:
        break;
    case BoardState::Open:
        // %1 appears twice, so both places receive the same column name.
        add(QStringLiteral("(%1 = '' OR %1 IS NULL)").arg(rifdoc));
        break;
    case BoardState::PreBill:
        add(rifdoc + QStringLiteral(" = ?"), {billstate::toStored(BillState::PreBilled)});
        break;
    case BoardState::Issued:
        // substr counts from 1, so position 5 is the character right after the first four.
        add(QStringLiteral("(%1 LIKE '20%' AND substr(%1, 5, 1) <> 'O')").arg(rifdoc));
        break;
    case BoardState::Room:
        add(rifdoc + QStringLiteral(" LIKE 'ALB%'"));
        break;
    case BoardState::Deferred:
        add(QStringLiteral("(%1 LIKE '20%' AND substr(%1, 5, 1) = 'O')").arg(rifdoc));
        break;
    }
    switch (f.test) {
    case BoardTest::NoTest:
        // Rows whose flagtest is Null count as bills that are not tests.
        add(QStringLiteral("(%1flagtest IS NULL OR %1flagtest = ?)").arg(p), {false});
        break;
    case BoardTest::TestOnly:
        add(p + QStringLiteral("flagtest = ?"), {true});
        break;
    case BoardTest::All:
        break;
    }
    if (!f.table.isEmpty()) {
        add(p + QStringLiteral("tavolo = ?"), {f.table});
    }
    if (!f.customer.isEmpty()) {
        add(p + QStringLiteral("codconto = ?"), {f.customer});
    }
    // Keeps the bills whose rifdoc marks a document and, besides them, any bill dated on the given
    // day.
    if (f.onlyDayOrIssued.isValid()) {
        add(QStringLiteral("(%1 LIKE '20%' OR %2data = ?)").arg(rifdoc, p),
            {dialect.date(f.onlyDayOrIssued)});
    }
    return c;
}

// The waiter by name: bills keep the waiter's code (older ones its name).
const QString kListColumns = QStringLiteral(
    "t.id, t.tavolo, t.data, t.orario, t.poc, t.sala, t.camera, "
    "COALESCE((SELECT min(w.descrizione) FROM multicodici w WHERE w.gruppo = 'ADD' AND "
    "w.codice = t.cameriere), t.cameriere), t.coperti, "
    "t.riferimento, p.ragsoc, t.codpag, t.totale, t.totsconto, t.apagare, t.rifdoc");
// The LEFT JOIN keeps bills with no matching customer account; their company is Null, which
// readRow turns into an empty string.
const QString kListFrom =
    QStringLiteral(" FROM risto_contitesta t LEFT JOIN piacon p ON p.rifconto = t.codconto");
// Date ascending, then latest time and highest id first within a day. listWithDocumentsStatement
// appends d.rifdoc, so one bill's several document rows come out next to each other in reference
// order.
const QString kListOrder = QStringLiteral(" ORDER BY t.data, t.orario DESC, t.id DESC");

QString text(const QSqlQuery& q, int column) {
    return q.value(column).toString();
}

// Reads by position, so these indices must stay in step with kListColumns: 0 is id through 15
// rifdoc, and 7 is the waiter's description or, failing that, the stored waiter value.
BoardRow readRow(const QSqlQuery& q) {
    BoardRow r;
    r.id = q.value(0).toInt();
    r.table = text(q, 1);
    r.date = SqlDialect::toDate(q.value(2));
    r.time = text(q, 3);
    r.lunchOrDinner = text(q, 4);
    r.hall = text(q, 5);
    r.room = text(q, 6);
    r.waiter = text(q, 7);
    r.covers = q.value(8).toInt();
    r.reference = text(q, 9);
    r.company = text(q, 10);
    r.payment = text(q, 11);
    r.total = Decimal::fromVariant(q.value(12));
    r.discount = Decimal::fromVariant(q.value(13));
    r.toPay = Decimal::fromVariant(q.value(14));
    r.state = text(q, 15);
    return r;
}

// "?, ?, ?" for n values.
QString marks(qsizetype n) {
    // Example: n = 3 gives "?, ?, ?"; n = 0 gives an empty string.
    QString out;
    for (qsizetype i = 0; i < n; ++i) {
        out += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    }
    return out;
}

// What the synchronisation writes into one bill.
struct Change {
    // An empty optional leaves that column untouched; a present one is written even when it holds
    // an empty string.
    int id = 0;
    std::optional<QString> meal;
    std::optional<QString> payment;
    std::optional<QString> state;
};

// Writes the changed bills, each once, a chunk of bills per statement: every
// column takes the bill's new value, or keeps its own.
void writeChanges(Database& db, const QList<Change>& changes) {
    // Each pass takes up to kChunk bills: 900 changes are written in passes of 400, 400 and 100.
    for (qsizetype start = 0; start < changes.size(); start += kChunk) {
        const auto chunk = changes.mid(start, kChunk);
        QVariantList params;
        QStringList sets;
        // The member pointer picks which optional of each Change feeds the CASE of that column.
        for (const auto& [column, part] : {std::pair{QStringLiteral("poc"), &Change::meal},
                                           std::pair{QStringLiteral("codpag"), &Change::payment},
                                           std::pair{QStringLiteral("rifdoc"), &Change::state}}) {
            QString cases;
            for (const Change& change : chunk) {
                if (const auto& value = change.*part) {
                    cases += QStringLiteral(" WHEN ? THEN ?");
                    // Each WHEN adds the bill id and then its new value, so params follows the ?
                    // marks of the SET clause; the ids of the IN list are appended after all of
                    // them.
                    params << change.id << *value;
                }
            }
            if (!cases.isEmpty()) {
                // Example: with bills 7 and 9 changing meal, this yields poc = CASE id WHEN ? THEN
                // ? WHEN ? THEN ? ELSE poc END. Other bills of the chunk fall to ELSE and keep
                // their value. sets is never empty, because synchroniseAndList passes only changes
                // with at least one value.
                sets << QStringLiteral("%1 = CASE id%2 ELSE %1 END").arg(column, cases);
            }
        }
        QVariantList ids;
        for (const Change& change : chunk) {
            ids << change.id;
        }
        // The IN list limits the update to the chunk's bills; without it every other bill would
        // also be matched and rewritten with its own values.
        db.execute(QStringLiteral("UPDATE risto_contitesta SET %1 WHERE id IN (%2)")
                       .arg(sets.join(QStringLiteral(", ")), marks(ids.size())),
                   params + ids);
    }
}

// A value that cannot be read as a number gives 0.
int count(Database& db, const QString& sql, const QVariantList& params) {
    return db.selectValue(sql, params).toInt();
}

using rowcopy::insertRows;
using rowcopy::readRows;
using rowcopy::Rows;
using rowcopy::sharedColumns;

} // namespace

// Only the first two characters count. "19:30" gives C, while "17:59" and "08:00" give P. "9:30"
// has the hour "9:", which is not two digits, so it gives P too.
QString lunchOrDinner(const QString& time) {
    const QString hour = time.left(2);
    const bool digits = hour.size() == 2 && hour[0].isDigit() && hour[1].isDigit();
    return digits && hour.toInt() > 17 ? QStringLiteral("C") : QStringLiteral("P");
}

// A room charge takes precedence over everything else. Otherwise a pre-bill keeps its stored state
// unless the reference begins with 2. In every other case the state becomes the reference, which
// is empty when no document was found. The meal is always recomputed, and the payment is always
// copied from the document, even when empty.
BillSync synchronised(const BillSync& current, const QString& time, bool roomCharged,
                      const IssuedDocument& document) {
    BillSync next;
    next.lunchOrDinner = lunchOrDinner(time);
    next.payment = document.payment;
    if (roomCharged) {
        next.state = billstate::toStored(BillState::ChargedToRoom);
    } else if (billstate::fromStored(current.state) == BillState::PreBilled &&
               !document.reference.startsWith(QLatin1Char('2'))) {
        next.state = current.state;
    } else {
        next.state = document.reference;
    }
    return next;
}

// A bill has one document; should it have more, the first by reference
// counts. Each bill's document is looked up by its number, so the work grows
// with the bills listed: on PostgreSQL a lateral lookup (a plain join may hash
// the whole document table), on SQLite a join, whose further documents of a
// bill the reader skips.
QString documentColumns() {
    // These three columns land at positions 16, 17 and 18 after kListColumns, where
    // synchroniseAndList reads them.
    return QStringLiteral(
        ", CASE WHEN EXISTS (SELECT 1 FROM alb_prenotazioniadd c WHERE c.idconto = t.id) THEN 1 "
        "ELSE 0 END, d.rifdoc, d.codpag");
}

// Both forms take only document rows whose rifdoc is longer than five characters.
QString documentJoin(const SqlDialect& dialect) {
    return dialect.isPostgres()
               ? QStringLiteral(" LEFT JOIN LATERAL (SELECT x.rifdoc, x.codpag FROM tabfat01 x "
                                "WHERE x.webid = t.id AND length(x.rifdoc) > 5 ORDER BY x.rifdoc "
                                "LIMIT 1) d ON true")
               : QStringLiteral(" LEFT JOIN tabfat01 d ON d.webid = t.id AND length(d.rifdoc) > 5");
}

// Group SAL rows whose code sorts after '0' as text, ordered by code.
QList<QPair<QString, QString>> halls(Database& db) {
    QList<QPair<QString, QString>> out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT codice, descrizione FROM multicodici WHERE "
                                         "gruppo = 'SAL' AND codice > '0' ORDER BY codice"));
    while (q.next()) {
        out.append({q.value(0).toString(), q.value(1).toString()});
    }
    return out;
}

Statement listStatement(Database& db, const BoardFilter& filter) {
    // The "t." prefix qualifies every condition to the bill-header alias used by kListColumns and
    // kListFrom.
    const Conditions c = conditions(db.dialect(), filter, QStringLiteral("t."));
    return {QStringLiteral("SELECT ") + kListColumns + kListFrom + QStringLiteral(" WHERE ") +
                c.sql + kListOrder,
            c.params};
}

Statement listWithDocumentsStatement(Database& db, const BoardFilter& filter) {
    const Conditions c = conditions(db.dialect(), filter, QStringLiteral("t."));
    // The values come only from the conditions, so the added columns and the join must stay free
    // of ? marks.
    return {QStringLiteral("SELECT ") + kListColumns + documentColumns() + kListFrom +
                documentJoin(db.dialect()) + QStringLiteral(" WHERE ") + c.sql + kListOrder +
                QStringLiteral(", d.rifdoc"),
            c.params};
}

QList<BoardRow> list(Database& db, const BoardFilter& filter) {
    const Statement s = listStatement(db, filter);
    QSqlQuery q = db.exec(s.sql, s.params);
    QList<BoardRow> rows;
    while (q.next()) {
        rows.append(readRow(q));
    }
    return rows;
}

QList<BoardRow> synchroniseAndList(Database& db, const BoardFilter& filter, int* written) {
    // One reading gives the rows and what each should become; the list is
    // read again only when something had to be written.
    const Statement s = listWithDocumentsStatement(db, filter);
    QSqlQuery q = db.exec(s.sql, s.params);
    QList<BoardRow> rows;
    QList<Change> changes;
    while (q.next()) {
        const int id = q.value(0).toInt();
        if (!rows.isEmpty() && rows.constLast().id == id) {
            continue; // a second document of the same bill
        }
        BoardRow row = readRow(q);
        const bool roomCharged = q.value(16).toInt() != 0;
        const IssuedDocument document{q.value(17).toString(), q.value(18).toString()};
        // Built in the declaration order of BillSync: meal, state, payment.
        const BillSync now{row.lunchOrDinner, row.state, row.payment};
        const BillSync next = synchronised(now, row.time, roomCharged, document);
        // Null and "" are one value here, and codes compare without regard to case.
        auto changed = [](const QString& from, const QString& to) -> std::optional<QString> {
            if (from.compare(to, Qt::CaseInsensitive) == 0) {
                return std::nullopt;
            }
            return to;
        };
        // Example: a stored poc of P with time "20:15" gives C, so the meal is set. A payment that
        // differs only in letter case stays empty.
        Change change{row.id, changed(now.lunchOrDinner, next.lunchOrDinner),
                      changed(now.payment, next.payment), changed(now.state, next.state)};
        // Bills already in step produce no Change, so a board with nothing to update makes no
        // write at all.
        if (change.meal || change.payment || change.state) {
            changes.append(change);
        }
        rows.append(std::move(row));
    }
    // Counts bills with at least one differing column, not columns.
    if (written != nullptr) {
        *written = static_cast<int>(changes.size());
    }
    if (changes.isEmpty()) {
        return rows;
    }
    // One transaction covers every chunk, so the chunks are committed together.
    Transaction tx(db);
    writeChanges(db, changes);
    tx.commit();
    // Re-reading with the plain statement returns the values as now stored, rather than patching
    // the rows in memory.
    return list(db, filter);
}

bool exists(Database& db, int id) {
    // No matching row gives an empty value, the same as state returns for a missing bill.
    return !db.selectValue(QStringLiteral("SELECT id FROM risto_contitesta WHERE id = ?"), {id})
                .isEmpty();
}

QString state(Database& db, int id) {
    return db.selectValue(QStringLiteral("SELECT rifdoc FROM risto_contitesta WHERE id = ?"), {id});
}

// count(codart) leaves out lines whose codart is Null.
int lineCount(Database& db, int id) {
    return count(db, QStringLiteral("SELECT count(codart) FROM risto_contiriga WHERE idtesta = ?"),
                 {id});
}

Deletion deleteBill(Database& db, int id, QString* documentReference) {
    Transaction tx(db);
    // The header is read with the dialect's lock clause before any check; when it is absent the
    // function returns before committing.
    if (!db.selectRow(QStringLiteral("SELECT id FROM risto_contitesta WHERE id = ?") +
                          db.dialect().lockRows(),
                      {id})) {
        return Deletion::Missing;
    }
    // Hands the blocking document to the caller when asked; on these paths the transaction is left
    // uncommitted.
    auto refused = [documentReference](Deletion why, const QString& document) {
        if (documentReference != nullptr) {
            *documentReference = document;
        }
        return why;
    };
    const QString document = bills::documentFor(db, id);
    if (!document.isEmpty()) {
        return refused(Deletion::HasDocument, document);
    }
    // A bill charged to a room takes its charge with it: the guest must not
    // pay for a bill that no longer exists.
    if (const auto stayDocument = roomcharge::takeChargeBack(db, id)) {
        return refused(Deletion::BookingHasDocument, *stayDocument);
    }
    // Lines go before the header they refer to.
    db.execute(QStringLiteral("DELETE FROM risto_contiriga WHERE idtesta = ?"), {id});
    const int headers =
        db.execute(QStringLiteral("DELETE FROM risto_contitesta WHERE id = ?"), {id});
    tx.commit();
    // A delete that removed no header reports Missing, although the transaction is still
    // committed.
    return headers > 0 ? Deletion::Deleted : Deletion::Missing;
}

// A room-charged bill is released through roomcharge::release, but only while its stored state
// still matches, ignoring case. Any other state is cleared by a conditional update that must match
// fromState exactly. A bill changed since it was read is left alone and 0 is returned.
int reopen(Database& db, int id, const QString& fromState) {
    if (billstate::fromStored(fromState) == BillState::ChargedToRoom) {
        if (state(db, id).compare(fromState, Qt::CaseInsensitive) != 0) {
            return 0;
        }
        return roomcharge::release(db, id) == roomcharge::Release::Released ? 1 : 0;
    }
    return db.execute(
        QStringLiteral("UPDATE risto_contitesta SET rifdoc = '' WHERE id = ? AND rifdoc = ?"),
        {id, fromState});
}

// The table is emptied before inserting, so an empty list leaves the summary empty.
void replaceTotals(Database& temp, const QList<TotalsRow>& rows) {
    Transaction tx(temp);
    temp.execute(QStringLiteral("DELETE FROM conti_rieptotali"));
    for (const TotalsRow& r : rows) {
        temp.execute(QStringLiteral("INSERT INTO conti_rieptotali (codpag, descrpag, coppranzi, "
                                    "copcene, totpranzi, totcene) VALUES (?, ?, ?, ?, ?, ?)"),
                     {r.code, r.description, r.lunchCovers, r.dinnerCovers, r.lunch.toVariant(),
                      r.dinner.toVariant()});
    }
    tx.commit();
}

// Only columns present in both databases are copied; the empty prefix leaves the condition's
// column names unqualified.
int copyForPrinting(Database& db, Database& temp, const BoardFilter& filter) {
    const QString table = QStringLiteral("risto_contitesta");
    const QList<ColumnDef> columns = sharedColumns(db, temp, table);
    const Conditions c = conditions(db.dialect(), filter, QString());
    // The rows are read from db before the temporary transaction opens; the count returned is of
    // the rows read.
    const Rows rows = readRows(db, table, columns, c.sql, c.params);
    Transaction tx(temp);
    temp.execute(QStringLiteral("DELETE FROM risto_contitesta"));
    insertRows(temp, table, columns, rows);
    tx.commit();
    return static_cast<int>(rows.size());
}

// Only pre-bills dated up to upTo move, with their risto_contiriga lines found by idtesta; lines
// takes the first details count, the one for that single detail table.
TransferCounts transfer(Database& source, Database& target, const QDate& upTo) {
    archive::Movement m;
    m.table = QStringLiteral("risto_contitesta");
    m.where = QStringLiteral("data <= ? AND rifdoc = ?");
    m.params = {source.dialect().date(upTo), billstate::toStored(BillState::PreBilled)};
    m.details = {{QStringLiteral("risto_contiriga"), QStringLiteral("idtesta"), {}}};
    const archive::Counts moved = archive::move(source, target, m);
    TransferCounts counts;
    counts.bills = moved.records;
    counts.lines = moved.details.value(0);
    counts.codes = moved.codes;
    counts.accounts = moved.accounts;
    counts.dishes = moved.dishes;
    counts.categories = moved.categories;
    counts.guests = moved.guests;
    return counts;
}

} // namespace velmora::board
