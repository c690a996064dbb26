/*
 * Turns what the operator types on the restaurant's bill screens into checked values and works out
 * a bill's amounts. Table codes, times and the meal are read from text. weightPrice and
 * serviceAmount multiply Decimal units into 128-bit integers and round the exact product once.
 * billTotals puts dishes, covers, service and discount together. The read functions return a
 * TypedValue whose refusal is the operator's message when no value comes out, and amountOf is
 * their common first step, so empty text reads as 0.
 */
#include "restaurant/bill_totals.h"

#include "frame/input_rules.h"

namespace velmora::bills {

namespace {

// The number a text begins with, as the table field has always read it ("7A" is 7).
qint64 leadingNumber(const QString& text) {
    // Reading stops at the first character that is not an ASCII digit, and once the value passes
    // 99999999 no further digit is taken, so the result stays well inside a qint64.
    qint64 value = 0;
    for (const QChar c : text.trimmed()) {
        if (!c.isDigit() || c.unicode() > 127 || value > 99999999) {
            break;
        }
        value = value * 10 + c.digitValue();
    }
    return value;
}

// Digits only, one or two of them.
std::optional<int> twoDigits(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 2) {
        return std::nullopt;
    }
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return std::nullopt;
        }
    }
    return t.toInt();
}

} // namespace

QString tableCode(const QString& typed) {
    const QString text = typed.trimmed().toUpper();
    // Codes of three or more characters are kept as typed, in upper case; shorter ones keep only
    // their leading number, so "7" and "7A" both give "007".
    if (text.isEmpty() || text.size() >= 3) {
        return text;
    }
    return QStringLiteral("%1").arg(leadingNumber(text), 3, 10, QLatin1Char('0'));
}

bool isDinner(int hour) {
    return hour > 17;
}

QString mealOf(int hour) {
    return isDinner(hour) ? QStringLiteral("C") : QStringLiteral("P");
}

QString TypedTime::text() const {
    return QStringLiteral("%1:%2")
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(minute, 2, 10, QLatin1Char('0'));
}

std::optional<TypedTime> readTime(const QString& hours, const QString& minutes) {
    const auto h = twoDigits(hours);
    const auto m = twoDigits(minutes);
    if (!h || !m || *h > 23 || *m > 59) {
        return std::nullopt;
    }
    return TypedTime{*h, *m};
}

int hourOf(const QString& orario) {
    // Only the first two characters are read, so "09:30" gives 9 while "9:30" gives -1 because
    // "9:" is not all digits.
    const auto h = twoDigits(orario.left(2));
    return h ? *h : -1;
}

Decimal weightPrice(Decimal pricePerKilogram, int grams) {
    // One rounding of the exact product, not one per step.
    __extension__ using Wide = __int128;
    // Dividing by 1000 grams and by kOne turns units × grams into whole units. For 15,00 a
    // kilogram and 500 g, whole is 7 and the remainder is exactly half the divisor; 7 is odd, so
    // it goes up to 8.
    const Wide divisor = Wide{1000} * Decimal::kOne;
    const Wide product = Wide{pricePerKilogram.units()} * grams;
    Wide whole = product / divisor;
    Wide rest = product % divisor;
    // The remainder takes the sign of the product, so its absolute value decides the rounding, and
    // for a negative product the step goes away from zero.
    if (rest < 0) {
        rest = -rest;
    }
    if (rest * 2 > divisor || (rest * 2 == divisor && whole % 2 != 0)) {
        whole += product < 0 ? -1 : 1;
    }
    return Decimal::fromUnits(static_cast<std::int64_t>(whole * Decimal::kOne));
}

bool isLumpSum(const QString& unit) {
    return unit.trimmed().compare(QLatin1String("FO"), Qt::CaseInsensitive) == 0;
}

Decimal lineTotal(Decimal unitPrice, Decimal quantity, bool lumpSum, int grams) {
    // A lump sum or a weighed dish already holds its whole price in the unit price, so quantity is
    // not used.
    if (lumpSum || grams >= 1) {
        return unitPrice.roundedHalfAway(2);
    }
    return quantity.timesOver(unitPrice, Decimal(1), 2);
}

