#include "hotel/duties/istat_store.h"

#include "frame/database.h"
#include "frame/sql_dialect.h"
#include "hotel/police_tables_store.h"

#include <QSqlQuery>

namespace velmora::hotel::istat_data {

QList<istat::GuestStay> guestStays(Database& db, const QDate& first, const QDate& last) {
    const SqlDialect& d = db.dialect();
    // The stays whose nights reach from the night before `first` to `last`,
    // or that end on `first` (a departure of the first day).
    const QString stays = QStringLiteral(
        "SELECT p.id, p.idospite AS guest, p.tipoalloggiato AS kind, p.camera, p.datainizio, "
        "p.datafine FROM alb_prenotazioni p WHERE p.id > 0 AND p.idospite > 0 "
        "AND p.datainizio <= ? AND p.datafine >= ? AND (p.flgtest IS NULL OR p.flgtest = ?) "
        "UNION ALL "
        "SELECT p.id, s.idcliente, s.tipoalloggiato, p.camera, p.datainizio, p.datafine "
        "FROM alb_prenotazioni p JOIN alb_prenotazionisoggetti s ON s.idprenotazione = p.id "
        "WHERE p.id > 0 AND p.datainizio <= ? AND p.datafine >= ? "
        "AND (p.flgtest IS NULL OR p.flgtest = ?)");
    const QString sql =
        QStringLiteral("SELECT g.id, g.guest, g.kind, g.camera, g.datainizio, g.datafine, "
                       "c.comuneresidenza, c.statoresidenza, c.provincia, l.provincia, "
                       "c.codcittadinanza, c.sesso, c.datanascita FROM (") +
        stays +
        QStringLiteral(") g JOIN albergo_clienti c ON c.id = g.guest "
                       "LEFT JOIN alloggiati_luoghi l ON l.codice = c.comuneresidenza");
    const QVariant lastDay = d.date(last);
    const QVariant nightBefore = d.date(first.addDays(-1));
    QList<istat::GuestStay> out;
    QSqlQuery row = db.exec(sql, {lastDay, nightBefore, false, lastDay, nightBefore, false});
    while (row.next()) {
        istat::GuestStay s;
        s.bookingId = row.value(0).toInt();
        s.guestId = row.value(1).toInt();
        const int kind = row.value(2).toInt();
        s.guestType = kind >= 16 && kind <= 20 ? kind : 16;
        s.room = row.value(3).toString().trimmed();
        s.arrival = SqlDialect::toDate(row.value(4));
        // The last night is stored; the guest leaves the day after.
        s.departure = SqlDialect::toDate(row.value(5)).addDays(1);
        const QString state = row.value(7).toString().trimmed();
        s.foreign = !state.isEmpty() && state != police::kItaly;
        if (s.foreign) {
            s.residence = state;
            s.residenceCode = state;
        } else {
            const QString province = row.value(9).toString().trimmed();
            s.residence =
                (province.isEmpty() ? row.value(8).toString().trimmed() : province).toUpper();
            s.residenceCode = row.value(6).toString().trimmed();
        }
        s.citizenship = row.value(10).toString().trimmed();
        s.sex = row.value(11).toInt();
        s.birthDate = SqlDialect::toDate(row.value(12));
        out << s;
    }
    return out;
}

int rooms(Database& db) {
    return db.selectValue(QStringLiteral("SELECT count(*) FROM alb_camere")).toInt();
}

} // namespace velmora::hotel::istat_data
