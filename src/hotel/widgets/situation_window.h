#pragma once

#include "frame/main_window_model.h"

#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QTableView;

namespace velmora {

class FieldBinder;
class FileOpener;
class MainWindow;
class RowsTableModel;
class SituationScreen;
struct RunContext;

// "Situazione Conti Albergo" over its screen model, a child window of the
// main window.
class SituationWindow : public QWidget {
    Q_OBJECT
public:
    SituationWindow(std::unique_ptr<SituationScreen> screen, RunContext& run,
                    QWidget* parent = nullptr);
    ~SituationWindow() override;

    SituationScreen& screen() { return *screen_; }
    QTableView* grid() const { return grid_; }
    QPushButton* importButton() const { return import_; }
    QLabel* totals() const { return totals_; }

private:
    // The filters and what each is bound to in the screen.
    QWidget* buildFilters();
    void command(const QString& procName, const std::function<void()>& action);
    void showList();

    std::unique_ptr<SituationScreen> screen_;
    RunContext& run_;
    FieldBinder* binder_;
    QTableView* grid_;
    RowsTableModel* model_;
    QLabel* totals_;
    QPushButton* import_;
};

namespace commands {
inline const Command kHotelSummary = QStringLiteral("hotel.situation");
} // namespace commands

// "Riepilogo" of the main window: the hotel situation.
void registerSituationScreen(MainWindow& window, RunContext& run, FileOpener& opener);

} // namespace velmora