int courseForNewLine(std::optional<int> highestCourse) {
    if (!highestCourse || *highestCourse < 1) {
        return 1;
    }
    // Clamped to 1..9: no course or 0 gives 1, and 12 gives 9.
    return std::min(*highestCourse, 9);
}

BillTotals billTotals(Decimal dishes, int covers, Decimal coverPrice, Decimal discount,
                      Decimal servicePercent, Decimal storedService) {
    BillTotals t;
    t.dishes = dishes;
    t.covers = Decimal(covers) * coverPrice;
    // Only a positive dishes total recomputes the service; zero or negative keeps the stored one.
    t.service = dishes > Decimal(0) ? serviceAmount(dishes, servicePercent) : storedService;
    // The service is not part of toPay.
    t.toPay = t.dishes + t.covers - discount;
    return t;
}

Decimal serviceAmount(Decimal dishes, Decimal percent) {
    // dishes × percent ÷ 100 in whole units, from the two counts of
    // ten-thousandths: one division, then up when a remainder is left.
    __extension__ using Wide = __int128;
    // Both factors are counted in kOne units and the percent is also divided by 100, hence 100 ×
    // kOne². For 84,50 at 10 the division gives 8 with a remainder, so the service is 9.
    const Wide divisor = Wide{100} * Decimal::kOne * Decimal::kOne;
    const Wide product = Wide{dishes.units()} * percent.units();
    Wide whole = product / divisor;
    if (product % divisor > 0) {
        ++whole;
    }
    return Decimal::fromWhole(static_cast<std::int64_t>(whole));
}

namespace {

bool toTheCent(Decimal value) {
    // A value is to the cent when rounding it to two decimals leaves it unchanged.
    return value.roundedHalfEven(2) == value;
}

TypedValue refused(const QString& message) {
    return {std::nullopt, message};
}

// An Italian amount, or the reason it is not one; empty is 0.
TypedValue amountOf(const QString& typed) {
    if (typed.trimmed().isEmpty()) {
        return {Decimal(0), {}};
    }
    Decimal value;
    const input::AmountText reading = input::ReadAmount(typed, &value);
    if (reading != input::AmountText::Valid) {
        return refused(input::AmountMessage(reading));
    }
    return {value, {}};
}

} // namespace

std::optional<int> readCovers(const QString& typed) {
    return input::WholeNumber(typed, 1, 999);
}

TypedValue readCoverPrice(const QString& typed) {
    TypedValue read = amountOf(typed);
    const Decimal highest = Decimal::fromUnits(9999 * Decimal::kOne + 99 * (Decimal::kOne / 100));
    // A text that does not read loses the reader's own message here, and the range message is
    // shown instead.
    if (!read.value || *read.value < Decimal(0) || *read.value > highest ||
        !toTheCent(*read.value)) {
        read = refused(QStringLiteral("Prezzo del coperto non valido: un importo da 0 a "
                                      "9.999,99, al centesimo"));
    }
    return read;
}

TypedValue readServicePercent(const QString& typed) {
    TypedValue read = amountOf(typed);
    if (!read.value || *read.value < Decimal(0) || *read.value > Decimal(100) ||
        !toTheCent(*read.value)) {
        read = refused(QStringLiteral("Percentuale di servizio non valida: un numero da 0 a 100, "
                                      "al massimo con due decimali"));
    }
    return read;
}

TypedValue readDiscount(const QString& typed, Decimal billTotal) {
    TypedValue read = amountOf(typed);
    // Unlike the cover price and the percent, an unreadable discount keeps the reader's own
    // message, and each later check has a message of its own.
    if (!read.value) {
        return read;
    }
    if (*read.value < Decimal(0)) {
        return refused(QStringLiteral("Lo sconto non può essere negativo"));
    }
    if (!toTheCent(*read.value)) {
        return refused(QStringLiteral("Sconto non valido: un importo al centesimo"));
    }
    // A discount equal to billTotal is accepted.
    if (*read.value > billTotal) {
        return refused(QStringLiteral("Lo sconto di ") + input::formatAmount(*read.value) +
                       QStringLiteral(" supera il totale del conto (") +
                       input::formatAmount(billTotal) + QStringLiteral(")"));
    }
    return read;
}

} // namespace velmora::bills
