/*
 * Converts table shapes between stored letters, screen names and drawn sizes, snaps positions to
 * the grid, and works out where each table of a hall stands. placesOf keeps every stored place and
 * lays out the remaining tables in rows beneath them, spacing them by tableSize and kGap.
 */
#include "restaurant/dining_layout.h"

#include <algorithm>
#include <cmath>

namespace velmora::dininglayout {

TableShape shapeOf(const QString& stored, const QString& type) {
    // Trimmed and upper-cased, so " t" reads as round; an empty or unknown letter falls back to
    // the type.
    const QString shape = stored.trimmed().toUpper();
    if (shape == QLatin1String("T")) {
        return TableShape::Round;
    }
    if (shape == QLatin1String("L")) {
        return TableShape::Long;
    }
    if (shape == QLatin1String("Q")) {
        return TableShape::Square;
    }
    return type.trimmed().toUpper() == QLatin1String("T") ? TableShape::Round : TableShape::Square;
}

QString storedShape(TableShape shape) {
    switch (shape) {
    case TableShape::Round:
        return QStringLiteral("T");
    case TableShape::Long:
        return QStringLiteral("L");
    case TableShape::Square:
        break;
    }
    return QStringLiteral("Q");
}

QString shapeName(TableShape shape) {
    switch (shape) {
    case TableShape::Round:
        return QStringLiteral("tondo");
    case TableShape::Long:
        return QStringLiteral("lungo");
    case TableShape::Square:
        break;
    }
    return QStringLiteral("quadrato");
}

QSize tableSize(TableShape shape) {
    return shape == TableShape::Long ? QSize(220, 100) : QSize(110, 100);
}

int snap(int value, int step) {
    const int s = std::max(1, step);
    // Adds half a step away from zero before the division truncates: 47 with step 10 gives
    // 52/10*10 = 50, and -7 gives -12/10*10 = -10, which the clamp lifts to 0. A step below 1 is
    // taken as 1.
    const int nearest = (value >= 0 ? value + s / 2 : value - s / 2) / s * s;
    return std::clamp(nearest, 0, kMaxPosition / s * s);
}

QPoint snapped(const QPoint& point, int step) {
    return {snap(point.x(), step), snap(point.y(), step)};
}

QList<QPoint> placesOf(const QList<StoredPlace>& tables) {
    int unplaced = 0;
    int top = kGap / 2;
    for (const StoredPlace& t : tables) {
        if (t.place) {
            // The first free row starts one gap below the lowest placed table's bottom edge: a
            // square at y 300 puts it at 300 + 100 + 40 = 440.
            top = std::max(top, t.place->y() + tableSize(t.shape).height() + kGap);
        } else {
            ++unplaced;
        }
    }
    // Six unplaced tables give sqrt(9) = 3 a row; with none unplaced the count clamps up to 1.
    const int perRow = std::clamp(
        static_cast<int>(std::ceil(std::sqrt(static_cast<double>(unplaced) * 1.5))), 1, 12);
    const int rowHeight = tableSize(TableShape::Square).height() + kGap;
    QList<QPoint> out;
    out.reserve(tables.size());
    int inRow = 0;
    int x = kGap / 2;
    for (const StoredPlace& t : tables) {
        if (t.place) {
            out.append(*t.place);
            continue;
        }
        if (inRow == perRow) {
            inRow = 0;
            x = kGap / 2;
            top += rowHeight;
        }
        out.append(QPoint(x, top));
        x += tableSize(t.shape).width() + kGap;
        ++inRow;
    }
    return out;
}

} // namespace velmora::dininglayout
