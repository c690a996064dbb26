#include "frame/widgets/wait_window.h"

#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace velmora {
namespace {

// The wait ends on what it waits for, on "Annulla" or at its deadline, and
// the program keeps handling events meanwhile (the timers below fire).
TEST(WaitWindow, EndsOnTheAnswerOnAnnullaOrAtTheDeadline) {
    bool arrived = false;
    QTimer::singleShot(150, [&] { arrived = true; });
    WaitWindow answered(
        QStringLiteral("Attendere"), QStringLiteral("Stampa scontrino"), [&] { return arrived; },
        10000, 20);
    EXPECT_EQ(answered.wait(), WaitEnd::Done);

    WaitWindow cancelled(
        QStringLiteral("Attendere"), QStringLiteral("Stampa scontrino"), [] { return false; },
        10000, 20);
    QTimer::singleShot(150, [&] {
        for (QPushButton* b : cancelled.findChildren<QPushButton*>()) {
            if (b->accessibleName() == QStringLiteral("Annulla")) {
                b->click();
            }
        }
    });
    EXPECT_EQ(cancelled.wait(), WaitEnd::Cancelled);

    WaitWindow late(
        QStringLiteral("Attendere"), QStringLiteral("Stampa scontrino"), [] { return false; }, 200,
        20);
    EXPECT_EQ(late.wait(), WaitEnd::TimedOut);
}

} // namespace
} // namespace velmora
