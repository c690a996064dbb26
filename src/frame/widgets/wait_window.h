#pragma once

#include "frame/dialogs.h"

#include <QDialog>
#include <QElapsedTimer>
#include <functional>

class QLabel;
class QTimer;

namespace velmora {

// A small window shown while the program waits for something outside it
// (the fiscal register's answer): the message, the seconds passed and
// "Annulla". The wait runs on timers, so the program keeps answering.
class WaitWindow : public QDialog {
    Q_OBJECT
public:
    WaitWindow(const QString& message, const QString& title, std::function<bool()> done,
               int timeoutMs, int pollMs, QWidget* parent = nullptr);

    // Shows the window until the wait ends.
    WaitEnd wait();

    void reject() override; // Esc and "Annulla"

private:
    void poll();

    std::function<bool()> done_;
    int timeoutMs_;
    QElapsedTimer clock_;
    QTimer* timer_ = nullptr;
    QLabel* elapsed_ = nullptr;
    WaitEnd end_ = WaitEnd::TimedOut;
};

} // namespace velmora
