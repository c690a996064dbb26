#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace velmora {

class WorkingDateScreen;
class DayPickerScreen;

// "Data operazioni".
class WorkingDateDialog : public QDialog {
    Q_OBJECT
public:
    WorkingDateDialog(WorkingDateScreen& screen, QWidget* parent = nullptr);
    ~WorkingDateDialog() override;

private:
    WorkingDateScreen& screen_;
    QLineEdit* date_;
    QPushButton* ok_;
    QObject* dateRule_ = nullptr; // calls back into this dialog when the date is left
};

// "Seleziona Giorno".
class DayPickerDialog : public QDialog {
    Q_OBJECT
public:
    DayPickerDialog(DayPickerScreen& screen, QWidget* parent = nullptr);
};

} // namespace velmora
