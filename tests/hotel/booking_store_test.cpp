/*
 * Tests the booking store against a real database built by the HotelData fixture. It covers daily
 * prices by band and occupant class and stay totals. It also covers the clash query, the refusal
 * of overlapping stays by the database itself and the outcomes of saving, including twenty
 * connections saving at once. Last come the planning week's read and an older database whose
 * overlapping stays keep the guard off. A stay's nights run from datainizio to datafine inclusive,
 * so the day after datafine is its departure and is free for another arrival. Bookings come from
 * the fixture's booking helper, and tests assert that each id it returns is above zero.
 */
#include "frame/schema.h"
#include "hotel/booking_store.h"
#include "hotel/hotel_fixture.h"
#include "hotel/hotel_schema.h"

#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace velmora {
namespace {

using test::HotelData;

// Standard prices 10 × n; band A 100 + n, band B 200 + n but B2 left at 0,
// band C all 0, band D 400 + n.
hotel::RoomPrices pricedRoom() {
    // Row 0 holds the standard prices and rows 1 to 4 bands A to D. The column is the occupant
    // class less one, so class 1 lands in column 0.
    hotel::RoomPrices room;
    for (int n = 1; n <= 5; ++n) {
        room.prices[0][n - 1] = Decimal(10 * n);
        room.prices[1][n - 1] = Decimal(100 + n);
        room.prices[2][n - 1] = n == 2 ? Decimal(0) : Decimal(200 + n);
        room.prices[3][n - 1] = Decimal(0);
        room.prices[4][n - 1] = Decimal(400 + n);
    }
    return room;
}

// Each case is traced through pricedRoom. Band B with class 2 finds the band price 0 and falls
// back to the standard 10 × 2 = 20. Band D with class 5 reads 400 + 5 = 405.
TEST(BookingPrices, DailyPriceByBandAndOccupantClass) {
    const hotel::RoomPrices room = pricedRoom();
    const struct {
        const char* band;
        int posti;
        std::optional<int> price;
    } cases[] = {
        {"", 1, 10},
        {"", 5, 50},
        {"A", 1, 101},
        {"A", 5, 105},
        {"B", 1, 201},
        {"B", 2, 20}, // band price 0: the standard price of the same class
        {"B", 3, 203},
        {"C", 4, 40},
        {"D", 2, 402},
        {"D", 5, 405},
        {"E", 3, 30},           // no such band: standard
        {"A", 0, std::nullopt}, // no class
        {"A", 6, std::nullopt}, // "Quintupla o più" has no price
        {"", 6, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.band) + std::to_string(c.posti));
        const auto price = bookings::dailyPrice(room, QLatin1String(c.band), c.posti);
        // Presence is compared first so that the value is dereferenced only when both sides hold
        // one.
        ASSERT_EQ(price.has_value(), c.price.has_value());
        if (c.price) {
            EXPECT_EQ(*price, Decimal(*c.price));
        }
    }
}

TEST(BookingPrices, BandLettersAndTotals) {
    // Index 0 is the standard price and 5 lies past band D, so both give an empty letter. Indexes
    // 1 to 4 give A to D.
    const QStringList letters{hotel::bandLetter(0), hotel::bandLetter(1), hotel::bandLetter(4),
                              hotel::bandLetter(5)};
    EXPECT_EQ(letters,
              (QStringList{QString(), QStringLiteral("A"), QStringLiteral("D"), QString()}));
    // 3 nights at 50, charges 20, discount 10.
    EXPECT_EQ(bookings::stayTotal(3, Decimal(50), Decimal(20), Decimal(10)), Decimal(160));
    // Two nights at 49.99 make 99.98, plus no charges, less the 0.98 discount, give exactly 99.
    // The comparison therefore needs the arithmetic to stay exact in Decimal.
    EXPECT_EQ(bookings::stayTotal(2, *Decimal::parse(QStringLiteral("49.99")), Decimal(0),
                                  *Decimal::parse(QStringLiteral("0.98"))),
              Decimal(99));
}

