#pragma once

#include <QDialog>

class QLabel;
class QTableView;

namespace velmora {

class QtDialogs;
class SummaryScreen;
struct RunContext;

// A takings summary: the grid by payment, its footer and the takings as a
// bar chart.
class SummaryDialog : public QDialog {
    Q_OBJECT
public:
    SummaryDialog(SummaryScreen& screen, QWidget* parent = nullptr);

    QTableView* grid() const { return grid_; }
    QLabel* grandTotal() const { return grandTotal_; }
    QWidget* chart() const { return chart_; }

private:
    QWidget* makeChart();

    SummaryScreen& screen_;
    QTableView* grid_;
    QLabel* grandTotal_;
    QWidget* chart_;
};

// "Riepilogo totali conti" and "Riepilogo totali camere", opened by the
// totals commands of the board and of the hotel situation.
void registerSummaryScreens(QtDialogs& dialogs, RunContext& run);

} // namespace velmora
