#pragma once

#include "frame/main_window_model.h"
#include "restaurant/board_store.h"

#include <QAbstractTableModel>
#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QKeySequence;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace velmora {

class BoardScreen;
class FieldBinder;
class MainWindow;
class ProcessLauncher;
struct RunContext;

// The board's bills as grid rows, one column per listed field.
class BoardGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    static QStringList captions();
    void setRows(const QList<BoardRow>& rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<BoardRow> rows_;
};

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
    void declareFilters();
    QGridLayout* buildFilters();
    QTableView* buildGrid();
    QHBoxLayout* buildCommands();
    void bindButton(QPushButton* button, const QString& procName,
                    std::function<void(BoardScreen&)> action);
    void addKey(const QKeySequence& sequence, std::function<void()> action);
    // Runs a command of the screen, then shows its rows again.
    void command(const QString& procName, const std::function<void()>& action);
    void showRows();
    void showTestFilter();

    std::unique_ptr<BoardScreen> screen_;
    RunContext& run_;
    FieldBinder* binder_;
    QComboBox* hall_;
    QLineEdit* from_;
    QLineEdit* to_;
    QComboBox* state_;
    QLabel* testCaption_;
    QComboBox* test_;
    QLineEdit* table_;
    QLineEdit* reference_;
    QLineEdit* customer_;
    QLabel* company_;
    QTableView* grid_;
    BoardGridModel* model_;
};

namespace commands {
inline const Command kBills = QStringLiteral("restaurant.bills");
} // namespace commands

// "Gestione Conti" of the main window opens the board.
void registerBoardScreen(MainWindow& window, RunContext& run, ProcessLauncher& launcher);

} // namespace velmora
