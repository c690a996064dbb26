/*
 * Two modal dialogs backed by screen objects. WorkingDateDialog edits the working date through a
 * WorkingDateScreen, checking the date when the field is left and again on Ok. DayPickerDialog
 * shows a calendar and reports the chosen day to a DayPickerScreen. Both reach their screen by
 * reference, so the screen must outlive the dialog.
 */
#include "frame/widgets/frame_dialogs.h"

#include "frame/widgets/field_rules.h"
#include "frame/working_date_screens.h"

#include <QCalendarWidget>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora {

WorkingDateDialog::WorkingDateDialog(WorkingDateScreen& screen, QWidget* parent)
    : QDialog(parent), screen_(screen) {
    SetWindowTitle(this, WorkingDateScreen::title());
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    date_ = new QLineEdit(screen.dateText(), this);
    auto* label = new QLabel(QStringLiteral("&Data:"), this);
    labelField(label, date_);
    form->addRow(label, date_);
    layout->addLayout(form);
    auto* row = new QHBoxLayout;
    ok_ = commandButton(QStringLiteral("&Ok"), this);
    auto* cancel = commandButton(QStringLiteral("Ann&ulla"), this);
    row->addStretch();
    row->addWidget(ok_);
    row->addWidget(cancel);
    layout->addLayout(row);
    ok_->setEnabled(screen.okEnabled());

    // On leaving the field, the completed text goes to the screen. A valid date enables Ok, makes
    // it the default and moves the focus to it; an invalid one sends the focus back to the date.
    // Both focus moves wait for a zero timer, so the focus change already under way finishes
    // first.
    dateRule_ = DateField::attach(
        date_, [this] { return screen_.workingYear(); },
        [this](const QString& completed) {
            screen_.setDateText(completed);
            const bool valid = screen_.fieldLeft();
            ok_->setEnabled(valid);
            if (valid) {
                ok_->setDefault(true);
                // Move on only when the field lost the focus to something else.
                if (!ok_->hasFocus()) {
                    QTimer::singleShot(0, ok_, qOverload<>(&QWidget::setFocus));
                }
            } else {
                QTimer::singleShot(0, date_, qOverload<>(&QWidget::setFocus));
            }
        });
    // Each edit reaches the screen at once; completion uses setText, which does not emit
    // textEdited, so the left callback stores the completed text itself.
    connect(date_, &QLineEdit::textEdited, this,
            [this](const QString& text) { screen_.setDateText(text); });
    // Ok checks the field and then the screen again; if either check fails, the dialog stays open
    // with the focus on the date.
    connect(ok_, &QPushButton::clicked, this, [this] {
        screen_.setDateText(date_->text());
        if (screen_.fieldLeft() && screen_.ok()) {
            accept();
        } else {
            date_->setFocus();
        }
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    CenterWindow(this);
}

DayPickerDialog::DayPickerDialog(DayPickerScreen& screen, QWidget* parent) : QDialog(parent) {
    SetWindowTitle(this, DayPickerScreen::title());
    auto* layout = new QVBoxLayout(this);
    auto* calendar = new QCalendarWidget(this);
    calendar->setAccessibleName(QStringLiteral("Calendario"));
    calendar->setSelectedDate(screen.initialDate());
    calendar->setGridVisible(true);
    layout->addWidget(calendar);
    auto* close = commandButton(QStringLiteral("Chiudi"), this);
    layout->addWidget(close, 0, Qt::AlignRight);
    // clicked answers the mouse, and activated answers Enter or a double-click; both report the
    // day and close the dialog as accepted.
    connect(calendar, &QCalendarWidget::clicked, this, [this, &screen](QDate day) {
        screen.dayClicked(day);
        accept();
    });
    connect(calendar, &QCalendarWidget::activated, this, [this, &screen](QDate day) {
        screen.dayClicked(day);
        accept();
    });
    connect(close, &QPushButton::clicked, this, [this, &screen] {
        // The screen is told about the close before the dialog is rejected.
        screen.close();
        reject();
    });
    CenterWindow(this);
}

WorkingDateDialog::~WorkingDateDialog() {
    // The focus leaves the date while the window's widgets are destroyed:
    // its rule must not call back into what is already gone.
    delete dateRule_;
}

} // namespace velmora