TEST(BookingStore, RoomPricesAreReadWhole) {
    HotelData data;
    // The expected values treat A as band 0 and D as band 3 in the lambda. D with class 5
    // therefore reads 3 × 100 + 5 = 305, and A with class 1 reads 1.
    data.pricedRoom(QStringLiteral("101"), [](int band, int n) { return band * 100 + n; });
    const auto prices = hotel::roomPrices(data.db(), QStringLiteral("101"));
    ASSERT_TRUE(prices);
    EXPECT_EQ(prices->price(hotel::PriceBand::Standard, 5), Decimal(50));
    EXPECT_EQ(prices->price(hotel::PriceBand::A, 1), Decimal(1));
    EXPECT_EQ(prices->price(hotel::PriceBand::D, 5), Decimal(305));
    // A room with no price row gives an empty optional rather than zero prices.
    EXPECT_FALSE(hotel::roomPrices(data.db(), QStringLiteral("999")));
}

// The nights asked for against one booking of room 101 from 05/03 to 20/03
// (departure 21/03).
TEST(BookingStore, OccupationCheckMeetsEveryOverlappingNight) {
    HotelData data;
    data.pricedRoom(QStringLiteral("101"));
    data.pricedRoom(QStringLiteral("102"));
    // The held booking's nights run from the 5th to the 20th; the 21st is its departure day.
    const int held = data.booking(QStringLiteral("101"), "05/03/2027", "20/03/2027");
    ASSERT_GT(held, 0);
    const struct {
        const char* room;
        const char* first;
        const char* last;
        // A booking's own id is passed here when it is being edited, so that it is not reported as
        // clashing with itself.
        int except;
        bool clash;
    } cases[] = {
        {"101", "10/03/2027", "12/03/2027", 0, true},  // inside, both ends outside the asked range
        {"101", "01/03/2027", "05/03/2027", 0, true},  // last night on its first
        {"101", "20/03/2027", "22/03/2027", 0, true},  // first night on its last
        {"101", "01/03/2027", "30/03/2027", 0, true},  // all around it
        {"101", "21/03/2027", "23/03/2027", 0, false}, // arriving on its departure day
        {"101", "01/03/2027", "04/03/2027", 0, false}, // leaving on its first night
        {"102", "10/03/2027", "12/03/2027", 0, false}, // another room
        {"101", "10/03/2027", "12/03/2027", held, false}, // the booking itself
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.room) + " " + c.first + ".." + c.last);
        // The result lists the ids of bookings in that room that share at least one night of the
        // inclusive range from first to last.
        const QList<int> found =
            bookings::clashes(data.db(), QLatin1String(c.room), HotelData::day(c.first),
                              HotelData::day(c.last), c.except);
        EXPECT_EQ(found, c.clash ? QList<int>{held} : QList<int>{});
    }
}

// The database itself refuses what the screen's check would: a direct INSERT
// or UPDATE that overlaps, while the day of departure stays free.
TEST(BookingStore, DatabaseRefusesOverlapsWrittenDirectly) {
    HotelData data;
    data.pricedRoom(QStringLiteral("101"));
    // Leaving on the 10th: last night the 9th.
    ASSERT_GT(data.booking(QStringLiteral("101"), "07/03/2027", "09/03/2027"), 0);
    // This writes the row directly with insertRecord, bypassing bookings::save, so only the
    // database's own guard can refuse it.
    auto insert = [&](const char* first, const char* last) {
        data.db().insertRecord(QStringLiteral("Alb_Prenotazioni"),
                               {{QStringLiteral("camera"), QStringLiteral("101")},
                                {QStringLiteral("datainizio"), HotelData::day(first)},
                                {QStringLiteral("datafine"), HotelData::day(last)},
                                {QStringLiteral("Posti"), 2}},
                               QStringLiteral("id"));
    };
    // The existing stay's last night is the 9th, so an arrival on its departure day, the 10th,
    // must be accepted.
    EXPECT_NO_THROW(insert("10/03/2027", "11/03/2027")); // arriving on the 10th
    for (const auto& [first, last] :
         {std::pair{"09/03/2027", "09/03/2027"}, std::pair{"11/03/2027", "15/03/2027"},
          std::pair{"01/03/2027", "31/03/2027"}}) {
        SCOPED_TRACE(std::string(first) + ".." + last);
        // Each overlapping insert must throw a DbError that isOccupationRefusal recognises. Any
        // other exception type escapes the catch and fails the test.
        try {
            insert(first, last);
            ADD_FAILURE() << "overlapping insert accepted";
        } catch (const DbError& error) {
            EXPECT_TRUE(bookings::isOccupationRefusal(error)) << error.description().toStdString();
        }
    }
    const int later = data.booking(QStringLiteral("101"), "20/03/2027", "22/03/2027");
    ASSERT_GT(later, 0);
    try {
        // Moving the later stay's start back to the 11th overlaps the row just inserted for the
        // 10th and 11th, so the update must be refused as well.
        data.db().updateRecords(QStringLiteral("Alb_Prenotazioni"), {{QStringLiteral("id"), later}},
                                {{QStringLiteral("datainizio"), HotelData::day("11/03/2027")}});
        ADD_FAILURE() << "overlapping update accepted";
    } catch (const DbError& error) {
        EXPECT_TRUE(bookings::isOccupationRefusal(error));
    }
    // Three rows remain: the first stay, the arrival on the 10th and the later stay. No refused
    // write left a row behind.
    EXPECT_EQ(data.count(QStringLiteral("Alb_Prenotazioni")), 3);
}

