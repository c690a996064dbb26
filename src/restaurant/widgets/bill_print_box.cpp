/*
 * Builds the "Stampa" group of the bill window and binds it straight to the BillScreen's printing
 * settings. The radio buttons write the chosen option into screen_.printing(), and the check box
 * writes the new-lines flag there. The two buttons run print or preBill through safely under
 * "StampaConto" and then call afterCommand so the window redraws. refresh() sets every control's
 * enabled state from canPrint, canPreBill and the chosen option.
 */
#include "restaurant/widgets/bill_print_box.h"

#include "frame/widgets/field_rules.h"
#include "frame/widgets/frame_screens.h"
#include "restaurant/bill_screen.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>

namespace velmora {

namespace {

const QString kProc = QStringLiteral("StampaConto");

} // namespace

BillPrintBox::BillPrintBox(BillScreen& screen, RunContext& run, std::function<void()> afterCommand,
                           QWidget* parent)
    : QGroupBox(QStringLiteral("Stampa"), parent), screen_(screen), run_(run),
      afterCommand_(std::move(afterCommand)) {
    auto* grid = new QGridLayout(this);
    auto* group = new QButtonGroup(this);
    using Option = BillPrinting::Option;
    // Button ids are indexes into this array, which the lambda captures by copy. The grid is two
    // by two: id i goes to row i/2, column i%2, so id 3 (GroupedBill) sits at row 1, column 1.
    const Option all[] = {Option::Ticket, Option::List, Option::Bill, Option::GroupedBill};
    for (int i = 0; i < 4; ++i) {
        auto* radio = new QRadioButton(BillPrinting::captionOf(all[i]), this);
        radio->setAccessibleName(BillPrinting::captionOf(all[i]));
        radio->setChecked(screen_.printing().option == all[i]);
        group->addButton(radio, i);
        grid->addWidget(radio, i / 2, i % 2);
        options_ << radio;
    }
    connect(group, &QButtonGroup::idClicked, this, [this, all](int id) {
        screen_.printing().option = all[id];
        // The check box depends on the option chosen, so the enabled states are worked out again
        // after every choice.
        refresh();
    });
    newLinesOnly_ = new QCheckBox(QStringLiteral("solo righe nuo&ve"), this);
    newLinesOnly_->setAccessibleName(QStringLiteral("solo righe nuove"));
    newLinesOnly_->setChecked(screen_.printing().newLinesOnly);
    connect(newLinesOnly_, &QCheckBox::toggled, this,
            [this](bool on) { screen_.printing().newLinesOnly = on; });
    grid->addWidget(newLinesOnly_, 0, 2);
    print_ = commandButton(QStringLiteral("&Stampa"), this);
    preBill_ = commandButton(QStringLiteral("Precon&to"), this);
    grid->addWidget(print_, 0, 3);
    grid->addWidget(preBill_, 1, 3);
    connect(print_, &QPushButton::clicked, this, [this] {
        // afterCommand runs once safely returns, so the window shows the bill again after the
        // command, whatever state the command left it in.
        safely(run_, kProc, [this] { screen_.print(); });
        afterCommand_();
    });
    connect(preBill_, &QPushButton::clicked, this, [this] {
        safely(run_, kProc, [this] { screen_.preBill(); });
        afterCommand_();
    });
    refresh();
}

void BillPrintBox::refresh() {
    for (QRadioButton* radio : options_) {
        radio->setEnabled(screen_.canPrint());
    }
    // "solo righe nuove" applies only to the kitchen ticket: it is enabled only while printing is
    // allowed and Ticket is the chosen option.
    newLinesOnly_->setEnabled(screen_.canPrint() &&
                              screen_.printing().option == BillPrinting::Option::Ticket);
    print_->setEnabled(screen_.canPrint());
    preBill_->setEnabled(screen_.canPreBill());
}

} // namespace velmora
