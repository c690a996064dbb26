#pragma once

#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>

namespace velmora {

// Exact money and quantity value with four decimals, like the Currency type of
// the shared database: held as a count of ten-thousandths.
class Decimal {
public:
    static constexpr int kScale = 4;
    static constexpr std::int64_t kOne = 10000;

    constexpr Decimal() = default;
    constexpr Decimal(int whole) : units_(std::int64_t{whole} * kOne) {}

    static constexpr Decimal fromUnits(std::int64_t units) {
        Decimal d;
        d.units_ = units;
        return d;
    }
    // "12.5", "-3", "1234.5678"; also the Italian form "1.234,50". Extra decimals
    // are rounded half to even.
    static std::optional<Decimal> parse(const QString& text);
    // A value read from the database: numbers, numeric text, Null (gives 0).
    static Decimal fromVariant(const QVariant& value);

    constexpr std::int64_t units() const { return units_; }
    bool isZero() const { return units_ == 0; }

    Decimal operator+(Decimal o) const { return fromUnits(units_ + o.units_); }
    Decimal operator-(Decimal o) const { return fromUnits(units_ - o.units_); }
    Decimal operator-() const { return fromUnits(-units_); }
    Decimal& operator+=(Decimal o) {
        units_ += o.units_;
        return *this;
    }
    Decimal& operator-=(Decimal o) {
        units_ -= o.units_;
        return *this;
    }
    // Product rounded half to even to four decimals.
    Decimal operator*(Decimal o) const;
    // Quotient rounded half to even to four decimals; division by zero gives 0.
    Decimal dividedBy(Decimal o) const;
    // percent(10) of 90 is 9.
    Decimal percent(Decimal rate) const { return (*this * rate).dividedBy(Decimal(100)); }

    auto operator<=>(const Decimal&) const = default;

    // Round half to even to the given number of decimals (0..4).
    Decimal roundedHalfEven(int decimals) const;
    // Round away from zero to the next whole unit when there is any fraction.
    Decimal roundedUpToWhole() const;

    // "1234.5" style text with '.' and no grouping, at least one decimal dropped
    // when zero: suitable for binding and for storage as text.
    QString toPlainString() const;
    // Italian display with the given decimals: "1.234,50".
    QString toItalian(int decimals = 2) const;
    double toDouble() const { return static_cast<double>(units_) / kOne; }
    // The value to bind into a statement.
    QVariant toVariant() const;

private:
    std::int64_t units_ = 0;
};

} // namespace velmora
