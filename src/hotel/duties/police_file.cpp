/*
 * Checks the guests to be reported to the police portal and writes them as its fixed-width text
 * file. check runs every guest through a Checker that collects one Problem per fault, field by
 * field, and then ties family and group members to their heads. fileText orders the guests with
 * ordered, so that each head is followed by its members, and renders each guest with line, whose
 * fields follow the widths below in sequence. line itself checks nothing: it pads or cuts whatever
 * it is given.
 */
#include "hotel/duties/police_file.h"

#include <QHash>
#include <algorithm>
#include <tuple>

namespace velmora::hotel::police {

namespace {

// The sum of the fourteen widths below, 2+10+2+50+30+1+10+9+2+9+9+5+20+9, which line asserts.
constexpr int kLineLength = 168;
// checkStay rejects stays of more nights than this.
constexpr int kLongestStay = 30;
const QString kDayFormat = QStringLiteral("dd/MM/yyyy");

// The caption names the field in the problems reported. The width is both the length limit checked
// and the padding used in the line.
struct FieldWidth {
    const char* caption;
    int width;
};

// The positions of the portal's layout, in order.
constexpr FieldWidth kType{"Tipo alloggiato", 2};
constexpr FieldWidth kArrival{"Data arrivo", 10};
constexpr FieldWidth kDays{"Giorni di permanenza", 2};
constexpr FieldWidth kSurname{"Cognome", 50};
constexpr FieldWidth kFirstName{"Nome", 30};
constexpr FieldWidth kSex{"Sesso", 1};
constexpr FieldWidth kBirthDate{"Data di nascita", 10};
constexpr FieldWidth kBirthMunicipality{"Comune di nascita", 9};
constexpr FieldWidth kBirthProvince{"Provincia di nascita", 2};
constexpr FieldWidth kBirthState{"Stato di nascita", 9};
constexpr FieldWidth kCitizenship{"Cittadinanza", 9};
constexpr FieldWidth kDocumentType{"Tipo documento", 5};
constexpr FieldWidth kDocumentNumber{"Numero documento", 20};
constexpr FieldWidth kDocumentPlace{"Luogo di rilascio", 9};

// Trims and uppercases the text, then pads it with spaces or cuts it to the width: a 10-character
// code in a 9-wide field loses its last character.
QString padded(const QString& text, const FieldWidth& field) {
    return text.trimmed().toUpper().leftJustified(field.width, QLatin1Char(' '), true);
}

// Each character must be printable and within Latin-1, because fileText encodes the file as
// Latin-1.
bool fitsLatin1(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.unicode() <= 0xFF && c.isPrint(); });
}

// Binds one guest to the shared problem list. Every problem carries that guest's id, its name and
// the field's caption, and its message starts with the name.
class Checker {
public:
    Checker(const Guest& guest, QList<Problem>& problems) : guest_(guest), problems_(problems) {}

    void add(const FieldWidth& field, const QString& text) {
        problems_.append({guest_.guestId, guest_.name(), QLatin1String(field.caption),
                          guest_.name() + QStringLiteral(": ") + text});
    }
    // Reports at most one fault, checking the trimmed value for missing, then too long, then
    // outside Latin-1.
    void required(const FieldWidth& field, const QString& value) {
        if (value.trimmed().isEmpty()) {
            add(field, QStringLiteral("manca il campo \"") + QLatin1String(field.caption) +
                           QLatin1Char('"'));
        } else if (value.trimmed().size() > field.width) {
            add(field, QStringLiteral("il campo \"") + QLatin1String(field.caption) +
                           QStringLiteral("\" supera %1 caratteri").arg(field.width));
        } else if (!fitsLatin1(value)) {
            add(field, QStringLiteral("il campo \"") + QLatin1String(field.caption) +
                           QStringLiteral("\" contiene caratteri non ammessi"));
        }
    }
    void blank(const FieldWidth& field, const QString& value, const QString& why) {
        if (!value.trimmed().isEmpty()) {
            // Reports only when something was entered; `why` completes the message.
            add(field, QStringLiteral("il campo \"") + QLatin1String(field.caption) +
                           QStringLiteral("\" va lasciato vuoto ") + why);
        }
    }
    // The table lookup runs whenever the code is non-empty, regardless of what required found, so
    // an over-long unknown code yields two problems.
    void coded(const FieldWidth& field, const QString& code, const QSet<QString>& table) {
        required(field, code);
        if (!code.trimmed().isEmpty() && !table.contains(code.trimmed())) {
            add(field, QStringLiteral("il codice ") + code.trimmed() + QStringLiteral(" di \"") +
                           QLatin1String(field.caption) +
                           QStringLiteral("\" non è nelle tabelle Alloggiati"));
        }
    }

private:
    const Guest& guest_;
    QList<Problem>& problems_;
};

