/*
 * Shows a month report's screen model as a child window: a month filter, a read-only grid of the
 * model's rows, a totals label, and print, export and close commands. Every command reads the
 * bound fields into the model, runs its action inside safely, then redraws the fields, rows and
 * totals from the model. The constructor extracts once, so the window opens with the figures of
 * the model's month.
 */
#include "hotel/widgets/month_report_window.h"

#include "frame/run_context.h"
#include "frame/widgets/field_binding.h"
#include "frame/widgets/field_rules.h"
#include "frame/widgets/filter_row.h"
#include "frame/widgets/frame_screens.h"
#include "frame/widgets/rows_table_model.h"
#include "hotel/month_report_screen.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora {

MonthReportWindow::MonthReportWindow(std::unique_ptr<MonthReportScreen> screen, RunContext& run,
                                     QWidget* parent)
    : QWidget(parent), screen_(std::move(screen)), run_(run) {
    SetWindowTitle(this, screen_->title());
    // The binder's callback runs the field's own leave action and then shows every bound field
    // again, so the fields reflect the model after that action.
    binder_ = new FieldBinder(this, [this](const std::function<void()>& left) {
        left();
        binder_->show();
    });
    auto* layout = new QVBoxLayout(this);
    auto* filters = new FilterRow(*binder_, this);
    filters->text(QStringLiteral("Mese (mm/aaaa):"), &screen_->month, 7, 8);
    filters->extractButton(QStringLiteral("Le cifre del mese"), [this] {
        command(QStringLiteral("Estrai"), [this] { screen_->extract(); });
    });
    layout->addWidget(filters);

    // The captions fix the number of columns; each column that isNumber reports is right-aligned,
    // so numbers {2, 3} aligns only those two.
    const QStringList captions = screen_->captions();
    grid_ = new QTableView(this);
    model_ = new RowsTableModel(captions, grid_);
    grid_->setModel(model_);
    setUpListGrid(grid_, screen_->title());
    QList<int> numbers;
    for (int column = 0; column < captions.size(); ++column) {
        if (screen_->isNumber(column)) {
            numbers << column;
        }
    }
    model_->alignColumns(numbers, Qt::AlignRight | Qt::AlignVCenter);
    grid_->horizontalHeader()->setStretchLastSection(true);
    // A whole month in view.
    grid_->setMinimumSize(widthFor(grid_, 110), grid_->verticalHeader()->defaultSectionSize() * 32 +
                                                    grid_->horizontalHeader()->sizeHint().height());
    layout->addWidget(grid_, 1);
    summary_ = new QLabel(this);
    summary_->setAccessibleName(QStringLiteral("Totali del mese"));
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(summary_);

    auto* commands = new QHBoxLayout;
    auto* print = commandButton(QStringLiteral("&Stampa"), this);
    auto* exportFile = commandButton(screen_->exportCaption(), this);
    auto* close = commandButton(QStringLiteral("&Uscita"), this);
    commands->addWidget(print);
    commands->addWidget(exportFile);
    commands->addStretch();
    commands->addWidget(close);
    layout->addLayout(commands);
    connect(print, &QPushButton::clicked, this,
            [this] { command(QStringLiteral("Stampa"), [this] { screen_->print(); }); });
    connect(exportFile, &QPushButton::clicked, this,
            [this] { command(QStringLiteral("Esporta"), [this] { screen_->exportFile(); }); });
    connect(close, &QPushButton::clicked, this, [this] { closeWindow(this); });
    // The first extraction bypasses command, so binder_->read() is skipped and the month is used
    // as the model already holds it.
    safely(run_, QStringLiteral("Estrai"), [this] { screen_->extract(); });
    showRows();
}

MonthReportWindow::~MonthReportWindow() = default;

// Order matters: the fields go into the model first, then the action runs, then showRows redraws
// everything from the model.
void MonthReportWindow::command(const QString& procName, const std::function<void()>& action) {
    binder_->read();
    safely(run_, procName, action);
    showRows();
}

void MonthReportWindow::showRows() {
    const MonthReportScreen& s = *screen_;
    binder_->show();
    const int columns = int(s.captions().size());
    // setRows asks for each row by index, and each row gathers one cell per caption, so cells
    // beyond the caption count are never read.
    model_->setRows(s.rowCount(), [&](int row) {
        RowsTableModel::Row shown;
        for (int column = 0; column < columns; ++column) {
            shown.cells << s.cell(row, column);
        }
        return shown;
    });
    // Every column as wide as what it holds, the last one takes the rest.
    grid_->resizeColumnsToContents();
    summary_->setText(s.summary());
}

} // namespace velmora
