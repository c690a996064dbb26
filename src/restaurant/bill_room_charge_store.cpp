#include "restaurant/bill_room_charge_store.h"

#include "frame/database.h"
#include "hotel/room_charge_marker.h"
#include "hotel/room_charge_store.h"
#include "restaurant/bill_state.h"
#include "restaurant/bill_store.h"

#include <QSqlRecord>

namespace velmora::roomcharge {

namespace {

// The bill, held until the transaction ends: its day, covers, booking and state.
std::optional<QSqlRecord> lockedBill(Database& db, int billId) {
    return db.selectRow(QStringLiteral("SELECT data, coperti, idprenotazione, apagare, rifdoc "
                                       "FROM risto_contitesta WHERE id = ?") +
                            db.dialect().lockRows(),
                        {billId});
}

Charge chargeOnce(Database& db, int billId, const QString& mealArticle,
                  QString* documentReference) {
    Transaction tx(db);
    if (!lockedBill(db, billId)) {
        return Charge::BillMissing;
    }
    if (hasCharge(db, billId)) {
        return Charge::AlreadyCharged;
    }
    // Paid by its receipt meanwhile: the guest must not pay it again.
    const QString document = bills::documentFor(db, billId);
    if (!document.isEmpty()) {
        if (documentReference != nullptr) {
            *documentReference = document;
        }
        return Charge::BillHasDocument;
    }
    // The amount charged is the bill as its lines make it now.
    bills::storeTotals(db, billId);
    const auto bill = lockedBill(db, billId);
    const int booking = bill->value(2).toInt();
    if (booking <= 0 || !addCharge(db, booking, billId, bill->value(0), bill->value(1).toInt(),
                                   mealArticle, Decimal::fromVariant(bill->value(3)))) {
        return Charge::NoBooking;
    }
    bills::setReference(db, billId, billstate::toStored(BillState::ChargedToRoom));
    tx.commit();
    return Charge::Charged;
}

} // namespace

Charge charge(Database& db, int billId, const QString& mealArticle, QString* documentReference) {
    try {
        return chargeOnce(db, billId, mealArticle, documentReference);
    } catch (const DbError& error) {
        // Another workstation wrote the bill's charge between our look and our
        // write, or deleted the booking: the database refused the row.
        if (error.isConstraintViolation()) {
            return hasCharge(db, billId) ? Charge::AlreadyCharged : Charge::NoBooking;
        }
        throw;
    }
}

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
    const bool roomState =
        billstate::fromStored(state) == BillState::ChargedToRoom || roomcharge::isMarker(state);
    db.execute(QStringLiteral("UPDATE risto_contitesta SET camera = '', idprenotazione = 0, "
                              "rifdoc = ? WHERE id = ?"),
               {roomState ? QString() : bill->value(4).toString(), billId});
    tx.commit();
    return Release::Released;
}

} // namespace velmora::roomcharge
