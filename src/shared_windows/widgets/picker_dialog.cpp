#include "shared_windows/widgets/picker_dialog.h"

#include "shared_windows/picker_model.h"

#include <QFocusEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QListWidget>

namespace velmora {

QListWidget* PickerDialog::makeList(const QString& accessibleName, int columns) {
    list_ = new QListWidget(this);
    list_->setAccessibleName(accessibleName);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    list_->setMinimumWidth(list_->fontMetrics().horizontalAdvance(QLatin1Char('M')) * columns);
    list_->setMinimumHeight(list_->fontMetrics().height() * 16);
    list_->installEventFilter(this);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> items = list_->selectedItems();
        model_.setCurrentRow(items.isEmpty() ? -1 : list_->row(items.first()));
    });
    return list_;
}

void PickerDialog::showLines() {
    const QSignalBlocker blocker(list_);
    list_->clear();
    list_->addItems(model_.lines());
    if (model_.hasCurrentRow()) {
        list_->setCurrentRow(model_.currentRow());
    }
}

void PickerDialog::clearList() {
    if (list_ != nullptr) {
        const QSignalBlocker blocker(list_);
        list_->clear();
    }
}

bool PickerDialog::isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

void PickerDialog::accept() {
    if (!readyToChoose()) {
        return;
    }
    picked_ = model_.choose();
    clearList();
    QDialog::accept();
}

void PickerDialog::reject() {
    picked_ = model_.cancel();
    clearList();
    QDialog::reject();
}

bool PickerDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched != list_ || list_ == nullptr) {
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            listEntered();
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (isEnter(key) || key == Qt::Key_F12) {
        accept();
        return true;
    }
    if (key == Qt::Key_Escape) {
        reject();
        return true;
    }
    // F5 and F6 do nothing in a picker's list.
    return key == Qt::Key_F5 || key == Qt::Key_F6;
}

} // namespace velmora
