#pragma once

#include <QGroupBox>
#include <QList>
#include <functional>

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace velmora {

class BillScreen;
struct RunContext;

// The printing commands of the bill window: the four print options, "solo
// righe nuove" for the kitchen ticket, "&Stampa" and "Precon&to".
class BillPrintBox : public QGroupBox {
    Q_OBJECT
public:
    // afterCommand: the window shows the bill again (the pre-bill closes it).
    BillPrintBox(BillScreen& screen, RunContext& run, std::function<void()> afterCommand,
                 QWidget* parent = nullptr);

    // Follows the screen: which commands the bill allows now.
    void refresh();

    QPushButton* printButton() const { return print_; }
    QPushButton* preBillButton() const { return preBill_; }

private:
    BillScreen& screen_;
    RunContext& run_;
    std::function<void()> afterCommand_;
    QList<QRadioButton*> options_;
    QCheckBox* newLinesOnly_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* preBill_ = nullptr;
};

} // namespace velmora
