#include "hotel/room_charge_store.h"

#include "frame/database.h"
#include "hotel/hotel_store.h"

#include <QSqlRecord>

namespace velmora::roomcharge {

// Reads and writes a booking's meal charge rows in alb_prenotazioniadd, keyed by the restaurant
// bill's id. It also lists the bookings a day's bill may still go to. addCharge and takeChargeBack
// run inside the caller's transaction. takeChargeBack leaves a row in place once the stay's
// document exists.
QList<ChargeableBooking> bookingsOn(Database& db, const QDate& day) {
    QList<ChargeableBooking> out;
    // The same dialect date is bound twice, once for the arrival test and once for the departure
    // test.
    const QVariant date = db.dialect().date(day);
    // A booking is excluded once any tabfat01 row carries its id in numbol with a rifdoc longer
    // than five characters. Rows with id zero or below are never listed.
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

// LIMIT 1 makes this a pure existence test, however many rows name the bill.
bool hasCharge(Database& db, int billId) {
    return db
        .selectRow(QStringLiteral("SELECT id FROM alb_prenotazioniadd WHERE idconto = ? LIMIT 1"),
                   {billId})
        .has_value();
}

bool addCharge(Database& db, int bookingId, int billId, const QVariant& day, int covers,
               const QString& mealArticle, Decimal amount) {
    // The appended row lock keeps the booking from being deleted by another session until the
    // caller's transaction ends.
    if (!db.selectRow(QStringLiteral("SELECT id FROM alb_prenotazioni WHERE id = ?") +
                          db.dialect().lockRows(),
                      {bookingId})) {
        return false;
    }
    // importo and totale both take the amount, since the quantity is always 1; for example, 3
    // covers at 45.00 gives "PASTO 3 COPERTI", 1, 45.00, 45.00.
    db.execute(QStringLiteral("INSERT INTO alb_prenotazioniadd (idprenotazione, data, codart, "
                              "desart, quantita, importo, totale, idconto) "
                              "VALUES (?, ?, ?, ?, 1, ?, ?, ?)"),
               {bookingId, day, mealArticle, QStringLiteral("PASTO %1 COPERTI").arg(covers),
                amount.toVariant(), amount.toVariant(), billId});
    return true;
}

std::optional<QString> takeChargeBack(Database& db, int billId) {
    const auto charge = db.selectRow(
        QStringLiteral("SELECT idprenotazione FROM alb_prenotazioniadd WHERE idconto = ? LIMIT 1"),
        {billId});
    // Nothing is returned both when the bill had no row and when its rows were deleted, so the
    // caller cannot tell these cases apart.
    if (!charge) {
        return std::nullopt;
    }
    const QString document = hotel::bookingDocument(db, charge->value(0).toInt());
    if (!document.isEmpty()) {
        return document;
    }
    // Every row carrying the bill is deleted, not only the one row read above.
    db.execute(QStringLiteral("DELETE FROM alb_prenotazioniadd WHERE idconto = ?"), {billId});
    return std::nullopt;
}

} // namespace velmora::roomcharge
