/*
 * Tests the conversion between BookingStatus and its stored form. Each status must be written and
 * read back unchanged, and values already in the database must map to a status even in lower case,
 * with spaces or unknown.
 */
#include "hotel/booking_status.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(BookingStatusCodec, EveryStatusRoundTrips) {
    const struct {
        BookingStatus status;
        const char* reference;
        const char* stored;
    } cases[] = {
        {BookingStatus::Open, "", ""},
        {BookingStatus::PreBilled, "", "P"},
        {BookingStatus::Documented, "2026F200000004", "2"}, // the reference's first character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Documented stores the reference's first character, so its stored value depends on the
        // reference passed here; Open and PreBilled ignore it.
        const QString stored = bookingstatus::toStored(c.status, QLatin1String(c.reference));
        EXPECT_EQ(stored, QLatin1String(c.stored));
        EXPECT_EQ(bookingstatus::fromStored(stored), c.status);
    }
    EXPECT_EQ(bookingstatus::preBillWord(), QStringLiteral("PRE-CONTO"));
    // PreBilled is stored as the first letter of the pre-bill word, so the word and the stored
    // code must change together.
    EXPECT_EQ(bookingstatus::toStored(BookingStatus::PreBilled),
              bookingstatus::preBillWord().left(1));
}

// Unknown or longer values such as "X" or "PR" fall back to Open instead of failing.
TEST(BookingStatusCodec, StoredValuesAsTheyAreFound) {
    const struct {
        const char* stored;
        BookingStatus status;
    } cases[] = {
        {"p", BookingStatus::PreBilled},  {" P ", BookingStatus::PreBilled},
        {"1", BookingStatus::Documented}, {" ", BookingStatus::Open},
        {"X", BookingStatus::Open}, // unknown: open
        {"PR", BookingStatus::Open},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bookingstatus::fromStored(QLatin1String(c.stored)), c.status) << c.stored;
    }
}

} // namespace
} // namespace velmora
