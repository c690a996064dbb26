#pragma once

#include "frame/main_window_model.h"
#include "hotel/booking_screen.h"

#include <QDialog>
#include <QHash>
#include <functional>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velmora {

class FieldBinder;
class MainWindow;
class QtDialogs;
struct RunContext;

// "Gestione Prenotazione".
class BookingWindow : public QDialog {
    Q_OBJECT
public:
    BookingWindow(BookingScreen& screen, RunContext& run, QWidget* parent = nullptr);

    QLineEdit* field(BookingScreen::Field field) const;
    QComboBox* roomTypeList() const { return roomType_; }
    QComboBox* boardList() const { return board_; }
    QPushButton* command(const QString& accessibleName) const;
    QLabel* caption(const QString& accessibleName) const;

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildStay();
    void buildParties();
    void buildAmounts();
    QHBoxLayout* buildTotals();
    QHBoxLayout* buildCommands();
    QLineEdit* addField(BookingScreen::Field f, QString* value, int maxLength, int characters);
    // A value the screen shows, by its accessible name.
    QLabel* valueLabel(const QString& accessibleName, std::function<QString()> text,
                       bool bold = false);
    void refresh();
    void focusRequested();
    // A model command: run guarded, then the window shown again, closed when
    // the screen is done, or the field the screen asks for focused.
    void runCommand(const std::function<void()>& command);

    BookingScreen& screen_;
    RunContext& run_;
    FieldBinder* binder_ = nullptr;
    QGroupBox* frame_ = nullptr;
    QFormLayout* form_ = nullptr;
    QHBoxLayout* guestMore_ = nullptr;
    QHash<QString, QLabel*> captions_;
    QComboBox* roomType_ = nullptr;
    QComboBox* board_ = nullptr;
    QComboBox* guestType_ = nullptr;
    QComboBox* exemption_ = nullptr;
    QCheckBox* toConfirm_ = nullptr;
    QCheckBox* test_ = nullptr;
    QCheckBox* arrived_ = nullptr;
    QCheckBox* notReady_ = nullptr;
    QPushButton* guestSearch_ = nullptr;
    QPushButton* companySearch_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* modify_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* exit_ = nullptr;
    QPushButton* charges_ = nullptr;
    QPushButton* guests_ = nullptr;
    QPushButton* bill_ = nullptr;
    QPushButton* document_ = nullptr;
};

// "Gestione Prenotazione" of a booking (id > 0) or of a new one with the
// proposed room and first night; the id it hands back (0: none saved).
int openBooking(RunContext& run, int id, const QString& room, const QString& date, QWidget* parent);
namespace commands {
inline const Command kBookings = QStringLiteral("hotel.bookings");
} // namespace commands

// The booking's windows through the dialogs port, and "Prenotazioni" in the
// main window, which opens a new booking.
void registerBookingScreens(MainWindow& window, QtDialogs& dialogs, RunContext& run);

} // namespace velmora
