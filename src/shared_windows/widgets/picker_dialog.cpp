/*
 * Builds and drives the picker window shared over a PickerModel. Subclasses create the list, and
 * optionally a search text, through the make functions, then call showLines to copy the model's
 * lines in. A selection made in the list is pushed to the model's current row. Accepting or
 * rejecting asks the model for the PickResult, stores it for picked() and empties the list. An
 * event filter on both widgets turns Enter, F12 and Esc into moving, choosing and cancelling, and
 * tells subclasses when the operator enters the list.
 */
#include "shared_windows/widgets/picker_dialog.h"

#include "frame/widgets/field_rules.h"
#include "shared_windows/picker_model.h"

#include <QBoxLayout>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace velmora {

QListWidget* PickerDialog::makeList(const QString& accessibleName, int columns) {
    list_ = new QListWidget(this);
    list_->setAccessibleName(accessibleName);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The size is measured in characters of the fixed font: 92 columns give 92 times the width of
    // 'M', and the height fits 16 lines.
    list_->setMinimumWidth(list_->fontMetrics().horizontalAdvance(QLatin1Char('M')) * columns);
    list_->setMinimumHeight(list_->fontMetrics().height() * 16);
    list_->installEventFilter(this);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> items = list_->selectedItems();
        // When nothing is selected, the model's current row becomes -1.
        model_.setCurrentRow(items.isEmpty() ? -1 : list_->row(items.first()));
    });
    return list_;
}

QLineEdit* PickerDialog::makeSearchText(QBoxLayout* layout, const QString& caption,
                                        const QString& text, int maxLength) {
    auto* row = new QHBoxLayout;
    searchText_ = new QLineEdit(text, this);
    searchText_->setMaxLength(maxLength);
    searchText_->installEventFilter(this);
    row->addWidget(captionFor(caption, searchText_, this));
    row->addWidget(searchText_, 1);
    layout->addLayout(row);
    return searchText_;
}

void PickerDialog::addChooseCommands(QBoxLayout* layout) {
    auto* commands = new QHBoxLayout;
    auto* ok = commandButton(QStringLiteral("&Ok [F12]"), this);
    auto* cancel = commandButton(QStringLiteral("&Annulla [ESC]"), this);
    commands->addStretch();
    commands->addWidget(ok);
    commands->addWidget(cancel);
    layout->addLayout(commands);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void PickerDialog::focusFirst() {
    // Without a search text, the list gets the focus even when it is empty.
    if (searchText_ != nullptr && model_.lines().isEmpty()) {
        searchText_->setFocus();
    } else if (list_ != nullptr) {
        list_->setFocus();
    }
}

void PickerDialog::showLines() {
    // Signals are blocked so that clearing and refilling the list do not send selection changes
    // back into the model's current row.
    const QSignalBlocker blocker(list_);
    list_->clear();
    list_->addItems(model_.lines());
    if (model_.hasCurrentRow()) {
        list_->setCurrentRow(model_.currentRow());
    }
}

void PickerDialog::clearList() {
    if (list_ != nullptr) {
        // Signals are blocked so that emptying the list after a pick or a cancel does not change
        // the model's current row.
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
    // The model chooses before the list is cleared, while its current row is still the selected
    // line.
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
    // Enter in the search text moves the focus to the list with TabFocusReason. The FocusIn branch
    // below counts that as entering the list.
    if (watched == searchText_ && searchText_ != nullptr && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (isEnter(key) && list_ != nullptr) {
            list_->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (key == Qt::Key_F12) {
            accept();
            return true;
        }
        return false;
    }
    if (watched != list_ || list_ == nullptr) {
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // A focus that comes back when the window is reactivated, or when a popup closes, is not
        // an entry, so listEntered is not called then.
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
