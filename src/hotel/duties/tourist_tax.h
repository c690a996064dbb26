#pragma once

#include "frame/decimal.h"

#include <QDate>
#include <QList>
#include <QString>

namespace velmora::tourist_tax {

// An amount per person and night, from one day to another (both included).
struct Rate {
    QDate from;
    QDate to;
    Decimal perNight;
};

// The municipality's rules.
struct Rules {
    QList<Rate> rates;
    int exemptUnderAge = 0; // guests younger than this at arrival pay nothing (0: no one)
    int maxNights = 0;      // nights taxed at most per stay (0: no limit)
};

// A guest of the stay.
struct Person {
    int guestId = 0;
    QDate birthDate;
    QString exemption; // the reason the guest is exempt for this stay; empty: none
};

// What a guest of the stay owes.
struct PersonTax {
    int guestId = 0;
    int nightsTaxed = 0;
    int nightsExempt = 0; // nights the guest is exempt from, for its reason
    QString reason;       // the reason of the exempt nights
    Decimal amount;
};

// The reason a guest under the age limit is exempt.
QString underAgeReason(int age);

struct StayTax {
    QList<PersonTax> persons;
    Decimal total;
};

// The tax of a stay from `arrival` to `departure` (the nights in between):
// each night at the rate of its day, the first `maxNights` nights of each
// guest only; nights without a rate (or at zero) are neither taxed nor exempt.
StayTax compute(const Rules& rules, const QDate& arrival, const QDate& departure,
                const QList<Person>& guests);

// Whole years of age at `day`.
int ageAt(const QDate& birthDate, const QDate& day);

} // namespace velmora::tourist_tax
