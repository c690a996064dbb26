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
    // Letters that upper-case into plain ones are not plain letters: a dotless
    // i and a long s in place of I and S.
    EXPECT_EQ(TaxCodeCheck(QString::fromUtf8("RSSMRA85T10A562\u017F")), QStringLiteral("Errata"));
    EXPECT_EQ(TaxCodeCheck(
                  QString::fromUtf8("BNCLRA70A41L219T").replace(QLatin1Char('L'), QChar(0x0131))),
              QStringLiteral("Errata"));
}

TEST(InputRules, TypedAmountsReadTheItalianFormOnly) {
    using enum AmountText;
    const struct {
        const char* typed;
        AmountText reading;
        const char* value; // plain form, when valid
    } cases[] = {
        {"1.234,50", Valid, "1234.5"},
        {"1.234", Valid, "1234"}, // what is left of "1.234,00" without its decimals
        {"1234", Valid, "1234"},
        {"-0,5", Valid, "-0.5"},
        {",75", Valid, "0.75"},
        {"0,1234", Valid, "0.1234"},
        {"1.234.567,8", Valid, "1234567.8"},
        {"922.337.203.685.477,5807", Valid, "922337203685477.5807"},
        {"-922337203685477,5807", Valid, "-922337203685477.5807"},
        {"922337203685477,9", OutOfRange, ""},
        {"9223372036854775807", OutOfRange, ""},
        {"12.34", Invalid, ""}, // a dot is not a decimal point
        {"1,2,3", Invalid, ""},
        {"1,23456", Invalid, ""},
        {"1e3", Invalid, ""},
        {"+5", Invalid, ""},
        {"-", Invalid, ""},
        {"", Invalid, ""},
        {"1.", Invalid, ""},
        {"\u0661\u0662", Invalid, ""}, // Arabic-Indic digits
        {"\uFF11\uFF12", Invalid, ""}, // full-width digits
    };
    for (const auto& c : cases) {
        Decimal value;
        EXPECT_EQ(ReadAmount(QString::fromUtf8(c.typed), &value), c.reading) << c.typed;
        if (c.reading == Valid) {
            EXPECT_EQ(value.toPlainString(), QLatin1String(c.value)) << c.typed;
        }
    }
    EXPECT_EQ(AmountMessage(OutOfRange),
              QStringLiteral("Importo troppo grande: il massimo è 922.337.203.685.477,5807"));
    EXPECT_EQ(AmountMessage(Invalid), QStringLiteral("Valore inserito non valido"));
}

TEST(InputRules, WholeNumbersArePlainDigitsWithinTheirLimits) {
    EXPECT_EQ(WholeNumber(QStringLiteral(" 42 "), 1, 999), 42);
    for (const char* typed : {"", "0", "1000", "-1", "4a", "1,5", "1234567890"}) {
        EXPECT_FALSE(WholeNumber(QLatin1String(typed), 1, 999).has_value()) << typed;
    }
}

TEST(InputRules, TypedTextLosesControlCharactersAndIsCapped) {
    EXPECT_EQ(CleanTyped(QStringLiteral("pa") + QChar(0) + QStringLiteral("ne\t\r\n")),
              QStringLiteral("pane"));
    EXPECT_EQ(CleanTyped(QStringLiteral("caffè")), QStringLiteral("caffè"));
    EXPECT_EQ(CleanTyped(QString(25000, QLatin1Char('x'))).size(), kMaxTypedText);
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
}

// Each kind of number the screens show, and each text read back: a quantity
// and a record editor's number exactly, an amount and a document quantity as
// the value rounded to the cent.
TEST(InputRules, NumbersAsTheScreensShowThem) {
    const struct {
        const char* value;
        const char* amount;
        const char* quantity;
        const char* documentQuantity;
        const char* editorNumber; // at least two decimals
    } cases[] = {
        {"0", "0,00", "0", "0", "0,00"},
        {"2", "2,00", "2", "2", "2,00"},
        {"0.5", "0,50", "0,5", "0,50", "0,50"},
        {"2.5", "2,50", "2,5", "2,50", "2,50"},
        {"-0.5", "-0,50", "-0,5", "-0,50", "-0,50"},
        {"-3", "-3,00", "-3", "-3", "-3,00"},
        {"3.3333", "3,33", "3,3333", "3,33", "3,3333"},
        // Amounts round half away from zero.
        {"2.125", "2,13", "2,125", "2,13", "2,125"},
        {"-2.125", "-2,13", "-2,125", "-2,13", "-2,125"},
        {"-0.001", "0,00", "-0,001", "0,00", "-0,001"},
        {"0.0001", "0,00", "0,0001", "0,00", "0,0001"},
        // Thousands grouped in every kind.
        {"1234.5", "1.234,50", "1.234,5", "1.234,50", "1.234,50"},
        {"1000000", "1.000.000,00", "1.000.000", "1.000.000", "1.000.000,00"},
        {"-1234567.25", "-1.234.567,25", "-1.234.567,25", "-1.234.567,25", "-1.234.567,25"},
        {"922337203685477.5807", "922.337.203.685.477,58", "922.337.203.685.477,5807",
         "922.337.203.685.477,58", "922.337.203.685.477,5807"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const Decimal value = *Decimal::parse(QLatin1String(c.value));
        EXPECT_EQ(formatAmount(value), QLatin1String(c.amount));
        EXPECT_EQ(formatQuantity(value), QLatin1String(c.quantity));
        EXPECT_EQ(formatDocumentQuantity(value), QLatin1String(c.documentQuantity));
        EXPECT_EQ(formatNumber(value, 2), QLatin1String(c.editorNumber));
        EXPECT_EQ(formatNumber(value, 0), formatQuantity(value));
        const auto readBack = [](const QString& text) {
            Decimal read;
            EXPECT_EQ(ReadAmount(text, &read), AmountText::Valid) << text.toStdString();
            return read;
        };
        EXPECT_EQ(readBack(formatQuantity(value)), value);
        EXPECT_EQ(readBack(formatNumber(value, 2)), value);
        EXPECT_EQ(readBack(formatAmount(value)), value.roundedHalfAway(2));
        EXPECT_EQ(readBack(formatDocumentQuantity(value)),
                  value.units() % Decimal::kOne == 0 ? value : value.roundedHalfAway(2));
    }
}

} // namespace
} // namespace velmora::input
