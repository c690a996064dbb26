#pragma once

#include "frame/main_window_model.h"

#include <QAbstractTableModel>
#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace velmora {

class FileOpener;
class MainWindow;
class SituationScreen;
struct RunContext;

// The listed bookings, cell by cell as the screen model shows them.
class SituationModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SituationModel(SituationScreen& screen, QObject* parent = nullptr);
    // The screen's rows read again, announced before the grid shows them.
    void reload();
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<QStringList> readCells() const;

    SituationScreen& screen_;
    QList<QStringList> cells_; // what the grid shows, row by row
};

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
    void command(const QString& procName, const std::function<void()>& action);
    void readFilters();
    void showList();

    std::unique_ptr<SituationScreen> screen_;
    RunContext& run_;
    QLineEdit* from_;
    QLineEdit* to_;
    QComboBox* room_;
    QComboBox* roomType_;
    QLineEdit* reference_;
    QLineEdit* company_;
    QLabel* companyName_;
    QLineEdit* guest_;
    QLabel* guestName_;
    QComboBox* state_;
    QComboBox* test_;
    QTableView* grid_;
    SituationModel* model_;
    QLabel* totals_;
    QPushButton* import_;
};

namespace commands {
inline const Command kHotelSummary = QStringLiteral("hotel.situation");
} // namespace commands

// "Riepilogo" of the main window: the hotel situation.
void registerSituationScreen(MainWindow& window, RunContext& run, FileOpener& opener);

} // namespace velmora