// Moving a booking onto another's nights is refused and changes nothing; a
// booking deleted meanwhile is not written again.
TEST(BookingStore, SaveRefusesOverlapsAndTellsABookingGone) {
    HotelData data;
    data.pricedRoom(QStringLiteral("101"));
    const int first = data.booking(QStringLiteral("101"), "01/03/2027", "03/03/2027");
    const int second = data.booking(QStringLiteral("101"), "04/03/2027", "06/03/2027");
    ASSERT_GT(second, 0);
    // read returns an optional, which is empty when no booking has that id.
    auto moved = bookings::read(data.db(), second);
    ASSERT_TRUE(moved);
    moved->datainizio = HotelData::day("03/03/2027");
    // The new start, the 3rd, falls on the first booking's last night, so the save reports
    // Occupied.
    const auto refused = bookings::save(data.db(), *moved);
    EXPECT_EQ(refused.outcome, bookings::SaveOutcome::Occupied);
    // After a refusal the stored booking keeps its old start.
    EXPECT_EQ(bookings::read(data.db(), second)->datainizio, HotelData::day("04/03/2027"));

    // The 5th is inside the booking's own old nights; only other bookings count as clashes, so
    // this save succeeds.
    moved->datainizio = HotelData::day("05/03/2027");
    EXPECT_EQ(bookings::save(data.db(), *moved).outcome, bookings::SaveOutcome::Saved);
    ASSERT_EQ(bookings::remove(data.db(), first), bookings::Removal::Removed);
    // The id now names a deleted row. save must report Gone instead of inserting the booking
    // again, even though its nights are free.
    moved->id = first; // deleted meanwhile, its nights free again
    moved->datainizio = HotelData::day("01/03/2027");
    moved->datafine = HotelData::day("02/03/2027");
    EXPECT_EQ(bookings::save(data.db(), *moved).outcome, bookings::SaveOutcome::Gone);
}

// Twenty workstations book room 101 for overlapping nights at the same
// instant: one booking is written, the other nineteen are told the room is
// taken, and nothing fails otherwise.
TEST(BookingStore, TwentyConnectionsAtOnceLeaveOneBooking) {
    HotelData data;
    data.pricedRoom(QStringLiteral("101"));
    // Outside Postgres the database is switched to its write-ahead log before the threads open
    // their own connections.
    if (!test::TestDatabase::onPostgres()) {
        data.db().useWriteAheadLog();
    }
    constexpr int kConnections = 20;
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::atomic<int> saved{0};
    std::atomic<int> occupied{0};
    std::atomic<int> failed{0};
    std::vector<std::unique_ptr<QThread>> threads;
    for (int k = 0; k < kConnections; ++k) {
        // Each thread opens its own connection to the same database. The shifts k % 3 and k % 2
        // give starts from the 10th to the 12th and ends on the 13th or 14th. Every stay therefore
        // shares the nights of the 12th and 13th, and any two of them clash.
        threads.emplace_back(QThread::create([&, k] {
            try {
                auto db = Database::open(data.tdb.location());
                Booking b;
                b.camera = QStringLiteral("101");
                b.datainizio = HotelData::day("10/03/2027").addDays(k % 3);
                b.datafine = HotelData::day("13/03/2027").addDays(k % 2);
                b.posti = 2;
                // Threads report ready and then spin until go is set, so that all twenty saves
                // start as close together as possible.
                ++ready;
                while (!go.load()) {
                    QThread::yieldCurrentThread();
                }
                const auto result = bookings::save(*db, b);
                // Any outcome other than Saved is counted as occupied. The exact totals below
                // therefore also catch an unexpected outcome.
                ++(result.outcome == bookings::SaveOutcome::Saved ? saved : occupied);
            } catch (...) {
                ++failed;
            }
        }));
        threads.back()->start();
    }
    // The loop also stops once any thread has failed. A failed thread never increments ready, so
    // waiting for all twenty would never end.
    while (ready.load() < kConnections && failed.load() == 0) {
        QThread::msleep(1);
    }
    go = true;
    for (auto& t : threads) {
        t->wait();
    }
    // Exactly one save wins the room, the other nineteen are refused as occupied, and the table
    // holds that single row.
    EXPECT_EQ(failed.load(), 0);
    EXPECT_EQ(saved.load(), 1);
    EXPECT_EQ(occupied.load(), kConnections - 1);
    EXPECT_EQ(data.count(QStringLiteral("Alb_Prenotazioni")), 1);
}

