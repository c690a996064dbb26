/*
 * Tests the fixed-width police file built from guests. line() turns one Guest into a 168-character
 * record, fileText() joins a list of guests into the file's bytes, and check() validates guests
 * against a Codes table and the day, returning Problems. The helpers person() and codes() build a
 * guest that passes check(), so each test changes only the part it studies. The expected lines fix
 * the field positions and the order heads and members are written in. The fault cases fix which
 * field each Problem names and its Italian text.
 */
#include "hotel/duties/police_file.h"

#include <functional>
#include <gtest/gtest.h>

namespace velmora::hotel::police {
namespace {

// A fixed day, so the arrival checks (today or yesterday) and the birth-after-arrival case give
// the same result on every run.
const QDate kToday(2026, 12, 12);
const QString kArezzo = QStringLiteral("405051002");
const QString kFrance = QStringLiteral("100000215");

// The codes check() accepts: one municipality, two states, and the document types IDENT and PASOR.
// Any other code, such as XXX in the fault cases, is reported as missing from the tables.
Codes codes() {
    return {{kArezzo}, {kItaly, kFrance}, {QStringLiteral("IDENT"), QStringLiteral("PASOR")}};
}

// Builds a guest that passes check() with codes(). head links a member to its head's guestId and
// stays 0 for singles and heads.
Guest person(int id, GuestType type, const char* surname, const char* firstName, int head = 0) {
    Guest g;
    g.guestId = id;
    g.bookingId = 1;
    g.headId = head;
    g.type = type;
    g.arrival = kToday;
    g.days = 3;
    g.surname = QLatin1String(surname);
    g.firstName = QLatin1String(firstName);
    g.sex = 1;
    g.birthDate = QDate(1980, 2, 1);
    g.birthMunicipality = kArezzo;
    g.birthProvince = QStringLiteral("ar");
    g.birthState = kItaly;
    g.citizenship = kItaly;
    // Members get no document, to match their lines, whose positions 135 to 168 stay blank.
    if (!isMember(type)) {
        g.documentType = QStringLiteral("IDENT");
        g.documentNumber = QStringLiteral("AB1234567");
        g.documentPlace = kArezzo;
    }
    return g;
}

// Each field sits where the portal reads it (1-based positions).
TEST(PoliceFile, EachFieldSitsAtItsPosition) {
    Guest g = person(1, GuestType::Single, "Rossi", "Mario");
    // Four nights instead of the default three, so the two-digit days field is seen zero-padded as
    // 04.
    g.days = 4;
    const QString text = line(g);
    ASSERT_EQ(text.size(), 168);
    // Each field's first and last 1-based position, and its expected text before padding.
    const struct {
        int from;
        int to;
        const char* value;
    } fields[] = {
        {1, 2, "16"},
        {3, 12, "12/12/2026"},
        {13, 14, "04"},
        {15, 64, "ROSSI"},
        {65, 94, "MARIO"},
        {95, 95, "1"},
        {96, 105, "01/02/1980"},
        {106, 114, "405051002"},
        {115, 116, "AR"},
        {117, 125, "100000100"},
        {126, 134, "100000100"},
        {135, 139, "IDENT"},
        {140, 159, "AB1234567"},
        {160, 168, "405051002"},
    };
    for (const auto& f : fields) {
        // Width is to - from + 1. The surname field 15..64 is 50 characters, so ROSSI is followed
        // by 45 spaces, and mid(14, 50) reads it back.
        const QString expected =
            QString::fromLatin1(f.value).leftJustified(f.to - f.from + 1, QLatin1Char(' '));
        EXPECT_EQ(text.mid(f.from - 1, f.to - f.from + 1), expected) << f.from;
    }
}

// A single guest, a family and a group: heads followed by their members,
// members without document, CR+LF between lines and none after the last.
TEST(PoliceFile, MembersFollowTheirHeadWithoutDocument) {
    // A guest born and living abroad: with a foreign birth state, the municipality and province of
    // birth must be empty, which the last checks of this test assert.
    Guest abroad = person(7, GuestType::Single, "Dupont", "Anne");
    abroad.sex = 2;
    abroad.birthState = kFrance;
    abroad.birthMunicipality.clear();
    abroad.birthProvince.clear();
    abroad.citizenship = kFrance;
    abroad.documentType = QStringLiteral("PASOR");
    abroad.documentPlace = kFrance;
    // Given out of order, with members before their heads, so the expected order shows that
    // fileText() reorders them.
    const QList<Guest> guests{
        person(3, GuestType::FamilyMember, "Bianchi", "Luca", 2),
        person(5, GuestType::GroupMember, "Verdi", "Paolo", 4),
        abroad,
        person(2, GuestType::FamilyHead, "Bianchi", "Anna"),
        person(6, GuestType::FamilyMember, "Bianchi", "Sara", 2),
        person(4, GuestType::GroupHead, "Verdi", "Ugo"),
    };
    // Any problem would mean the list itself is wrong. Each one is reported with its text rather
    // than stopping the test.
    for (const Problem& p : check(guests, kToday, codes())) {
        ADD_FAILURE() << p.text.toStdString();
    }
    const QByteArray file = fileText(guests);
    EXPECT_FALSE(file.endsWith("\r\n"));
    // Splitting on LF leaves the CR on every piece but the last. Six pieces and no trailing CR+LF
    // show there is no separator after the last line.
    const QList<QByteArray> lines = file.split('\n');
    ASSERT_EQ(lines.size(), 6);
    QStringList order;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray l = lines[i];
        if (i + 1 < lines.size()) {
            ASSERT_TRUE(l.endsWith('\r'));
            l.chop(1);
        }
        ASSERT_EQ(l.size(), 168) << i;
        const QString text = QString::fromLatin1(l);
        // Key per line: the type code at positions 1-2, then the trimmed surname (15-64) and first
        // name (65-94).
        order << text.left(2) + QLatin1Char(' ') + text.mid(14, 50).trimmed() + QLatin1Char(' ') +
                     text.mid(64, 30).trimmed();
        // Type codes 19 and 20 are the member lines here, and only they must have an all-blank
        // document tail from position 135.
        const bool member =
            text.startsWith(QLatin1String("19")) || text.startsWith(QLatin1String("20"));
        EXPECT_EQ(text.mid(134).trimmed().isEmpty(), member) << text.toStdString();
    }
    EXPECT_EQ(order, (QStringList{"17 BIANCHI ANNA", "19 BIANCHI LUCA", "19 BIANCHI SARA",
                                  "16 DUPONT ANNE", "18 VERDI UGO", "20 VERDI PAOLO"}));
    // Born abroad: no municipality nor province of birth.
    const QString dupont = QString::fromLatin1(lines[3]);
    // Positions 106-116 hold the nine-character municipality and the two-character province of
    // birth, both blank for a birth abroad.
    EXPECT_EQ(dupont.mid(105, 11), QString(11, QLatin1Char(' ')));
    // Positions 117-125 hold the birth state, here kFrance.
    EXPECT_EQ(dupont.mid(116, 9), kFrance);
}

// Each fault keeps the guest out of the file with a message naming the guest
// and the field.
TEST(PoliceFile, AnIncompleteGuestIsNamedWithWhatToMend) {
    const struct {
        const char* name;
        std::function<void(Guest&)> spoil;
        GuestType type;
        QString field;
        QString text;
    } cases[] = {
        {"no sex", [](Guest& g) { g.sex = 0; }, GuestType::Single, "Sesso",
         "ROSSI MARIO: manca il sesso"},
        {"no document number", [](Guest& g) { g.documentNumber.clear(); }, GuestType::Single,
         "Numero documento", "ROSSI MARIO: manca il campo \"Numero documento\""},
        {"unknown document type", [](Guest& g) { g.documentType = QStringLiteral("XXX"); },
         GuestType::FamilyHead, "Tipo documento",
         "ROSSI MARIO: il codice XXX di \"Tipo documento\" non è nelle tabelle Alloggiati"},
        {"stay of 40 nights", [](Guest& g) { g.days = 40; }, GuestType::Single,
         "Giorni di permanenza", "ROSSI MARIO: la permanenza di 40 notti non è tra 1 e 30"},
        {"arrival two days ago", [](Guest& g) { g.arrival = kToday.addDays(-2); },
         GuestType::Single, "Data arrivo",
         "ROSSI MARIO: l'arrivo del 10/12/2026 non è di oggi né di ieri: il portale non lo "
         "accetta"},
        {"born after arrival", [](Guest& g) { g.birthDate = kToday.addDays(1); }, GuestType::Single,
         "Data di nascita", "ROSSI MARIO: la data di nascita 13/12/2026 è dopo l'arrivo"},
        {"born abroad with a municipality", [](Guest& g) { g.birthState = kFrance; },
         GuestType::Single, "Comune di nascita",
         "ROSSI MARIO: il campo \"Comune di nascita\" va lasciato vuoto per chi è nato "
         "all'estero"},
        {"surname too long", [](Guest& g) { g.surname = QString(51, QLatin1Char('A')); },
         GuestType::Single, "Cognome", ""},
    };
    // Each case spoils one field of a valid guest. The first Problem must carry guest id 1 and the
    // field's label, and the exact message when one is given. An empty text, as for the 51-letter
    // surname that is one over its 50-position field, checks only the field.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Guest g = person(1, c.type, "Rossi", "Mario");
        c.spoil(g);
        const QList<Problem> problems = check({g}, kToday, codes());
        ASSERT_FALSE(problems.isEmpty());
        EXPECT_EQ(problems.first().guestId, 1);
        EXPECT_EQ(problems.first().field, c.field);
        if (!c.text.isEmpty()) {
            EXPECT_EQ(problems.first().text, c.text);
        }
    }
    // A member whose head is not in the file; its own document, recorded for
    // other stays, is no fault and stays out of its line.
    Guest member = person(3, GuestType::FamilyMember, "Bianchi", "Luca", 2);
    // A document number on a member must not raise a Problem. The only one expected is the missing
    // head, since guestId 2 is not in the list.
    member.documentNumber = QStringLiteral("X1");
    QStringList texts;
    for (const Problem& p : check({member}, kToday, codes())) {
        texts << p.text;
    }
    EXPECT_EQ(texts,
              (QStringList{"BIANCHI LUCA: il familiare non ha il suo capofamiglia nel file"}));
    // The 34 characters from position 135 stay blank, so the member's own document is not written.
    EXPECT_EQ(line(member).mid(134), QString(34, QLatin1Char(' ')));
}

} // namespace
} // namespace velmora::hotel::police
