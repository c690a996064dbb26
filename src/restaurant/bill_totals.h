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
// weighed dish, else quantity × unit price; to the cent, half to even.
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

} // namespace velmora::bills
