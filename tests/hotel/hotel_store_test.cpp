/*
 * Checks the hotel rules that need no database: room type names, price columns per band and
 * occupants, and room codes as stored. HotelStoreTest then gives each test a fresh HotelData. It
 * reads room prices, counts a room's bookings and finds a booking's document through the store
 * functions.
 */
#include "hotel/hotel_store.h"
#include "hotel_fixture.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using hotel::PriceBand;

TEST(HotelRules, RoomTypesAndPriceColumns) {
    // Seven entries, while names exist only for 1 to 6 places. 0, 7 and -1 give an empty name.
    EXPECT_EQ(hotel::roomTypes().size(), 7);
    const struct {
        int posti;
        const char* name;
    } types[] = {{0, ""},       {1, "Singola"},   {2, "Matrimoniale"},    {3, "Doppia"},
                 {4, "Tripla"}, {5, "Quadrupla"}, {6, "Quintupla o più"}, {7, ""},
                 {-1, ""}};
    for (const auto& t : types) {
        EXPECT_EQ(hotel::roomTypeName(t.posti), QString::fromUtf8(t.name)) << t.posti;
    }
    const struct {
        int fascia;
        int occupants;
        const char* column;
    } columns[] = {{0, 1, "Prezzo1"},  {0, 5, "Prezzo5"},  {1, 2, "PrezzoA2"}, {2, 1, "PrezzoB1"},
                   {3, 4, "PrezzoC4"}, {4, 5, "PrezzoD5"}, {2, 6, ""},         {0, 0, ""}};
    // Band 0 uses PrezzoN and bands 1 to 4 use letters A to D, so fascia 3 with 4 occupants gives
    // "PrezzoC4". Occupants outside 1 to 5 give an empty column.
    for (const auto& c : columns) {
        const auto band = hotel::priceBand(c.fascia);
        ASSERT_TRUE(band.has_value()) << c.fascia;
        EXPECT_EQ(hotel::priceColumn(*band, c.occupants), QLatin1String(c.column))
            << c.fascia << " " << c.occupants;
    }
    // Only 0 to 4 are bands: "E" would be 5.
    EXPECT_FALSE(hotel::priceBand(5).has_value());
    EXPECT_FALSE(hotel::priceBand(-1).has_value());
}

TEST(HotelRules, RoomCodesAsStored) {
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {{"7", "007"}, {" 12 ", "012"},    {"101", "101"}, {"1001", "1001"},
                 {"a1", "A1"}, {"suite", "SUITE"}, {"", ""}};
    // Codes are trimmed and upper-cased, and digits are zero-padded to three. For example, "7"
    // becomes "007", while "1001" stays as typed.
    for (const auto& c : cases) {
        EXPECT_EQ(hotel::roomCode(QLatin1String(c.typed)), QLatin1String(c.stored)) << c.typed;
    }
}

class HotelStoreTest : public ::testing::Test {
protected:
    test::HotelData data;
};

TEST_F(HotelStoreTest, RoomPricesAndBookingsOfARoom) {
    data.room(QStringLiteral("101"), QStringLiteral("VISTA MARE"));
    // Sets only the standard and B prices for two occupants, with lower-case names.
    data.db().execute(
        QStringLiteral("UPDATE alb_camere SET prezzo2 = ?, prezzob2 = ? WHERE codice = '101'"),
        {Decimal(90).toVariant(), Decimal::parse(QStringLiteral("72.35"))->toVariant()});
    const auto room = hotel::roomPrices(data.db(), QStringLiteral("101"));
    ASSERT_TRUE(room.has_value());
    EXPECT_EQ(room->description, QStringLiteral("VISTA MARE"));
    EXPECT_EQ(room->price(PriceBand::Standard, 2), Decimal(90));
    EXPECT_EQ(room->price(PriceBand::B, 2), *Decimal::parse(QStringLiteral("72.35")));
    // A band price never set reads as zero.
    EXPECT_TRUE(room->price(PriceBand::A, 2).isZero());
    // An unknown room gives no value.
    EXPECT_FALSE(hotel::roomPrices(data.db(), QStringLiteral("999")).has_value());

    EXPECT_EQ(hotel::roomBookings(data.db(), QStringLiteral("101")), 0);
    // A booking written with status "2" counts as one for room 101.
    data.booking(QStringLiteral("101"), QDate(2026, 12, 1), QDate(2026, 12, 3),
                 QStringLiteral("2"));
    EXPECT_EQ(hotel::roomBookings(data.db(), QStringLiteral("101")), 1);
}

TEST_F(HotelStoreTest, TheDocumentOfABookingNeedsAReferenceLongerThanFive) {
    // No room row is written, and the booking still gets an id.
    const int booking = data.booking(QStringLiteral("101"), QDate(2026, 12, 1), QDate(2026, 12, 2));
    EXPECT_EQ(hotel::bookingDocument(data.db(), booking), QString());
    data.db().insertRecord(
        QStringLiteral("tabfat01"),
        {{QStringLiteral("NumBol"), booking}, {QStringLiteral("Rifdoc"), QStringLiteral("2026F")}});
    EXPECT_EQ(hotel::bookingDocument(data.db(), booking), QString());
    data.db().execute(QStringLiteral("UPDATE tabfat01 SET rifdoc = ? WHERE numbol = ?"),
                      {QStringLiteral("2026F00000012"), booking});
    // A thirteen-character reference is returned as stored.
    EXPECT_EQ(hotel::bookingDocument(data.db(), booking), QStringLiteral("2026F00000012"));
}

} // namespace
} // namespace velmora
