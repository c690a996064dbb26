#include "restaurant/room_charge_store.h"

#include "frame/database.h"
#include "restaurant/bill_store.h"

#include <QSqlRecord>

namespace velmora::roomcharge {

namespace {

const QString kRoomCharge = QStringLiteral("ALBERGO");

// The bill, held until the transaction ends: its day, covers, booking and state.
std::optional<QSqlRecord> lockedBill(Database& db, int billId) {
    const QString lock = db.dialect().isPostgres() ? QStringLiteral(" FOR UPDATE") : QString();
    return db.selectRow(QStringLiteral("SELECT data, coperti, idprenotazione, apagare, rifdoc "
                                       "FROM risto_contitesta WHERE id = ?") +
                            lock,
                        {billId});
}

Charge chargeOnce(Database& db, int billId, const QString& mealArticle) {
    Transaction tx(db);
    if (!lockedBill(db, billId)) {
        return Charge::BillMissing;
    }
    if (bills::hasRoomCharge(db, billId)) {
        return Charge::AlreadyCharged;
    }
    // The amount charged is the bill as its lines make it now.
    bills::storeTotals(db, billId);
    const auto bill = lockedBill(db, billId);
    const int booking = bill->value(2).toInt();
    if (booking <= 0 ||
        !db.selectRow(QStringLiteral("SELECT id FROM alb_prenotazioni WHERE id = ?"), {booking})) {
        return Charge::NoBooking;
    }
    const QVariant toPay = Decimal::fromVariant(bill->value(3)).toVariant();
    db.execute(QStringLiteral("INSERT INTO alb_prenotazioniadd (idprenotazione, data, codart, "
                              "desart, quantita, importo, totale, idconto) "
                              "VALUES (?, ?, ?, ?, 1, ?, ?, ?)"),
               {booking, bill->value(0), mealArticle,
                QStringLiteral("PASTO %1 COPERTI").arg(bill->value(1).toInt()), toPay, toPay,
                billId});
    bills::setReference(db, bills::Owner::Bill, billId, kRoomCharge);
    tx.commit();
    return Charge::Charged;
}

} // namespace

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
        out.append({row.value(0).toInt(), row.value(1).toString().trimmed(),
                    row.value(2).toString().trimmed(), row.value(3).toInt()});
    }
    return out;
}

Charge charge(Database& db, int billId, const QString& mealArticle) {
    try {
        return chargeOnce(db, billId, mealArticle);
    } catch (const DbError& error) {
        // Another workstation wrote the bill's charge between our look and our write.
        if (error.isConstraintViolation()) {
            return Charge::AlreadyCharged;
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
    const auto charge = db.selectRow(
        QStringLiteral("SELECT idprenotazione FROM alb_prenotazioniadd WHERE idconto = ? LIMIT 1"),
        {billId});
    if (charge) {
        const QString document =
            bills::documentFor(db, bills::Owner::Booking, charge->value(0).toInt());
        if (!document.isEmpty()) {
            if (documentReference != nullptr) {
                *documentReference = document;
            }
            return Release::BookingHasDocument;
        }
        db.execute(QStringLiteral("DELETE FROM alb_prenotazioniadd WHERE idconto = ?"), {billId});
    }
    // "ALBERGO", or the year and "CAM" of a second charge tried: open again.
    const QString state = bill->value(4).toString().trimmed().toUpper();
    const bool roomState = state.startsWith(QLatin1String("ALB")) ||
                           (state.size() == 7 && state.endsWith(QLatin1String("CAM")));
    db.execute(QStringLiteral("UPDATE risto_contitesta SET camera = '', idprenotazione = 0, "
                              "rifdoc = ? WHERE id = ?"),
               {roomState ? QString() : bill->value(4).toString(), billId});
    tx.commit();
    return Release::Released;
}

} // namespace velmora::roomcharge
