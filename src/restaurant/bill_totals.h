#pragma once

#include "frame/decimal.h"

#include <QString>
#include <optional>

namespace velmora::bills {

// A table as typed: codes shorter than three characters are table numbers
// and take three digits ("7" is "007"); longer codes stay as they are.
QString tableCode(const QString& typed);

// "P" (lunch) up to 17 o'clock, "C" (dinner) from 18: only the hour counts.
QString mealOf(int hour);
bool isDinner(int hour);

// The hour and minutes typed on the opening and bill screens; nothing when
// they are not a time of the day.
struct TypedTime {
    int hour = 0;
    int minute = 0;
    QString text() const; // "hh:mm"
};
std::optional<TypedTime> readTime(const QString& hours, const QString& minutes);
// The hour of a stored "hh:mm"; -1 when it has none.
int hourOf(const QString& orario);

// The unit price of a dish sold by weight: the price of a kilogram for the
// grams weighed, rounded half to even to the whole unit (7.5 is 8, 4.5 is 4).
Decimal weightPrice(Decimal pricePerKilogram, int grams);

// A line's total: the unit price alone for a lump sum (unit "FO") or a
// weighed dish, else quantity × unit price; to the cent, half away from zero
// (0,5 × 2,25 is 1,13).
Decimal lineTotal(Decimal unitPrice, Decimal quantity, bool lumpSum, int grams);
// The unit of measure of a lump sum.
bool isLumpSum(const QString& unit);

// The course a new line starts with: the highest course already on the
// bill, the first one when the bill has no lines.
int courseForNewLine(std::optional<int> highestCourse);

// What a bill amounts to.
struct BillTotals {
    Decimal dishes;  // "Piatti:", the lines' totals
    Decimal covers;  // "Coperti:", covers × cover price
    Decimal service; // the service percentage of the dishes, up to the next whole unit
    Decimal toPay;   // "A pagare:", dishes + covers − discount
};
// servicePercent of the dishes, rounded up to the whole unit; with no dishes
// the service stays what was stored.
BillTotals billTotals(Decimal dishes, int covers, Decimal coverPrice, Decimal discount,
                      Decimal servicePercent, Decimal storedService);
// The service: the percentage of the dishes, up to the next whole unit when
// anything is left over (10 % of 84.50 is 9, of 90.00 exactly 9). Computed on
// the exact product, so no fraction is lost or invented on the way.
Decimal serviceAmount(Decimal dishes, Decimal percent);

// A value typed in the bill's header: the value, or why it is refused.
struct TypedValue {
    std::optional<Decimal> value;
    QString refusal; // the message for the operator when there is no value
};
// The number of covers: 1 to 999.
std::optional<int> readCovers(const QString& typed);
// The price of one cover: an amount to the cent, 0 to 9.999,99; empty is 0.
TypedValue readCoverPrice(const QString& typed);
// The service percentage: 0 to 100, at most two decimals; empty is 0.
TypedValue readServicePercent(const QString& typed);
// The bill's discount: an amount to the cent, from 0 up to the bill's total
// (dishes and covers); empty is no discount.
TypedValue readDiscount(const QString& typed, Decimal billTotal);

} // namespace velmora::bills
