/*
 * Reads and writes restaurant bill headers (risto_contitesta) and their lines (risto_contiriga).
 * Every store that changes a bill runs the same steps inside one Transaction. It calls lockBill
 * first, then checks billState where only an open bill may change, then writes, then calls
 * writeTotals before commit. This keeps the header's totals committed together with the lines they
 * come from. billState combines three sources: the issued document found through tabfat01's webid,
 * room-charge rows, and the stored rifdoc. lineFrom, lineValues and the line statements all rely
 * on one column order.
 */
#include "restaurant/bill_store.h"

#include "frame/database.h"
#include "hotel/room_charge_store.h"
#include "restaurant/bill_totals.h"

#include <QSqlRecord>

namespace velmora::bills {

namespace {

// lineFrom reads these columns by position 0 to 10, so adding or moving one means changing its
// indexes too. The trailing space lets a WHERE clause be appended directly.
const QString kLineColumns =
    QStringLiteral("SELECT id, idtesta, codart, desart, portata, note, prezzoun, quantita, "
                   "totale, flgmezzaporzione, pesogr FROM risto_contiriga ");

BillLine lineFrom(const QSqlRecord& row) {
    BillLine l;
    l.id = row.value(0).toInt();
    l.idtesta = row.value(1).toInt();
    l.codart = row.value(2).toString();
    l.desart = row.value(3).toString();
    l.portata = row.value(4).toInt();
    l.note = row.value(5).toString();
    l.prezzoun = Decimal::fromVariant(row.value(6));
    l.quantita = Decimal::fromVariant(row.value(7));
    l.totale = Decimal::fromVariant(row.value(8));
    l.flgMezzaporzione = row.value(9).toBool();
    l.pesogr = row.value(10).toInt();
    return l;
}

// The order matches the column lists of the INSERT and UPDATE in saveLine. The id is left out; the
// UPDATE appends it for its WHERE.
QVariantList lineValues(const BillLine& l) {
    return {l.idtesta,
            l.codart,
            l.desart,
            l.portata,
            l.note,
            l.prezzoun.toVariant(),
            l.quantita.toVariant(),
            l.totale.toVariant(),
            l.flgMezzaporzione,
            l.pesogr};
}

// One column of the bill and the totals after it, in one transaction.
bool storeWithTotals(Database& db, int billId, const QString& update, const QVariant& value) {
    // Each early return below leaves before commit, so nothing of the update or the totals is
    // committed.
    Transaction tx(db);
    if (!lockBill(db, billId)) {
        return false;
    }
    // storeTotals passes an empty statement, which skips the column write and only recomputes the
    // totals.
    if (!update.isEmpty()) {
        db.execute(update, {value, billId});
    }
    writeTotals(db, billId);
    tx.commit();
    return true;
}

} // namespace

// Takes the bill for this transaction: a second workstation writing lines of
// the same bill waits here until the first commits (SQLite's write lock does
// the same for the whole file). False when the bill no longer exists.
bool lockBill(Database& db, int billId) {
    // The dialect's row-lock clause is appended to the plain select. A missing row gives no value,
    // which turns into false.
    return db
        .selectRow(QStringLiteral("SELECT id FROM risto_contitesta WHERE id = ?") +
                       db.dialect().lockRows(),
                   {billId})
        .has_value();
}

// The header's totals from its lines, covers and discount; the service
// follows the dishes while there are any.
void writeTotals(Database& db, int billId) {
    const auto head = db.selectRow(
        QStringLiteral("SELECT coperti, prezzocoperti, totsconto, percserv FROM risto_contitesta "
                       "WHERE id = ?"),
        {billId});
    // A bill that no longer exists writes nothing and reports nothing.
    if (!head) {
        return;
    }
    Decimal dishes;
    for (const QSqlRecord& row : db.selectRows(
             QStringLiteral("SELECT totale FROM risto_contiriga WHERE idtesta = ?"), {billId})) {
        dishes += Decimal::fromVariant(row.value(0));
    }
    const Decimal discount = Decimal::fromVariant(head->value(2));
    // Total is dishes plus covers times cover price; apagare subtracts the discount. For example,
    // dishes 40.00 with 2 covers at 2.50 and a discount of 5.00 give totale 45.00 and apagare
    // 40.00.
    const Decimal total =
        dishes + Decimal(head->value(0).toInt()) * Decimal::fromVariant(head->value(1));
    // With no dishes (a sum of zero or below), totservizio is not rewritten and keeps whatever was
    // stored.
    if (dishes > Decimal(0)) {
        const Decimal service = serviceAmount(dishes, Decimal::fromVariant(head->value(3)));
        db.execute(
            QStringLiteral("UPDATE risto_contitesta SET totale = ?, apagare = ?, "
                           "totservizio = ? WHERE id = ?"),
            {total.toVariant(), (total - discount).toVariant(), service.toVariant(), billId});
        return;
    }
    db.execute(QStringLiteral("UPDATE risto_contitesta SET totale = ?, apagare = ? WHERE id = ?"),
               {total.toVariant(), (total - discount).toVariant(), billId});
}

bool setReference(Database& db, int billId, const QString& value) {
    // True only when the update touched a row.
    return db.execute(QStringLiteral("UPDATE risto_contitesta SET rifdoc = ? WHERE id = ?"),
                      {value, billId}) > 0;
}

QString documentFor(Database& db, int billId) {
    // When several documents carry the bill's webid, the lowest reference in sort order is taken.
    const QString reference = db.selectValue(
        QStringLiteral("SELECT rifdoc FROM tabfat01 WHERE webid = ? ORDER BY rifdoc LIMIT 1"),
        {billId});
    return reference.size() > 5 ? reference : QString();
}

int writeHeader(Database& db, const BillHeader& h) {
    // A time that hourOf returns as negative is read as hour 0 for the meal mark.
    const int hour = hourOf(h.orario);
    const QVariantList values{db.dialect().date(h.data),
                              h.orario,
                              h.tavolo,
                              h.sala,
                              h.coperti,
                              h.riferimento,
                              h.note,
                              h.codconto,
                              h.camera,
                              h.flagtest,
                              h.prezzocoperti.toVariant(),
                              h.cameriere,
                              mealOf(hour < 0 ? 0 : hour),
                              h.idospite};
    // A new bill starts open (rifdoc '') with no booking and all totals 0. Its totals are filled
    // later by the stores that call writeTotals.
    if (h.id == 0) {
        return db
            .insertReturning(
                QStringLiteral(
                    "INSERT INTO risto_contitesta (data, orario, tavolo, sala, coperti, "
                    "riferimento, note, codconto, camera, flagtest, prezzocoperti, cameriere, poc, "
                    "idospite, rifdoc, idprenotazione, totale, totsconto, apagare, percserv, "
                    "totservizio) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', 0, 0, 0, "
                    "0, 0, 0) RETURNING id"),
                values)
            .toInt();
    }
    // The id goes last, for the WHERE.
    QVariantList params = values;
    params << h.id;
    const int written = db.execute(
        QStringLiteral("UPDATE risto_contitesta SET data = ?, orario = ?, tavolo = ?, sala = ?, "
                       "coperti = ?, riferimento = ?, note = ?, codconto = ?, camera = ?, "
                       "flagtest = ?, prezzocoperti = ?, cameriere = ?, poc = ?, idospite = ? "
                       "WHERE id = ?"),
        params);
    // 0 tells the caller the bill was gone when the update ran.
    return written > 0 ? h.id : 0;
}

std::optional<BillHeader> header(Database& db, int id) {
    const auto row = db.selectRow(
        QStringLiteral("SELECT id, data, orario, tavolo, sala, cameriere, coperti, riferimento, "
                       "note, codconto, camera, flagtest, prezzocoperti, poc, idospite, "
                       "idprenotazione, rifdoc, totale, totsconto, apagare, percserv, totservizio "
                       "FROM risto_contitesta WHERE id = ?"),
        {id});
    if (!row) {
        return std::nullopt;
    }
    BillHeader h;
    h.id = row->value(0).toInt();
    // Read back through SqlDialect::toDate, the counterpart of the dialect's date() used on
    // writes.
    h.data = SqlDialect::toDate(row->value(1));
    h.orario = row->value(2).toString();
    h.tavolo = row->value(3).toString();
    h.sala = row->value(4).toString();
    h.cameriere = row->value(5).toString();
    h.coperti = row->value(6).toInt();
    h.riferimento = row->value(7).toString();
    h.note = row->value(8).toString();
    h.codconto = row->value(9).toString();
    h.camera = row->value(10).toString();
    h.flagtest = row->value(11).toBool();
    h.prezzocoperti = Decimal::fromVariant(row->value(12));
    h.poc = row->value(13).toString();
    h.idospite = row->value(14).toInt();
    h.idprenotazione = row->value(15).toInt();
    h.rifdoc = row->value(16).toString();
    h.totale = Decimal::fromVariant(row->value(17));
    h.totsconto = Decimal::fromVariant(row->value(18));
    h.apagare = Decimal::fromVariant(row->value(19));
    h.percserv = Decimal::fromVariant(row->value(20));
    h.totservizio = Decimal::fromVariant(row->value(21));
    return h;
}

bool tableHasOpenBill(Database& db, const QDate& day, const QString& table, const QString& hall) {
    // Only a null or empty rifdoc counts as open here. No document or room-charge lookup is made,
    // unlike in billState.
    return db
        .selectRow(QStringLiteral("SELECT id FROM risto_contitesta WHERE data = ? AND tavolo = ? "
                                  "AND sala = ? AND (rifdoc IS NULL OR rifdoc = '') LIMIT 1"),
                   {db.dialect().date(day), table, hall})
        .has_value();
}

BillState billState(Database& db, int billId, QString* reference) {
    // The document wins over a room charge, which wins over rifdoc. So a rifdoc of "ALBERGO" with
    // no charge row, or a year-led reference with no tabfat01 row, comes out open.
    const QString document = documentFor(db, billId);
    if (reference != nullptr) {
        *reference = document;
    }
    if (!document.isEmpty()) {
        return BillState::Documented;
    }
    if (roomcharge::hasCharge(db, billId)) {
        return BillState::ChargedToRoom;
    }
    const QString stored = db.selectValue(
        QStringLiteral("SELECT rifdoc FROM risto_contitesta WHERE id = ?"), {billId});
    // Only the pre-bill mark is taken from the stored text; every other reading falls to open.
    return billstate::fromStored(stored) == BillState::PreBilled ? BillState::PreBilled
                                                                 : BillState::Open;
}

QList<BillLine> lines(Database& db, int billId) {
    QList<BillLine> out;
    for (const QSqlRecord& row : db.selectRows(
             kLineColumns + QStringLiteral("WHERE idtesta = ? ORDER BY portata, id"), {billId})) {
        out.append(lineFrom(row));
    }
    return out;
}

std::optional<BillLine> line(Database& db, int lineId) {
    const auto row = db.selectRow(kLineColumns + QStringLiteral("WHERE id = ?"), {lineId});
    if (!row) {
        return std::nullopt;
    }
    return lineFrom(*row);
}

std::optional<int> highestCourse(Database& db, int billId) {
    const QString highest = db.selectValue(
        QStringLiteral("SELECT max(portata) FROM risto_contiriga WHERE idtesta = ?"), {billId});
    // An empty result, as for a bill with no lines, gives nothing rather than course 0.
    if (highest.isEmpty()) {
        return std::nullopt;
    }
    return highest.toInt();
}

LineWriteResult saveLine(Database& db, const BillLine& l, const std::optional<BillLine>& asRead) {
    Transaction tx(db);
    // Locking before reading the state means no other workstation can close the bill between this
    // check and the write.
    if (!lockBill(db, l.idtesta)) {
        return {LineWrite::BillMissing, 0};
    }
    // The bill as it is now, not as the screen read it: a line added after
    // its receipt or room charge would never be paid.
    if (billState(db, l.idtesta) != BillState::Open) {
        return {LineWrite::BillClosed, l.id};
    }
    int id = l.id;
    if (id == 0) {
        QSqlQuery query = db.exec(
            QStringLiteral("INSERT INTO risto_contiriga (idtesta, codart, desart, portata, note, "
                           "prezzoun, quantita, totale, flgmezzaporzione, pesogr) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id"),
            lineValues(l));
        // The id comes back from the insert itself; it stays 0 when no row is returned.
        id = query.next() ? query.value(0).toInt() : 0;
    } else {
        const auto stored = line(db, id);
        // A line now belonging to another bill counts as missing. So the UPDATE below, which also
        // writes idtesta, can only keep the line on the same bill.
        if (!stored || stored->idtesta != l.idtesta) {
            return {LineWrite::LineMissing, id};
        }
        // Every field is compared with what the screen read. Without asRead, the stored line is
        // written over unchecked.
        if (asRead && *stored != *asRead) {
            return {LineWrite::LineChanged, id};
        }
        QVariantList params = lineValues(l);
        params << id;
        db.execute(QStringLiteral("UPDATE risto_contiriga SET idtesta = ?, codart = ?, "
                                  "desart = ?, portata = ?, note = ?, prezzoun = ?, "
                                  "quantita = ?, totale = ?, flgmezzaporzione = ?, pesogr = ? "
                                  "WHERE id = ?"),
                   params);
    }
    writeTotals(db, l.idtesta);
    tx.commit();
    return {LineWrite::Saved, id};
}

LineWrite deleteLine(Database& db, int billId, int lineId) {
    Transaction tx(db);
    if (!lockBill(db, billId)) {
        return LineWrite::BillMissing;
    }
    if (billState(db, billId) != BillState::Open) {
        return LineWrite::BillClosed;
    }
    // Matching idtesta too means a line id from another bill deletes nothing and reports
    // LineMissing.
    if (db.execute(QStringLiteral("DELETE FROM risto_contiriga WHERE id = ? AND idtesta = ?"),
                   {lineId, billId}) == 0) {
        return LineWrite::LineMissing;
    }
    writeTotals(db, billId);
    tx.commit();
    return LineWrite::Saved;
}

// No open-state check is made here: the given state is written whatever the bill holds now. The
// result of setReference is not looked at.
bool leave(Database& db, int billId, BillState state, const QString& reference) {
    Transaction tx(db);
    if (!lockBill(db, billId)) {
        return false;
    }
    setReference(db, billId, billstate::toStored(state, reference));
    writeTotals(db, billId);
    tx.commit();
    return true;
}

bool storeTotals(Database& db, int billId) {
    // Empty statement and value: only the totals are recomputed, under the lock.
    return storeWithTotals(db, billId, {}, {});
}

bool storeServicePercent(Database& db, int billId, Decimal percent) {
    return storeWithTotals(db, billId,
                           QStringLiteral("UPDATE risto_contitesta SET percserv = ? WHERE id = ?"),
                           percent.toVariant());
}

bool storeDiscount(Database& db, int billId, Decimal discount) {
    return storeWithTotals(db, billId,
                           QStringLiteral("UPDATE risto_contitesta SET totsconto = ? WHERE id = ?"),
                           discount.toVariant());
}

// data, tavolo and sala are not part of this edit and stay as stored. poc follows the new time, as
// in writeHeader.
HeaderWrite saveHeader(Database& db, int billId, const HeaderEdit& e) {
    Transaction tx(db);
    if (!lockBill(db, billId)) {
        return HeaderWrite::BillMissing;
    }
    if (billState(db, billId) != BillState::Open) {
        return HeaderWrite::BillClosed;
    }
    const int hour = hourOf(e.orario);
    db.execute(QStringLiteral("UPDATE risto_contitesta SET coperti = ?, orario = ?, poc = ?, "
                              "riferimento = ?, note = ?, codconto = ?, camera = ?, "
                              "flagtest = ?, prezzocoperti = ?, idprenotazione = ?, "
                              "percserv = ?, totsconto = ? WHERE id = ?"),
               {e.coperti, e.orario, mealOf(hour < 0 ? 0 : hour), e.riferimento, e.note, e.codconto,
                e.camera, e.flagtest, e.prezzocoperti.toVariant(), e.idprenotazione,
                e.percserv.toVariant(), e.totsconto.toVariant(), billId});
    writeTotals(db, billId);
    tx.commit();
    return HeaderWrite::Saved;
}

HeaderWrite tieToBooking(Database& db, int billId, int bookingId, const QString& room) {
    Transaction tx(db);
    if (!lockBill(db, billId)) {
        return HeaderWrite::BillMissing;
    }
    if (billState(db, billId) != BillState::Open) {
        return HeaderWrite::BillClosed;
    }
    // Neither column enters the totals, so writeTotals is not called.
    db.execute(
        QStringLiteral("UPDATE risto_contitesta SET idprenotazione = ?, camera = ? WHERE id = ?"),
        {bookingId, room, billId});
    tx.commit();
    return HeaderWrite::Saved;
}

bool roomExists(Database& db, const QString& room) {
    // Blanks around the typed room are dropped before matching the room code.
    return db
        .selectRow(QStringLiteral("SELECT codice FROM alb_camere WHERE codice = ?"),
                   {room.trimmed()})
        .has_value();
}

QStringList documentTypes(Database& db) {
    QStringList out;
    // The underscore of the key is a character to match, not a wildcard.
    for (const QSqlRecord& row :
         db.selectRows(QStringLiteral("SELECT parametro FROM configurazione WHERE comando LIKE ? "
                                      "ESCAPE '!' ORDER BY parametro"),
                       {QStringLiteral("RISTO!_TIPDOC%")})) {
        // Values are trimmed and blank ones skipped. The order comes from the query, on the
        // untrimmed values.
        const QString type = row.value(0).toString().trimmed();
        if (!type.isEmpty()) {
            out << type;
        }
    }
    return out;
}

} // namespace velmora::bills
