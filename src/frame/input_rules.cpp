/*
 * Checks and reshapes what the operator types: dates, tax codes, amounts, whole numbers and single
 * keystrokes, along with the Italian formatting of Decimal values. Key filters return the key to
 * keep it or 0 to drop it. Readers report bad text through an empty string, nullopt or an
 * AmountText. NormalizeDate feeds LeaveDateFilter, which tells the operator through Dialogs. The
 * format helpers pick the decimals from a value's units before calling Decimal::toItalian.
 */
#include "frame/input_rules.h"

#include "frame/decimal.h"
#include "frame/dialogs.h"

#include <QDate>
#include <QRegularExpression>
#include <algorithm>
#include <limits>

namespace velmora::input {

namespace {

// True only for a non-empty text of ASCII digits 0-9, so callers need no separate check for
// emptiness.
bool allDigits(const QString& text) {
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
    }
    return !text.isEmpty();
}

// The number laid out on the pattern "00/00/0000": digits fill from the right,
// the first group takes whatever is left.
QString onDatePattern(const QString& digits) {
    // Shorter numbers get leading zeros up to eight digits, so '1032024' becomes '01032024' and
    // reads 01/03/2024; a longer number keeps its extra digits in the day group, which the
    // dd/MM/yyyy reading then rejects.
    QString padded = digits;
    while (padded.size() < 8) {
        padded.prepend(QLatin1Char('0'));
    }
    const int lead = padded.size() - 6;
    return padded.left(lead) + QLatin1Char('/') + padded.mid(lead, 2) + QLatin1Char('/') +
           padded.right(4);
}

} // namespace

QString NormalizeDate(const QString& typed, const QString& workingYear) {
    QString text = typed;
    // Only a ten-character text loses its slashes, so '15/03/2024' becomes '15032024'; '1/3/2024'
    // keeps them and fails the digit check below.
    if (text.size() == 10) {
        text.remove(QLatin1Char('/'));
    }
    // Day and month alone ('1503') take the working year; a two-digit working year leaves six
    // characters, which then get a century in the next step.
    if (text.size() == 4) {
        text += workingYear;
    }
    // Two-digit years below 30 belong to the 2000s: '150324' becomes '15032024' and '150398'
    // becomes '15031998'.
    if (text.size() == 6) {
        const QString year = text.right(2);
        text =
            text.left(4) + (year.toInt() < 30 ? QStringLiteral("20") : QStringLiteral("19")) + year;
    }
    // Seven characters or fewer, or any non-digit, give an empty text, which callers take as an
    // invalid date.
    if (text.size() < 8 || !allDigits(text)) {
        return {};
    }
    // Leading zeros do not count when the text is read as a number.
    QString number = text;
    // Zeros beyond eight digits disappear here and onDatePattern pads back to eight, so
    // '0015032024' still reads 15/03/2024.
    while (number.size() > 1 && number.startsWith(QLatin1Char('0'))) {
        number.remove(0, 1);
    }
    const QString shown = onDatePattern(number);
    const QDate date = QDate::fromString(shown, QStringLiteral("dd/MM/yyyy"));
    // QDate checks the calendar, so '31/02/2024' gives an empty text; a valid date returns the
    // padded dd/MM/yyyy text rather than the QDate.
    return date.isValid() ? shown : QString();
}

// Removes each character found anywhere in set and keeps the rest in order; an empty set returns
// the text unchanged.
QString StripChars(const QString& text, const QString& set) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (!set.contains(c)) {
            out += c;
        }
    }
    return out;
}

// Only 0-9, backspace and tab pass; any other key becomes 0 and is dropped.
int DigitsOnlyKey(int key) {
    if ((key >= '0' && key <= '9') || key == kBackspace || key == kTab) {
        return key;
    }
    return 0;
}

// The dot key is turned into a comma, so either one types the decimal separator. A comma or minus
// is dropped when the field already holds one, wherever it stands. Tab is not let through by this
// filter.
int DecimalKey(int key, const QString& fieldText) {
    if (key == '.') {
        key = ',';
    }
    if ((key >= '0' && key <= '9') || key == kBackspace) {
        return key;
    }
    if (key == ',' && !fieldText.contains(QLatin1Char(','))) {
        return key;
    }
    if (key == '-' && !fieldText.contains(QLatin1Char('-'))) {
        return key;
    }
    return 0;
}

// A month outside 1..12 gives 0. February counts 29 whenever the year divides by four: 2024 gives
// 29, 2023 gives 28.
int DaysInMonth(int month, int year) {
    switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return 31;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        return year % 4 == 0 ? 29 : 28;
    default:
        return 0;
    }
}

