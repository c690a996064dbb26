#pragma once

#include "frame/main_window_model.h"

#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QTableView;

namespace velmora {

class FieldBinder;
class MainWindow;
class PoliceReportScreen;
class RowsTableModel;
struct RunContext;

// "Schedine Alloggiati" over its screen model, a child window of the main
// window: the day, its guests to send, their problems and the commands.
class PoliceReportWindow : public QWidget {
    Q_OBJECT
public:
    PoliceReportWindow(std::unique_ptr<PoliceReportScreen> screen, RunContext& run,
                       QWidget* parent = nullptr);
    ~PoliceReportWindow() override;

    PoliceReportScreen& screen() { return *screen_; }
    QTableView* guests() const { return guests_; }
    QTableView* problems() const { return problems_; }
    QLabel* folder() const { return folder_; }

private:
    void command(const QString& procName, const std::function<void()>& action);
    void showLists();

    std::unique_ptr<PoliceReportScreen> screen_;
    RunContext& run_;
    FieldBinder* binder_;
    QTableView* guests_;
    RowsTableModel* guestRows_;
    QTableView* problems_;
    RowsTableModel* problemRows_;
    QLabel* folder_;
};

} // namespace velmora
