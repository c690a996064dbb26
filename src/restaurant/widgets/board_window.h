#pragma once

#include "frame/main_window_model.h"

#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QHBoxLayout;
class QKeySequence;
class QLabel;
class QPushButton;
class QTableView;

namespace velmora {

class BoardScreen;
class FieldBinder;
class MainWindow;
class ProcessLauncher;
class RowsTableModel;
struct RunContext;

// "Situazione Conti Ristorante" over its screen model, a child window of the
// main window.
class BoardWindow : public QWidget {
    Q_OBJECT
public:
    BoardWindow(std::unique_ptr<BoardScreen> screen, RunContext& run, QWidget* parent = nullptr);
    ~BoardWindow() override;

    BoardScreen& screen() { return *screen_; }
    QTableView* grid() const { return grid_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The filters and what each is bound to in the screen.
    QWidget* buildFilters();
    QTableView* buildGrid();
    QHBoxLayout* buildCommands();
    void bindButton(QPushButton* button, const QString& procName,
                    std::function<void(BoardScreen&)> action);
    void addKey(const QKeySequence& sequence, std::function<void()> action);
    // Runs a command of the screen, then shows its rows again.
    void command(const QString& procName, const std::function<void()>& action);
    void showRows();
    // The rows and the selection, leaving the filters as they are typed.
    void showList();
    void showTestFilter();

    std::unique_ptr<BoardScreen> screen_;
    RunContext& run_;
    FieldBinder* binder_;
    QComboBox* hall_;
    QLabel* testCaption_;
    QComboBox* test_;
    QTableView* grid_;
    RowsTableModel* model_;
};

namespace commands {
inline const Command kBills = QStringLiteral("restaurant.bills");
} // namespace commands

// "Gestione Conti" of the main window opens the board.
void registerBoardScreen(MainWindow& window, RunContext& run, ProcessLauncher& launcher);

} // namespace velmora
