#pragma once

#include "frame/decimal.h"
#include "frame/lookup_kinds.h"

#include <QString>
#include <QStringList>
#include <ostream>

// Readable QString values in test failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '{';
    for (qsizetype i = 0; i < list.size(); ++i) {
        *out << (i > 0 ? ", " : "") << '"' << list[i].toStdString() << '"';
    }
    *out << '}';
}
QT_END_NAMESPACE

// The pickers' kinds by their number.
namespace velmora {
inline std::ostream& operator<<(std::ostream& out, LookupKind kind) {
    return out << "LookupKind " << static_cast<int>(kind);
}
inline std::ostream& operator<<(std::ostream& out, AccountSearchKind kind) {
    return out << "AccountSearchKind " << static_cast<int>(kind);
}
// Amounts as their digits.
inline void PrintTo(const Decimal& value, std::ostream* out) {
    *out << value.toPlainString().toStdString();
}
} // namespace velmora
