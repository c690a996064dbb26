/*
 * Computes a stay's tourist tax guest by guest. Each night from arrival up to departure, departure
 * excluded, takes the first non-zero rate whose dates hold it. A guest with an exemption reason,
 * given or from age, has the counted nights set down as exempt instead of taxed.
 */
#include "hotel/duties/tourist_tax.h"

namespace velmora::tourist_tax {

namespace {

const Rate* rateOf(const Rules& rules, const QDate& night) {
    for (const Rate& rate : rules.rates) {
        // A season at zero is a season without the tax.
        if (night >= rate.from && night <= rate.to && !rate.perNight.isZero()) {
            return &rate;
        }
    }
    return nullptr;
}

} // namespace

QString underAgeReason(int age) {
    return QStringLiteral("Minore di %1 anni").arg(age);
}

int ageAt(const QDate& birthDate, const QDate& day) {
    if (!birthDate.isValid() || !day.isValid() || birthDate > day) {
        return 0;
    }
    // Someone born 20 May 2010 is 14 by years on 19 May 2024, and one less, 13, since the birthday
    // is not reached yet.
    int age = day.year() - birthDate.year();
    if (day.month() < birthDate.month() ||
        (day.month() == birthDate.month() && day.day() < birthDate.day())) {
        --age;
    }
    return age;
}

StayTax compute(const Rules& rules, const QDate& arrival, const QDate& departure,
                const QList<Person>& guests) {
    StayTax stay;
    for (const Person& guest : guests) {
        PersonTax tax;
        tax.guestId = guest.guestId;
        // An unknown birth date is no reason to exempt.
        const bool underAge = rules.exemptUnderAge > 0 && guest.birthDate.isValid() &&
                              ageAt(guest.birthDate, arrival) < rules.exemptUnderAge;
        // A reason stored for the stay wins over the age rule. Blanks alone count as no reason.
        tax.reason = !guest.exemption.trimmed().isEmpty() ? guest.exemption.trimmed()
                     : underAge                           ? underAgeReason(rules.exemptUnderAge)
                                                          : QString();
        int counted = 0;
        for (QDate night = arrival; night.isValid() && night < departure;
             night = night.addDays(1)) {
            const Rate* rate = rateOf(rules, night);
            // Nights past maxNights are skipped without counting, so the limit caps taxed and
            // exempt nights together. Nights with no rate do not use up the limit.
            if (rate == nullptr || (rules.maxNights > 0 && counted >= rules.maxNights)) {
                continue;
            }
            ++counted;
            if (!tax.reason.isEmpty()) {
                ++tax.nightsExempt;
            } else {
                ++tax.nightsTaxed;
                tax.amount += rate->perNight;
            }
        }
        stay.total += tax.amount;
        stay.persons << tax;
    }
    return stay;
}

} // namespace velmora::tourist_tax