// The planning's week: every booking with a night in it, and no other, in id
// order, with the guest's name and the document; test bookings on request.
TEST(BookingStore, TheWeekReadsOnlyTheBookingsWithANightInIt) {
    HotelData data;
    for (const char* room : {"101", "102", "103"}) {
        data.pricedRoom(QLatin1String(room));
    }
    // The week runs from Monday the 14th to Sunday the 20th. earlier and before end by the 13th,
    // and after starts on the 21st, so none of them has a night in it. acrossStart, inside and
    // acrossEnd each have at least one night in the week.
    const int earlier = data.booking(QStringLiteral("101"), "01/12/2026", "05/12/2026");
    const int before = data.booking(QStringLiteral("102"), "01/12/2026", "13/12/2026");
    const int acrossStart = data.booking(QStringLiteral("101"), "10/12/2026", "14/12/2026");
    const int inside = data.booking(QStringLiteral("102"), "16/12/2026", "17/12/2026");
    const int acrossEnd = data.booking(QStringLiteral("103"), "20/12/2026", "23/12/2026");
    const int after = data.booking(QStringLiteral("101"), "21/12/2026", "22/12/2026");
    // This booking appears only when staysBetween is asked to include test bookings.
    const int test = data.booking(QStringLiteral("101"), "16/12/2026", "17/12/2026", "0", true);
    ASSERT_TRUE(earlier > 0 && before > 0 && acrossStart > 0 && inside > 0 && acrossEnd > 0 &&
                after > 0 && test > 0);
    const int guest = data.bandedGuest(QStringLiteral("ROSSI MARIO"));
    // These fields are set on the inside booking so that the read of the week can be checked field
    // by field.
    data.db().updateRecords(QStringLiteral("Alb_Prenotazioni"), {{QStringLiteral("id"), inside}},
                            {{QStringLiteral("IdOspite"), guest},
                             {QStringLiteral("riferimento"), QStringLiteral("GITA")},
                             {QStringLiteral("Nota"), QStringLiteral("CULLA")},
                             {QStringLiteral("DaConfermare"), true},
                             {QStringLiteral("ARRIVATO"), true},
                             {QStringLiteral("Status"), QStringLiteral("P")}});
    data.document(acrossEnd, QStringLiteral("2026FA00000003"));

    auto ids = [](const QList<PlannedStay>& stays) {
        QList<int> out;
        for (const PlannedStay& s : stays) {
            out << s.id;
        }
        return out;
    };
    const QDate monday = HotelData::day("14/12/2026");
    const QDate sunday = HotelData::day("20/12/2026");
    // Read room by room (the database guards the rooms) and as one range:
    // the same stays.
    ASSERT_TRUE(schema::bookingOverlapsGuarded(data.db()));
    // Both reading modes must return the same ids in id order. The test booking is included only
    // when the fourth argument is true.
    for (const bool guarded : {true, false}) {
        SCOPED_TRACE(guarded);
        EXPECT_EQ(ids(bookings::staysBetween(data.db(), monday, sunday, false, guarded)),
                  (QList<int>{acrossStart, inside, acrossEnd}));
        EXPECT_EQ(ids(bookings::staysBetween(data.db(), monday, sunday, true, guarded)),
                  (QList<int>{acrossStart, inside, acrossEnd, test}));
    }
    const QList<PlannedStay> week = bookings::staysBetween(data.db(), monday, sunday, false, true);

    ASSERT_EQ(week.size(), 3);
    const PlannedStay& s = week[1];
    EXPECT_EQ(s.camera, QStringLiteral("102"));
    EXPECT_EQ(s.datainizio, HotelData::day("16/12/2026"));
    EXPECT_EQ(s.datafine, HotelData::day("17/12/2026"));
    EXPECT_EQ(s.posti, 2);
    EXPECT_EQ(s.guestName, QStringLiteral("ROSSI MARIO"));
    EXPECT_EQ(s.riferimento, QStringLiteral("GITA"));
    EXPECT_EQ(s.nota, QStringLiteral("CULLA"));
    EXPECT_TRUE(s.daConfermare && s.arrivato);
    // The status "P" written above is read back as PreBilled. inside has no document of its own;
    // the document belongs to acrossEnd.
    EXPECT_FALSE(s.flgTest || s.nonPronta);
    EXPECT_EQ(s.status, BookingStatus::PreBilled);
    EXPECT_EQ(s.document, QString());
    // acrossStart was given no guest, so its name reads as empty.
    EXPECT_EQ(week[0].guestName, QString());
    EXPECT_EQ(week[2].document, QStringLiteral("2026FA00000003"));
}

