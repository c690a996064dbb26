/*
 * Charges a restaurant bill to a hotel booking and takes that charge back, through statements on
 * the bill table and the booking's extras table. charge wraps chargeOnce: inside one transaction
 * it locks the bill, refuses a bill that is already charged or already has a document, stores the
 * totals, locks the booking, inserts one extras row tied to the bill and marks the bill's state. A
 * constraint violation raised by another workstation's concurrent write is turned into a result
 * instead of an error. release locks the bill, runs takeChargeBack inside its own transaction and
 * clears the bill's room and booking; bookingsOn lists the bookings a bill of a given day can go
 * to.
 */
#include "restaurant/room_charge_store.h"

#include "frame/database.h"
#include "hotel/room_charge_marker.h"
#include "restaurant/bill_state.h"
#include "restaurant/bill_store.h"

#include <QSqlRecord>

namespace velmora::roomcharge {

namespace {

// The bill, held until the transaction ends: its day, covers, booking and state.
std::optional<QSqlRecord> lockedBill(Database& db, int billId) {
    // Columns are read by position: 0 day, 1 covers, 2 booking, 3 amount to pay, 4 state (rifdoc).
    // chargeOnce and release index them this way, so reordering the select list breaks both. The
    // dialect's row-lock clause keeps the row held until the transaction ends.
    return db.selectRow(QStringLiteral("SELECT data, coperti, idprenotazione, apagare, rifdoc "
                                       "FROM risto_contitesta WHERE id = ?") +
                            db.dialect().lockRows(),
                        {billId});
}

// The checks run in a fixed order, each under the bill's lock: bill present, no charge row yet, no
// document yet. Only then are the totals stored and the booking locked, so the one insert is done
// on a bill that has been fully checked.
Charge chargeOnce(Database& db, int billId, const QString& mealArticle,
                  QString* documentReference) {
    // Each early return below leaves before tx.commit() is reached, so nothing written in this
    // call is committed on those paths.
    Transaction tx(db);
    if (!lockedBill(db, billId)) {
        return Charge::BillMissing;
    }
    // Checked after the lock, so a charge committed by another workstation before this lock was
    // taken is seen here.
    if (bills::hasRoomCharge(db, billId)) {
        return Charge::AlreadyCharged;
    }
    // Paid by its receipt meanwhile: the guest must not pay it again.
    const QString document = bills::documentFor(db, bills::Owner::Bill, billId);
    if (!document.isEmpty()) {
        if (documentReference != nullptr) {
            *documentReference = document;
        }
        return Charge::BillHasDocument;
    }
    // The amount charged is the bill as its lines make it now.
    bills::storeTotals(db, billId);
    // Read again because storeTotals has just rewritten the amount: value(3) of the first read
    // could be stale. The row was found under the lock above, so this read finds it too.
    const auto bill = lockedBill(db, billId);
    // Zero or a negative id means the bill is tied to no booking; the booking's own select below
    // also locks the booking row.
    const int booking = bill->value(2).toInt();
    // The booking is held until the commit, so it cannot be deleted under
    // its new charge.
    if (booking <= 0 ||
        !db.selectRow(QStringLiteral("SELECT id FROM alb_prenotazioni WHERE id = ?") +
                          db.dialect().lockRows(),
                      {booking})) {
        return Charge::NoBooking;
    }
    // The amount to pay goes through Decimal and back, and the same value fills both importo and
    // totale because the quantity is 1. For a bill with 4 covers the description becomes "PASTO 4
    // COPERTI".
    const QVariant toPay = Decimal::fromVariant(bill->value(3)).toVariant();
    db.execute(QStringLiteral("INSERT INTO alb_prenotazioniadd (idprenotazione, data, codart, "
                              "desart, quantita, importo, totale, idconto) "
                              "VALUES (?, ?, ?, ?, 1, ?, ?, ?)"),
               {booking, bill->value(0), mealArticle,
                QStringLiteral("PASTO %1 COPERTI").arg(bill->value(1).toInt()), toPay, toPay,
                billId});
    // The state is written into the bill's reference; release reads it back from column 4 to tell
    // a room-charged bill from the others.
    bills::setReference(db, bills::Owner::Bill, billId,
                        billstate::toStored(BillState::ChargedToRoom));
    tx.commit();
    return Charge::Charged;
}

} // namespace

// The day is bound twice: a booking counts when datainizio <= day <= datafine. Ids of 0 or less
// are skipped. A booking is also left out when a tabfat01 row with numbol equal to its id has a
// rifdoc longer than 5 characters.
QList<ChargeableBooking> bookingsOn(Database& db, const QDate& day) {
    QList<ChargeableBooking> out;
    const QVariant date = db.dialect().date(day);
    for (const QSqlRecord& row : db.selectRows(
             QStringLiteral("SELECT p.id, p.camera, p.riferimento, p.idpensione "
                            "FROM alb_prenotazioni p WHERE p.id > 0 AND p.datainizio <= ? "
                            "AND p.datafine >= ? AND NOT EXISTS (SELECT 1 FROM tabfat01 d "
                            "WHERE d.numbol = p.id AND length(d.rifdoc) > 5) "
                            "ORDER BY p.camera, p.id"),
             {date, date})) {
        // Room and reference are trimmed of surrounding spaces before they are shown or compared.
        out.append({row.value(0).toInt(), row.value(1).toString().trimmed(),
                    row.value(2).toString().trimmed(), row.value(3).toInt()});
    }
    return out;
}

// Any DbError other than a constraint violation is rethrown unchanged.
Charge charge(Database& db, int billId, const QString& mealArticle, QString* documentReference) {
    try {
        return chargeOnce(db, billId, mealArticle, documentReference);
    } catch (const DbError& error) {
        // Another workstation wrote the bill's charge between our look and our
        // write, or deleted the booking: the database refused the row.
        if (error.isConstraintViolation()) {
            // This runs after the failed transaction, so it sees what the other workstation
            // committed. If a charge row now carries the bill, the result is AlreadyCharged;
            // otherwise the refused row is put down to the booking having gone, and the result is
            // NoBooking.
            return bills::hasRoomCharge(db, billId) ? Charge::AlreadyCharged : Charge::NoBooking;
        }
        throw;
    }
}

// Opens no transaction of its own. Only the first charge row's booking is checked for a document.
// When there is no document, every row carrying this bill id is deleted; when there is one,
// nothing is deleted and the document's reference is returned. A bill with no charge row gives
// nothing and deletes nothing.
std::optional<QString> takeChargeBack(Database& db, int billId) {
    const auto charge = db.selectRow(
        QStringLiteral("SELECT idprenotazione FROM alb_prenotazioniadd WHERE idconto = ? LIMIT 1"),
        {billId});
    if (!charge) {
        return std::nullopt;
    }
    const QString document =
        bills::documentFor(db, bills::Owner::Booking, charge->value(0).toInt());
    if (!document.isEmpty()) {
        return document;
    }
    db.execute(QStringLiteral("DELETE FROM alb_prenotazioniadd WHERE idconto = ?"), {billId});
    return std::nullopt;
}

// The bill's lock is taken before the charge row is touched, so a charge made concurrently on
// another workstation cannot slip in between.
Release release(Database& db, int billId, QString* documentReference) {
    Transaction tx(db);
    const auto bill = lockedBill(db, billId);
    if (!bill) {
        return Release::BillMissing;
    }
    if (const auto stayDocument = takeChargeBack(db, billId)) {
        if (documentReference != nullptr) {
            *documentReference = *stayDocument;
        }
        return Release::BookingHasDocument;
    }
    // Charged to the room, or marked by a second charge tried: open again.
    const QString state = bill->value(4).toString();
    // A room-charged state, or a marker left by a second charge attempt, is cleared to an empty
    // reference, which opens the bill again. Any other stored state is written back as it was, so
    // only room and booking change for that bill.
    const bool roomState =
        billstate::fromStored(state) == BillState::ChargedToRoom || roomcharge::isMarker(state);
    db.execute(QStringLiteral("UPDATE risto_contitesta SET camera = '', idprenotazione = 0, "
                              "rifdoc = ? WHERE id = ?"),
               {roomState ? QString() : bill->value(4).toString(), billId});
    tx.commit();
    return Release::Released;
}

} // namespace velmora::roomcharge
