/*
 * Tests the ISTAT month count and its XML upload from hand-built stays, with no database. stay()
 * fills one GuestStay and fixture() gives five of them. monthFigures turns them into one Day per
 * date of the month, and monthXml writes those days with the stays and the structure's code, rooms
 * and beds. The first test checks counts against a hand count. The second reads the XML back and
 * records what is written on 1 and 2 December.
 */
#include "hotel/duties/istat_movement.h"

#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace velmora::istat {
namespace {

// The booking id is 100 + guest id. Italians get one fixed place code for residence and
// citizenship. A foreigner's residence text serves as both codes.
GuestStay stay(int id, const char* room, QDate arrival, QDate departure, bool foreign,
               const char* residence) {
    GuestStay s;
    s.guestId = id;
    s.bookingId = 100 + id;
    s.room = QLatin1String(room);
    s.arrival = arrival;
    s.departure = departure;
    s.foreign = foreign;
    s.residence = QLatin1String(residence);
    s.residenceCode = foreign ? QLatin1String(residence) : QStringLiteral("405051002");
    s.citizenship = foreign ? QLatin1String(residence) : QStringLiteral("100000100");
    s.sex = 1;
    s.birthDate = QDate(1980, 1, 1);
    return s;
}

const QString kFrance = QStringLiteral("100000215");

// Guests 1 and 2 share room 101 from 30 November. Guest 5 stays in January, so it counts on no
// December day.
QList<GuestStay> fixture() {
    return {stay(1, "101", QDate(2026, 11, 30), QDate(2026, 12, 2), false, "AR"),
            stay(2, "101", QDate(2026, 11, 30), QDate(2026, 12, 2), false, "AR"),
            stay(3, "102", QDate(2026, 12, 1), QDate(2026, 12, 4), true, "100000215"),
            stay(4, "103", QDate(2026, 12, 2), QDate(2026, 12, 3), false, "FI"),
            stay(5, "104", QDate(2027, 1, 2), QDate(2027, 1, 5), false, "FI")};
}

// The first days of December counted by hand on five stays.
TEST(IstatMovement, TheDaysOfAMonthEqualAHandCount) {
    const QList<Day> days = monthFigures(fixture(), 2026, 12);
    ASSERT_EQ(days.size(), 31);
    // On day 1, guests 1 and 2 were present before, guest 3 arrives, so 3 are present in rooms 101
    // and 102. On day 2, guests 1 and 2 leave and guest 4 arrives, giving 3 + 1 - 2 = 2. Italians
    // are grouped by province and the foreigner by state, with arrivals, departures and present
    // per group. Day 5 has no groups.
    const struct {
        int day, before, arrivals, departures, present, rooms;
        QList<ResidenceFigures> residences;
    } expected[] = {
        {1, 2, 1, 0, 3, 2, {{"AR", false, 0, 0, 2}, {kFrance, true, 1, 0, 1}}},
        {2,
         3,
         1,
         2,
         2,
         2,
         {{"AR", false, 0, 2, 0}, {"FI", false, 1, 0, 1}, {kFrance, true, 0, 0, 1}}},
        {3, 2, 0, 1, 1, 1, {{"FI", false, 0, 1, 0}, {kFrance, true, 0, 0, 1}}},
        {4, 1, 0, 1, 0, 0, {{kFrance, true, 0, 1, 0}}},
        {5, 0, 0, 0, 0, 0, {}},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.day);
        const Day& d = days[e.day - 1];
        EXPECT_EQ(d.day, QDate(2026, 12, e.day));
        EXPECT_EQ(d.presentBefore, e.before);
        EXPECT_EQ(d.arrivals, e.arrivals);
        EXPECT_EQ(d.departures, e.departures);
        EXPECT_EQ(d.present, e.present);
        EXPECT_EQ(d.roomsOccupied, e.rooms);
        EXPECT_EQ(d.byResidence, e.residences);
    }
    // Each day must balance: present = before + arrivals - departures.
    for (const Day& d : days) {
        EXPECT_EQ(d.present, d.presentBefore + d.arrivals - d.departures) << d.day.day();
    }
}

// The upload file: a movement a day with the structure, the arrivals with the
// police file's codes and the departures with their arrival.
TEST(IstatMovement, TheMonthFileHoldsEachDaysArrivalsAndDepartures) {
    const QList<GuestStay> stays = fixture();
    // The code, 60 rooms and 120 beds reappear in each day's movement.
    const QByteArray file =
        monthXml(monthFigures(stays, 2026, 12), stays, {QStringLiteral("AR0001"), 60, 120});
    QXmlStreamReader xml(file);
    int movements = 0;
    QStringList seen;
    // The last date read and the last element opened. Text is credited to the element opened last.
    QString day;
    QString element;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            element = xml.name().toString();
            if (element == QLatin1String("movimento")) {
                ++movements;
            } else if (element == QLatin1String("arrivo") && day == QLatin1String("2026-12-01")) {
                seen << QStringLiteral("arrivo");
            }
        } else if (xml.isCharacters() && !xml.isWhitespace()) {
            const QString text = xml.text().toString();
            if (element == QLatin1String("data")) {
                day = text;
            } else if (day == QLatin1String("2026-12-01") || day == QLatin1String("2026-12-02")) {
                seen << element + QLatin1Char('=') + text;
            }
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // One movement for each of December's 31 days.
    EXPECT_EQ(movements, 31);
    // idswh joins the booking and guest ids, so 103-3. The age is 46 from a 1980-01-01 birth.
    // stay() sets no guest type, yet each guest shows 16. Only the Italian arrival has
    // luogoresidenza, and the two departures on the 2nd carry their 30 November arrival.
    EXPECT_EQ(seen, (QStringList{"apertura=SI",
                                 "camereoccupate=2",
                                 "cameredisponibili=60",
                                 "lettidisponibili=120",
                                 "arrivo",
                                 "idswh=103-3",
                                 "tipoalloggiato=16",
                                 "sesso=1",
                                 "eta=46",
                                 "cittadinanza=100000215",
                                 "statoresidenza=100000215",
                                 "apertura=SI",
                                 "camereoccupate=2",
                                 "cameredisponibili=60",
                                 "lettidisponibili=120",
                                 "idswh=104-4",
                                 "tipoalloggiato=16",
                                 "sesso=1",
                                 "eta=46",
                                 "cittadinanza=100000100",
                                 "statoresidenza=100000100",
                                 "luogoresidenza=405051002",
                                 "idswh=101-1",
                                 "tipoalloggiato=16",
                                 "dataarrivo=2026-11-30",
                                 "idswh=102-2",
                                 "tipoalloggiato=16",
                                 "dataarrivo=2026-11-30"}));
}

} // namespace
} // namespace velmora::istat
