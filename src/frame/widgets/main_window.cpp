/*
 * Builds the program frame from a MainWindowModel. Menus and toolbar come from the model, and
 * every action calls run(command), which finds the opener registered for that command.
 * refreshStates reads enabled and visible states back from the model; it runs after build and
 * after every registerOpener, which first marks the command available, so a command turns on as
 * soon as its opener exists. Child widgets open as work-area sub-windows that delete themselves on
 * close.
 */
#include "frame/widgets/main_window.h"

#include <QAction>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>

namespace velmora {

namespace {

// The icon theme the program ships with (Breeze: complete, in colour, named
// as freedesktop.org names icons); the desktop's own theme is kept when it
// has the icon.
constexpr auto kIconTheme = "breeze";

void useIconTheme() {
    // The static flag makes the setup run once per process, so later windows neither append the
    // paths again nor override the theme.
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    // Not every platform plugin looks in the system's icon folders.
    QStringList searchPaths = QIcon::themeSearchPaths();
    // Adds each "icons" folder under the generic data locations that the list lacks, keeping the
    // existing order and skipping duplicates.
    for (const QString& dir :
         QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                   QStandardPaths::LocateDirectory)) {
        if (!searchPaths.contains(dir)) {
            searchPaths << dir;
        }
    }
    QIcon::setThemeSearchPaths(searchPaths);
    // Icons missing from the current theme are then looked up in Breeze.
    QIcon::setFallbackThemeName(QLatin1String(kIconTheme));
    const QString current = QIcon::themeName();
    // An empty or "hicolor" theme name is replaced by Breeze; any other theme the desktop set
    // stays, with Breeze only as fallback.
    if (current.isEmpty() || current == QLatin1String("hicolor")) {
        QIcon::setThemeName(QLatin1String(kIconTheme));
    }
}

// The theme icon by name first; when the theme has none, the style's standard pixmap. fallbackIcon
// is cast straight to StandardPixmap, so it must hold one of that enum's values.
QIcon iconFor(const QStyle* style, const ToolButton& button) {
    return QIcon::fromTheme(
        button.icon, style->standardIcon(static_cast<QStyle::StandardPixmap>(button.fallbackIcon)));
}

} // namespace

MainWindow::MainWindow(MainWindowModel& model, QWidget* parent)
    : QMainWindow(parent), model_(model), area_(new QMdiArea(this)) {
    setCentralWidget(area_);
    area_->setAccessibleName(QStringLiteral("Area di lavoro"));
    const QColor background = model_.background();
    // An invalid colour from the model keeps the work area's own background.
    if (background.isValid()) {
        area_->setBackground(QBrush(background));
    }
    // Must come before build, so iconFor resolves names against the theme set up here.
    useIconTheme();
    build();
    refreshTitle();
    resize(1100, 720);
}

void MainWindow::build() {
    for (const Menu& menu : model_.menus()) {
        QMenu* m = menuBar()->addMenu(menu.title);
        for (const MenuItem& item : menu.items) {
            QAction* action = m->addAction(item.caption);
            // The command is copied into the lambda, so the slot does not depend on the model's
            // menu list staying alive.
            const Command command = item.command;
            connect(action, &QAction::triggered, this, [this, command] { run(command); });
            // Kept so refreshStates and actionFor can reach the action by command.
            menuActions_.append({command, action});
        }
    }
    QToolBar* bar = addToolBar(QStringLiteral("Comandi"));
    bar->setObjectName(QStringLiteral("comandi"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (const ToolButton& button : model_.toolbar()) {
        QAction* action = nullptr;
        // A spacer is a fixed 14-pixel blank widget; its action is still stored, so its visibility
        // follows the model, but it gets no command and no enabled state.
        if (button.spacer) {
            auto* gap = new QWidget(bar);
            gap->setFixedWidth(14);
            action = bar->addWidget(gap);
        } else {
            action = bar->addAction(iconFor(style(), button), button.caption);
            action->setObjectName(button.tag);
            // The data holds the tag in capitals: a tag "esci" gives "ESCI".
            action->setData(button.tag.toUpper());
            action->setToolTip(button.tooltip.isEmpty() ? button.caption : button.tooltip);
            const Command command = button.command;
            connect(action, &QAction::triggered, this, [this, command] { run(command); });
        }
        toolActions_.append({button, action});
    }
    refreshStates();
}

void MainWindow::refreshStates() {
    for (const auto& [command, action] : menuActions_) {
        action->setEnabled(model_.menuItemEnabled(command));
    }
    for (const auto& [button, action] : toolActions_) {
        action->setVisible(model_.toolButtonVisible(button));
        if (!button.spacer) {
            action->setEnabled(model_.available(button.command));
        }
    }
}

void MainWindow::registerOpener(const Command& command, Opener opener) {
    // QHash::insert replaces an existing entry, so registering a command again replaces its
    // opener.
    openers_.insert(command, std::move(opener));
    model_.setAvailable(command);
    refreshStates();
}

void MainWindow::run(const Command& command) {
    // A command with no opener does nothing here.
    const auto it = openers_.find(command);
    if (it != openers_.end()) {
        it.value()(*this);
    }
}

void MainWindow::showChild(QWidget* child) {
    QMdiSubWindow* window = area_->addSubWindow(child);
    // Closing the sub-window deletes it together with the child it now holds.
    window->setAttribute(Qt::WA_DeleteOnClose);
    child->show();
}

void MainWindow::refreshTitle() {
    setWindowTitle(model_.title());
    setAccessibleName(model_.title());
}

QAction* MainWindow::actionFor(const Command& command, bool toolbar) const {
    // toolbar picks which list is searched; the first match wins, spacers are skipped, and nullptr
    // comes back when nothing matches.
    if (toolbar) {
        for (const auto& [button, action] : toolActions_) {
            if (!button.spacer && button.command == command) {
                return action;
            }
        }
        return nullptr;
    }
    for (const auto& [c, action] : menuActions_) {
        if (c == command) {
            return action;
        }
    }
    return nullptr;
}

} // namespace velmora
