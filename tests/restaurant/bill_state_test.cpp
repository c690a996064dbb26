/*
 * Checks the text stored for a bill's state: open, pre-billed, charged to a room, or documented
 * with the reference of its document. It also checks the room-charge mark, a four-digit year
 * followed by CAM. The tests check round trips first, then how loosely stored texts are read, then
 * the mark's format and recognition.
 */
#include "hotel/room_charge_marker.h"
#include "restaurant/bill_state.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Only Documented keeps the reference, stored as is; Open stores empty text and the other two
// store fixed words.
TEST(BillStateCodec, EveryStateRoundTrips) {
    const struct {
        BillState state;
        const char* reference;
        const char* stored;
    } cases[] = {
        {BillState::Open, "", ""},
        {BillState::PreBilled, "", "PRE-CONTO"},
        {BillState::ChargedToRoom, "", "ALBERGO"},
        {BillState::Documented, "2026F100000012", "2026F100000012"},
        {BillState::Documented, "2026O100000003", "2026O100000003"}, // deferred
    };
    // Reading each stored text back must give the same state, so no two states may share a stored
    // form.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const QString stored = billstate::toStored(c.state, QLatin1String(c.reference));
        EXPECT_EQ(stored, QLatin1String(c.stored));
        EXPECT_EQ(billstate::fromStored(stored), c.state);
    }
}

TEST(BillStateCodec, StoredTextsAsTheyAreFound) {
    const struct {
        const char* stored;
        BillState state;
    } cases[] = {
        {" pre-conto ", BillState::PreBilled}, // blanks and case aside
        {"PRE", BillState::PreBilled},         // the first three letters decide
        {"albergo", BillState::ChargedToRoom},
        {"ALB", BillState::ChargedToRoom},
        {"2026R1", BillState::Documented}, // longer than 5 characters, of a year
        {"2026R", BillState::Open},        // 5 characters: no document
        {"X026R100000001", BillState::Open},
        {"1999F100000001", BillState::Open}, // no year of this program
        {"2026CAM", BillState::Open},        // the room-charge mark
        {"2026cam ", BillState::Open},
        {"CHIUSO", BillState::Open}, // unknown: open
    };
    for (const auto& c : cases) {
        EXPECT_EQ(billstate::fromStored(QLatin1String(c.stored)), c.state) << c.stored;
    }
}

TEST(RoomChargeMarker, IsTheYearFollowedByCam) {
    EXPECT_EQ(roomcharge::marker(2026), QStringLiteral("2026CAM"));
    // The year is zero-padded to four digits: 987 gives "0987CAM".
    EXPECT_EQ(roomcharge::marker(987), QStringLiteral("0987CAM"));
    const struct {
        const char* text;
        bool marker;
    } cases[] = {
        {"2026CAM", true},  {" 2026cam ", true},       {"2026CA", false},
        {"CAM", false},     {"20X6CAM", false},        {"12026CAM", false},
        {"ALBERGO", false}, {"2026F100000012", false}, {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(roomcharge::isMarker(QLatin1String(c.text)), c.marker) << c.text;
    }
    EXPECT_TRUE(roomcharge::isMarker(roomcharge::marker(2031)));
}

} // namespace
} // namespace velmora
