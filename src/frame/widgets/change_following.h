#pragma once

#include <QStringList>
#include <functional>

class QAbstractScrollArea;
class QWidget;

namespace velmora {

struct RunContext;

// A list window follows the other workstations' changes: after a committed
// change of one of `tables` (lower-case names) `refresh` reads the list again
// while the window is shown, through the shared error wrapper. The grid keeps
// its scroll position; `refresh` keeps the selection and never touches what
// the operator is typing in the filters. Nothing happens without a watcher.
void followChanges(QWidget* window, RunContext& run, const QStringList& tables,
                   QAbstractScrollArea* grid, std::function<void()> refresh);

} // namespace velmora
