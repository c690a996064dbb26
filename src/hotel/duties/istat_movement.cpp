/*
 * Turns a list of guest stays into the daily figures of a month and into the month's XML upload.
 * monthFigures calls dayFigures once per calendar day over the same stays, so each day is counted
 * on its own. monthXml then walks those days again and lists, for each one, the stays that arrive
 * or leave on it. A stay counts as present on each night from its arrival up to, but not
 * including, its departure.
 */
#include "hotel/duties/istat_movement.h"

#include "hotel/duties/tourist_tax.h"

#include <QMap>
#include <QSet>
#include <QXmlStreamWriter>

namespace velmora::istat {

namespace {

// A half-open range: a stay that arrives on the 3rd and departs on the 5th is present on the
// nights of the 3rd and 4th only.
bool presentOn(const GuestStay& s, const QDate& night) {
    return s.arrival <= night && night < s.departure;
}

Day dayFigures(const QList<GuestStay>& stays, const QDate& day) {
    Day d;
    d.day = day;
    // A set, so two guests sharing a room count it once in roomsOccupied.
    QSet<QString> rooms;
    // Italians before foreigners, each by residence.
    QMap<std::pair<bool, QString>, ResidenceFigures> byResidence;
    const QDate before = day.addDays(-1);
    for (const GuestStay& s : stays) {
        const bool arrived = s.arrival == day;
        const bool departed = s.departure == day;
        const bool present = presentOn(s, day);
        // The same half-open rule applied to the day before, so presentBefore always equals the
        // previous day's present.
        if (presentOn(s, before)) {
            ++d.presentBefore;
        }
        // A stay that touches the day in none of the three ways adds no residence entry, so a
        // residence appears only on days when it has movement or presence.
        if (!arrived && !departed && !present) {
            continue;
        }
        // The key pairs foreign with residence, and false sorts before true in the map, so Italian
        // residences come first and each group follows in residence order.
        ResidenceFigures& r = byResidence[{s.foreign, s.residence}];
        r.residence = s.residence;
        r.foreign = s.foreign;
        if (arrived) {
            ++d.arrivals;
            ++r.arrivals;
        }
        if (departed) {
            ++d.departures;
            ++r.departures;
        }
        if (present) {
            ++d.present;
            ++r.presences;
            rooms.insert(s.room);
        }
    }
    d.roomsOccupied = static_cast<int>(rooms.size());
    d.byResidence = byResidence.values();
    return d;
}

void writeGuest(QXmlStreamWriter& xml, const GuestStay& s, const QDate& day) {
    // The identifier joins booking and guest: booking 12 with guest 40 gives "12-40", the same
    // form the departure entries use.
    xml.writeTextElement(QStringLiteral("idswh"),
                         QStringLiteral("%1-%2").arg(s.bookingId).arg(s.guestId));
    xml.writeTextElement(QStringLiteral("tipoalloggiato"), QString::number(s.guestType));
    xml.writeTextElement(QStringLiteral("sesso"), QString::number(s.sex));
    // The age is taken on the day being written, which for an arrival is the arrival day.
    xml.writeTextElement(QStringLiteral("eta"),
                         QString::number(tourist_tax::ageAt(s.birthDate, day)));
    xml.writeTextElement(QStringLiteral("cittadinanza"), s.citizenship);
    // Foreigners give their state code here and no place. Italians give a fixed state code here
    // and their municipality in luogoresidenza.
    xml.writeTextElement(QStringLiteral("statoresidenza"),
                         s.foreign ? s.residenceCode : QStringLiteral("100000100"));
    xml.writeTextElement(QStringLiteral("luogoresidenza"), s.foreign ? QString() : s.residenceCode);
}

} // namespace

QList<Day> monthFigures(const QList<GuestStay>& stays, int year, int month) {
    QList<Day> days;
    const QDate first(year, month, 1);
    // The loop stops when the month changes. An invalid first date, such as month 13, yields no
    // days at all.
    for (QDate day = first; day.isValid() && day.month() == month; day = day.addDays(1)) {
        days << dayFigures(stays, day);
    }
    return days;
}

// Each day's arrivals and departures are found by scanning every stay again and matching its
// arrival or departure to the day.
QByteArray monthXml(const QList<Day>& days, const QList<GuestStay>& stays,
                    const Structure& structure) {
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("movimenti"));
    xml.writeTextElement(QStringLiteral("codice"), structure.code);
    for (const Day& d : days) {
        xml.writeStartElement(QStringLiteral("movimento"));
        xml.writeTextElement(QStringLiteral("data"), d.day.toString(Qt::ISODate));
        xml.writeStartElement(QStringLiteral("struttura"));
        xml.writeTextElement(QStringLiteral("apertura"), QStringLiteral("SI"));
        xml.writeTextElement(QStringLiteral("camereoccupate"), QString::number(d.roomsOccupied));
        xml.writeTextElement(QStringLiteral("cameredisponibili"), QString::number(structure.rooms));
        xml.writeTextElement(QStringLiteral("lettidisponibili"), QString::number(structure.beds));
        xml.writeEndElement();
        xml.writeStartElement(QStringLiteral("arrivi"));
        for (const GuestStay& s : stays) {
            if (s.arrival == d.day) {
                xml.writeStartElement(QStringLiteral("arrivo"));
                writeGuest(xml, s, d.day);
                xml.writeEndElement();
            }
        }
        xml.writeEndElement();
        xml.writeStartElement(QStringLiteral("partenze"));
        for (const GuestStay& s : stays) {
            if (s.departure == d.day) {
                xml.writeStartElement(QStringLiteral("partenza"));
                // Departures carry only the identifier, the type and the arrival date, and none of
                // the guest's personal data.
                xml.writeTextElement(QStringLiteral("idswh"),
                                     QStringLiteral("%1-%2").arg(s.bookingId).arg(s.guestId));
                xml.writeTextElement(QStringLiteral("tipoalloggiato"),
                                     QString::number(s.guestType));
                xml.writeTextElement(QStringLiteral("dataarrivo"), s.arrival.toString(Qt::ISODate));
                xml.writeEndElement();
            }
        }
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

} // namespace velmora::istat
