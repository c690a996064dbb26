/*
 * Builds a month's tourist tax return by reading every guest of the bookings that depart within
 * the month and grouping them by booking. For each stay it computes the tax and sums guests,
 * nights and amounts into the stay and the month, and it gathers exempt nights by reason
 * description. copyForPrint then replaces the two temporary print tables with the return inside
 * one transaction.
 */
#include "hotel/duties/tourist_tax_return_store.h"

#include "frame/database.h"
#include "frame/sql_dialect.h"
#include "hotel/duties/stay_guests_store.h"
#include "hotel/duties/tourist_tax_store.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <tuple>

namespace velmora::hotel::tax {

namespace {

// A stay being built, with the guests that feed compute.
struct StayRows {
    ReturnStay stay;
    QList<tourist_tax::Person> persons;
};

} // namespace

MonthlyReturn monthlyReturn(Database& db, SettingsStore& settings, const QDate& day) {
    MonthlyReturn r;
    r.first = QDate(day.year(), day.month(), 1);
    // A day in February 2025 gives 1 Feb to 28 Feb.
    r.last = r.first.addMonths(1).addDays(-1);
    const tourist_tax::Rules rules = tax::rules(db, settings);
    QHash<QString, QString> reasons;
    for (const Exemption& e : exemptions(db)) {
        // Codes are uppercased on both sides, so the lookup ignores case. A reason with no
        // matching code is shown as stored.
        reasons.insert(e.code.toUpper(), e.description);
    }
    // Leaving in the month: the last night from the day before the month to
    // the month's last day but one.
    const SqlDialect& d = db.dialect();
    const QVariant from = d.date(r.first.addDays(-1));
    // For February 2025 this takes last nights from 31 Jan to 27 Feb, which are departures from 1
    // Feb to 28 Feb.
    const QVariant to = d.date(r.last.addDays(-1));
    const QString sql =
        QStringLiteral("SELECT g.id, g.guest, g.exemption, g.camera, g.datainizio, g.datafine, "
                       "c.datanascita, o.nominativo FROM (") +
        stayGuestsSql(QStringLiteral("p.datafine >= ? AND p.datafine <= ?")) +
        QStringLiteral(") g JOIN albergo_clienti c ON c.id = g.guest JOIN alb_prenotazioni b ON "
                       "b.id = g.id LEFT JOIN albergo_clienti o ON o.id = b.idospite");
    QMap<int, StayRows> byBooking;
    QSqlQuery row = db.exec(sql, {from, to, false, from, to, false});
    while (row.next()) {
        // operator[] creates an empty entry on a booking's first row. The query keeps p.id above
        // 0, so a bookingId still 0 marks the entry as new, and the stay's fields are filled only
        // once.
        StayRows& s = byBooking[row.value(0).toInt()];
        if (s.stay.bookingId == 0) {
            s.stay.bookingId = row.value(0).toInt();
            s.stay.room = row.value(3).toString().trimmed();
            s.stay.arrival = SqlDialect::toDate(row.value(4));
            // datafine is the last night, and departure is the day after, the exclusive end that
            // compute expects.
            s.stay.departure = SqlDialect::toDate(row.value(5)).addDays(1);
            s.stay.guest = row.value(7).toString().trimmed();
        }
        s.persons.append({row.value(1).toInt(), SqlDialect::toDate(row.value(6)),
                          row.value(2).toString().trimmed()});
    }
    QMap<QString, QPair<QSet<QString>, int>> exempt; // reason: guests (booking/guest), nights
    for (StayRows& s : byBooking) {
        const tourist_tax::StayTax tax =
            tourist_tax::compute(rules, s.stay.arrival, s.stay.departure, s.persons);
        s.stay.guests = int(s.persons.size());
        for (const tourist_tax::PersonTax& p : tax.persons) {
            s.stay.nightsTaxed += p.nightsTaxed;
            s.stay.nightsExempt += p.nightsExempt;
            if (p.nightsExempt > 0) {
                const QString reason = reasons.value(p.reason.toUpper(), p.reason);
                auto& slot = exempt[reason];
                // A guest is counted once per reason within a booking. The same guest in two stays
                // counts twice.
                slot.first.insert(QStringLiteral("%1/%2").arg(s.stay.bookingId).arg(p.guestId));
                slot.second += p.nightsExempt;
            }
        }
        s.stay.amount = tax.total;
        r.guests += s.stay.guests;
        r.nightsTaxed += s.stay.nightsTaxed;
        r.nightsExempt += s.stay.nightsExempt;
        r.amount += s.stay.amount;
        r.stays << s.stay;
    }
    // Stays come out of the map in booking order and are sorted here by departure, then room as
    // text, then booking.
    std::sort(r.stays.begin(), r.stays.end(), [](const ReturnStay& a, const ReturnStay& b) {
        return std::tie(a.departure, a.room, a.bookingId) <
               std::tie(b.departure, b.room, b.bookingId);
    });
    // Reasons come out in the map's key order, sorted by description.
    for (auto it = exempt.cbegin(); it != exempt.cend(); ++it) {
        r.exempt << ExemptNights{it.key(), int(it.value().first.size()), it.value().second};
    }
    return r;
}

void copyForPrint(Database& temp, const MonthlyReturn& r) {
    const SqlDialect& d = temp.dialect();
    Transaction tx(temp);
    // Both tables are emptied first, so a print shows only this return. The riga column numbers
    // the rows from 1 in the return's order.
    temp.execute(QStringLiteral("DELETE FROM tmp_tassasoggiorno"));
    temp.execute(QStringLiteral("DELETE FROM tmp_tassaesenzioni"));
    int line = 0;
    for (const ReturnStay& s : r.stays) {
        temp.execute(QStringLiteral("INSERT INTO tmp_tassasoggiorno (riga, prenotazione, camera, "
                                    "ospite, arrivo, partenza, ospiti, nottitassate, "
                                    "nottiesenti, importo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {++line, s.bookingId, s.room, s.guest, d.date(s.arrival), d.date(s.departure),
                      s.guests, s.nightsTaxed, s.nightsExempt, s.amount.toVariant()});
    }
    line = 0;
    for (const ExemptNights& e : r.exempt) {
        temp.execute(QStringLiteral("INSERT INTO tmp_tassaesenzioni (riga, motivo, ospiti, notti) "
                                    "VALUES (?, ?, ?, ?)"),
                     {++line, e.reason, e.guests, e.nights});
    }
    tx.commit();
}

} // namespace velmora::hotel::tax
