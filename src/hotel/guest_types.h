#pragma once

#include <QString>
#include <QStringList>

namespace velmora::hotel {

// How the police report lists each guest of a stay: a booking's own guest is
// a single guest or the head of a family or group; its further guests are
// single guests sharing the room or members following their head.
enum class GuestType : int {
    Single = 16,
    FamilyHead = 17,
    GroupHead = 18,
    FamilyMember = 19,
    GroupMember = 20,
};

// The entries of a booking's own guest: single, head of family, head of group.
const QStringList& headTypes();
// The entries of a further guest: single, family member, group member.
const QStringList& memberTypes();
// The code of an entry ("19 - Familiare" is 19); a single guest for anything else.
int guestTypeCode(const QString& entry);
// The entry of a stored code in the list; the single guest's for a code it lacks.
QString guestTypeEntry(const QStringList& entries, int code);
// The members' entry that follows a head of that code: a family's head has
// family members, a group's head group members, a single guest single guests.
QString memberEntryFor(int headCode);

} // namespace velmora::hotel
