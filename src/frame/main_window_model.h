#pragma once

#include <QColor>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>

namespace velmora {

class ProcessLauncher;
struct RunContext;

// Every command the main window offers.
enum class Command {
    Halls,
    Tables,
    Waiters,
    DishCategories,
    Dishes,
    Bills,
    DishStatistics,
    Guests,
    Rooms,
    Planning,
    HotelSummary,
    Documents,
    ChangeDate,
    Assistance,
    SendMenu,
    DishZoom,
    ReceiptParameters,
    PaymentTypes,
    Bookings,
};

struct MenuItem {
    QString caption;
    Command command;
};

struct Menu {
    QString title;
    QList<MenuItem> items;
};

// One of the twenty toolbar positions; a spacer has no command.
struct ToolButton {
    int position = 0;
    QString caption;
    QString tag;
    QString tooltip;
    bool spacer = true;
    Command command = Command::Bills;
};

// The main window's rules: menus, toolbar, title, which commands work at the
// access level, and the commands it carries out itself.
class MainWindowModel {
public:
    MainWindowModel(RunContext& run, ProcessLauncher& launcher, QString title);

    static QList<Menu> menus();
    static QList<ToolButton> toolbar();

    const QString& title() const { return title_; }
    // After "Cambia Data" the title loses the company part.
    void workingDateChanged();
    // Blue at level 2, the default colour (invalid) otherwise.
    QColor background() const;

    bool toolButtonVisible(const ToolButton& button) const;
    bool menuItemEnabled(Command command) const;
    // The screens present in this build; commands of missing screens stay off.
    void setAvailable(Command command, bool available = true);
    bool available(Command command) const { return available_.contains(command); }

    // "Assistenza": the remote assistance program, or a message when it is missing.
    void remoteAssistance();
    // "Invia Menù ->": asks the password shown in the prompt, then starts the connector.
    void sendMenuToTerminal();

    static QString connectorProgram();

private:
    RunContext& run_;
    ProcessLauncher& launcher_;
    QString title_;
    QSet<Command> available_;
};

} // namespace velmora