// Returns an empty text when the code's sixteenth character matches the check letter computed from
// the first fifteen, and 'Errata' otherwise; lower case is accepted once the ASCII test has
// passed.
QString TaxCodeCheck(const QString& code) {
    static const QString errata = QStringLiteral("Errata");
    if (code.size() != 16) {
        return errata;
    }
    // Values of the characters in odd positions (1st, 3rd, ...), for 0-9 and A-Z.
    static const int oddDigits[10] = {1, 0, 5, 7, 9, 13, 15, 17, 19, 21};
    static const int oddLetters[26] = {1,  0,  5, 7, 9, 13, 15, 17, 19, 21, 2,  4,  18,
                                       20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};
    // Only the plain letters and digits: upper-casing would turn some other
    // letters (a dotless i, a long s) into valid ones.
    for (const QChar c : code) {
        if (c.unicode() > 127) {
            return errata;
        }
    }
    const QString upper = code.toUpper();
    int sum = 0;
    for (int i = 0; i < 15; ++i) {
        const char c = upper[i].toLatin1();
        int digitValue = -1;
        int letterIndex = -1;
        if (c >= '0' && c <= '9') {
            digitValue = c - '0';
        } else if (c >= 'A' && c <= 'Z') {
            letterIndex = c - 'A';
        } else {
            return errata;
        }
        // Positions count from 1, so an even index i is an odd position and goes through the
        // tables; at even positions a digit counts its own value and a letter its index from A =
        // 0.
        const bool odd = i % 2 == 0;
        if (odd) {
            sum += digitValue >= 0 ? oddDigits[digitValue] : oddLetters[letterIndex];
        } else {
            sum += digitValue >= 0 ? digitValue : letterIndex;
        }
    }
    // The check letter is the sum modulo 26 counted from A: a sum of 27 gives 'B'.
    const QChar check = QLatin1Char(static_cast<char>('A' + sum % 26));
    return upper[15] == check ? QString() : errata;
}

// Reads only the Italian form: an optional '-', the whole part, then an optional ',' with up to
// four decimals. '1.234,5' gives 12345000 units; ',5' alone gives 0,5; '12.5' is Invalid because a
// group after a dot must have three digits; a bare '-' is Invalid. value may be null when only the
// check is wanted.
AmountText ReadAmount(const QString& typed, Decimal* value) {
    const QString text = typed.trimmed();
    qsizetype pos = 0;
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative) {
        ++pos;
    }
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    const qsizetype wholeEnd = comma < 0 ? text.size() : comma;
    const QString whole = text.mid(pos, wholeEnd - pos);
    const QString fraction = comma < 0 ? QString() : text.mid(comma + 1);
    if (whole.isEmpty() && fraction.isEmpty()) {
        return AmountText::Invalid;
    }
    // The whole part: plain digits, or groups of three after the first.
    const QStringList groups = whole.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const QString& group = groups[i];
        const bool sized = groups.size() == 1 ? true
                           : i == 0           ? !group.isEmpty() && group.size() <= 3
                                              : group.size() == 3;
        if (!sized || (!group.isEmpty() && !allDigits(group))) {
            return AmountText::Invalid;
        }
    }
    // More than four decimals is Invalid rather than rounded, unlike Decimal::parse.
    if (fraction.size() > Decimal::kScale || (!fraction.isEmpty() && !allDigits(fraction))) {
        return AmountText::Invalid;
    }
    const QString digits = groups.join(QString());
    // The money type holds ten-thousandths in 64 bits: ±922.337.203.685.477,5807.
    const QString leading = QString(digits).remove(QRegularExpression(QStringLiteral("^0+")));
    // Leading zeros are dropped before counting, so '000001' is one digit; more than fifteen
    // digits cannot fit under the largest whole part, 922337203685477.
    if (leading.size() > 15) {
        return AmountText::OutOfRange;
    }
    const qint64 wholeValue = leading.isEmpty() ? 0 : leading.toLongLong();
    const qint64 fractionValue =
        fraction.isEmpty() ? 0
                           : fraction.leftJustified(Decimal::kScale, QLatin1Char('0')).toLongLong();
    constexpr qint64 kMaxWhole = std::numeric_limits<qint64>::max() / Decimal::kOne;
    constexpr qint64 kMaxFraction = std::numeric_limits<qint64>::max() % Decimal::kOne;
    // Fifteen digits can still pass the limit: with the largest whole part, 922337203685477, at
    // most 5807 ten-thousandths are allowed.
    if (wholeValue > kMaxWhole || (wholeValue == kMaxWhole && fractionValue > kMaxFraction)) {
        return AmountText::OutOfRange;
    }
    if (value != nullptr) {
        // After the checks above, wholeValue * kOne + fractionValue stays within int64, and the
        // symmetric range lets the negation pass fromUnits.
        const qint64 units = wholeValue * Decimal::kOne + fractionValue;
        *value = Decimal::fromUnits(negative ? -units : units);
    }
    return AmountText::Valid;
}

