#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

namespace velmora::istat {

// One guest's stay as the statistics count it. Italians are counted by the
// province of their residence, foreigners by their state of residence.
struct GuestStay {
    int guestId = 0;
    int bookingId = 0;
    QString room;
    QDate arrival;
    QDate departure;
    bool foreign = false;
    QString residence;     // Italians: the province ("AR"); foreigners: the state's code
    QString residenceCode; // the municipality or state of residence, the portal's code
    QString citizenship;
    int guestType = 16;
    int sex = 0;
    QDate birthDate;
};

// The figures of one residence on one day.
struct ResidenceFigures {
    QString residence;
    bool foreign = false;
    int arrivals = 0;
    int departures = 0;
    int presences = 0; // nights spent: the guests present that night
    bool operator==(const ResidenceFigures&) const = default;
};

// One day of the month.
struct Day {
    QDate day;
    int presentBefore = 0; // present the night before
    int arrivals = 0;
    int departures = 0;
    int present = 0; // present that night
    int roomsOccupied = 0;
    QList<ResidenceFigures> byResidence; // Italians first, then foreigners, by name
};

// The accommodation as declared to the region.
struct Structure {
    QString code; // the structure's code at the region
    int rooms = 0;
    int beds = 0;
};

// The days of `year`/`month` from the stays that touch it.
QList<Day> monthFigures(const QList<GuestStay>& stays, int year, int month);

// The month in the regional upload's shape: for each day its date, the
// structure (rooms occupied and available, beds) and the arrivals and
// departures, with the same codes as the police file.
QByteArray monthXml(const QList<Day>& days, const QList<GuestStay>& stays,
                    const Structure& structure);

} // namespace velmora::istat
