/*
 * Reads from the database the guests the police file still lacks, the portal codes valid on a day,
 * and the record of what was sent. kGuestsOfStays is the union of stays shared by guestsToSend and
 * unsentBefore; each binds six parameters, the from date, the to date and false for the test mark,
 * once for each half of the union. A booking and guest pair counts as sent once alloggiati_invii
 * holds it. waitForOtherSenders belongs at the start of the caller's transaction, before
 * guestsToSend reads and recordSent inserts.
 */
#include "hotel/duties/police_report_store.h"

#include "frame/database.h"
#include "frame/sql_dialect.h"

#include <QDateTime>
#include <QSqlRecord>

namespace velmora::hotel::police {

namespace {

// One row per guest of a stay: the booking's own guest (member 0), then the
// further guests; the guest's data beside it.
const char* const kGuestsOfStays =
    "SELECT p.id, p.idospite AS guest, 0 AS head, p.tipoalloggiato AS kind, "
    "p.datainizio, p.datafine, p.camera FROM alb_prenotazioni p "
    "WHERE p.id > 0 AND p.datainizio >= ? AND p.datainizio <= ? AND p.idospite > 0 "
    "AND (p.flgtest IS NULL OR p.flgtest = ?) "
    "UNION ALL "
    "SELECT p.id, s.idcliente, p.idospite, s.tipoalloggiato, p.datainizio, p.datafine, p.camera "
    "FROM alb_prenotazioni p JOIN alb_prenotazionisoggetti s ON s.idprenotazione = p.id "
    "WHERE p.id > 0 AND p.datainizio >= ? AND p.datainizio <= ? "
    "AND (p.flgtest IS NULL OR p.flgtest = ?)";

// A stored code outside 16 to 20 falls back on the row's role. Null or empty also falls back,
// since toInt gives 0 for it. For example, stored 0 on a further guest gives FamilyMember (19),
// and on the booking's own guest it gives Single (16).
GuestType typeOf(const QVariant& stored, bool member) {
    const int code = stored.toInt();
    if (code >= 16 && code <= 20) {
        return static_cast<GuestType>(code);
    }
    return member ? GuestType::FamilyMember : GuestType::Single;
}

} // namespace

// The outer query joins each stay row to the guest registry and drops pairs already recorded in
// alloggiati_invii. Ordering by head puts each booking's own guest (head 0) before its further
// guests.
QList<Guest> guestsToSend(Database& db, const QDate& day) {
    const SqlDialect& d = db.dialect();
    const QString sql =
        QStringLiteral("SELECT g.id, g.guest, g.head, g.kind, g.datainizio, g.datafine, "
                       "c.cognome, c.nome, c.sesso, c.datanascita, c.comunenascita, "
                       "c.provincianascita, c.statonascita, c.codcittadinanza, "
                       "c.codtipodocumento, c.numerodocumento, c.luogorilascio, g.camera FROM (") +
        QLatin1String(kGuestsOfStays) +
        QStringLiteral(") g JOIN albergo_clienti c ON c.id = g.guest "
                       "WHERE NOT EXISTS (SELECT 1 FROM alloggiati_invii i WHERE "
                       "i.idprenotazione = g.id AND i.idcliente = g.guest) "
                       "ORDER BY g.datainizio, g.id, g.head, g.guest");
    // For day 12 Dec both halves take arrivals from 11 Dec to 12 Dec, and the test mark is bound
    // as false each time.
    const QVariantList params{d.date(day.addDays(-1)), d.date(day), false,
                              d.date(day.addDays(-1)), d.date(day), false};
    QList<Guest> guests;
    for (const QSqlRecord& row : db.selectRows(sql, params)) {
        Guest g;
        g.bookingId = row.value(0).toInt();
        g.guestId = row.value(1).toInt();
        g.headId = row.value(2).toInt();
        // A further guest, one with a head, that has no valid stored type is taken as a family
        // member.
        g.type = typeOf(row.value(3), g.headId > 0);
        g.arrival = SqlDialect::toDate(row.value(4));
        // The stay's last night is stored; the nights count it too.
        const QDate lastNight = SqlDialect::toDate(row.value(5));
        // The stored end is the last night, so arrival 10 with last night 12 gives daysTo 2, plus
        // 1, for 3 nights. If either date is missing the count is 0.
        g.days = g.arrival.isValid() && lastNight.isValid()
                     ? static_cast<int>(g.arrival.daysTo(lastNight)) + 1
                     : 0;
        // Every text field is trimmed, so blanks padded in the registry columns do not count as
        // content in the checks or in the code lookups.
        g.surname = row.value(6).toString().trimmed();
        g.firstName = row.value(7).toString().trimmed();
        g.sex = row.value(8).toInt();
        g.birthDate = SqlDialect::toDate(row.value(9));
        g.birthMunicipality = row.value(10).toString().trimmed();
        g.birthProvince = row.value(11).toString().trimmed();
        g.birthState = row.value(12).toString().trimmed();
        g.citizenship = row.value(13).toString().trimmed();
        g.documentType = row.value(14).toString().trimmed();
        g.documentNumber = row.value(15).toString().trimmed();
        g.documentPlace = row.value(16).toString().trimmed();
        g.room = row.value(17).toString().trimmed();
        guests << g;
    }
    return guests;
}

Codes validCodes(Database& db, const QDate& day) {
    Codes codes;
    // A place is valid on `day` when its end of validity is unset or falls on or after that day.
    const QVariantList valid{db.dialect().date(day)};
    for (const QSqlRecord& row :
         db.selectRows(QStringLiteral("SELECT codice, stato FROM alloggiati_luoghi WHERE "
                                      "datafineval IS NULL OR datafineval >= ?"),
                       valid)) {
        // The stato flag sends each code to the states set or to the municipalities set, and a
        // code read twice collapses into one entry. Document types below have no validity column
        // and are all taken.
        const QString code = row.value(0).toString().trimmed();
        (row.value(1).toBool() ? codes.states : codes.municipalities).insert(code);
    }
    for (const QSqlRecord& row :
         db.selectRows(QStringLiteral("SELECT codice FROM alloggiati_documenti"))) {
        codes.documentTypes.insert(row.value(0).toString().trimmed());
    }
    return codes;
}

void recordSent(Database& db, const QList<Guest>& guests, const QDate& day, const QString& name,
                const QByteArray& hash) {
    const SqlDialect& d = db.dialect();
    // The time is taken once, so every row of one file shares its sending time, its file name and
    // the file's hash written as hex text.
    const QString sent = QDateTime::currentDateTime().toString(Qt::ISODate);
    for (const Guest& g : guests) {
        db.execute(
            QStringLiteral("INSERT INTO alloggiati_invii (idprenotazione, idcliente, "
                           "giorno, inviato, nomefile, hash) VALUES (?, ?, ?, ?, ?, ?)"),
            {g.bookingId, g.guestId, d.date(day), sent, name, QString::fromLatin1(hash.toHex())});
    }
}

// The lock on alloggiati_invii lasts until the caller's transaction commits or rolls back.
void waitForOtherSenders(Database& db) {
    db.lockUntilTransactionEnds(QStringLiteral("alloggiati_invii"));
}

int unsentBefore(Database& db, const QDate& today, int days) {
    const SqlDialect& d = db.dialect();
    // The window runs from today minus `days` to the day before yesterday. Today 15 with days 7
    // counts arrivals from 8 to 13. With days below 2 the first date falls after the last, and
    // nothing is counted.
    const QDate first = today.addDays(-days);
    const QDate last = today.addDays(-2);
    // The count covers booking and guest pairs of kGuestsOfStays without the join to the guest
    // registry.
    const QString sql = QStringLiteral("SELECT count(*) FROM (") + QLatin1String(kGuestsOfStays) +
                        QStringLiteral(") g WHERE NOT EXISTS (SELECT 1 FROM alloggiati_invii i "
                                       "WHERE i.idprenotazione = g.id AND i.idcliente = g.guest)");
    return db
        .selectValue(sql, {d.date(first), d.date(last), false, d.date(first), d.date(last), false})
        .toInt();
}

} // namespace velmora::hotel::police
