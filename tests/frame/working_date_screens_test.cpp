/*
 * Checks the working-date screen and the day picker against a test schema database. Each screen is
 * driven through its text setter, field-left and ok calls, and the outcome is read back from the
 * shared run context that both screens write into.
 */
#include "frame/settings_store.h"
#include "frame/working_date_screens.h"
#include "support/schema_database.h"

#include <functional>
#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(WorkingDateScreen, ADateThenOkSetsTheDateAndYear) {
    test::SchemaDatabase data;
    data.run.setWorkingDate(QDate(2025, 6, 1));
    WorkingDateScreen screen(data.run);
    screen.setDateText(QStringLiteral("12/12/2026"));
    EXPECT_TRUE(screen.fieldLeft());
    EXPECT_TRUE(screen.ok());
    EXPECT_EQ(data.run.WorkingDate, QStringLiteral("12/12/2026"));
    EXPECT_EQ(data.run.WorkingYear, QStringLiteral("2026"));
    // The parameters are read again: here the currency is missing, and says so.
    EXPECT_EQ(data.dialogs.takeTexts().size(), 1);
}

TEST(WorkingDateScreen, AnInvalidDateKeepsTheOldOne) {
    test::SchemaDatabase data;
    WorkingDateScreen screen(data.run);
    // "3102" is refused when the field is left, so ok stays disabled and the run keeps the
    // database's starting date 12/12/2026.
    screen.setDateText(QStringLiteral("3102"));
    EXPECT_FALSE(screen.fieldLeft());
    EXPECT_FALSE(screen.okEnabled());
    EXPECT_FALSE(screen.ok());
    EXPECT_EQ(data.run.WorkingDate, QStringLiteral("12/12/2026"));
    // Four digits here are completed with the working year, so 0103 becomes 01/03/2026.
    screen.setDateText(QStringLiteral("0103"));
    EXPECT_TRUE(screen.fieldLeft());
    EXPECT_EQ(screen.dateText(), QStringLiteral("01/03/2026"));
}

TEST(DayPicker, ClosingHandsBackNothing) {
    test::SchemaDatabase data;
    DayPickerScreen picker(data.run);
    EXPECT_EQ(picker.initialDate(), QDate(2026, 12, 12));
    picker.dayClicked(QDate(2026, 12, 24));
    EXPECT_EQ(data.run.PickedText, QStringLiteral("24/12/2026"));
    // Closing without confirming empties PickedText, so the day clicked before is not handed back.
    picker.close();
    EXPECT_EQ(data.run.PickedText, QString());
}

} // namespace
} // namespace velmora
