#include "frame/input_rules.h"

#include "frame/decimal.h"
#include "frame/dialogs.h"

#include <QDate>

namespace velmora::input {

namespace {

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
    if (text.size() == 10) {
        text.remove(QLatin1Char('/'));
    }
    if (text.size() == 4) {
        text += workingYear;
    }
    if (text.size() == 6) {
        const QString year = text.right(2);
        text =
            text.left(4) + (year.toInt() < 30 ? QStringLiteral("20") : QStringLiteral("19")) + year;
    }
    if (text.size() < 8 || !allDigits(text)) {
        return {};
    }
    // Leading zeros do not count when the text is read as a number.
    QString number = text;
    while (number.size() > 1 && number.startsWith(QLatin1Char('0'))) {
        number.remove(0, 1);
    }
    const QString shown = onDatePattern(number);
    const QDate date = QDate::fromString(shown, QStringLiteral("dd/MM/yyyy"));
    return date.isValid() ? shown : QString();
}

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

int DigitsOnlyKey(int key) {
    if ((key >= '0' && key <= '9') || key == kBackspace || key == kTab) {
        return key;
    }
    return 0;
}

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

QString TaxCodeCheck(const QString& code) {
    static const QString errata = QStringLiteral("Errata");
    if (code.size() != 16) {
        return errata;
    }
    // Values of the characters in odd positions (1st, 3rd, ...), for 0-9 and A-Z.
    static const int oddDigits[10] = {1, 0, 5, 7, 9, 13, 15, 17, 19, 21};
    static const int oddLetters[26] = {1,  0,  5, 7, 9, 13, 15, 17, 19, 21, 2,  4,  18,
                                       20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};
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
        const bool odd = i % 2 == 0;
        if (odd) {
            sum += digitValue >= 0 ? oddDigits[digitValue] : oddLetters[letterIndex];
        } else {
            sum += digitValue >= 0 ? digitValue : letterIndex;
        }
    }
    const QChar check = QLatin1Char(static_cast<char>('A' + sum % 26));
    return upper[15] == check ? QString() : errata;
}

void ShowRequired(Dialogs& dialogs) {
    dialogs.tell(QStringLiteral("Dato obbligatorio"), QStringLiteral("Attenzione!"),
                 MessageIcon::Information);
}

void ShowInvalid(Dialogs& dialogs) {
    dialogs.tell(QStringLiteral("Valore inserito non valido"), QStringLiteral("Attenzione"),
                 MessageIcon::Information);
}

QString formatAmount(const Decimal& value) {
    return value.toItalian(2);
}

QString formatWhole(qint64 value) {
    return Decimal::fromWhole(value).toItalian(0);
}

} // namespace velmora::input
