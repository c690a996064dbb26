#pragma once

#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QTableView;

namespace velmora {

class FieldBinder;
class MonthReportScreen;
class RowsTableModel;
struct RunContext;

// A month's report over its screen model, a child window of the main window:
// the month, its rows, its totals, and print and export.
class MonthReportWindow : public QWidget {
    Q_OBJECT
public:
    MonthReportWindow(std::unique_ptr<MonthReportScreen> screen, RunContext& run,
                      QWidget* parent = nullptr);
    ~MonthReportWindow() override;

    MonthReportScreen& screen() { return *screen_; }
    QTableView* rows() const { return grid_; }
    QLabel* summary() const { return summary_; }

private:
    void command(const QString& procName, const std::function<void()>& action);
    void showRows();

    std::unique_ptr<MonthReportScreen> screen_;
    RunContext& run_;
    FieldBinder* binder_;
    QTableView* grid_;
    RowsTableModel* model_;
    QLabel* summary_;
};

} // namespace velmora
