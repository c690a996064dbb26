#pragma once

#include "frame/main_window_model.h"
#include "hotel/planning_grid.h"

#include <QAbstractTableModel>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QTableView;

namespace velmora {

class MainWindow;
class PlanningScreen;
struct RunContext;

// The week's cells as a table: column 0 the room, then Monday to Sunday;
// each cell's colours, bold and notes through the roles.
class PlanningGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The booking id of a day (0 for a free day).
    static constexpr int BookingIdRole = Qt::UserRole + 1;

    using QAbstractTableModel::QAbstractTableModel;

    void setGrid(const planning::Grid& grid);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    planning::Grid grid_;
};

// "Planning" over its screen model, a child window of the main window.
class PlanningWindow : public QWidget {
    Q_OBJECT
public:
    PlanningWindow(std::unique_ptr<PlanningScreen> screen, RunContext& run,
                   QWidget* parent = nullptr);
    ~PlanningWindow() override;

    PlanningScreen& screen() { return *screen_; }
    QTableView* grid() const { return grid_; }
    QLineEdit* dateField() const { return date_; }
    QLabel* weekCaption() const { return caption_; }
    QLabel* policeNote() const { return policeNote_; }

private:
    // Runs a command of the screen, then shows the week again.
    void command(const QString& procName, const std::function<void()>& action);
    void showWeek();
    // The week's grid and its captions, leaving the date as it is typed.
    void showGrid();
    QWidget* legend();

    std::unique_ptr<PlanningScreen> screen_;
    RunContext& run_;
    QLabel* caption_;
    QLabel* policeNote_;
    QLineEdit* date_;
    QTableView* grid_;
    PlanningGridModel* model_;
};

namespace commands {
inline const Command kPlanning = QStringLiteral("hotel.planning");
} // namespace commands

// "Planning" of the main window.
void registerPlanningScreen(MainWindow& window, RunContext& run);

} // namespace velmora
