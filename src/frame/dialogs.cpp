/*
 * Fallback wait for when no operator is present: it polls done on the calling thread, blocking it,
 * until done holds or timeoutMs pass. The message and title go unused, and Cancelled is never
 * returned.
 */
#include "frame/dialogs.h"

#include <QElapsedTimer>
#include <QThread>
#include <algorithm>

namespace velmora {

WaitEnd Dialogs::waitUntil(const QString&, const QString&, const std::function<bool()>& done,
                           int timeoutMs, int pollMs) {
    QElapsedTimer clock;
    clock.start();
    while (true) {
        if (done()) {
            return WaitEnd::Done;
        }
        if (clock.elapsed() >= timeoutMs) {
            return WaitEnd::TimedOut;
        }
        // A poll interval below 1 ms is raised to 1.
        QThread::msleep(static_cast<unsigned long>(std::max(1, pollMs)));
    }
}

} // namespace velmora
