/*
 * Drives PlanningScreen over a HotelData database. It covers opening on the working date's week,
 * moving by weeks or to a typed or picked date, and counting guests still due to the police
 * portal. It also covers printing and opening bookings or the guest registry from the grid.
 * Dialogs are answered ahead of each call through data.dialogs, and the screen requests made are
 * taken back afterwards and checked by type and content. Grid contents are read through
 * grid().cell, whose rows follow the listed rooms and whose seven columns run from Monday.
 */
#include "frame/database.h"
#include "frame/report/report_engine.h"
#include "frame/working_date_screens.h"
#include "hotel/booking_screen.h"
#include "hotel/duties/police_report_store.h"
#include "hotel/guest_registry_screen.h"
#include "hotel/hotel_fixture.h"
#include "hotel/planning_screen.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmora {
namespace {

using test::HotelData;

// Rooms 101 and 102 (and a room "0", which the planning leaves out); the
// working date is Saturday 12 December 2026.
class PlanningScreenTest : public ::testing::Test {
protected:
    // Rooms are added with 102 first, yet the grid lists 101 first, so rows do not follow
    // insertion order.
    PlanningScreenTest() {
        data.room(QStringLiteral("102"));
        data.room(QStringLiteral("101"));
        data.room(QStringLiteral("0"));
    }
    // The booking ids of a room's week.
    QList<int> row(const PlanningScreen& s, int r) {
        // The seven booking ids of one room's row, with 0 for a free day.
        QList<int> ids;
        for (int d = 0; d < planning::kDays; ++d) {
            ids << s.grid().cell(r, d).bookingId;
        }
        return ids;
    }
    HotelData data;
};

TEST_F(PlanningScreenTest, TheWeekOfTheWorkingDateAndItsNeighbours) {
    // Nights 12 to 14 December cross the week's end: Saturday and Sunday of the first week, Monday
    // of the next.
    const int stay = data.booking(QStringLiteral("102"), "12/12/2026", "14/12/2026");
    PlanningScreen s(data.run);
    // open shows the week holding the working date, Saturday 12/12, so it starts on Monday 07/12.
    s.open();
    EXPECT_EQ(s.caption(), QStringLiteral("SETTIMANA DAL 07/12/2026 AL 13/12/2026"));
    EXPECT_EQ(s.dateText, QStringLiteral("12/12/2026"));
    EXPECT_EQ(s.grid().rooms, (QStringList{QStringLiteral("101"), QStringLiteral("102")}));
    EXPECT_EQ(row(s, 1), (QList<int>{0, 0, 0, 0, 0, stay, stay}));
    // nextWeek moves the date text by seven days as well as the week.
    s.nextWeek();
    EXPECT_EQ(s.caption(), QStringLiteral("SETTIMANA DAL 14/12/2026 AL 20/12/2026"));
    EXPECT_EQ(s.dateText, QStringLiteral("19/12/2026"));
    EXPECT_EQ(row(s, 1), (QList<int>{stay, 0, 0, 0, 0, 0, 0}));
    // Two weeks back, nothing of the stay remains in the row.
    s.previousWeek();
    s.previousWeek();
    EXPECT_EQ(s.caption(), QStringLiteral("SETTIMANA DAL 30/11/2026 AL 06/12/2026"));
    EXPECT_EQ(row(s, 1), QList<int>(planning::kDays, 0));
}

// The caption line counts the guests of today and yesterday not sent to the
// police portal yet: a booking's own guest and its further guests, not
// those of earlier days, nor those sent.
TEST_F(PlanningScreenTest, CountsTheGuestsNotSentToThePolice) {
    // Each stay made here is one night in a room, with a new guest as the booking's own.
    const auto stay = [&](const QString& room, const char* night) {
        const int id = data.booking(room, night, night);
        data.db().execute(QStringLiteral("UPDATE alb_prenotazioni SET idospite = ? WHERE id = ?"),
                          {data.guest(QStringLiteral("OSPITE")), id});
        return id;
    };
    // Two days before the working date, so never counted.
    stay(QStringLiteral("101"), "10/12/2026");
    const int yesterday = stay(QStringLiteral("101"), "11/12/2026");
    const int today = stay(QStringLiteral("102"), "12/12/2026");
    // A further guest of today's booking, which makes today's count two.
    data.db().insertRecord(QStringLiteral("Alb_PrenotazioniSoggetti"),
                           {{QStringLiteral("IdPrenotazione"), today},
                            {QStringLiteral("IdCliente"), data.guest(QStringLiteral("FIGLIO"))}});
    const struct {
        QList<int> sent; // bookings whose guests were sent
        QString note;
    } cases[] = {
        {{}, QStringLiteral("Ospiti di oggi e di ieri da inviare alla Questura: 3")},
        {{yesterday}, QStringLiteral("Ospiti di oggi e di ieri da inviare alla Questura: 2")},
        {{yesterday, today}, QString()},
    };
    // Cases run in order on one database: each records its listed guests as sent, and they stay
    // sent for later cases, so the count falls from 3 to 2 to none.
    for (const auto& c : cases) {
        QList<hotel::police::Guest> sent;
        // Only guests still due whose booking the case lists are marked sent.
        for (const auto& g : hotel::police::guestsToSend(data.db(), data.day("12/12/2026"))) {
            if (c.sent.contains(g.bookingId)) {
                sent << g;
            }
        }
        hotel::police::recordSent(data.db(), sent, data.day("12/12/2026"),
                                  QStringLiteral("alloggiati_20261212.txt"), {});
        PlanningScreen s(data.run);
        s.open();
        // With nothing left to send the note is empty, not a count of 0.
        EXPECT_EQ(s.policeNote(), c.note);
    }
}

// "Stampa il foglio corrente": the week as the grid shows it.
TEST_F(PlanningScreenTest, ThePrintShowsTheWeekAsTheGridDoes) {
    // The temporary report database lives in this directory, which QTemporaryDir removes when the
    // test ends.
    QTemporaryDir dir;
    data.run.TempDatabasePath = dir.filePath(QStringLiteral("temp.db"));
    data.run.InstallDir = QStringLiteral(VELMORA_SOURCE_DIR "/layouts/");
    struct Viewer : ReportViewer {
        bool preview(const RenderedReport& report) override {
            shown << report.html;
            return true;
        }
        QStringList shown;
    } viewer;
    data.run.reportViewer = &viewer;
    // Last nights 09 and 10 December fall on Wednesday and Thursday. Two places give the light
    // green c0ffc0, and ARRIVATO makes the text bold.
    const int stay = data.booking(QStringLiteral("102"), "09/12/2026", "10/12/2026");
    data.db().updateRecords(QStringLiteral("Alb_Prenotazioni"), {{QStringLiteral("id"), stay}},
                            {{QStringLiteral("riferimento"), QStringLiteral("GITA <SCUOLA>")},
                             {QStringLiteral("Posti"), 2},
                             {QStringLiteral("ARRIVATO"), true}});
    PlanningScreen s(data.run);
    s.open();
    s.print();
    ASSERT_EQ(viewer.shown.size(), 1);
    const QString& html = viewer.shown.first();
    // The HTML escapes the reference's angle brackets and bolds it. Its day headings have one
    // blank where the grid pads names to ten characters.
    for (const QString& expected :
         {QStringLiteral("SETTIMANA DAL 07/12/2026 AL 13/12/2026"),
          QStringLiteral("Lunedì 07/12/2026"), QStringLiteral("Domenica 13/12/2026"),
          QStringLiteral("<b>GITA &lt;SCUOLA&gt;</b>"), QStringLiteral("#c0ffc0")}) {
        EXPECT_TRUE(html.contains(expected)) << expected.toStdString();
    }
    // A row per room, the two nights on Wednesday and Thursday.
    auto temp = Database::open(data.run.TempDatabasePath, Database::OpenMode::ExistingOnly);
    EXPECT_EQ(temp->selectValue(QStringLiteral("SELECT count(*) FROM tmp_planning")).toInt(), 2);
    const auto rows = temp->selectRows(QStringLiteral("SELECT * FROM tmp_planning ORDER BY riga"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].value(QStringLiteral("camera")).toString(), QStringLiteral("102"));
    for (int day = 1; day <= planning::kDays; ++day) {
        // Days 3 and 4 are Wednesday 09 and Thursday 10 December.
        const bool night = day == 3 || day == 4;
        SCOPED_TRACE(day);
        EXPECT_EQ(rows[1].value(QStringLiteral("giorno%1").arg(day)).toString(),
                  night ? QStringLiteral("GITA <SCUOLA>") : QString());
        EXPECT_EQ(rows[1].value(QStringLiteral("sfondo%1").arg(day)).toString(),
                  night ? QStringLiteral("#c0ffc0") : QStringLiteral("#ffffff"));
    }
}

TEST_F(PlanningScreenTest, ADateTypedOrPickedChoosesTheWeek) {
    PlanningScreen s(data.run);
    s.open();
    // Day and month without separators are completed to 01/01/2026, whose week begins in 2025.
    s.dateText = QStringLiteral("0101");
    s.goToDate();
    EXPECT_EQ(s.dateText, QStringLiteral("01/01/2026"));
    EXPECT_EQ(s.caption(), QStringLiteral("SETTIMANA DAL 29/12/2025 AL 04/01/2026"));
    // Not a date: told, and the week stays.
    s.dateText = QStringLiteral("31/02");
    s.goToDate();
    EXPECT_EQ(data.dialogs.takeTexts().size(), 1);
    EXPECT_EQ(s.dateText, QStringLiteral("01/01/2026"));
    EXPECT_EQ(s.chosenDate(), HotelData::day("01/01/2026"));

    // The picker answers 24/12, which moves to its week; the second answer closes it and must
    // change nothing.
    data.dialogs.answerScreen([](const ScreenRequest&) {
        return ScreenResult{true, {{QStringLiteral("date"), QStringLiteral("24/12/2026")}}};
    });
    s.pickDay();
    // Closed without a day: the week stays.
    data.dialogs.answerScreen([](const ScreenRequest&) {
        return ScreenResult{false, {{QStringLiteral("date"), QString()}}};
    });
    s.pickDay();
    // Both picker openings are recorded, whether answered or closed.
    const QList<ScreenRequest> opened = data.dialogs.takeScreenRequests();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened[0].is<DayPickerRequest>()) << opened[0].name();
    EXPECT_EQ(s.caption(), QStringLiteral("SETTIMANA DAL 21/12/2026 AL 27/12/2026"));
    EXPECT_EQ(s.dateText, QStringLiteral("24/12/2026"));
}

