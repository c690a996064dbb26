#pragma once

#include <QString>

namespace velmora::hotel {

// Every guest of the bookings chosen by `condition` (a condition on the
// booking `p`, with '?' marks): each booking's own guest, then its further
// guests, as rows of (id, guest, kind, exemption, camera, datainizio,
// datafine), where kind is the police report's guest type and exemption the
// tourist tax reason chosen for the stay. Test bookings stay out. The
// condition appears twice: its parameters are bound twice, followed each time
// by `false` for the test mark.
QString stayGuestsSql(const QString& condition);

} // namespace velmora::hotel
