#pragma once

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <optional>

namespace velmora {

// How a table is drawn on the dining room's map.
enum class TableShape { Round, Square, Long };

// Where the tables of a hall stand: map units, a table's top-left corner.
namespace dininglayout {

// The step the layout editor snaps positions to.
constexpr int kSnap = 10;
// The space the automatic layout leaves between two tables.
constexpr int kGap = 40;
// The largest position a table may take either way.
constexpr int kMaxPosition = 3000;

// The shape a table is stored with (TAVFORMA: "T" round, "Q" square, "L"
// long); a table without one takes it from its type ("T" round, else square).
TableShape shapeOf(const QString& stored, const QString& type);
QString storedShape(TableShape shape);
// The shape's name as the screens show it.
QString shapeName(TableShape shape);

// The size a table is drawn with: a long table is twice as wide.
QSize tableSize(TableShape shape);

// The nearest multiple of the step, within 0 and kMaxPosition.
int snap(int value, int step = kSnap);
QPoint snapped(const QPoint& point, int step = kSnap);

// A table as the layout sees it.
struct StoredPlace {
    std::optional<QPoint> place; // none when the table was never placed
    TableShape shape = TableShape::Square;
};
// The places of a hall's tables, given in code order: a table with a
// stored place keeps it; the others are set out in code order in rows below
// the placed tables (the whole hall, when none is placed), about one and a
// half times as many tables a row as there are rows, each a gap apart.
QList<QPoint> placesOf(const QList<StoredPlace>& tables);

} // namespace dininglayout
} // namespace velmora
