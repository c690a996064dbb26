/*
 * Polls a done callback from a modal dialog. wait checks done once, then runs exec while a timer
 * calls poll every pollMs until done returns true, the timeout passes or the operator cancels;
 * end_ records which, and wait returns it instead of the exec result.
 */
#include "frame/widgets/wait_window.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora {

WaitWindow::WaitWindow(const QString& message, const QString& title, std::function<bool()> done,
                       int timeoutMs, int pollMs, QWidget* parent)
    : QDialog(parent), done_(std::move(done)), timeoutMs_(timeoutMs) {
    setWindowTitle(title);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Without a close button, only "Annulla" or Esc can end the wait early, and both go through
    // reject.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(message, this);
    text->setWordWrap(true);
    layout->addWidget(text);
    elapsed_ = new QLabel(this);
    elapsed_->setAccessibleName(QStringLiteral("Attesa"));
    layout->addWidget(elapsed_);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
    cancel->setAccessibleName(QStringLiteral("Annulla"));
    connect(buttons, &QDialogButtonBox::rejected, this, &WaitWindow::reject);
    layout->addWidget(buttons);
    setMinimumWidth(380);
    timer_ = new QTimer(this);
    // A zero or negative poll interval becomes 1 ms.
    timer_->setInterval(std::max(1, pollMs));
    connect(timer_, &QTimer::timeout, this, &WaitWindow::poll);
}

WaitEnd WaitWindow::wait() {
    clock_.start();
    // Reset on each call, so a second wait does not report the first one's end.
    end_ = WaitEnd::TimedOut;
    // Already done: returns at once without showing the window.
    if (done_()) {
        return WaitEnd::Done;
    }
    elapsed_->setText(QStringLiteral("In attesa da 0 s"));
    timer_->start();
    exec();
    timer_->stop();
    return end_;
}

void WaitWindow::poll() {
    if (done_()) {
        end_ = WaitEnd::Done;
        accept();
        return;
    }
    const qint64 ms = clock_.elapsed();
    // Time counts from wait's start; a timeout also accepts, so end_ is what tells it from done.
    if (ms >= timeoutMs_) {
        end_ = WaitEnd::TimedOut;
        accept();
        return;
    }
    // Whole seconds: 12500 ms with a 30000 ms limit shows "12 s (al massimo 30 s)".
    elapsed_->setText(QStringLiteral("In attesa da %1 s (al massimo %2 s)")
                          .arg(ms / 1000)
                          .arg(timeoutMs_ / 1000));
}

void WaitWindow::reject() {
    // Set before the base reject ends exec, so wait returns Cancelled.
    end_ = WaitEnd::Cancelled;
    QDialog::reject();
}

} // namespace velmora
