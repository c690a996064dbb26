/*
 * Reads a hall's tables with the bills of a given day in one joined query, and writes back the
 * places and shapes the layout editor sets. statement builds the SQL and its parameters. read
 * walks the rows, which come sorted by table code, and groups them into MapTable entries. It turns
 * each bill's stored state, brought up to date by board::synchronised, into a MapState. savePlaces
 * updates every table within one transaction.
 */
#include "restaurant/dining_map_store.h"

#include "frame/database.h"
#include "restaurant/bill_state.h"
#include "restaurant/board_store.h"

#include <QSqlQuery>

namespace velmora::diningmap {

namespace {

// Columns of the statement, by position.
enum Column {
    // The values are row positions in the SELECT, so the list must follow the select list's order,
    // including the columns board::documentColumns adds after the kitchen flag.
    kCode,
    kDescription,
    kSeats,
    kType,
    kShape,
    kX,
    kY,
    kBill,
    kTime,
    kCovers,
    kToPay,
    kReference,
    kMeal,
    kPayment,
    kState,
    kKitchen,
    kRoomCharged, // from board::documentColumns()
    kDocument,
    kDocumentPayment,
};

} // namespace

MapState stateOf(const QString& state, bool kitchenSent) {
    switch (billstate::fromStored(state)) {
    case BillState::PreBilled:
        return MapState::PreBilled;
    case BillState::ChargedToRoom:
        return MapState::ChargedToRoom;
    case BillState::Documented:
        return MapState::Documented;
    case BillState::Open:
        break;
    }
    // Only an open bill reaches here, where the kitchen flag splits it in two.
    return kitchenSent ? MapState::KitchenSent : MapState::Open;
}

Statement statement(Database& db, const QString& hall, const QDate& day) {
    // The tables of the hall, each joined to its bills of the day; each
    // bill's state from elsewhere as the board reads it, and whether a line
    // of it went to the kitchen.
    const QString sql =
        QStringLiteral(
            "SELECT m.codice, m.descrizione, m.tavposti, m.tavtipo, m.tavforma, m.tavx, m.tavy, "
            "t.id, t.orario, t.coperti, t.apagare, t.riferimento, t.poc, t.codpag, t.rifdoc, "
            "CASE WHEN t.id IS NOT NULL AND EXISTS (SELECT 1 FROM risto_contiriga r WHERE "
            "r.idtesta = t.id AND r.inviocomanda IS NOT NULL) THEN 1 ELSE 0 END") +
        board::documentColumns() +
        QStringLiteral(" FROM multicodici m LEFT JOIN risto_contitesta t ON t.data = ? AND "
                       "t.sala = m.sala AND t.tavolo = m.codice AND (t.flagtest IS NULL OR "
                       "t.flagtest = ?)") +
        board::documentJoin(db.dialect()) +
        QStringLiteral(" WHERE m.gruppo = 'TAV' AND m.sala = ? AND m.codice > '0' "
                       "ORDER BY m.codice, t.orario, t.id, d.rifdoc");
    // Parameters follow the placeholders in order: the day in the dialect's date form, false for
    // the test-bill flag, then the hall.
    return {sql, {db.dialect().date(day), false, hall}};
}

QList<MapTable> read(Database& db, const QString& hall, const QDate& day) {
    const Statement s = statement(db, hall, day);
    QSqlQuery q = db.exec(s.sql, s.params);
    QList<MapTable> tables;
    int lastBill = 0;
    while (q.next()) {
        const QString code = q.value(kCode).toString();
        // Rows come sorted by code, so a table begins whenever the code changes; its own columns
        // are read from its first row only.
        if (tables.isEmpty() || tables.constLast().code != code) {
            MapTable t;
            t.code = code;
            t.description = q.value(kDescription).toString();
            t.seats = q.value(kSeats).toInt();
            t.shape = dininglayout::shapeOf(q.value(kShape).toString(), q.value(kType).toString());
            // A place needs both coordinates; a table with only one stays unplaced, and placesOf
            // lays it out.
            if (!q.value(kX).isNull() && !q.value(kY).isNull()) {
                t.place = QPoint(q.value(kX).toInt(), q.value(kY).toInt());
            }
            tables.append(t);
        }
        const int id = q.value(kBill).toInt();
        // A LEFT JOIN row without a bill reads id 0. lastBill needs no reset per table, since a
        // bill's rows are adjacent under the ORDER BY and a bill joins only its own table.
        if (id == 0 || id == lastBill) {
            continue; // a free table, or a second document of the same bill
        }
        lastBill = id;
        const QString time = q.value(kTime).toString();
        const BillSync now{q.value(kMeal).toString(), q.value(kState).toString(),
                           q.value(kPayment).toString()};
        const IssuedDocument document{q.value(kDocument).toString(),
                                      q.value(kDocumentPayment).toString()};
        const BillSync synced =
            board::synchronised(now, time, q.value(kRoomCharged).toInt() != 0, document);
        MapBill bill;
        bill.id = id;
        bill.time = time;
        bill.covers = q.value(kCovers).toInt();
        bill.toPay = Decimal::fromVariant(q.value(kToPay));
        bill.reference = q.value(kReference).toString();
        bill.state = stateOf(synced.state, q.value(kKitchen).toInt() != 0);
        tables.last().bills.append(bill);
    }
    return tables;
}

int savePlaces(Database& db, const QString& hall, const QList<TablePlace>& places) {
    Transaction tx(db);
    int written = 0;
    for (const TablePlace& p : places) {
        // Adds up what execute returns for each update; a code not in this hall matches no row.
        written += db.execute(
            QStringLiteral("UPDATE multicodici SET tavx = ?, tavy = ?, tavforma = ? WHERE "
                           "gruppo = 'TAV' AND sala = ? AND codice = ?"),
            {p.place.x(), p.place.y(), dininglayout::storedShape(p.shape), hall, p.code});
    }
    tx.commit();
    return written;
}

} // namespace velmora::diningmap
