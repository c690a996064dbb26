#pragma once

#include <QString>
#include <optional>

namespace velmora {

class Decimal;
class Dialogs;

// The input rules every field of the program obeys.
namespace input {

// Completes a typed date into "dd/mm/yyyy"; "" when it is not a date.
// "0101" takes the working year; "010129" is 2029 and "010130" is 1930.
QString NormalizeDate(const QString& typed, const QString& workingYear);
// The text without any of the characters in the set.
QString StripChars(const QString& text, const QString& set);
// Key filters: they return the key code to keep, or 0 to suppress the key.
int DigitsOnlyKey(int key);
int DecimalKey(int key, const QString& fieldText);
// 0 for a month outside 1..12; February has 29 days in every year divisible by 4.
int DaysInMonth(int month, int year);
// "" when the Italian tax code's check character is right, otherwise "Errata".
QString TaxCodeCheck(const QString& code);

// How a typed amount reads.
enum class AmountText { Valid, Invalid, OutOfRange };
// An amount typed the Italian way: digits, "." between groups of three
// thousands, "," before at most four decimals, a leading "-". Anything else
// (other digits, exponents, a lone "." as decimal point) is not an amount.
// Values beyond the money type's range are refused as OutOfRange.
AmountText ReadAmount(const QString& typed, Decimal* value = nullptr);
// What a refused amount says.
QString AmountMessage(AmountText reading);

// A whole number typed as plain digits (at most nine), within the limits;
// nothing otherwise.
std::optional<int> WholeNumber(const QString& text, int lowest, int highest);

// The longest text a field takes.
constexpr int kMaxTypedText = 2000;
// Typed or pasted text as it may be stored and searched: without control
// characters (NUL among them) and cut to the longest text a field takes.
QString CleanTyped(const QString& text);

void ShowRequired(Dialogs& dialogs);
// Leaving a date filter: an empty field stays empty, a typed date is
// completed ("0101" → "01/01/<year>"); anything else is told ("Data non
// valida: ...") and false comes back, the field as typed.
bool LeaveDateFilter(QString& field, const QString& workingYear, Dialogs& dialogs);
void ShowInvalid(Dialogs& dialogs);

// Numbers as the screens show them: "." between thousands, "," before the
// decimals, a leading "-"; ReadAmount reads each of them back. The fiscal
// register's file has its own forms (documents/fiscal_exchange.h).
//
// Amounts and prices, one format ("###,##0.00"), rounded half away from
// zero: "1.234,50", "-0,50".
QString formatAmount(const Decimal& value);
// A quantity with the decimals it has (up to four): "2", "0,5", "1.234,125".
QString formatQuantity(const Decimal& value);
// A document line's quantity and the VAT rates beside it: whole ones bare, the
// others rounded to two decimals: "2", "0,50", "3,33".
QString formatDocumentQuantity(const Decimal& value);
// A record editor's number: the decimals it has but at least
// `minimumDecimals`: "1.234,5" with none, "1.234,50" and "2,1250" with two.
QString formatNumber(const Decimal& value, int minimumDecimals);

constexpr int kBackspace = 8;
constexpr int kTab = 9;

} // namespace input
} // namespace velmora