// A day opens its booking, or a new booking of its room from that day; the
// week is read again when the booking screen closes.
TEST_F(PlanningScreenTest, ADayOpensItsBookingOrANewOneAndTheWeekIsReadAgain) {
    const int stay = data.booking(QStringLiteral("101"), "07/12/2026", "08/12/2026");
    PlanningScreen s(data.run);
    s.open();
    data.dialogs.answerScreen([](const ScreenRequest&) { return ScreenResult{true, {}}; });
    // Row 0 is room 101, and day 1 is Tuesday 08/12, one of the stay's nights.
    s.openDay(0, 1);
    // Room 102 on Wednesday: a new booking, written while the screen is open.
    data.dialogs.answerScreen([this](const ScreenRequest&) {
        const int made = data.booking(QStringLiteral("102"), "09/12/2026", "09/12/2026");
        return ScreenResult{made > 0, {{QStringLiteral("id"), made}}};
    });
    s.select(1, 2);
    s.openSelected();
    const QList<ScreenRequest> opened = data.dialogs.takeScreenRequests();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened[0].is<BookingRequest>()) << opened[0].name();
    // An existing booking is opened by id, while a free day passes room and date instead.
    EXPECT_EQ(test::requestOf<BookingRequest>(opened[0]), BookingRequest{.id = stay});
    EXPECT_TRUE(opened[1].is<BookingRequest>()) << opened[1].name();
    EXPECT_EQ(
        test::requestOf<BookingRequest>(opened[1]),
        (BookingRequest{.room = QStringLiteral("102"), .date = QStringLiteral("09/12/2026")}));
    EXPECT_NE(s.grid().cell(1, 2).bookingId, 0);
    EXPECT_EQ(s.selectedRow(), 1);
    EXPECT_EQ(s.selectedDay(), 2);
    // Outside the grid nothing opens.
    s.openDay(5, 0);
    s.openDay(0, 7);
    EXPECT_TRUE(data.dialogs.takeScreenRequests().isEmpty());
}

