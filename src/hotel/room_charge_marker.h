#pragma once

#include <QString>

namespace velmora::roomcharge {

// The mark a bill's rifdoc takes when the document command meets a bill its
// room already carries: the year followed by "CAM" (for example "2026CAM").
// It names no document and no charge of its own.
QString marker(int year);
// The text is such a mark: four digits and "CAM", in any case, blanks around
// ignored.
bool isMarker(const QString& text);

} // namespace velmora::roomcharge
