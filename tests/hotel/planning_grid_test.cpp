/*
 * Tests the planning functions that turn a list of rooms, a week and the planned stays into a grid
 * of seven day cells per room. Week::of finds the Monday of any day, and planning::grid marks each
 * listed room's nights with its booking's cell. planning::nightCell builds the text, id and
 * tooltip of one night. The last argument of grid pairs the standard-level flag with the working
 * date, which together decide whether old nights without a document stay hidden. Local helpers
 * build stays and reduce a room's row to seven marks, so each case reads as a short string.
 */
#include "hotel/planning_grid.h"

#include <QDate>
#include <gtest/gtest.h>

namespace velmora {
namespace {

using planning::Cell;
using planning::Grid;
using planning::Week;

// Parses dd/MM/yyyy text; text that does not parse gives an invalid QDate.
QDate day(const char* text) {
    return QDate::fromString(QLatin1String(text), QStringLiteral("dd/MM/yyyy"));
}

// The week of Monday 14 December 2026.
const Week kWeek = Week::of(day("16/12/2026"));
const QStringList kRooms{QStringLiteral("101"), QStringLiteral("102")};
const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);

// Each stay made here has two places, a guest and a reference, so cases change only the field
// under test. Two places give the light green background 192,255,192.
PlannedStay stay(int id, const char* room, const char* first, const char* last) {
    PlannedStay s;
    s.id = id;
    s.camera = QLatin1String(room);
    s.datainizio = day(first);
    s.datafine = day(last);
    s.posti = 2;
    s.guestName = QStringLiteral("ROSSI MARIO");
    s.riferimento = QStringLiteral("GITA");
    return s;
}

// One room's week as seven marks: the booking id's last digit on a night,
// "." on a free day.
QString marks(const Grid& g, int row) {
    QString out;
    for (int d = 0; d < planning::kDays; ++d) {
        const int id = g.cell(row, d).bookingId;
        // Only the id's last digit is shown, so stays in one case must differ in it; an id of 0
        // means a free day.
        out += id == 0 ? QLatin1Char('.') : QLatin1Char(static_cast<char>('0' + id % 10));
    }
    return out;
}

TEST(PlanningWeek, MondayToSundayWithItsHeadingsAndCaption) {
    EXPECT_EQ(kWeek.monday, day("14/12/2026"));
    // A Sunday belongs to the week that ends on it; a Monday starts one.
    EXPECT_EQ(Week::of(day("20/12/2026")).monday, day("14/12/2026"));
    // A Monday starts its own week.
    EXPECT_EQ(Week::of(day("14/12/2026")).monday, day("14/12/2026"));
    // 1 January 2027 is a Friday, so its week starts in the previous year.
    EXPECT_EQ(Week::of(day("01/01/2027")).monday, day("28/12/2026"));
    EXPECT_EQ(kWeek.caption(), QStringLiteral("SETTIMANA DAL 14/12/2026 AL 20/12/2026"));
    // Day names are padded to ten characters before the date: Lunedì gets four blanks, Mercoledì
    // one and Domenica two.
    EXPECT_EQ(kWeek.heading(0), QStringLiteral("Lunedì    14/12/2026"));
    EXPECT_EQ(kWeek.heading(2), QStringLiteral("Mercoledì 16/12/2026"));
    EXPECT_EQ(kWeek.heading(6), QStringLiteral("Domenica  20/12/2026"));
}

// Which days of which room a booking marks: the first night to the last,
// the departure day free, cut by the week's ends.
TEST(PlanningGrid, NightsAreMarkedFromTheFirstToTheLast) {
    const struct {
        const char* what;
        const char* room;
        const char* first;
        const char* last;
        // Expected marks for rows 101 and 102. A stay whose last night is 15/12 marks only Monday
        // and Tuesday, and a room name with a trailing blank still lands in 101.
        const char* room101;
        const char* room102;
    } cases[] = {
        {"across the week's start", "101", "10/12/2026", "15/12/2026", "11.....", "......."},
        {"across the week's end: Saturday for 3 nights", "102", "19/12/2026", "21/12/2026",
         ".......", ".....11"},
        {"the last night shown, the departure day free", "101", "16/12/2026", "17/12/2026",
         "..11...", "......."},
        {"one night", "102", "20/12/2026", "20/12/2026", ".......", "......1"},
        {"the whole week and beyond", "101", "01/12/2026", "31/12/2026", "1111111", "......."},
        {"a room the planning does not list", "999", "14/12/2026", "20/12/2026", ".......",
         "......."},
        {"the room with a trailing blank", "101 ", "14/12/2026", "14/12/2026", "1......",
         "......."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One stay in an otherwise empty week, with the standard-level flag off so no night is
        // hidden for age.
        const Grid g = planning::grid(kRooms, {stay(1, c.room, c.first, c.last)}, kWeek,
                                      {false, day("12/12/2026")});
        EXPECT_EQ(marks(g, 0), QLatin1String(c.room101));
        EXPECT_EQ(marks(g, 1), QLatin1String(c.room102));
    }
}

TEST(PlanningGrid, AnEmptyWeekIsWhiteAndBlank) {
    const Grid g = planning::grid(kRooms, {}, kWeek, {true, day("12/12/2026")});
    ASSERT_EQ(g.rooms, kRooms);
    // One row of cells per listed room.
    ASSERT_EQ(g.cells.size(), 2);
    for (int row = 0; row < 2; ++row) {
        for (int d = 0; d < planning::kDays; ++d) {
            const Cell& c = g.cell(row, d);
            EXPECT_EQ(c.background, kWhite);
            EXPECT_TRUE(c.text.isEmpty());
            EXPECT_EQ(c.bookingId, 0);
            EXPECT_FALSE(c.bold);
        }
    }
    // With no rooms there are no rows, so the stay has nowhere to go and no cells exist.
    EXPECT_TRUE(planning::grid({}, {stay(1, "101", "14/12/2026", "15/12/2026")}, kWeek,
                               {true, day("12/12/2026")})
                    .cells.isEmpty());
}

TEST(PlanningGrid, TheCellNamesGuestReferenceAndBooking) {
    PlannedStay s = stay(42, "101", "14/12/2026", "14/12/2026");
    s.nota = QStringLiteral("CULLA");
    s.nota2 = QStringLiteral("TARDI");
    // The text joins guest and reference, pads them to 60 characters and appends " [" and the id.
    // shown() gives the joined part back without padding or id, and the tooltip joins the two
    // notes with a blank.
    const Cell c = planning::nightCell(s);
    EXPECT_EQ(c.text,
              QStringLiteral("ROSSI MARIO GITA").leftJustified(60) + QStringLiteral(" [42"));
    EXPECT_EQ(c.shown(), QStringLiteral("ROSSI MARIO GITA"));
    EXPECT_EQ(c.bookingId, 42);
    EXPECT_EQ(c.tooltip, QStringLiteral("CULLA TARDI"));
    // A long reference is cut at 60 characters before the id.
    s.riferimento = QString(80, QLatin1Char('X'));
    // The guest name plus 80 X's is cut to 60 characters, then " [42" adds 4.
    EXPECT_EQ(planning::nightCell(s).text.size(), 60 + 4);
    s.guestName.clear();
    s.riferimento = QStringLiteral("AGENZIA");
    // With no guest the joining blank stays in front, and the padding adds blanks after the
    // reference.
    EXPECT_TRUE(planning::nightCell(s).text.startsWith(QStringLiteral(" AGENZIA ")));
}

// The colours of a night: the room type, or yellow to confirm; text by test,
// document and pre-bill; a room not ready over everything; bold once arrived.
TEST(PlanningGrid, ColoursFollowTypeAndState) {
    const struct {
        const char* what;
        // Places 1 to 6 pick the type colours, and 0 or 7 gives red. Not ready overrides even to
        // be confirmed, and a test booking's red text overrides document blue and pre-bill
        // magenta. A document number of nought leaves the text black.
        int posti;
        bool toConfirm;
        bool notReady;
        bool test;
        bool arrived;
        const char* document;
        const char* status;
        QColor background;
        QColor text;
    } cases[] = {
        {"Singola", 1, false, false, false, false, "", "", {224, 224, 224}, kBlack},
        {"Matrimoniale", 2, false, false, false, false, "", "", {192, 255, 192}, kBlack},
        {"Doppia", 3, false, false, false, false, "", "", {255, 192, 192}, kBlack},
        {"Tripla", 4, false, false, false, false, "", "", {128, 255, 128}, kBlack},
        {"Quadrupla", 5, false, false, false, false, "", "", {128, 255, 255}, kBlack},
        {"Quintupla +", 6, false, false, false, false, "", "", {255, 128, 0}, kBlack},
        {"no type", 0, false, false, false, false, "", "", {255, 0, 0}, kBlack},
        {"a type past the list", 7, false, false, false, false, "", "", {255, 0, 0}, kBlack},
        {"to be confirmed", 3, true, false, false, false, "", "", {255, 255, 0}, kBlack},
        {"not ready, even to be confirmed",
         3,
         true,
         true,
         false,
         false,
         "",
         "",
         {64, 0, 0},
         kWhite},
        {"a test booking", 2, false, false, true, false, "", "", {192, 255, 192}, {255, 0, 0}},
        {"a document issued",
         2,
         false,
         false,
         false,
         false,
         "2026FA00000001",
         "2",
         {192, 255, 192},
         {0, 0, 255}},
        {"a document number of nought",
         2,
         false,
         false,
         false,
         false,
         "0000FA00000001",
         "",
         {192, 255, 192},
         kBlack},
        {"pre-billed", 2, false, false, false, false, "", "P", {192, 255, 192}, {255, 0, 255}},
        {"test before document",
         2,
         false,
         false,
         true,
         false,
         "2026FA00000001",
         "P",
         {192, 255, 192},
         {255, 0, 0}},
        {"arrived", 2, false, false, false, true, "", "", {192, 255, 192}, kBlack},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlannedStay s = stay(1, "101", "14/12/2026", "14/12/2026");
        s.posti = c.posti;
        s.daConfermare = c.toConfirm;
        s.nonPronta = c.notReady;
        s.flgTest = c.test;
        s.arrivato = c.arrived;
        s.document = QLatin1String(c.document);
        s.status = bookingstatus::fromStored(QLatin1String(c.status));
        const Grid g = planning::grid(kRooms, {s}, kWeek, {false, day("12/12/2026")});
        const Cell& cell = g.cell(0, 0);
        EXPECT_EQ(cell.background, c.background);
        EXPECT_EQ(cell.foreground, c.text);
        // Bold marks only arrived stays.
        EXPECT_EQ(cell.bold, c.arrived);
        // The next day is nobody's.
        EXPECT_EQ(g.cell(0, 1).background, kWhite);
    }
}

TEST(PlanningGrid, TheLaterBookingOfARoomOverwritesASharedDay) {
    // Stays 3 and 4 both claim Wednesday 16/12, and the later one, 4, takes it; stay 5 in room 102
    // is untouched.
    const Grid g = planning::grid(kRooms,
                                  {stay(3, "101", "14/12/2026", "16/12/2026"),
                                   stay(4, "101", "16/12/2026", "17/12/2026"),
                                   stay(5, "102", "15/12/2026", "15/12/2026")},
                                  kWeek, {false, day("12/12/2026")});
    EXPECT_EQ(marks(g, 0), QStringLiteral("3344..."));
    EXPECT_EQ(marks(g, 1), QStringLiteral(".5....."));
}

// At the standard level the nights more than 15 days before the working date
// hide, unless a document was issued for the booking; higher levels see all.
TEST(PlanningGrid, OldNightsWithoutADocumentHideAtTheStandardLevel) {
    // Both stays fill the whole week; only the billed one has a document.
    PlannedStay open = stay(1, "101", "14/12/2026", "20/12/2026");
    PlannedStay billed = stay(2, "102", "14/12/2026", "20/12/2026");
    billed.document = QStringLiteral("2026FA00000007");
    // 15 days before the 1st of January is the 17th of December.
    const QDate working = day("01/01/2027");
    // At the standard level with working date 01/01/2027, the open stay loses Monday to Wednesday,
    // the days before 17/12, and those cells are white and blank. The billed stay keeps all seven
    // nights.
    const Grid standard = planning::grid(kRooms, {open, billed}, kWeek, {true, working});
    EXPECT_EQ(marks(standard, 0), QStringLiteral("...1111"));
    EXPECT_EQ(standard.cell(0, 0).background, kWhite);
    EXPECT_TRUE(standard.cell(0, 0).text.isEmpty());
    EXPECT_EQ(marks(standard, 1), QStringLiteral("2222222"));
    // The same stays above the standard level show every night.
    const Grid higher = planning::grid(kRooms, {open, billed}, kWeek, {false, working});
    EXPECT_EQ(marks(higher, 0), QStringLiteral("1111111"));
}

} // namespace
} // namespace velmora
