/*
 * Tests the conversions between a field's stored value, the text a form shows and the value parsed
 * back from that text, for each field kind. Each case converts an engine value to a typed value,
 * formats it and parses the text again. It then requires both paths to store the same value under
 * the SQLite dialect. A second test lists texts that must fail to parse and the empty-text
 * defaults.
 */
#include "frame/sql_dialect.h"
#include "shared_windows/editor_field.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// One rule per field kind: what the database gives, what the form shows, and
// what the form's text becomes again.
TEST(EditorFieldValues, EachKindReadsShowsAndParsesItsValues) {
    EditorField amount{QStringLiteral("c"), QString(), FieldKind::Decimal};
    EditorField whole{QStringLiteral("c"), QString(), FieldKind::Integer};
    EditorField day{QStringLiteral("c"), QString(), FieldKind::Date};
    EditorField tick{QStringLiteral("c"), QString(), FieldKind::YesNo};
    // A YesNo field whose trueText is "F" stores "F" for true and an empty string for false.
    EditorField letter{QStringLiteral("c"), QString(), FieldKind::YesNo};
    letter.trueText = QStringLiteral("F");
    EditorField byCode{QStringLiteral("c"), QString(), FieldKind::Choice};
    byCode.choices = {QString(), QStringLiteral("TP01 A rate"), QStringLiteral("TP02 Completo")};
    // storeLength 4 makes a Choice field match the choice whose leading four characters equal the
    // stored code. The Position copy below stores the choice's index instead.
    byCode.storeLength = 4;
    EditorField byPosition = byCode;
    byPosition.choiceStorage = ChoiceStorage::Position;
    const struct {
        const EditorField* field;
        QVariant stored; // as an engine may hand it back
        const char* text;
    } cases[] = {
        {&amount, QVariant(7), "7,00"}, // SQLite: a whole amount is an integer
        {&amount, QVariant(QStringLiteral("7.0000")), "7,00"}, // PostgreSQL numeric
        {&amount, QVariant(12.35), "12,35"},
        {&amount, QVariant(QStringLiteral("1234.5")), "1.234,50"},
        {&amount, QVariant(QStringLiteral("0.1234")), "0,1234"},
        {&amount, QVariant(), "0,00"},
        {&whole, QVariant(QStringLiteral("12")), "12"},
        {&day, QVariant(QStringLiteral("2026-12-12")), "12/12/2026"}, // SQLite text
        {&day, QVariant(QDate(2026, 12, 12)), "12/12/2026"},
        {&day, QVariant(), ""},
        {&tick, QVariant(1), "1"},
        {&tick, QVariant(), "0"},
        {&letter, QVariant(QStringLiteral("F")), "1"},
        {&letter, QVariant(QString()), "0"},
        {&byCode, QVariant(QStringLiteral("TP02")), "TP02 Completo"},
        {&byPosition, QVariant(1), "TP01 A rate"},
    };
    const SqlDialect sqlite(Engine::SQLite);
    for (const auto& c : cases) {
        // Round trip: the stored value is converted to a typed value and shown as text. The text
        // is then parsed back and must store exactly what the typed value stores.
        const QVariant typed = field_values::fromStored(*c.field, c.stored);
        EXPECT_EQ(field_values::toText(*c.field, typed), QString::fromUtf8(c.text))
            << c.stored.toString().toStdString();
        // The text shown reads back as the same value.
        const auto parsed = field_values::fromText(*c.field, QString::fromUtf8(c.text));
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(field_values::toStored(*c.field, *parsed, sqlite),
                  field_values::toStored(*c.field, typed, sqlite))
            << c.text;
    }
    EXPECT_EQ(field_values::toCellText(tick, true), QStringLiteral("Sì"));
    // Position choices store the index as an integer, here 2.
    EXPECT_EQ(field_values::toStored(byPosition, qlonglong{2}, sqlite).toLongLong(), 2);
    EXPECT_EQ(field_values::toStored(byCode, QStringLiteral("TP01"), sqlite).toString(),
              QStringLiteral("TP01"));
    EXPECT_EQ(field_values::toStored(letter, false, sqlite).toString(), QString());
}

TEST(EditorFieldValues, TextThatIsNoValueOfItsKindIsRefused) {
    EditorField amount{QStringLiteral("c"), QString(), FieldKind::Decimal};
    EditorField whole{QStringLiteral("c"), QString(), FieldKind::Integer};
    EditorField day{QStringLiteral("c"), QString(), FieldKind::Date};
    // "1,2,3" has two decimal commas, and "1,5" is not a whole number. 31/02/2026 is no calendar
    // date, so each of these is refused.
    EXPECT_FALSE(field_values::fromText(amount, QStringLiteral("1,2,3")).has_value());
    EXPECT_FALSE(field_values::fromText(amount, QStringLiteral("dodici")).has_value());
    EXPECT_FALSE(field_values::fromText(whole, QStringLiteral("1,5")).has_value());
    EXPECT_FALSE(field_values::fromText(day, QStringLiteral("31/02/2026")).has_value());
    // Empty numbers are 0, an empty date is no date.
    EXPECT_EQ(field_values::fromText(whole, QString())->toLongLong(), 0);
    EXPECT_TRUE(field_values::fromText(day, QString())->isNull());
}

} // namespace
} // namespace velmora
