#pragma once

#include "dishes/dish_statistics_screen.h"
#include "frame/widgets/rows_table_model.h"

#include <QDialog>
#include <QMap>

class QChartView;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace velmora {

class FieldBinder;
struct RunContext;

// The statistics table: one row per dish, then the totals.
class DishSalesModel : public RowsTableModel {
    Q_OBJECT
public:
    enum Column {
        Code,
        Description,
        Category,
        LunchQuantity,
        LunchAmount,
        DinnerQuantity,
        DinnerAmount,
        Quantity,
        Amount,
        ColumnCount
    };

    explicit DishSalesModel(QObject* parent = nullptr);
    // The dishes, then their totals in bold; nothing at all when no dish sold.
    void show(const QList<DishSales>& rows);
};

// "Statistica Piatti": the period and category, the table and the chart.
class DishStatisticsWindow : public QDialog {
    Q_OBJECT
public:
    DishStatisticsWindow(DishStatisticsScreen& screen, RunContext& run, QWidget* parent = nullptr);

private:
    void focusRequested();
    void calculate(bool print);
    void showResults();
    void drawChart();
    void exportSheet();

    DishStatisticsScreen& screen_;
    RunContext& run_;
    FieldBinder* binder_ = nullptr;
    QLabel* heading_ = nullptr;
    QLabel* summary_ = nullptr;
    QTableView* table_ = nullptr;
    DishSalesModel* model_ = nullptr;
    QComboBox* measure_ = nullptr;
    QChartView* chart_ = nullptr;
    QPushButton* export_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// The dish list's filters: category, first and second group.
class DishListWindow : public QDialog {
    Q_OBJECT
public:
    DishListWindow(DishListScreen& screen, RunContext& run, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showFields();

    DishListScreen& screen_;
    RunContext& run_;
    QMap<DishListScreen::Field, QLineEdit*> fields_;
    QMap<DishListScreen::Field, QLabel*> descriptions_;
    QPushButton* cancel_ = nullptr;
};

} // namespace velmora
