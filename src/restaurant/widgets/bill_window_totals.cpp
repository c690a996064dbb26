/*
 * Builds the bill window's totals group as a single grid. Column 0 holds captions, column 1 the
 * typed service percent, column 2 the computed amounts and the typed discount, column 3 a
 * separator, column 4 the closing controls and column 5 the payment buttons. Every label, choice
 * and button is registered with the totals_ binder, each with a getter or enable test that reads
 * screen_. The document type, fixed-menu box and issue button share one enable test, and every
 * command button runs its screen action through guarded and then calls refresh().
 */
#include "frame/input_rules.h"
#include "frame/run_context.h"
#include "frame/widgets/field_binding.h"
#include "frame/widgets/field_rules.h"
#include "frame/widgets/frame_screens.h"
#include "restaurant/widgets/bill_print_box.h"
#include "restaurant/widgets/bill_windows.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora {

// The totals, the closing document and the payments of the bill.
QWidget* BillWindow::buildTotals() {
    using Field = BillScreen::Field;
    // The choices here are the screen's as soon as they are made.
    totals_ = new FieldBinder(
        this, [this](const std::function<void()>& command) { runCommand(command); });
    auto* box = new QGroupBox(QStringLiteral("Totali"), this);
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(8);
    // Captions, the two typed values, and the amounts in one right-aligned column.
    auto caption = [&](const QString& text, int row) {
        auto* label = new QLabel(text, box);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, row, 0);
    };
    using Amount = Decimal bills::BillTotals::*;
    // Amount is a pointer to a Decimal member of BillTotals, so this one helper serves every
    // total: passing &bills::BillTotals::service makes the getter read screen_.totals().service
    // when it is called, not when the label is built. name also keys the label in captions_.
    auto amount = [&](const QString& name, Amount shown, int row, bool bold = false) {
        QLabel* value = velmora::valueLabel(box, name, bold);
        totals_->label(value,
                       [this, shown] { return input::formatAmount(screen_.totals().*shown); });
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(widthFor(value, 10));
        captions_.insert(name, value);
        grid->addWidget(value, row, 2);
    };
    caption(QStringLiteral("Piatti:"), 0);
    amount(QStringLiteral("Piatti"), &bills::BillTotals::dishes, 0);
    caption(QStringLiteral("Coperti:"), 1);
    amount(QStringLiteral("Totale coperti"), &bills::BillTotals::covers, 1);

    caption(QStringLiteral("% Servizio:"), 2);
    // The typed percent sits between its caption and the computed service amount, so row 2 reads
    // caption, percent, resulting amount.
    QLineEdit* percent = headerField(QStringLiteral("% Servizio"), 5, Field::ServicePercent,
                                     &screen_.head.servicePercent, 6);
    KeyFilter::attach(percent, KeyFilter::Kind::Decimal);
    percent->setAlignment(Qt::AlignRight);
    grid->addWidget(percent, 2, 1);
    amount(QStringLiteral("Servizio"), &bills::BillTotals::service, 2);

    caption(QStringLiteral("Sconto:"), 3);
    QLineEdit* discount =
        headerField(QStringLiteral("Sconto"), 10, Field::Discount, &screen_.head.discount, 16);
    KeyFilter::attach(discount, KeyFilter::Kind::Decimal);
    discount->setAlignment(Qt::AlignRight);
    // The discount is typed straight into the amount column, right-aligned, because its row has no
    // computed counterpart.
    grid->addWidget(discount, 3, 2, Qt::AlignRight);

    caption(QStringLiteral("A pagare:"), 4);
    amount(QStringLiteral("A pagare"), &bills::BillTotals::toPay, 4, true);

    // Closing the bill: the document type, the fixed menu and the command.
    auto* separator = new QFrame(box);
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    // The separator spans rows 0 to 4 so it runs the full height of the five total rows.
    grid->addWidget(separator, 0, 3, 5, 1);
    auto* closing = new QVBoxLayout;
    closing->addWidget(new QLabel(QStringLiteral("Documento:"), box));
    documentTypes_ = new QComboBox(box);
    documentTypes_->setAccessibleName(QStringLiteral("Tipo documento"));
    documentTypes_->addItems(screen_.documentTypeLabels());
    // Narrow on the window, whole in its open list.
    documentTypes_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    documentTypes_->setMinimumContentsLength(16);
    // The popup list gets the width of its widest first-column entry plus a fixed 24 pixels, so
    // entries are not cut even though the closed box stays narrow.
    documentTypes_->view()->setMinimumWidth(documentTypes_->view()->sizeHintForColumn(0) + 24);
    // One shared test enables the document choice, the fixed-menu box and the issue button
    // together.
    const auto canIssue = [this] { return screen_.canIssueDocument(); };
    totals_
        ->choice(
            documentTypes_, [this] { return screen_.documentType; },
            [this](int index) { screen_.documentType = index; })
        .onChanged()
        .enabledWhen(canIssue);
    closing->addWidget(documentTypes_);
    fixedMenu_ = new QCheckBox(QStringLiteral("A menù fisso"), box);
    fixedMenu_->setAccessibleName(QStringLiteral("A menù fisso"));
    totals_
        ->check(
            fixedMenu_, [this] { return screen_.fixedMenu; },
            [this](bool on) { screen_.fixedMenu = on; })
        .onChanged()
        .enabledWhen(canIssue);
    closing->addWidget(fixedMenu_);
    closing->addStretch();
    auto* issueDocument = commandButton(QStringLiteral("Ricev./&Fatt./Add."), box);
    totals_->button(issueDocument).enabledWhen(canIssue);
    issueDocument->setToolTip(
        QStringLiteral("Chiude il conto: ricevuta, fattura o nota, oppure addebito in camera"));
    connect(issueDocument, &QPushButton::clicked, this, [this] {
        // refresh() follows the action so the whole window is redrawn from the screen's new state,
        // not only this group.
        guarded([this] { screen_.issueDocument(); });
        refresh();
    });
    closing->addWidget(issueDocument);
    auto* chargeRoom = commandButton(QStringLiteral("Addebita in camera"), box);
    // Charging to a room has its own enable test, separate from the one shared by the issue
    // controls.
    totals_->button(chargeRoom).enabledWhen([this] { return screen_.canChargeRoom(); });
    chargeRoom->setToolTip(
        QStringLiteral("Sceglie la prenotazione e addebita il conto alla camera"));
    connect(chargeRoom, &QPushButton::clicked, this, [this] {
        guarded([this] { screen_.chargeRoom(); });
        refresh();
    });
    closing->addWidget(chargeRoom);
    grid->addLayout(closing, 0, 4, 5, 1);

    // The payment buttons: each closes the bill with its payment.
    auto* payments = new QVBoxLayout;
    payments->setSpacing(2);
    // Each payment string is split on '|' and its trimmed second part names the button, so for a
    // text such as "F5 | Contanti" the accessible name and tooltip use "Contanti". The whole
    // string is still the caption and is what payWith receives.
    for (const QString& payment : BillScreen::paymentButtons()) {
        auto* button = new QPushButton(payment, box);
        totals_->button(button).enabledWhen([this] { return screen_.canPay(); });
        button->setAccessibleName(payment.section(QLatin1Char('|'), 1).trimmed());
        button->setToolTip(QStringLiteral("Chiude il conto con il pagamento ") +
                           payment.section(QLatin1Char('|'), 1).trimmed());
        // payment is captured by value so each button's lambda keeps its own loop value.
        connect(button, &QPushButton::clicked, this, [this, payment] {
            guarded([this, payment] { screen_.payWith(payment); });
            refresh();
        });
        payments->addWidget(button);
    }
    grid->addLayout(payments, 0, 5, 5, 1);
    return box;
}

} // namespace velmora
