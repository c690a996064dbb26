/*
 * Reads a month's guest stays from the database and prepares that month for its upload file and
 * its print. month gathers the stays through guestStays and computes the days with
 * istat::monthFigures. It takes the structure's code and beds from the settings and its rooms from
 * the rooms' table, and it looks up the names of the foreign states it meets. writeMonthXml and
 * copyForPrint only consume a finished Month: the first writes the XML file, the second fills the
 * temporary tables the print reads.
 */
#include "hotel/duties/istat_store.h"

#include "frame/database.h"
#include "frame/settings_store.h"
#include "frame/sql_dialect.h"
#include "hotel/duties/stay_guests_store.h"
#include "hotel/police_tables_store.h"

#include <QMap>
#include <QSaveFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace velmora::hotel::istat_data {

QList<istat::GuestStay> guestStays(Database& db, const QDate& first, const QDate& last) {
    const SqlDialect& d = db.dialect();
    // The stays whose nights reach from the night before `first` to `last`,
    // or that end on `first` (a departure of the first day).
    const QString stays = stayGuestsSql(QStringLiteral("p.datainizio <= ? AND p.datafine >= ?"));
    // Each guest row is joined with its registry record. The left join on the places table by
    // municipality supplies a province when the municipality is found there and leaves it null
    // otherwise.
    const QString sql =
        QStringLiteral("SELECT g.id, g.guest, g.kind, g.camera, g.datainizio, g.datafine, "
                       "c.comuneresidenza, c.statoresidenza, c.provincia, l.provincia, "
                       "c.codcittadinanza, c.sesso, c.datanascita FROM (") +
        stays +
        QStringLiteral(") g JOIN albergo_clienti c ON c.id = g.guest "
                       "LEFT JOIN alloggiati_luoghi l ON l.codice = c.comuneresidenza");
    // The last night must fall on or before `last` and on or after the night before `first`. A
    // stay whose last night is the night before `first` therefore departs on `first` and is still
    // read.
    const QVariant lastDay = d.date(last);
    const QVariant nightBefore = d.date(first.addDays(-1));
    QList<istat::GuestStay> out;
    // The same three values are bound twice, in the same order.
    QSqlQuery row = db.exec(sql, {lastDay, nightBefore, false, lastDay, nightBefore, false});
    while (row.next()) {
        istat::GuestStay s;
        s.bookingId = row.value(0).toInt();
        s.guestId = row.value(1).toInt();
        const int kind = row.value(2).toInt();
        // Types outside 16..20 are read as 16, so a row holding 0 or a stray value is treated as a
        // single guest.
        s.guestType = kind >= 16 && kind <= 20 ? kind : 16;
        s.room = row.value(3).toString().trimmed();
        s.arrival = SqlDialect::toDate(row.value(4));
        // The last night is stored; the guest leaves the day after.
        s.departure = SqlDialect::toDate(row.value(5)).addDays(1);
        const QString state = row.value(7).toString().trimmed();
        // An empty state of residence counts as Italian, and so does the Italy code.
        s.foreign = !state.isEmpty() && state != police::kItaly;
        if (s.foreign) {
            s.residence = state;
            s.residenceCode = state;
        } else {
            const QString province = row.value(9).toString().trimmed();
            // The province from the places table wins over the one stored on the guest. Either one
            // is uppercased, so "ar" and "AR" group as one residence.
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

// Counts every row of the rooms' table, with no filter.
int rooms(Database& db) {
    return db.selectValue(QStringLiteral("SELECT count(*) FROM alb_camere")).toInt();
}

Month month(Database& db, SettingsStore& settings, const QDate& day) {
    Month m;
    m.first = QDate(day.year(), day.month(), 1);
    // The first date plus one month less one day gives the month's last day, whatever the month's
    // length.
    m.stays = guestStays(db, m.first, m.first.addMonths(1).addDays(-1));
    m.days = istat::monthFigures(m.stays, m.first.year(), m.first.month());
    m.structure = {settings.read(QStringLiteral("ISTAT_CODICE")).trimmed(), rooms(db),
                   settings.read(QStringLiteral("ISTAT_LETTI")).trimmed().toInt()};
    // Each foreign state is kept once, in the order first met, so the IN list holds no duplicates.
    QStringList states;
    for (const istat::GuestStay& stay : m.stays) {
        if (stay.foreign && !states.contains(stay.residence)) {
            states << stay.residence;
        }
    }
    // Skipped when there are no foreigners, because an IN list needs at least one value.
    if (!states.isEmpty()) {
        QVariantList params(states.cbegin(), states.cend());
        for (const QSqlRecord& row : db.selectRows(
                 QStringLiteral("SELECT codice, descrizione FROM alloggiati_luoghi WHERE codice "
                                "IN (") +
                     SqlDialect::placeholders(int(states.size())) + QLatin1Char(')'),
                 params)) {
            m.stateNames.insert(row.value(0).toString().trimmed(),
                                row.value(1).toString().trimmed());
        }
    }
    return m;
}

QString writeMonthXml(const Month& month, const QString& path) {
    const QByteArray xml = istat::monthXml(month.days, month.stays, month.structure);
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit. A failed open,
    // a short write or a failed commit leaves the target as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size() || !file.commit()) {
        return QStringLiteral("Impossibile scrivere il file ") + path + QStringLiteral(": ") +
               file.errorString();
    }
    return {};
}

void copyForPrint(Database& temp, const Month& month) {
    const SqlDialect& d = temp.dialect();
    // One transaction, so the print never sees rows of two months mixed.
    Transaction tx(temp);
    // Both tables are emptied first, because they hold one month at a time.
    temp.execute(QStringLiteral("DELETE FROM tmp_istatgiorni"));
    temp.execute(QStringLiteral("DELETE FROM tmp_istatprovenienze"));
    struct Totals {
        bool foreign = false;
        int arrivals = 0;
        int presences = 0;
    };
    QMap<QString, Totals> byResidence;
    for (const istat::Day& day : month.days) {
        temp.execute(QStringLiteral("INSERT INTO tmp_istatgiorni (giorno, presentiprima, arrivi, "
                                    "partenze, presenti, camereoccupate, cameredisponibili) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {d.date(day.day), day.presentBefore, day.arrivals, day.departures, day.present,
                      day.roomsOccupied, std::max(0, month.structure.rooms - day.roomsOccupied)});
        for (const istat::ResidenceFigures& r : day.byResidence) {
            // The key is prefixed with "1" for Italians and "2" for foreigners, so the map lists
            // Italians first and each group in residence order. For example, province AR becomes
            // "1AR", and mid(1) later strips the prefix again.
            Totals& t =
                byResidence[(r.foreign ? QStringLiteral("2") : QStringLiteral("1")) + r.residence];
            t.foreign = r.foreign;
            // Summed over the days, arrivals give the month's arrivals per residence and presences
            // give its nights spent.
            t.arrivals += r.arrivals;
            t.presences += r.presences;
        }
    }
    int line = 0;
    for (auto it = byResidence.cbegin(); it != byResidence.cend(); ++it) {
        temp.execute(QStringLiteral("INSERT INTO tmp_istatprovenienze (riga, provenienza, "
                                    "estero, arrivi, presenze) VALUES (?, ?, ?, ?, ?)"),
                     {++line,
                      it.value().foreign ? month.stateNames.value(it.key().mid(1), it.key().mid(1))
                                         : it.key().mid(1),
                      it.value().foreign, it.value().arrivals, it.value().presences});
    }
    tx.commit();
}

} // namespace velmora::hotel::istat_data
