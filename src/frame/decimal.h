#pragma once

#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>

namespace velmora {

// A result beyond the range of Decimal. It is the run-time error 6 (Overflow)
// of the shared error report.
class DecimalOverflow : public std::overflow_error {
public:
    static constexpr int kErrorNumber = 6;
    DecimalOverflow()
        : std::overflow_error("Overflow: valore oltre i limiti (circa 922.337.203.685.477)") {}
};

// Exact money and quantity value with four decimals, like the Currency type of
// the shared database: held as a count of ten-thousandths, at most
// 922.337.203.685.477,5807 either way. Every operation that would leave that
// range throws DecimalOverflow; nothing wraps.
class Decimal {
public:
    static constexpr int kScale = 4;
    static constexpr std::int64_t kOne = 10000;
    // The range is symmetric, so that a negation always fits.
    static constexpr std::int64_t kMaxUnits = std::numeric_limits<std::int64_t>::max();

    constexpr Decimal() = default;
    // Any int fits: 2^31 whole units are far below the limit.
    constexpr Decimal(int whole) : units_(std::int64_t{whole} * kOne) {}

    static constexpr Decimal fromUnits(std::int64_t units) {
        if (units < -kMaxUnits) {
            throw DecimalOverflow();
        }
        Decimal d;
        d.units_ = units;
        return d;
    }
    // A whole number of units (3 is 3.0000).
    static Decimal fromWhole(std::int64_t whole);
    // "12.5", "-3", "1234.5678"; also the Italian form "1.234,50". Extra decimals
    // are rounded half to even. Text that is no number gives nullopt; a number
    // beyond the range throws DecimalOverflow.
    static std::optional<Decimal> parse(const QString& text);
    // A value read from the database: numbers, numeric text, Null (gives 0).
    // A floating point value (SQLite keeps NUMERIC columns as REAL) is exact to
    // four decimals up to 15 significant digits. Throws DecimalOverflow.
    static Decimal fromVariant(const QVariant& value);

    constexpr std::int64_t units() const { return units_; }
    bool isZero() const { return units_ == 0; }

    Decimal operator+(Decimal o) const;
    Decimal operator-(Decimal o) const;
    Decimal operator-() const { return fromUnits(-units_); }
    Decimal& operator+=(Decimal o) { return *this = *this + o; }
    Decimal& operator-=(Decimal o) { return *this = *this - o; }
    // Product rounded half to even to four decimals.
    Decimal operator*(Decimal o) const;
    // Quotient rounded half to even to four decimals; division by zero gives 0.
    Decimal dividedBy(Decimal o) const;
    // this × multiplier ÷ divisor computed exactly and rounded once, half away
    // from zero, to the given decimals (0..4); division by zero gives 0.
    // The VAT inside 1,17 at 4 % is 1,17 × 4 ÷ 104 = 0,045 → 0,05.
    Decimal timesOver(Decimal multiplier, Decimal divisor, int decimals) const;
    // percent(10) of 90 is 9.
    Decimal percent(Decimal rate) const { return (*this * rate).dividedBy(Decimal(100)); }

    auto operator<=>(const Decimal&) const = default;

    // Round half to even to the given number of decimals (0..4).
    Decimal roundedHalfEven(int decimals) const;
    // Round half away from zero to the given number of decimals (0..4), as
    // amounts are rounded to the cent: 1,125 is 1,13 and -1,125 is -1,13.
    Decimal roundedHalfAway(int decimals) const {
        return timesOver(Decimal(1), Decimal(1), decimals);
    }

    // "1234.5" style text with '.' and no grouping, at least one decimal dropped
    // when zero: suitable for binding and for storage as text.
    QString toPlainString() const;
    // Italian display with the given decimals, rounded half away from zero:
    // "1.234,50".
    QString toItalian(int decimals = 2) const;
    double toDouble() const { return static_cast<double>(units_) / kOne; }
    // The value to bind into a statement.
    QVariant toVariant() const;

private:
    std::int64_t units_ = 0;
};

} // namespace velmora
