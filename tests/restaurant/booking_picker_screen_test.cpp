// The booking picker of the bill header: its rows and the board's word.
#include "restaurant/booking_picker_screen.h"
#include "restaurant/restaurant_fixture.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Each row is 50 characters: the room cut to five characters and a space, the reference cut or
// padded to 30, then the board shown as blank for 0, M for 1 and C for 2, then the number set
// against the right edge. For example, room "SUITE1" shows as "SUITE", and 40 X's keep only 30.
TEST(BookingPickerRow, FixedWidthColumns) {
    const struct {
        ChargeableBooking booking;
        const char* text;
    } cases[] = {
        {{12, QStringLiteral("101"), QStringLiteral("ROSSI"), 0},
         "101   ROSSI                                     12"},
        {{7, QStringLiteral("3"), QStringLiteral("BIANCHI"), 1},
         "3     BIANCHI                         M          7"},
        {{1234567, QStringLiteral("SUITE1"), QString(40, QLatin1Char('X')), 2},
         "SUITE XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX  C    1234567"},
        // Accented letters keep their accent, however they were written...
        {{3, QStringLiteral("103"), QString::fromUtf8("FAMIGLIA MÜLLER"), 0},
         "103   FAMIGLIA MÜLLER                            3"},
        {{3, QStringLiteral("103"),
          QStringLiteral("FAMIGLIA MU") + QChar(0x308) + QStringLiteral("LLER"), 0},
         "103   FAMIGLIA MÜLLER                            3"},
        // ... also where the column is cut; a character of two halves is
        // never halved.
        {{4, QStringLiteral("104"),
          QString(29, QLatin1Char('X')) + QStringLiteral("U") + QChar(0x308) + QStringLiteral("Z"),
          0},
         "104   XXXXXXXXXXXXXXXXXXXXXXXXXXXXXÜ             4"},
        {{5, QStringLiteral("105"), QString(29, QLatin1Char('X')) + QString::fromUtf8("😀"), 0},
         "105   XXXXXXXXXXXXXXXXXXXXXXXXXXXXX              5"},
    };
    for (const auto& c : cases) {
        // The cut counts what the reader sees. U followed by a combining diaeresis comes out as
        // one Ü. If 29 X's come before an emoji, there is no room for both halves of the emoji, so
        // it is dropped whole and the column is padded instead.
        EXPECT_EQ(BookingPickerScreen::rowText(c.booking), QString::fromUtf8(c.text));
        // The length is measured in UTF-16 units, so this check also proves that a decomposed Ü
        // was joined into a single unit and that no lone half of an emoji was left behind.
        EXPECT_EQ(BookingPickerScreen::rowText(c.booking).size(), 50);
    }
    // Words over the columns, the number over the ids' last digits.
    EXPECT_EQ(BookingPickerScreen::headerLine(),
              QStringLiteral("CAM.  RIFERIMENTO                    PENS.  NUMERO"));
    // The header has the same width, so "PENS." sits over the board letter and "NUMERO" ends where
    // the numbers end.
    EXPECT_EQ(BookingPickerScreen::headerLine().size(), 50);
}

// Each test gets its own restaurant data, and bookings are added straight into the bookings table.
class BookingPickerTest : public ::testing::Test {
protected:
    // Adds a booking that starts and ends on 12/12/2026, the day that the tests load, and returns
    // the new id.
    int booking(const QString& room, int board) {
        const QDate day(2026, 12, 12);
        return data.db()
            .insertRecord(QStringLiteral("Alb_Prenotazioni"),
                          {{QStringLiteral("camera"), room},
                           {QStringLiteral("datainizio"), data.db().dialect().date(day)},
                           {QStringLiteral("datafine"), data.db().dialect().date(day)},
                           {QStringLiteral("IDPENSIONE"), board}},
                          QStringLiteral("id"))
            .toInt();
    }
    test::RestaurantData data;
};

// A half or full board booking needs the word, in any case; without board none.
TEST_F(BookingPickerTest, TheBoardWordDecides) {
    const int plain = booking(QStringLiteral("101"), 0);
    const int full = booking(QStringLiteral("102"), 2);
    BookingPickerScreen s(data.run);
    ASSERT_TRUE(s.load(QStringLiteral("12/12/2026")));
    // Both bookings lie on the loaded day, so both are listed.
    ASSERT_EQ(s.rows().size(), 2);
    EXPECT_EQ(s.title(), QStringLiteral("Prenotazioni del 12/12/2026"));

    // Row 0 is the booking without board: its id is returned and also stored as the picked value,
    // and no question is asked.
    EXPECT_EQ(s.confirm(0), plain);
    EXPECT_EQ(data.run.PickedValue.toInt(), plain);
    EXPECT_TRUE(data.dialogs.takeQuestions().isEmpty());

    const struct {
        std::optional<QString> answer;
        int id;
    } answers[] = {{QStringLiteral("solvante"), full},
                   {QStringLiteral("SOLVANTE"), full},
                   {QStringLiteral("SOLVENTE"), 0},
                   {std::nullopt, 0}};
    for (const auto& a : answers) {
        // The prompt's answer is scripted before each confirm; std::nullopt stands for a prompt
        // given no answer.
        data.dialogs.answerPrompt(a.answer);
        EXPECT_EQ(s.confirm(1), a.id);
        EXPECT_EQ(data.run.PickedValue.toInt(), a.id);
        // The same question is asked every time, whatever the answer turns out to be.
        EXPECT_EQ(data.dialogs.takeQuestions(),
                  QStringList{QStringLiteral(
                      "Questa camera è assoggettata ad un regime di mezza persione / pensione "
                      "completa. Per addebitare il conto alla camera di gita la password "
                      "SOLVANTE")});
    }
    // An index past the last row confirms nothing and gives 0.
    EXPECT_EQ(s.confirm(2), 0);
}

// The reference as stored, accents and all, on either engine.
TEST_F(BookingPickerTest, TheReferenceKeepsItsAccents) {
    const int id = booking(QStringLiteral("103"), 0);
    // The reference is written after the insert, with the table named in lower case, and the
    // accented text must come back unchanged.
    data.db().execute(QStringLiteral("UPDATE alb_prenotazioni SET riferimento = ? WHERE id = ?"),
                      {QString::fromUtf8("FAMIGLIA MÜLLER – CAFFÈ"), id});
    BookingPickerScreen s(data.run);
    ASSERT_TRUE(s.load(QStringLiteral("12/12/2026")));
    ASSERT_EQ(s.rows().size(), 1);
    EXPECT_TRUE(s.rows()[0].contains(QString::fromUtf8("FAMIGLIA MÜLLER – CAFFÈ")))
        << s.rows()[0].toStdString();
}

// 31 February is not a date, so load fails, lists no rows and tells the operator which day it
// rejected.
TEST_F(BookingPickerTest, ADayThatIsNotADateListsNothing) {
    booking(QStringLiteral("101"), 0);
    BookingPickerScreen s(data.run);
    EXPECT_FALSE(s.load(QStringLiteral("31/02/2026")));
    EXPECT_TRUE(s.rows().isEmpty());
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList{QStringLiteral("Data del conto non valida: 31/02/2026")});
}

} // namespace
} // namespace velmora
