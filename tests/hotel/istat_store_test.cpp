/*
 * Checks that guestStays reads the same hand count out of stored rows. Guests and bookings are
 * written straight into a SchemaDatabase, and a family member is added through the booking's list
 * of subjects. A test booking and a January booking are written but must be left out. The stays
 * returned then go through monthFigures, and selected December days are compared.
 */
#include "hotel/duties/istat_store.h"
#include "support/schema_database.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using istat::ResidenceFigures;

const QString kFrance = QStringLiteral("100000215");

class IstatStore : public ::testing::Test {
protected:
    // Each guest is male and born on 1980-01-01. The residence columns given are merged into the
    // row.
    int guest(const char* name, const QVariantMap& residence) {
        QVariantMap row{
            {QStringLiteral("Nominativo"), QLatin1String(name)},
            {QStringLiteral("Sesso"), 1},
            {QStringLiteral("DataNascita"), data.db().dialect().date(QDate(1980, 1, 1))}};
        row.insert(residence);
        return data.db()
            .insertRecord(QStringLiteral("Albergo_Clienti"), row, QStringLiteral("ID"))
            .toInt();
    }
    // lastNight is stored as datafine, so the guest leaves the day after. Dupont's last night on 3
    // December shows as a departure on day 4.
    int booking(const char* room, QDate first, QDate lastNight, int guestId, bool test = false) {
        const SqlDialect& d = data.db().dialect();
        return data.db()
            .insertRecord(QStringLiteral("Alb_Prenotazioni"),
                          {{QStringLiteral("camera"), QLatin1String(room)},
                           {QStringLiteral("datainizio"), d.date(first)},
                           {QStringLiteral("datafine"), d.date(lastNight)},
                           {QStringLiteral("IdOspite"), guestId},
                           {QStringLiteral("TipoAlloggiato"), 17},
                           {QStringLiteral("FlgTest"), test}},
                          QStringLiteral("id"))
            .toInt();
    }
    test::SchemaDatabase data;
};

// The stays read from the database give the hand count: the night before the
// month, a family's member counted by its own residence, a foreigner by its
// state, a test booking and a stay of another month left out.
TEST_F(IstatStore, TheMonthsFiguresFromTheStoredStays) {
    Database& db = data.db();
    // Place 405051002 belongs to province AR and is not a state, so Rossi counts under "AR".
    db.insertRecord(QStringLiteral("Alloggiati_Luoghi"),
                    {{QStringLiteral("Codice"), QStringLiteral("405051002")},
                     {QStringLiteral("Descrizione"), QStringLiteral("AREZZO")},
                     {QStringLiteral("Provincia"), QStringLiteral("AR")},
                     {QStringLiteral("Stato"), false}});
    const int rossi =
        guest("ROSSI MARIO", {{QStringLiteral("ComuneResidenza"), QStringLiteral("405051002")},
                              {QStringLiteral("StatoResidenza"), QStringLiteral("100000100")}});
    // The province is stored as "fi", yet the figures group it as "FI".
    const int bianchi =
        guest("BIANCHI ANNA", {{QStringLiteral("Provincia"), QStringLiteral("fi")}});
    const int dupont = guest("DUPONT ANNE", {{QStringLiteral("StatoResidenza"), kFrance}});
    const int other = guest("VERDI LUCA", {{QStringLiteral("Provincia"), QStringLiteral("SI")}});
    const int family = booking("101", QDate(2026, 11, 30), QDate(2026, 12, 1), rossi);
    // Bianchi joins Rossi's booking, so she arrives and leaves with him and is counted under her
    // own province.
    db.insertRecord(QStringLiteral("Alb_Prenotazionisoggetti"),
                    {{QStringLiteral("IdPrenotazione"), family},
                     {QStringLiteral("IdCliente"), bianchi},
                     {QStringLiteral("TipoAlloggiato"), 19}},
                    QStringLiteral("id"));
    booking("102", QDate(2026, 12, 1), QDate(2026, 12, 3), dupont);
    // A test booking, and 569 one in January, so guestStays returns only three stays.
    booking("103", QDate(2026, 12, 1), QDate(2026, 12, 2), other, true);
    booking("104", QDate(2027, 1, 2), QDate(2027, 1, 4), other);

    const auto stays = hotel::istat_data::guestStays(db, QDate(2026, 12, 1), QDate(2026, 12, 31));
    ASSERT_EQ(stays.size(), 3);
    const QList<istat::Day> days = istat::monthFigures(stays, 2026, 12);
    const struct {
        int day, before, arrivals, departures, present, rooms;
        QList<ResidenceFigures> residences;
    } expected[] = {
        {1,
         2,
         1,
         0,
         3,
         2,
         {{"AR", false, 0, 0, 1}, {"FI", false, 0, 0, 1}, {kFrance, true, 1, 0, 1}}},
        {2,
         3,
         0,
         2,
         1,
         1,
         {{"AR", false, 0, 1, 0}, {"FI", false, 0, 1, 0}, {kFrance, true, 0, 0, 1}}},
        {3, 1, 0, 0, 1, 1, {{kFrance, true, 0, 0, 1}}},
        {4, 1, 0, 1, 0, 0, {{kFrance, true, 0, 1, 0}}},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.day);
        const istat::Day& d = days[e.day - 1];
        EXPECT_EQ(d.presentBefore, e.before);
        EXPECT_EQ(d.arrivals, e.arrivals);
        EXPECT_EQ(d.departures, e.departures);
        EXPECT_EQ(d.present, e.present);
        EXPECT_EQ(d.roomsOccupied, e.rooms);
        EXPECT_EQ(d.byResidence, e.residences);
    }
    // No room rows are written, and rooms() gives 0.
    EXPECT_EQ(hotel::istat_data::rooms(db), 0);
}

} // namespace
} // namespace velmora
