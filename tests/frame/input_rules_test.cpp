#include "frame/decimal.h"
#include "frame/input_rules.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace velmora::input {
namespace {

TEST(InputRules, NormalizeDateCompletesWhatIsTyped) {
    const struct {
        const char* typed;
        const char* expected;
    } cases[] = {
        {"0101", "01/01/2011"},
        {"01/01/2011", "01/01/2011"},
        {"01012011", "01/01/2011"},
        {"31022011", ""},
        {"010129", "01/01/2029"},
        {"010130", "01/01/1930"},
        {"290212", "29/02/2012"},
        {"290211", ""},
        {"3112", "31/12/2011"},
        {"", ""},
        {"1", ""},
        {"123", ""},
        {"12345", ""},
        {"1234567", ""},
        {"ab/cd/efgh", ""},
        {"00000000", ""},
        {"123456789", ""},
        {"1/1/2011", ""},
        {"13132011", ""},
        {"31/04/2011", ""},
        {"29/02/2000", "29/02/2000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NormalizeDate(QLatin1String(c.typed), QStringLiteral("2011")),
                  QLatin1String(c.expected))
            << c.typed;
    }
}

TEST(InputRules, KeyFilters) {
    const struct {
        int key;
        const char* field;
        int digitsOnly;
        int decimal;
    } cases[] = {
        {'5', "", '5', '5'}, {'a', "", 0, 0},     {8, "12", 8, 8},     {9, "", 9, 0},
        {'.', "12", 0, ','}, {',', "12,5", 0, 0}, {'.', "12,5", 0, 0}, {',', "12", 0, ','},
        {'-', "", 0, '-'},   {'-', "-3", 0, 0},   {'/', "", 0, 0},     {' ', "", 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DigitsOnlyKey(c.key), c.digitsOnly) << c.key;
        EXPECT_EQ(DecimalKey(c.key, QLatin1String(c.field)), c.decimal)
            << c.key << " in " << c.field;
    }
}

TEST(InputRules, DaysInMonth) {
    const struct {
        int month, year, days;
    } cases[] = {{1, 2011, 31}, {4, 2011, 30},  {2, 2011, 28}, {2, 2012, 29},
                 {2, 1900, 29}, {12, 2011, 31}, {0, 2011, 0},  {13, 2011, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(DaysInMonth(c.month, c.year), c.days) << c.month << "/" << c.year;
    }
}

TEST(InputRules, TaxCodeCheck) {
    const struct {
        const char* code;
        const char* result;
    } cases[] = {
        {"RSSMRA85T10A562S", ""},      {"rssmra85t10a562s", ""}, {"RSSMRA85T10A562T", "Errata"},
        {"RSSMRA85T10A562", "Errata"}, {"", "Errata"},           {"RSSMRA85T10A56?S", "Errata"},
        {"BNCLRA70A41L219T", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(TaxCodeCheck(QLatin1String(c.code)), QLatin1String(c.result)) << c.code;
    }
}

TEST(InputRules, StripCharsAndStandardMessages) {
    EXPECT_EQ(StripChars(QStringLiteral("01/01/2011"), QStringLiteral("/")),
              QStringLiteral("01012011"));
    EXPECT_EQ(StripChars(QStringLiteral("a-b.c"), QStringLiteral("-.")), QStringLiteral("abc"));
    test::ScriptedDialogs dialogs;
    ShowRequired(dialogs);
    ShowInvalid(dialogs);
    const auto messages = dialogs.takeMessages();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].text, QStringLiteral("Dato obbligatorio"));
    EXPECT_EQ(messages[0].title, QStringLiteral("Attenzione!"));
    EXPECT_EQ(messages[1].text, QStringLiteral("Valore inserito non valido"));
    EXPECT_EQ(messages[1].title, QStringLiteral("Attenzione"));
    EXPECT_EQ(formatAmount(*Decimal::parse(QStringLiteral("1234.5"))), QStringLiteral("1.234,50"));
    EXPECT_EQ(formatWhole(1234567), QStringLiteral("1.234.567"));
}

} // namespace
} // namespace velmora::input
