/*
 * Fixed-point decimal arithmetic on a signed 64-bit count of units, where one whole is kOne units.
 * Each operation widens to 128 bits, rounds, and then narrows through checked(), which throws
 * DecimalOverflow beyond ±kMaxUnits. Input comes from Italian or plain text and from QVariant
 * database values. Output goes to plain text for storage and to grouped Italian text for display.
 */
#include "frame/decimal.h"

#include <cmath>

namespace velmora {

namespace {

__extension__ using Wide = __int128;

// A wide result back into the range, or DecimalOverflow.
std::int64_t checked(Wide units) {
    if (units > Decimal::kMaxUnits || units < -Decimal::kMaxUnits) {
        throw DecimalOverflow();
    }
    return static_cast<std::int64_t>(units);
}

// Divide rounding half to even.
Wide divideHalfEven(Wide numerator, Wide denominator) {
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    Wide quotient = numerator / denominator;
    Wide remainder = numerator % denominator;
    if (remainder < 0) {
        remainder = -remainder;
    }
    const Wide twice = remainder * 2;
    const bool negative = numerator < 0;
    if (twice > denominator || (twice == denominator && (quotient % 2) != 0)) {
        quotient += negative ? -1 : 1;
    }
    return quotient;
}

// Only called with small non-negative counts up to kScale, so the product stays within 64 bits.
std::int64_t pow10(int n) {
    std::int64_t p = 1;
    for (int i = 0; i < n; ++i) {
        p *= 10;
    }
    return p;
}

} // namespace

std::optional<Decimal> Decimal::parse(const QString& input) {
    QString text = input.trimmed();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    // Italian form: '.' groups thousands and ',' marks the decimals.
    if (text.contains(QLatin1Char(','))) {
        text.remove(QLatin1Char('.'));
        text.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    bool negative = false;
    int pos = 0;
    if (text[0] == QLatin1Char('-') || text[0] == QLatin1Char('+')) {
        negative = text[0] == QLatin1Char('-');
        pos = 1;
    }
    // Whole digits stop counting once beyond the range (the text is still read
    // to tell a malformed one); decimals past the 18th only matter as "more".
    constexpr Wide kWholeLimit = Wide{kMaxUnits} / kOne + 1;
    Wide whole = 0;
    Wide fraction = 0;
    int fractionDigits = 0;
    bool moreDecimals = false;
    bool seenPoint = false;
    bool seenDigit = false;
    for (; pos < text.size(); ++pos) {
        const QChar c = text[pos];
        if (c == QLatin1Char('.')) {
            if (seenPoint) {
                return std::nullopt;
            }
            seenPoint = true;
        } else if (c.isDigit()) {
            seenDigit = true;
            const int digit = c.digitValue();
            if (seenPoint) {
                if (fractionDigits < 18) {
                    fraction = fraction * 10 + digit;
                    ++fractionDigits;
                } else if (digit != 0) {
                    moreDecimals = true;
                }
            } else if (whole <= kWholeLimit) {
                whole = whole * 10 + digit;
            }
        } else if (c == QLatin1Char('e') || c == QLatin1Char('E')) {
            // Scientific notation only comes from floating point storage.
            bool ok = false;
            // The whole trimmed text is converted, sign included. Normalizing the commas has
            // already happened above.
            const double d = text.toDouble(&ok);
            if (!ok) {
                return std::nullopt;
            }
            return fromVariant(QVariant(d));
        } else {
            return std::nullopt;
        }
    }
    if (!seenDigit) {
        return std::nullopt;
    }
    if (whole > kWholeLimit) {
        throw DecimalOverflow();
    }
    if (moreDecimals) {
        // A nonzero digit beyond: never an exact half, so half-even goes up.
        fraction = fraction * 10 + 1;
        ++fractionDigits;
    }
    Wide units = whole * kOne;
    // The decimals are scaled up when there are kScale or fewer, otherwise rounded half-even down
    // to kScale.
    if (fractionDigits <= kScale) {
        units += fraction * pow10(kScale - fractionDigits);
    } else {
        units += divideHalfEven(fraction, pow10(fractionDigits - kScale));
    }
    return fromUnits(checked(negative ? -units : units));
}

Decimal Decimal::fromWhole(std::int64_t whole) {
    return fromUnits(checked(Wide{whole} * kOne));
}

Decimal Decimal::fromVariant(const QVariant& value) {
    // Null or invalid values give the default Decimal.
    if (value.isNull() || !value.isValid()) {
        return {};
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
        return fromWhole(value.toLongLong());
    case QMetaType::ULongLong: {
        const qulonglong whole = value.toULongLong();
        if (whole > static_cast<qulonglong>(kMaxUnits)) {
            throw DecimalOverflow();
        }
        return fromWhole(static_cast<std::int64_t>(whole));
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        // 2^63 units is the first value out of range; a NaN fails the test too.
        const double scaled = std::round(value.toDouble() * kOne);
        if (!(std::fabs(scaled) < 9223372036854775808.0)) {
            throw DecimalOverflow();
        }
        return fromUnits(static_cast<std::int64_t>(scaled));
    }
    case QMetaType::Bool:
        return Decimal(value.toBool() ? 1 : 0);
    default:
        // Text, and any other type, goes through parse. Malformed text yields the default Decimal,
        // while text out of range still throws.
        return parse(value.toString()).value_or(Decimal{});
    }
}

Decimal Decimal::operator+(Decimal o) const {
    return fromUnits(checked(Wide{units_} + o.units_));
}

Decimal Decimal::operator-(Decimal o) const {
    return fromUnits(checked(Wide{units_} - o.units_));
}

Decimal Decimal::operator*(Decimal o) const {
    // The product of two unit counts carries kOne twice, so one division by kOne brings it back to
    // units, rounded half-even.
    return fromUnits(checked(divideHalfEven(Wide{units_} * o.units_, kOne)));
}

Decimal Decimal::dividedBy(Decimal o) const {
    // Dividing by zero gives the default Decimal instead of throwing.
    if (o.units_ == 0) {
        return {};
    }
    // The dividend is scaled by kOne first, so units divided by units stays in units.
    return fromUnits(checked(divideHalfEven(Wide{units_} * kOne, o.units_)));
}

Decimal Decimal::timesOver(Decimal multiplier, Decimal divisor, int decimals) const {
    if (divisor.units_ == 0) {
        return {};
    }
    // The decimals are clamped to 0..kScale, and step is the unit size of the last kept decimal.
    const int kept = decimals < 0 ? 0 : (decimals > kScale ? kScale : decimals);
    const std::int64_t step = pow10(kScale - kept);
    // units × units ÷ units is in units; one step more of division keeps the
    // wanted decimals only, rounded here and nowhere before.
    Wide numerator = Wide{units_} * multiplier.units_;
    Wide denominator = Wide{divisor.units_} * step;
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    Wide quotient = numerator / denominator;
    Wide remainder = numerator % denominator;
    if (remainder < 0) {
        remainder = -remainder;
    }
    // Unlike divideHalfEven, an exact half here goes away from zero.
    if (remainder * 2 >= denominator) {
        quotient += numerator < 0 ? -1 : 1;
    }
    return fromUnits(checked(quotient * step));
}

Decimal Decimal::roundedHalfEven(int decimals) const {
    if (decimals >= kScale) {
        return *this;
    }
    const std::int64_t step = pow10(kScale - (decimals < 0 ? 0 : decimals));
    return fromUnits(checked(divideHalfEven(units_, step) * step));
}

QString Decimal::toPlainString() const {
    const bool negative = units_ < 0;
    // Negating units_ + 1 and adding one back avoids negating the smallest int64 in signed
    // arithmetic.
    const std::uint64_t magnitude = negative ? static_cast<std::uint64_t>(-(units_ + 1)) + 1
                                             : static_cast<std::uint64_t>(units_);
    QString text = QString::number(magnitude / kOne);
    std::uint64_t fraction = magnitude % kOne;
    if (fraction != 0) {
        // The padding restores leading zeros of the fraction, and trailing zeros are then dropped.
        // A value of 1.5 prints as "1.5" and 2 prints as "2".
        QString digits = QString::number(fraction).rightJustified(kScale, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0'))) {
            digits.chop(1);
        }
        text += QLatin1Char('.') + digits;
    }
    return negative ? QLatin1Char('-') + text : text;
}

QString Decimal::toItalian(int decimals) const {
    const Decimal rounded = roundedHalfAway(decimals);
    const bool negative = rounded.units_ < 0;
    const std::uint64_t magnitude = negative ? static_cast<std::uint64_t>(-rounded.units_)
                                             : static_cast<std::uint64_t>(rounded.units_);
    const QString wholeDigits = QString::number(magnitude / kOne);
    QString grouped;
    for (int i = 0; i < wholeDigits.size(); ++i) {
        // A dot goes before each digit that has a multiple of three digits after it. "1234567"
        // becomes "1.234.567".
        if (i > 0 && (wholeDigits.size() - i) % 3 == 0) {
            grouped += QLatin1Char('.');
        }
        grouped += wholeDigits[i];
    }
    if (decimals > 0) {
        // The value is already rounded to `decimals`, so this division drops only zeros.
        const std::uint64_t fraction =
            (magnitude % kOne) / static_cast<std::uint64_t>(pow10(kScale - decimals));
        grouped +=
            QLatin1Char(',') + QString::number(fraction).rightJustified(decimals, QLatin1Char('0'));
    }
    return negative && rounded.units_ != 0 ? QLatin1Char('-') + grouped : grouped;
}

QVariant Decimal::toVariant() const {
    // Text keeps every digit exactly, which a double would not.
    return QVariant(toPlainString());
}

} // namespace velmora
