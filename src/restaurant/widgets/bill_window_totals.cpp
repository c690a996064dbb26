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
    auto* box = new QGroupBox(QStringLiteral("Totali"), this);
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(8);
    // Captions, the two typed values, and the amounts in one right-aligned column.
    auto caption = [&](const QString& text, int row) {
        auto* label = new QLabel(text, box);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, row, 0);
    };
    auto amount = [&](const QString& name, int row, bool bold = false) {
        QLabel* value = velmora::valueLabel(box, name, bold);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(widthFor(value, 10));
        captions_.insert(name, value);
        grid->addWidget(value, row, 2);
    };
    caption(QStringLiteral("Piatti:"), 0);
    amount(QStringLiteral("Piatti"), 0);
    caption(QStringLiteral("Coperti:"), 1);
    amount(QStringLiteral("Totale coperti"), 1);

    caption(QStringLiteral("% Servizio:"), 2);
    QLineEdit* percent = headerField(QStringLiteral("% Servizio"), 5, Field::ServicePercent,
                                     &screen_.head.servicePercent, 6);
    KeyFilter::attach(percent, KeyFilter::Kind::Decimal);
    percent->setAlignment(Qt::AlignRight);
    grid->addWidget(percent, 2, 1);
    amount(QStringLiteral("Servizio"), 2);

    caption(QStringLiteral("Sconto:"), 3);
    QLineEdit* discount =
        headerField(QStringLiteral("Sconto"), 10, Field::Discount, &screen_.head.discount, 16);
    KeyFilter::attach(discount, KeyFilter::Kind::Decimal);
    discount->setAlignment(Qt::AlignRight);
    grid->addWidget(discount, 3, 2, Qt::AlignRight);

    caption(QStringLiteral("A pagare:"), 4);
    amount(QStringLiteral("A pagare"), 4, true);

    // Closing the bill: the document type, the fixed menu and the command.
    auto* separator = new QFrame(box);
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    grid->addWidget(separator, 0, 3, 5, 1);
    auto* closing = new QVBoxLayout;
    closing->addWidget(new QLabel(QStringLiteral("Documento:"), box));
    documentTypes_ = new QComboBox(box);
    documentTypes_->setAccessibleName(QStringLiteral("Tipo documento"));
    documentTypes_->addItems(screen_.documentTypeLabels());
    // Narrow on the window, whole in its open list.
    documentTypes_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    documentTypes_->setMinimumContentsLength(16);
    documentTypes_->view()->setMinimumWidth(documentTypes_->view()->sizeHintForColumn(0) + 24);
    connect(documentTypes_, &QComboBox::currentIndexChanged, this,
            [this](int index) { screen_.documentType = index; });
    closing->addWidget(documentTypes_);
    fixedMenu_ = new QCheckBox(QStringLiteral("A menù fisso"), box);
    fixedMenu_->setAccessibleName(QStringLiteral("A menù fisso"));
    connect(fixedMenu_, &QCheckBox::toggled, this, [this](bool on) { screen_.fixedMenu = on; });
    closing->addWidget(fixedMenu_);
    closing->addStretch();
    issueDocument_ = commandButton(QStringLiteral("Ricev./&Fatt./Add."), box);
    issueDocument_->setToolTip(
        QStringLiteral("Chiude il conto: ricevuta, fattura o nota, oppure addebito in camera"));
    connect(issueDocument_, &QPushButton::clicked, this, [this] {
        guarded([this] { screen_.issueDocument(); });
        refresh();
    });
    closing->addWidget(issueDocument_);
    chargeRoom_ = commandButton(QStringLiteral("Addebita in camera"), box);
    chargeRoom_->setToolTip(
        QStringLiteral("Sceglie la prenotazione e addebita il conto alla camera"));
    connect(chargeRoom_, &QPushButton::clicked, this, [this] {
        guarded([this] { screen_.chargeRoom(); });
        refresh();
    });
    closing->addWidget(chargeRoom_);
    grid->addLayout(closing, 0, 4, 5, 1);

    // The payment buttons: each closes the bill with its payment.
    auto* payments = new QVBoxLayout;
    payments->setSpacing(2);
    for (const QString& payment : BillScreen::paymentButtons()) {
        auto* button = new QPushButton(payment, box);
        button->setAccessibleName(payment.section(QLatin1Char('|'), 1).trimmed());
        button->setToolTip(QStringLiteral("Chiude il conto con il pagamento ") +
                           payment.section(QLatin1Char('|'), 1).trimmed());
        connect(button, &QPushButton::clicked, this, [this, payment] {
            guarded([this, payment] { screen_.payWith(payment); });
            refresh();
        });
        payButtons_ << button;
        payments->addWidget(button);
    }
    grid->addLayout(payments, 0, 5, 5, 1);
    return box;
}

} // namespace velmora
