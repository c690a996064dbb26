/*
 * Builds and recognises the rifdoc mark: the year padded to four digits plus "CAM", so year 26
 * gives "0026CAM".
 */
#include "hotel/room_charge_marker.h"

namespace velmora::roomcharge {

namespace {
const QString kSuffix = QStringLiteral("CAM");
} // namespace

QString marker(int year) {
    return QString::number(year).rightJustified(4, QLatin1Char('0')) + kSuffix;
}

bool isMarker(const QString& text) {
    const QString t = text.trimmed();
    // The length check fixes the shape at exactly four characters before the seven-character
    // suffix.
    if (t.size() != 4 + kSuffix.size() || !t.endsWith(kSuffix, Qt::CaseInsensitive)) {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        if (!t[i].isDigit()) {
            return false;
        }
    }
    return true;
}

} // namespace velmora::roomcharge
