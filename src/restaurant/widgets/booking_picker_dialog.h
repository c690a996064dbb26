#pragma once

#include <QDialog>

class QListWidget;

namespace velmora {

class BookingPickerScreen;

// The bookings a bill of a day can be charged to, one fixed-width row each
// under its heading; Enter or a double click confirms the row.
class BookingPickerDialog : public QDialog {
    Q_OBJECT
public:
    explicit BookingPickerDialog(BookingPickerScreen& screen, QWidget* parent = nullptr);

    QListWidget* list() const { return list_; }
    // The booking confirmed; 0 for none.
    int chosen() const { return chosen_; }

private:
    void confirm();

    BookingPickerScreen& screen_;
    QListWidget* list_;
    int chosen_ = 0;
};

} // namespace velmora
