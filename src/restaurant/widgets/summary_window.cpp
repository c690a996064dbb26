/*
 * Builds the modal takings summary from a SummaryScreen that has already been loaded, and
 * registers it for the restaurant and rooms summary requests. The constructor reads everything
 * from the screen once: the period captions, a grid with one line per row, a bar chart made by
 * makeChart from the same rows, and a footer of totals. The footer depends on the kind: restaurant
 * summaries show lunch and dinner covers and takings, and room summaries show rooms and days. The
 * dialog keeps only a reference to the screen. The registered handler therefore creates the screen
 * and the dialog together on its stack and runs exec before either goes away.
 */
#include "restaurant/widgets/summary_window.h"

#include "frame/input_rules.h"
#include "frame/run_context.h"
#include "frame/widgets/field_rules.h"
#include "frame/widgets/qt_dialogs.h"
#include "frame/widgets/rows_table_model.h"
#include "hotel/situation_screen.h"
#include "restaurant/board_screen.h"
#include "restaurant/summary_screen.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <QValueAxis>

namespace velmora {

SummaryDialog::SummaryDialog(SummaryScreen& screen, QWidget* parent)
    : QDialog(parent), screen_(screen) {
    SetWindowTitle(this, screen.title());
    auto* layout = new QVBoxLayout(this);
    auto* period = new QHBoxLayout;
    period->addWidget(new QLabel(screen.fromCaption(), this));
    // A gap of widthFor(this, 3) keeps the "from" and "to" captions apart. The stretch added after
    // them pushes both captions to the left.
    period->addSpacing(widthFor(this, 3));
    period->addWidget(new QLabel(screen.toCaption(), this));
    period->addStretch();
    layout->addLayout(period);

    const QStringList columns = screen.columns();
    grid_ = new QTableView(this);
    auto* model = new RowsTableModel(columns, grid_);
    // The amounts to the right.
    QList<int> amounts;
    // Every column from index 2 onward is treated as an amount and right-aligned, and the first
    // two keep the default alignment. With five columns, for example, amounts becomes {2, 3, 4}.
    for (int c = 2; c < columns.size(); ++c) {
        amounts << c;
    }
    model->alignColumns(amounts, Qt::AlignRight | Qt::AlignVCenter);
    // There is one model row for each entry in screen.rows(). Each row is filled cell by cell from
    // screen.cell(r, c) across all the columns.
    model->setRows(static_cast<int>(screen.rows().size()), [&](int r) {
        RowsTableModel::Row row;
        for (int c = 0; c < columns.size(); ++c) {
            row.cells << screen.cell(r, c);
        }
        return row;
    });
    grid_->setModel(model);
    setUpListGrid(grid_, screen.title());
    // Every column is sized to its contents first. The following call then switches column 1 alone
    // to Stretch, so that column takes the spare width. Reversing the two calls would undo the
    // stretch.
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grid_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // Restaurant summaries get a wider minimum (100 units from widthFor) than room summaries (70).
    grid_->setMinimumWidth(
        widthFor(grid_, screen.kind() == SummaryScreen::Kind::Restaurant ? 100 : 70));
    // The grid is always tall enough for about eight lines of text.
    grid_->setMinimumHeight(grid_->fontMetrics().height() * 8);

    auto* body = new QHBoxLayout;
    // Grid and chart share the width in the ratio 3:2.
    body->addWidget(grid_, 3);
    chart_ = makeChart();
    body->addWidget(chart_, 2);
    // The stretch factor of 1 gives the grid and chart row all the extra height. The footer and
    // the button row keep their natural size.
    layout->addLayout(body, 1);

    auto* footer = new QFormLayout;
    // The label is kept in grandTotal_ so that it can be read back through grandTotal(). Its
    // accessible name repeats the footer caption it sits next to.
    grandTotal_ = new QLabel(input::formatAmount(screen.grandTotal()), this);
    grandTotal_->setAccessibleName(QStringLiteral("Totale generale:"));
    if (screen.kind() == SummaryScreen::Kind::Restaurant) {
        footer->addRow(QStringLiteral("Pranzo"),
                       new QLabel(QStringLiteral("%1 coperti - %2")
                                      .arg(screen.lunchCovers())
                                      .arg(input::formatAmount(screen.lunchTakings())),
                                  this));
        footer->addRow(QStringLiteral("Cena"),
                       new QLabel(QStringLiteral("%1 coperti - %2")
                                      .arg(screen.dinnerCovers())
                                      .arg(input::formatAmount(screen.dinnerTakings())),
                                  this));
        footer->addRow(QStringLiteral("Totale coperti:"),
                       new QLabel(QString::number(screen.covers()), this));
    } else {
        footer->addRow(QStringLiteral("Camere:"),
                       new QLabel(QString::number(screen.rooms()), this));
        footer->addRow(QStringLiteral("Giorni:"), new QLabel(QString::number(screen.days()), this));
    }
    footer->addRow(QStringLiteral("Totale generale:"), grandTotal_);
    layout->addLayout(footer);

    auto* commands = new QHBoxLayout;
    commands->addStretch();
    auto* close = commandButton(QStringLiteral("&Uscita"), this);
    commands->addWidget(close);
    layout->addLayout(commands);
    // Closing accepts the dialog. The registered handler ignores what exec returns.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

// Builds one bar set for each name in chartSeries(). Each set holds one value per summary row,
// taken from chartValue(s, r), so the categories from chartCategories() line up with the rows. The
// largest value seen is tracked in highest to size the amount axis.
QWidget* SummaryDialog::makeChart() {
    auto* chart = new QChart;
    chart->setTitle(screen_.kind() == SummaryScreen::Kind::Restaurant
                        ? QStringLiteral("Incassi per tipo di pagamento")
                        : QStringLiteral("Totali camere per tipo di pagamento"));
    auto* series = new QBarSeries;
    const QStringList names = screen_.chartSeries();
    double highest = 0;
    for (int s = 0; s < names.size(); ++s) {
        auto* set = new QBarSet(names.at(s));
        for (int r = 0; r < screen_.rows().size(); ++r) {
            const double value = screen_.chartValue(s, r);
            *set << value;
            highest = std::max(highest, value);
        }
        series->append(set);
    }
    chart->addSeries(series);
    auto* categories = new QBarCategoryAxis;
    categories->append(screen_.chartCategories());
    chart->addAxis(categories, Qt::AlignBottom);
    series->attachAxis(categories);
    auto* amounts = new QValueAxis;
    // The axis reaches 10% above the largest bar; for example, 250 gives 275 before
    // applyNiceNumbers rounds it. When every value is zero or below, highest stays at 0 and the
    // range becomes 0 to 1, so the axis never collapses to an empty span.
    amounts->setRange(0, highest > 0 ? highest * 1.1 : 1);
    amounts->setLabelFormat(QStringLiteral("%.0f"));
    amounts->applyNiceNumbers();
    chart->addAxis(amounts, Qt::AlignLeft);
    series->attachAxis(amounts);
    chart->legend()->setAlignment(Qt::AlignBottom);
    auto* view = new QChartView(chart, this);
    view->setRenderHint(QPainter::Antialiasing);
    view->setAccessibleName(chart->title());
    view->setMinimumSize(widthFor(this, 60), fontMetrics().height() * 18);
    return view;
}

namespace {

// Every request of this type opens a freshly loaded screen, shows the dialog modally and returns
// ScreenResult{true, {}}. The handler captures run by reference, so the RunContext must outlive
// the registration.
template <class Request>
void registerSummary(QtDialogs& dialogs, RunContext& run, SummaryScreen::Kind summary) {
    dialogs.registerScreen<Request>([&run, summary](const Request&, QWidget* parent) {
        SummaryScreen screen(run, summary);
        screen.load();
        SummaryDialog dialog(screen, parent);
        dialog.exec();
        return ScreenResult{true, {}};
    });
}

} // namespace

void registerSummaryScreens(QtDialogs& dialogs, RunContext& run) {
    registerSummary<RestaurantSummaryRequest>(dialogs, run, SummaryScreen::Kind::Restaurant);
    registerSummary<RoomsSummaryRequest>(dialogs, run, SummaryScreen::Kind::Rooms);
}

} // namespace velmora
