#pragma once

#include <QColor>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>

namespace velmora {

class ProcessLauncher;
struct RunContext;

// A command of the main window, named by the library that carries it out
// (the frame its own, each subsystem the windows it opens); the program lays
// the commands out in menus and on the toolbar and registers their openers.
using Command = QString;

namespace commands {
inline const Command kChangeDate = QStringLiteral("frame.change-date");
inline const Command kAssistance = QStringLiteral("frame.assistance");
inline const Command kSendMenu = QStringLiteral("frame.send-menu");
} // namespace commands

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
    Command command;
    bool hiddenAtLevel3 = false; // the reduced toolbar of access level 3 leaves it out
    QString icon;                // the icon theme's name of its picture
    int fallbackIcon = 0;        // a QStyle::StandardPixmap, where no theme has the icon
};

// The menus and the toolbar, as the program lays them out.
struct MainWindowLayout {
    QList<Menu> menus;
    QList<ToolButton> toolbar;
    QSet<Command> menuItemsOffAtLevel3; // closed to access level 3
};

// The main window's rules: menus, toolbar, title, which commands work at the
// access level, and the commands it carries out itself.
class MainWindowModel {
public:
    MainWindowModel(RunContext& run, ProcessLauncher& launcher, QString title,
                    MainWindowLayout layout);

    const QList<Menu>& menus() const { return layout_.menus; }
    const QList<ToolButton>& toolbar() const { return layout_.toolbar; }

    const QString& title() const { return title_; }
    // After "Cambia Data" the title loses the company part.
    void workingDateChanged();
    // Blue at level 2, the default colour (invalid) otherwise.
    QColor background() const;

    bool toolButtonVisible(const ToolButton& button) const;
    bool menuItemEnabled(const Command& command) const;
    // The commands with an opener; the others stay off.
    void setAvailable(const Command& command, bool available = true);
    bool available(const Command& command) const { return available_.contains(command); }

    // "Assistenza": the remote assistance program, or a message when it is missing.
    void remoteAssistance();
    // "Invia Menù ->": asks the password shown in the prompt, then starts the connector.
    void sendMenuToTerminal();

    static QString connectorProgram();

private:
    RunContext& run_;
    ProcessLauncher& launcher_;
    QString title_;
    MainWindowLayout layout_;
    QSet<Command> available_;
};

} // namespace velmora
