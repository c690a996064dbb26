#pragma once

#include <QString>

namespace velmora {

// The fixed-width pieces of the pickers' list lines.

// Padded with blanks or cut to exactly width characters.
inline QString fitText(const QString& text, int width) {
    return text.leftJustified(width, QLatin1Char(' '), true);
}

// Without the trailing blanks.
inline QString rightTrimmed(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace()) {
        --end;
    }
    return text.left(end);
}

// Without the leading blanks.
inline QString leftTrimmed(const QString& text) {
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace()) {
        ++start;
    }
    return text.mid(start);
}

} // namespace velmora
