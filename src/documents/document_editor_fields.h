#pragma once

#include "frame/decimal.h"
#include "frame/input_rules.h"

#include <QDate>
#include <QString>
#include <optional>

// How the document editor's typed fields read and show dates and amounts.
namespace velmora::editorfields {

inline const QString kDateFormat = QStringLiteral("dd/MM/yyyy");

inline QString dateText(const QDate& day) {
    return day.isValid() ? day.toString(kDateFormat) : QString();
}

inline QDate dateOf(const QString& text) {
    return QDate::fromString(text.trimmed(), kDateFormat);
}

// An empty field is 0; nothing when the text is no amount.
inline std::optional<Decimal> amountOf(const QString& text) {
    if (text.trimmed().isEmpty()) {
        return Decimal();
    }
    Decimal value;
    if (input::ReadAmount(text, &value) != input::AmountText::Valid) {
        return std::nullopt;
    }
    return value;
}

inline QString amountText(const Decimal& value) {
    return value.isZero() ? QString() : input::formatAmount(value);
}

} // namespace velmora::editorfields
