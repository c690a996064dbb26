#pragma once

#include "frame/main_window_model.h"
#include "shared_windows/widgets/picker_dialog.h"

class QLineEdit;
class QListWidget;

namespace velmora {

class GuestSearchScreen;
class MainWindow;
class QtDialogs;
struct RunContext;

// The guest search window over its screen model.
class GuestSearchDialog : public PickerDialog {
    Q_OBJECT
public:
    // The screen must be open already (GuestSearchScreen::open()).
    GuestSearchDialog(GuestSearchScreen& screen, RunContext& run, QWidget* parent = nullptr);

    QLineEdit* textField() const { return text_; }
    QListWidget* list() const { return list_; }

protected:
    void listEntered() override { runSearch(); }
    void keyPressEvent(QKeyEvent* event) override;

private:
    void runSearch();
    void nextPage();

    GuestSearchScreen& screen_;
    RunContext& run_;
    QLineEdit* text_;
    QListWidget* list_;
};

class TownSearchScreen;

// The town search window over its screen model.
class TownSearchDialog : public PickerDialog {
    Q_OBJECT
public:
    // The screen must be open already (TownSearchScreen::open()).
    TownSearchDialog(TownSearchScreen& screen, RunContext& run, QWidget* parent = nullptr);

    QLineEdit* textField() const { return text_; }
    QListWidget* list() const { return list_; }

protected:
    void listEntered() override;

private:
    TownSearchScreen& screen_;
    RunContext& run_;
    QLineEdit* text_;
    QListWidget* list_;
};

// The guest search and the guest registry that other screens open.
void registerGuestScreens(QtDialogs& dialogs, RunContext& run);
namespace commands {
inline const Command kRooms = QStringLiteral("hotel.rooms");
inline const Command kGuests = QStringLiteral("hotel.guests");
inline const Command kPoliceTables = QStringLiteral("hotel.police_tables");
inline const Command kPoliceReport = QStringLiteral("hotel.police_report");
inline const Command kIstatReport = QStringLiteral("hotel.istat_report");
inline const Command kTaxRates = QStringLiteral("hotel.tax_rates");
inline const Command kTaxExemptions = QStringLiteral("hotel.tax_exemptions");
inline const Command kTaxReturn = QStringLiteral("hotel.tax_return");
} // namespace commands

// The rooms, the guest registry, the import of the police portal's tables,
// the day's police file, the statistics' movement and the tourist tax's
// tables and return in the main window, and the guest screens.
void registerHotelScreens(MainWindow& window, QtDialogs& dialogs, RunContext& run);

} // namespace velmora
