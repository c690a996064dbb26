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
    connect(date_, &QLineEdit::textEdited, this,
            [this](const QString& text) { screen_.setDateText(text); });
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
    connect(calendar, &QCalendarWidget::clicked, this, [this, &screen](QDate day) {
        screen.dayClicked(day);
        accept();
    });
    connect(calendar, &QCalendarWidget::activated, this, [this, &screen](QDate day) {
        screen.dayClicked(day);
        accept();
    });
    connect(close, &QPushButton::clicked, this, [this, &screen] {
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

ReceiptParametersDialog::ReceiptParametersDialog(ReceiptParametersScreen& screen, QWidget* parent)
    : QDialog(parent) {
    using Field = ReceiptParametersScreen::Field;
    SetWindowTitle(this, ReceiptParametersScreen::title());
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    QHash<Field, QLineEdit*> fields;
    // A path: room for about sixty characters; a parameter: for about twenty.
    const auto addRow = [&](Field field, const QString& caption, const QString& value,
                            int characters, QPushButton* browse = nullptr) {
        auto* edit = new QLineEdit(value, this);
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('x')) * characters);
        auto* label = new QLabel(caption, this);
        labelField(label, edit);
        if (browse != nullptr) {
            auto* row = new QHBoxLayout;
            row->addWidget(edit, 1);
            row->addWidget(browse);
            form->addRow(label, row);
        } else {
            form->addRow(label, edit);
        }
        fields.insert(field, edit);
        return edit;
    };
    auto* browse = lookupButton(QStringLiteral("Sfoglia"), this);
    QLineEdit* driver = addRow(Field::Driver, QStringLiteral("Driver di stampa ricevute:"),
                               screen.driver, 60, browse);
    QLineEdit* fromDate =
        addRow(Field::FromDate,
               QStringLiteral("Attiva la stampa sul driver per i documenti successivi al :"),
               screen.fromDate, 10);
    addRow(Field::Port, QStringLiteral("Porta del registratore (COM):"), screen.port, 5);
    addRow(Field::Line, QStringLiteral("Parametri di linea:"), screen.line, 20);
    addRow(Field::Third, QStringLiteral("Terzo parametro:"), screen.third, 20);
    auto* browseFile = lookupButton(QStringLiteral("Sfoglia file driver"), this);
    QLineEdit* driverFile =
        addRow(Field::DriverFile, QStringLiteral("File driver del registratore:"),
               screen.driverFile, 60, browseFile);
    addRow(Field::Wait, QStringLiteral("Attesa della risposta (secondi, vuoto = 60):"), screen.wait,
           6);
    layout->addLayout(form);
    auto* row = new QHBoxLayout;
    auto* confirm = commandButton(QStringLiteral("&Conferma"), this);
    auto* cancel = commandButton(QStringLiteral("Annulla"), this);
    row->addStretch();
    row->addWidget(confirm);
    row->addWidget(cancel);
    layout->addLayout(row);

    DateField::attach(
        fromDate, [&screen] { return screen.workingYear(); },
        [&screen](const QString& completed) { screen.fromDate = completed; });
    connect(browse, &QPushButton::clicked, this, [&screen, driver] {
        screen.driver = driver->text();
        screen.browse();
        driver->setText(screen.driver);
    });
    connect(browseFile, &QPushButton::clicked, this, [&screen, driverFile] {
        screen.driverFile = driverFile->text();
        screen.browseDriverFile();
        driverFile->setText(screen.driverFile);
    });
    connect(confirm, &QPushButton::clicked, this, [this, &screen, fields] {
        screen.driver = fields[Field::Driver]->text();
        screen.fromDate = fields[Field::FromDate]->text();
        screen.port = fields[Field::Port]->text();
        screen.line = fields[Field::Line]->text();
        screen.third = fields[Field::Third]->text();
        screen.driverFile = fields[Field::DriverFile]->text();
        screen.wait = fields[Field::Wait]->text();
        if (screen.confirm()) {
            accept();
            return;
        }
        // What was typed stays, the field to correct in focus.
        fields[Field::FromDate]->setText(screen.fromDate);
        focusLater(fields.value(screen.focus()));
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    adjustSize();
    CenterWindow(this);
}

} // namespace velmora