// An older database whose rooms hold stays sharing nights keeps working:
// the pairs are named, the planning reads the week as one range and shows
// both, and the guard comes once the stays are mended.
TEST(BookingStore, StaysSharingNightsKeepTheGuardOffUntilMended) {
    HotelData data;
    data.pricedRoom(QStringLiteral("101"));
    Database& db = data.db();
    // On Postgres the overlap guard is a table constraint; elsewhere it is two triggers, one for
    // insert and one for update. Dropping them lets overlapping rows be written, as an older
    // database could hold.
    if (db.dialect().isPostgres()) {
        db.execute(QStringLiteral(
            "ALTER TABLE alb_prenotazioni DROP CONSTRAINT alb_prenotazioni_camera_libera"));
    } else {
        db.execute(QStringLiteral("DROP TRIGGER alb_prenotazioni_camera_libera_ins"));
        db.execute(QStringLiteral("DROP TRIGGER alb_prenotazioni_camera_libera_upd"));
    }
    ASSERT_FALSE(schema::bookingOverlapsGuarded(db));
    // Written straight to the table, as an older program could.
    const auto stay = [&db](const char* first, const char* last) {
        return db
            .insertRecord(QStringLiteral("Alb_Prenotazioni"),
                          {{QStringLiteral("camera"), QStringLiteral("101")},
                           {QStringLiteral("datainizio"), db.dialect().date(HotelData::day(first))},
                           {QStringLiteral("datafine"), db.dialect().date(HotelData::day(last))}},
                          QStringLiteral("id"))
            .toInt();
    };
    const int longStay = stay("01/12/2026", "16/12/2026");
    const int shortStay = stay("05/12/2026", "06/12/2026");
    ASSERT_TRUE(longStay > 0 && shortStay > 0);

    // Each pair of stays sharing nights is reported as "longId/shortId". While any pair remains,
    // the guard stays off.
    EXPECT_EQ(
        schema::guardBookingOverlaps(db),
        QStringList{QString::number(longStay) + QLatin1Char('/') + QString::number(shortStay)});
    EXPECT_FALSE(schema::bookingOverlapsGuarded(db));
    // With the guard off the week is read as one range. The long stay reaches the 16th and is
    // listed; the short stay ends on the 6th and is not.
    const QList<PlannedStay> week = bookings::staysBetween(
        db, HotelData::day("14/12/2026"), HotelData::day("20/12/2026"), true, false);
    ASSERT_EQ(week.size(), 1);
    EXPECT_EQ(week[0].id, longStay);

    // With the short stay removed no pairs are left, so guardBookingOverlaps installs the guard. A
    // new overlapping stay then throws DbError.
    ASSERT_EQ(bookings::remove(db, shortStay), bookings::Removal::Removed);
    EXPECT_TRUE(schema::guardBookingOverlaps(db).isEmpty());
    EXPECT_TRUE(schema::bookingOverlapsGuarded(db));
    EXPECT_THROW(stay("10/12/2026", "11/12/2026"), DbError);
}

} // namespace
} // namespace velmora
