#pragma once

#include "hotel/police_tables_store.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace velmora::hotel::police {

// How a guest stands in the report: alone, at the head of a family or a
// group, or one of its members (the portal's codes).
enum class GuestType {
    Single = 16,
    FamilyHead = 17,
    GroupHead = 18,
    FamilyMember = 19,
    GroupMember = 20
};

bool isHead(GuestType type);
bool isMember(GuestType type);
// "16 - Ospite singolo" and the others, for the choices on screen.
QString typeLabel(GuestType type);

// One guest as the report needs it; codes are the portal's.
struct Guest {
    int guestId = 0;
    int bookingId = 0;
    int headId = 0; // a member's head (a guest of the same booking); 0 for the others
    GuestType type = GuestType::Single;
    QDate arrival;
    int days = 0; // nights of the stay
    QString surname;
    QString firstName;
    int sex = 0; // 1 male, 2 female
    QDate birthDate;
    QString birthMunicipality; // born in Italy: the municipality and its province
    QString birthProvince;
    QString birthState;
    QString citizenship;
    QString documentType; // heads and single guests only
    QString documentNumber;
    QString documentPlace; // municipality or state of issue
    QString room;          // the booking's room, for the list on screen

    QString name() const; // "ROSSI MARIO", for the messages
};

// The codes of the portal's tables, as imported.
struct Codes {
    QSet<QString> municipalities;
    QSet<QString> states;
    QSet<QString> documentTypes;
};

// What keeps a guest out of the file, named so the receptionist can mend it.
struct Problem {
    int guestId = 0;
    QString guest; // the guest's name
    QString field; // the field as the guest registry captions it
    QString text;  // "ROSSI MARIO: manca il sesso"
};

// Every problem of the guests of `day`'s file (arrivals of `day` or the day
// before; `today` the day the file is made): missing fields, codes not in
// the tables, a document on a member, a stay over 30 nights, an arrival out
// of the two days the portal takes, a birth after the arrival, a member
// without its head before it.
QList<Problem> check(const QList<Guest>& guests, const QDate& today, const Codes& codes);

// The guests in the file's order: each head followed by its members, the
// rest by arrival and name.
QList<Guest> ordered(QList<Guest> guests);

// One line of 168 characters.
QString line(const Guest& guest);

// The file: the lines of the guests in order, CR+LF between lines and none
// after the last, in Latin-1 (one byte a character, as the positions count).
QByteArray fileText(const QList<Guest>& guests);

} // namespace velmora::hotel::police