void checkStay(Checker& c, const Guest& g, const QDate& today) {
    if (!g.arrival.isValid()) {
        c.add(kArrival, QStringLiteral("manca la data di arrivo"));
    } else if (g.arrival > today || g.arrival < today.addDays(-1)) {
        c.add(kArrival, QStringLiteral("l'arrivo del ") + g.arrival.toString(kDayFormat) +
                            QStringLiteral(" non è di oggi né di ieri: il portale non lo accetta"));
    }
    // Stays of zero or negative nights fail, as do stays longer than kLongestStay.
    if (g.days < 1 || g.days > kLongestStay) {
        c.add(kDays, QStringLiteral("la permanenza di %1 notti non è tra 1 e %2")
                         .arg(g.days)
                         .arg(kLongestStay));
    }
}

void checkPerson(Checker& c, const Guest& g, const Codes& codes) {
    c.required(kSurname, g.surname);
    c.required(kFirstName, g.firstName);
    // Only 1 and 2 are accepted, so 0, the default, reads as missing.
    if (g.sex != 1 && g.sex != 2) {
        c.add(kSex, QStringLiteral("manca il sesso"));
    }
    if (!g.birthDate.isValid()) {
        c.add(kBirthDate, QStringLiteral("manca la data di nascita"));
    } else if (g.arrival.isValid() && g.birthDate > g.arrival) {
        c.add(kBirthDate, QStringLiteral("la data di nascita ") + g.birthDate.toString(kDayFormat) +
                              QStringLiteral(" è dopo l'arrivo"));
    }
    c.coded(kBirthState, g.birthState, codes.states);
    // A guest born in Italy needs a known municipality and a province. Anyone else must leave both
    // empty, which matches what line writes.
    if (g.birthState.trimmed() == kItaly) {
        c.coded(kBirthMunicipality, g.birthMunicipality, codes.municipalities);
        c.required(kBirthProvince, g.birthProvince);
    } else {
        const QString why = QStringLiteral("per chi è nato all'estero");
        c.blank(kBirthMunicipality, g.birthMunicipality, why);
        c.blank(kBirthProvince, g.birthProvince, why);
    }
    c.coded(kCitizenship, g.citizenship, codes.states);
}

void checkDocument(Checker& c, const Guest& g, const Codes& codes) {
    // A member's document, recorded for other stays, is left out of the file.
    if (isMember(g.type)) {
        return;
    }
    c.coded(kDocumentType, g.documentType, codes.documentTypes);
    c.required(kDocumentNumber, g.documentNumber);
    const QString place = g.documentPlace.trimmed();
    c.required(kDocumentPlace, place);
    // The place of issue may be either a municipality or a state code.
    if (!place.isEmpty() && !codes.municipalities.contains(place) &&
        !codes.states.contains(place)) {
        c.add(kDocumentPlace, QStringLiteral("il codice ") + place +
                                  QStringLiteral(" di \"Luogo di rilascio\" non è nelle tabelle "
                                                 "Alloggiati"));
    }
}

} // namespace

bool isHead(GuestType type) {
    return type == GuestType::FamilyHead || type == GuestType::GroupHead;
}

bool isMember(GuestType type) {
    return type == GuestType::FamilyMember || type == GuestType::GroupMember;
}

// Values outside the five guest types give an empty label.
QString typeLabel(GuestType type) {
    switch (type) {
    case GuestType::Single:
        return QStringLiteral("16 - Ospite singolo");
    case GuestType::FamilyHead:
        return QStringLiteral("17 - Capofamiglia");
    case GuestType::GroupHead:
        return QStringLiteral("18 - Capogruppo");
    case GuestType::FamilyMember:
        return QStringLiteral("19 - Familiare");
    case GuestType::GroupMember:
        return QStringLiteral("20 - Membro gruppo");
    }
    return {};
}

