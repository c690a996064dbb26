/*
 * Maps the police report's guest types to the list entries the operator picks from, and back
 * again. Each entry begins with its numeric code: guestTypeCode reads that code, and
 * guestTypeEntry matches an entry to it. memberEntryFor picks a further guest's entry from the
 * head's code.
 */
#include "hotel/guest_types.h"

namespace velmora::hotel {

const QStringList& headTypes() {
    static const QStringList types{QStringLiteral("16 - Ospite singolo"),
                                   QStringLiteral("17 - Capofamiglia"),
                                   QStringLiteral("18 - Capogruppo")};
    return types;
}

const QStringList& memberTypes() {
    static const QStringList types{QStringLiteral("16 - Ospite singolo"),
                                   QStringLiteral("19 - Familiare"),
                                   QStringLiteral("20 - Membro gruppo")};
    return types;
}

int guestTypeCode(const QString& entry) {
    bool ok = false;
    // Takes the text before the first blank, so "17 - Capofamiglia" gives 17. Unreadable text, or
    // a code outside 16 to 20, falls back to 16.
    const int code = entry.section(QLatin1Char(' '), 0, 0).toInt(&ok);
    return ok && code >= static_cast<int>(GuestType::Single) &&
                   code <= static_cast<int>(GuestType::GroupMember)
               ? code
               : static_cast<int>(GuestType::Single);
}

QString guestTypeEntry(const QStringList& entries, int code) {
    for (const QString& entry : entries) {
        if (guestTypeCode(entry) == code) {
            return entry;
        }
    }
    return entries.value(0);
}

QString memberEntryFor(int headCode) {
    switch (static_cast<GuestType>(headCode)) {
    case GuestType::FamilyHead:
        return memberTypes().value(1);
    case GuestType::GroupHead:
        return memberTypes().value(2);
    default:
        return memberTypes().value(0);
    }
}

} // namespace velmora::hotel