// Test bookings only above the standard level, in red.
TEST_F(PlanningScreenTest, TestBookingsShowOnlyAboveTheStandardLevel) {
    // A test booking on Tuesday 08/12 in room 101.
    const int test = data.booking(QStringLiteral("101"), "08/12/2026", "08/12/2026", "0", true);
    PlanningScreen standard(data.run);
    standard.open();
    EXPECT_EQ(standard.grid().cell(0, 1).bookingId, 0);
    // Raising AccessLevel to 2 leaves the standard level; a new screen reads the week and shows
    // the booking with red text.
    data.run.AccessLevel = 2;
    PlanningScreen technician(data.run);
    technician.open();
    EXPECT_EQ(technician.grid().cell(0, 1).bookingId, test);
    EXPECT_EQ(technician.grid().cell(0, 1).foreground, QColor(255, 0, 0));
}

TEST_F(PlanningScreenTest, TheGuestRegistryOpensOnItsList) {
    PlanningScreen s(data.run);
    s.open();
    data.dialogs.answerScreen([](const ScreenRequest&) { return ScreenResult{}; });
    s.guestRegistry();
    const QList<ScreenRequest> opened = data.dialogs.takeScreenRequests();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].is<GuestRegistryRequest>()) << opened[0].name();
    // The registry opens in browse mode, listing its guests.
    EXPECT_EQ(test::requestOf<GuestRegistryRequest>(opened[0]),
              GuestRegistryRequest{.browse = true});
}

} // namespace
} // namespace velmora
