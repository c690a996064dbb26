/*
 * Refreshes a shown list window when the change watcher reports a committed change to one of its
 * tables, restoring the grid's scroll position afterwards.
 */
#include "frame/widgets/change_following.h"

#include "frame/change_watcher.h"
#include "frame/run_context.h"
#include "frame/widgets/frame_screens.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>

namespace velmora {

void followChanges(QWidget* window, RunContext& run, const QStringList& tables,
                   QAbstractScrollArea* grid, std::function<void()> refresh) {
    if (run.changes == nullptr) {
        return;
    }
    // QPointer keeps a destroyed grid from being touched. Using window as the connection context
    // disconnects the lambda when the window goes, but run is captured by reference and must
    // outlive the window.
    QPointer<QAbstractScrollArea> view(grid);
    QObject::connect(
        run.changes, &ChangeWatcher::changed, window,
        [window, &run, tables, view, refresh = std::move(refresh)](const QSet<QString>& changed) {
            if (!window->isVisible() || !ChangeWatcher::concerns(changed, tables)) {
                return;
            }
            // Saved before refresh, which may reload the grid and reset both scroll bars.
            const int down = view ? view->verticalScrollBar()->value() : 0;
            const int across = view ? view->horizontalScrollBar()->value() : 0;
            safely(run, QStringLiteral("Aggiorna"), refresh);
            if (view) {
                view->verticalScrollBar()->setValue(down);
                view->horizontalScrollBar()->setValue(across);
            }
        });
}

} // namespace velmora