QString Guest::name() const {
    const QString full = (surname.trimmed() + QLatin1Char(' ') + firstName.trimmed()).trimmed();
    // Gives the uppercased surname and first name. A guest with neither falls back to "Ospite"
    // followed by its id.
    return full.isEmpty() ? QStringLiteral("Ospite %1").arg(guestId) : full.toUpper();
}

QList<Problem> check(const QList<Guest>& guests, const QDate& today, const Codes& codes) {
    QList<Problem> problems;
    // Pointers into `guests`, which outlives the call. When two guests share an id, the later one
    // wins.
    QHash<int, const Guest*> byId;
    for (const Guest& g : guests) {
        byId.insert(g.guestId, &g);
    }
    for (const Guest& g : guests) {
        Checker c(g, problems);
        checkStay(c, g, today);
        checkPerson(c, g, codes);
        checkDocument(c, g, codes);
        if (isMember(g.type)) {
            const Guest* head = byId.value(g.headId);
            // A family member needs a family head and a group member a group head, found anywhere
            // in the list by headId.
            const GuestType wanted =
                g.type == GuestType::FamilyMember ? GuestType::FamilyHead : GuestType::GroupHead;
            if (head == nullptr || head->type != wanted) {
                c.add(kType,
                      g.type == GuestType::FamilyMember
                          ? QStringLiteral("il familiare non ha il suo capofamiglia nel file")
                          : QStringLiteral("il membro non ha il suo capogruppo nel file"));
            } else if (head->arrival != g.arrival) {
                c.add(kArrival,
                      QStringLiteral("l'arrivo non è quello del suo capo ") + head->name());
            }
        }
    }
    return problems;
}

// Stable-sorts by arrival, then name, then id. It then emits each non-member in that order, with
// each head followed by its members in the same order. A member whose headId matches no head in
// the list is not emitted; check reports such members.
QList<Guest> ordered(QList<Guest> guests) {
    std::stable_sort(guests.begin(), guests.end(), [](const Guest& a, const Guest& b) {
        return std::make_tuple(a.arrival, a.name(), a.guestId) <
               std::make_tuple(b.arrival, b.name(), b.guestId);
    });
    QList<Guest> out;
    QList<Guest> members;
    for (const Guest& g : guests) {
        if (isMember(g.type)) {
            members.append(g);
        }
    }
    for (const Guest& g : guests) {
        if (isMember(g.type)) {
            continue;
        }
        out.append(g);
        if (isHead(g.type)) {
            for (const Guest& m : members) {
                if (m.headId == g.guestId) {
                    out.append(m);
                }
            }
        }
    }
    return out;
}

QString line(const Guest& g) {
    const bool member = isMember(g.type);
    const bool bornInItaly = g.birthState.trimmed() == kItaly;
    QString text;
    text += padded(QString::number(static_cast<int>(g.type)), kType);
    text += padded(g.arrival.toString(kDayFormat), kArrival);
    // Days are zero-padded to two digits, so 3 becomes "03".
    text += padded(QStringLiteral("%1").arg(g.days, 2, 10, QLatin1Char('0')), kDays);
    text += padded(g.surname, kSurname);
    text += padded(g.firstName, kFirstName);
    text += padded(QString::number(g.sex), kSex);
    text += padded(g.birthDate.toString(kDayFormat), kBirthDate);
    // The birth municipality and province are written only for guests born in Italy.
    text += padded(bornInItaly ? g.birthMunicipality : QString(), kBirthMunicipality);
    text += padded(bornInItaly ? g.birthProvince : QString(), kBirthProvince);
    text += padded(g.birthState, kBirthState);
    text += padded(g.citizenship, kCitizenship);
    // Members' document fields are left blank, just as checkDocument skips them.
    text += padded(member ? QString() : g.documentType, kDocumentType);
    text += padded(member ? QString() : g.documentNumber, kDocumentNumber);
    text += padded(member ? QString() : g.documentPlace, kDocumentPlace);
    Q_ASSERT(text.size() == kLineLength);
    return text;
}

QByteArray fileText(const QList<Guest>& guests) {
    QStringList lines;
    for (const Guest& g : ordered(guests)) {
        lines << line(g);
    }
    // Lines are joined with CRLF, with none after the last line. Because of toLatin1, check
    // refuses characters beyond Latin-1.
    return lines.join(QStringLiteral("\r\n")).toLatin1();
}

} // namespace velmora::hotel::police
