#pragma once

#include "frame/main_window_model.h"

#include <QHash>
#include <QMainWindow>
#include <functional>

class QAction;
class QMdiArea;

namespace velmora {

// The program's frame: menus, the twenty-position toolbar and the area where
// child windows open. Each command runs the opener registered for it.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    using Opener = std::function<void(MainWindow&)>;

    explicit MainWindow(MainWindowModel& model, QWidget* parent = nullptr);

    // Makes a command work; commands without an opener stay disabled.
    void registerOpener(const Command& command, Opener opener);
    // Adds a child window to the work area.
    void showChild(QWidget* child);
    // Re-reads the title from the model (after a change of working date).
    void refreshTitle();

    QAction* actionFor(const Command& command, bool toolbar) const;
    MainWindowModel& model() { return model_; }

private:
    void build();
    void run(const Command& command);
    void refreshStates();

    MainWindowModel& model_;
    QMdiArea* area_;
    QHash<Command, Opener> openers_;
    QList<QPair<Command, QAction*>> menuActions_;
    QList<QPair<ToolButton, QAction*>> toolActions_;
};

} // namespace velmora
