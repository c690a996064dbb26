/*
 * Converts a field's value between three forms: the value read from or written to the database,
 * the typed value (QString, qlonglong, Decimal, bool or QDate by kind) and the text the form or a
 * grid cell shows. fromStored and toStored pair across the database, toText and fromText across
 * the form, each with one switch on FieldKind. readNumber checks number text for fromText and for
 * RecordEditor's leave rule. Text, Account and File fall through to plain string handling, except
 * that toStored may upper-case Text and Account.
 */
#include "shared_windows/editor_field.h"

#include "frame/sql_dialect.h"

#include <limits>

namespace velmora::field_values {

namespace {

// toText writes and fromText reads this same format, so a date the form shows parses back to the
// same QDate.
const QString kDateFormat = QStringLiteral("dd/MM/yyyy");

// An entry missing from the list falls back to position 0, the first entry, rather than failing.
int choicePosition(const EditorField& field, const QString& entry) {
    const auto index = field.choices.indexOf(entry);
    return index < 0 ? 0 : static_cast<int>(index);
}

// With codeSeparator "-", the entry "AB - Conto" gives "AB"; with no separator and storeLength 2,
// "ABC" gives "AB"; with storeLength 0 the whole entry is kept, trimmed.
QString choiceCode(const EditorField& field, const QString& entry) {
    if (!field.codeSeparator.isEmpty()) {
        return entry.section(field.codeSeparator, 0, 0).trimmed();
    }
    return (field.storeLength > 0 ? entry.left(field.storeLength) : entry).trimmed();
}

} // namespace

// Only a Valid reading is checked further, and *number is written only when every check passes.
input::AmountText readNumber(const EditorField& field, const QString& text, Decimal* number) {
    Decimal value;
    const input::AmountText reading = input::ReadAmount(text, &value);
    if (reading != input::AmountText::Valid) {
        return reading;
    }
    if (field.kind == FieldKind::Integer) {
        constexpr std::int64_t kLargest = std::numeric_limits<std::int32_t>::max();
        // units() counts Decimal::kOne per whole, so a value such as 7,50 leaves a remainder and
        // an Integer field calls it Invalid.
        if (value.units() % Decimal::kOne != 0) {
            return input::AmountText::Invalid;
        }
        // The whole part must lie within plus or minus the 32-bit maximum; the bounds are
        // symmetric.
        if (value.units() / Decimal::kOne > kLargest || value.units() / Decimal::kOne < -kLargest) {
            return input::AmountText::OutOfRange;
        }
    }
    if (number != nullptr) {
        *number = value;
    }
    return reading;
}

QVariant fromStored(const EditorField& field, const QVariant& stored) {
    switch (field.kind) {
    case FieldKind::YesNo:
        // On a text column the box is ticked only when the trimmed value equals trueText exactly,
        // case included.
        if (!field.trueText.isEmpty()) {
            return stored.toString().trimmed() == field.trueText;
        }
        // A null column reads as unticked.
        return !stored.isNull() && stored.toBool();
    case FieldKind::Date: {
        const QDate day = SqlDialect::toDate(stored);
        // A null or unreadable date becomes a null QDate, which toText shows as empty text.
        return day.isValid() ? QVariant(day) : QVariant(QMetaType(QMetaType::QDate));
    }
    case FieldKind::Integer:
        // Integer division drops any fraction the database holds, toward zero.
        return QVariant::fromValue<qlonglong>(Decimal::fromVariant(stored).units() / Decimal::kOne);
    case FieldKind::Decimal:
        return QVariant::fromValue(Decimal::fromVariant(stored));
    case FieldKind::Choice:
        if (field.choiceStorage == ChoiceStorage::Position) {
            // A null position reads as 0, the first entry.
            return QVariant::fromValue<qlonglong>(stored.isNull() ? 0 : stored.toLongLong());
        }
        return stored.isNull() ? QString() : stored.toString().trimmed();
    case FieldKind::Text:
    case FieldKind::Account:
    case FieldKind::File:
        break;
    }
    // Text, Account and File keep the stored string untrimmed; null becomes an empty string.
    return stored.isNull() ? QString() : stored.toString();
}

QVariant toStored(const EditorField& field, const QVariant& typed, const SqlDialect& dialect) {
    switch (field.kind) {
    case FieldKind::YesNo:
        if (!field.trueText.isEmpty()) {
            // Unticked writes an empty string on a text column, not null.
            return typed.toBool() ? field.trueText : QString();
        }
        return typed.toBool();
    case FieldKind::Date:
        return dialect.date(typed.toDate());
    case FieldKind::Integer:
        return typed.toLongLong();
    case FieldKind::Decimal:
        return typed.value<Decimal>().toVariant();
    case FieldKind::Choice:
        if (field.choiceStorage == ChoiceStorage::Position) {
            return typed.toLongLong();
        }
        return typed.toString();
    case FieldKind::Text:
    case FieldKind::Account:
        // Upper-casing here as well as on leaving the field means a value saved without its leave
        // rule still goes in upper case when upperCase is set.
        return field.upperCase ? typed.toString().toUpper() : typed.toString();
    case FieldKind::File:
        break;
    }
    return typed.toString();
}

QString toText(const EditorField& field, const QVariant& typed) {
    switch (field.kind) {
    case FieldKind::YesNo:
        // The form's tick text; fromText and RecordEditor::checked read "1" back as ticked.
        return typed.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case FieldKind::Date: {
        const QDate day = typed.toDate();
        return day.isValid() ? day.toString(kDateFormat) : QString();
    }
    case FieldKind::Integer:
        return QString::number(typed.toLongLong());
    case FieldKind::Decimal:
        return input::formatNumber(typed.value<Decimal>(), 2);
    case FieldKind::Choice: {
        if (field.choiceStorage == ChoiceStorage::Position) {
            // A position outside the list gives empty text.
            return field.choices.value(static_cast<int>(typed.toLongLong()));
        }
        // A stored code the list does not hold is shown as it is, and kept.
        const QString code = typed.toString();
        // An empty code matches no entry and comes back as empty text; the match ignores case.
        for (const QString& entry : field.choices) {
            if (!code.isEmpty() &&
                choiceCode(field, entry).compare(code, Qt::CaseInsensitive) == 0) {
                return entry;
            }
        }
        return code;
    }
    case FieldKind::Text:
    case FieldKind::Account:
    case FieldKind::File:
        break;
    }
    return typed.toString();
}

QString toCellText(const EditorField& field, const QVariant& typed) {
    if (field.kind == FieldKind::YesNo) {
        // The grid differs from the form only for YesNo; every other kind uses toText.
        return typed.toBool() ? QStringLiteral("Sì") : QStringLiteral("No");
    }
    return toText(field, typed);
}

std::optional<QVariant> fromText(const EditorField& field, const QString& text) {
    switch (field.kind) {
    case FieldKind::YesNo:
        // Any text but "1" is unticked.
        return text == QLatin1String("1");
    case FieldKind::Date: {
        if (text.trimmed().isEmpty()) {
            // Empty text is a valid null date; only non-empty text that does not parse fails.
            return QVariant(QMetaType(QMetaType::QDate));
        }
        const QDate day = QDate::fromString(text.trimmed(), kDateFormat);
        if (!day.isValid()) {
            return std::nullopt;
        }
        return day;
    }
    case FieldKind::Integer:
    case FieldKind::Decimal: {
        // Empty number text is 0 of the field's own type rather than an error.
        if (text.trimmed().isEmpty()) {
            return field.kind == FieldKind::Integer ? QVariant::fromValue<qlonglong>(0)
                                                    : QVariant::fromValue(Decimal());
        }
        Decimal number;
        if (readNumber(field, text, &number) != input::AmountText::Valid) {
            return std::nullopt;
        }
        if (field.kind == FieldKind::Decimal) {
            return QVariant::fromValue(number);
        }
        // readNumber has already proved a whole number in range, so this division is exact.
        return QVariant::fromValue<qlonglong>(number.units() / Decimal::kOne);
    }
    case FieldKind::Choice:
        if (field.choiceStorage == ChoiceStorage::Position) {
            // Text not in the list maps to position 0.
            return QVariant::fromValue<qlonglong>(choicePosition(field, text));
        }
        // A code choice keeps the entry's code, not the whole entry text.
        return choiceCode(field, text);
    case FieldKind::Text:
    case FieldKind::Account:
    case FieldKind::File:
        break;
    }
    return text;
}

} // namespace velmora::field_values