// Any reading other than OutOfRange, Valid included, gives the generic invalid-value text, so it
// belongs after a failed read.
QString AmountMessage(AmountText reading) {
    return reading == AmountText::OutOfRange
               ? QStringLiteral("Importo troppo grande: il massimo è 922.337.203.685.477,5807")
               : QStringLiteral("Valore inserito non valido");
}

std::optional<int> WholeNumber(const QString& text, int lowest, int highest) {
    const QString t = text.trimmed();
    // Plain digits only, with no sign or grouping. Nine digits at most keeps toInt from
    // overflowing. An empty or blank text gives nullopt, as does a value outside lowest..highest
    // inclusive.
    if (t.size() > 9 || !allDigits(t)) {
        return std::nullopt;
    }
    const int value = t.toInt();
    if (value < lowest || value > highest) {
        return std::nullopt;
    }
    return value;
}

// Drops control characters, tabs and line breaks included, and keeps at most kMaxTypedText of the
// remaining ones; the cap counts kept characters, not characters read.
QString CleanTyped(const QString& text) {
    QString out;
    out.reserve(std::min<qsizetype>(text.size(), kMaxTypedText));
    for (const QChar c : text) {
        if (out.size() >= kMaxTypedText) {
            break;
        }
        if (c.category() != QChar::Other_Control) {
            out += c;
        }
    }
    return out;
}

void ShowRequired(Dialogs& dialogs) {
    dialogs.tell(QStringLiteral("Dato obbligatorio"), QStringLiteral("Attenzione!"),
                 MessageIcon::Information);
}

// Blank text clears the field and passes. A date that NormalizeDate accepts replaces the field as
// dd/MM/yyyy. Anything else is reported, and the function returns false with the field left as
// typed.
bool LeaveDateFilter(QString& field, const QString& workingYear, Dialogs& dialogs) {
    const QString typed = CleanTyped(field).trimmed();
    if (typed.isEmpty()) {
        field.clear();
        return true;
    }
    const QString date = NormalizeDate(typed, workingYear);
    if (date.isEmpty()) {
        dialogs.tell(QStringLiteral("Data non valida: ") + typed, QStringLiteral("Attenzione!"),
                     MessageIcon::Information);
        return false;
    }
    field = date;
    return true;
}

void ShowInvalid(Dialogs& dialogs) {
    dialogs.tell(QStringLiteral("Valore inserito non valido"), QStringLiteral("Attenzione"),
                 MessageIcon::Information);
}

QString formatAmount(const Decimal& value) {
    // Always two decimals, rounded half away from zero by toItalian.
    return value.toItalian(2);
}

QString formatNumber(const Decimal& value, int minimumDecimals) {
    // The digits the value has, read from its units: rounding it to find them
    // would overflow at the top of the range.
    int decimals = Decimal::kScale;
    // Counts the trailing zero digits of the units: 12,5 is 125000 units, three zeros, so one
    // decimal. Zero strips all four decimals, and negative units work the same way because % keeps
    // zero remainders.
    for (qint64 units = value.units(); decimals > 0 && units % 10 == 0; units /= 10) {
        --decimals;
    }
    // The minimum is clamped to 0..4 and can only add decimals: 12,5 with a minimum of 2 gives
    // '12,50', with 0 gives '12,5'.
    return value.toItalian(std::max(decimals, std::clamp(minimumDecimals, 0, Decimal::kScale)));
}

QString formatQuantity(const Decimal& value) {
    // Quantities keep just the decimals they have: 3 gives '3', 0,25 gives '0,25'.
    return formatNumber(value, 0);
}

// Whole quantities show no decimals and all others show two: 3 gives '3', 2,5 gives '2,50', and
// 1,2345 rounds to '1,23'.
QString formatDocumentQuantity(const Decimal& value) {
    // Whole by its units: rounding the top of the range would overflow.
    return value.toItalian(value.units() % Decimal::kOne == 0 ? 0 : 2);
}

} // namespace velmora::input
