/*
 * Shows a day's bookings as fixed-width text rows the screen supplies, under its heading line, and
 * keeps the booking id the screen returns for the confirmed row. Confirming asks the screen to
 * turn the current row into an id; an id above 0 accepts the dialog, anything else rejects it, and
 * chosen() keeps the id for the caller.
 */
#include "restaurant/widgets/booking_picker_dialog.h"

#include "frame/widgets/field_rules.h"
#include "restaurant/booking_picker_screen.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

BookingPickerDialog::BookingPickerDialog(BookingPickerScreen& screen, QWidget* parent)
    : QDialog(parent), screen_(screen) {
    SetWindowTitle(this, screen.title());
    // The rows are columns of fixed width.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(BookingPickerScreen::headerLine(), this);
    heading->setFont(fixed);
    layout->addWidget(heading);
    list_ = new QListWidget(this);
    list_->setFont(fixed);
    list_->setAccessibleName(screen.title());
    list_->addItems(screen.rows());
    // Wide enough for 54 characters of the fixed font, so a row shows without scrolling.
    list_->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QString(54, QLatin1Char('M'))));
    list_->setMinimumHeight(list_->fontMetrics().height() * 12);
    // The first row starts current, so Conferma acts on a real row at once.
    if (list_->count() > 0) {
        list_->setCurrentRow(0);
    }
    layout->addWidget(list_, 1);
    if (list_->count() == 0) {
        layout->addWidget(
            new QLabel(QStringLiteral("Nessuna prenotazione per questo giorno"), this));
    }
    auto* commands = new QHBoxLayout;
    auto* ok = commandButton(QStringLiteral("&Conferma"), this);
    ok->setDefault(true);
    // With no rows Conferma stays disabled, and a double click cannot happen, so confirm is never
    // called with row -1.
    ok->setEnabled(list_->count() > 0);
    auto* cancel = commandButton(QStringLiteral("&Annulla"), this);
    commands->addStretch();
    commands->addWidget(ok);
    commands->addWidget(cancel);
    layout->addLayout(commands);
    connect(ok, &QPushButton::clicked, this, &BookingPickerDialog::confirm);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { confirm(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void BookingPickerDialog::confirm() {
    // The id is stored before accept or reject, so chosen() is valid after exec in both cases.
    chosen_ = screen_.confirm(list_->currentRow());
    // A wrong board word: no booking, the bill stays as it was.
    if (chosen_ > 0) {
        accept();
    } else {
        reject();
    }
}

} // namespace velmora
