/*
 * Holds the widgets of the dish statistics and the dish price list. DishSalesModel turns DishSales
 * rows into table rows and adds a bold total row. DishStatisticsWindow drives DishStatisticsScreen
 * through a FieldBinder and shows its results three ways: as a table, as a summary line and as a
 * stacked lunch and dinner bar chart, with an xlsx export. DishListWindow copies its three filter
 * fields into DishListScreen by hand before each command and writes them back afterwards. In both
 * windows, leaving a field calls the screen's leave() unless focus is going to Cancel. The table
 * and chart are rebuilt from screen_.rows() only after a calculation succeeds.
 */
#include "dishes/widgets/dish_statistics_window.h"

#include "frame/input_rules.h"
#include "frame/run_context.h"
#include "frame/widgets/field_binding.h"
#include "frame/widgets/field_rules.h"
#include "frame/widgets/filter_row.h"
#include "frame/widgets/frame_screens.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFileDialog>
#include <QFocusEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSplitter>
#include <QStandardPaths>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>
#include <tuple>

namespace velmora {

namespace {

// These are the procedure names under which the statistics window and the price list window run
// their work through safely.
const QString kProc = QStringLiteral("StatisticaPiatti");
const QString kListProc = QStringLiteral("ListinoPiatti");
// The dishes the chart names one by one; the others share one bar.
constexpr int kChartDishes = 12;

// A dish's name on the chart's axis: long ones end in "...".
QString axisLabel(const QString& text) {
    // A name up to 28 characters is kept whole. A 30-character name becomes its first 27
    // characters, trimmed, plus the ellipsis, so it is at most 28 characters.
    constexpr int kLongest = 28;
    return text.size() <= kLongest ? text : text.left(kLongest - 1).trimmed() + QChar(0x2026);
}

} // namespace

// ---- DishSalesModel

DishSalesModel::DishSalesModel(QObject* parent)
    : RowsTableModel({QStringLiteral("Codice"), QStringLiteral("Descrizione"),
                      QStringLiteral("Categoria"), QStringLiteral("Q.tà pranzo"),
                      QStringLiteral("Importo pranzo"), QStringLiteral("Q.tà cena"),
                      QStringLiteral("Importo cena"), QStringLiteral("Q.tà totale"),
                      QStringLiteral("Importo totale")},
                     parent) {
    // The six quantity and amount columns are right-aligned. Code, description and category keep
    // the default alignment.
    alignColumns({LunchQuantity, LunchAmount, DinnerQuantity, DinnerAmount, Quantity, Amount},
                 Qt::AlignRight | Qt::AlignVCenter);
}

// The total is added up from all rows before the table is built. With rows present, the table gets
// one extra row at index rows.size() for the total. For example, three dishes fill rows 0 to 2 and
// the total goes in row 3. An empty list gives no rows at all, not even a total.
void DishSalesModel::show(const QList<DishSales>& rows) {
    const DishSales total = salesTotal(rows);
    const auto shown = [](const DishSales& s, const QString& description, const QString& category) {
        return QStringList{s.code,
                           description,
                           category,
                           input::formatQuantity(s.lunchQuantity),
                           input::formatAmount(s.lunchAmount),
                           input::formatQuantity(s.dinnerQuantity),
                           input::formatAmount(s.dinnerAmount),
                           input::formatQuantity(s.quantity()),
                           input::formatAmount(s.amount())};
    };
    const int count = rows.isEmpty() ? 0 : static_cast<int>(rows.size()) + 1;
    setRows(count, [&](int row) {
        if (row == rows.size()) {
            // The total row shows TOTALE in the description column, with empty code and category
            // cells, in bold.
            Row totals(shown(total, QStringLiteral("TOTALE"), QString()));
            totals.cells[Code].clear();
            totals.bold = true;
            return totals;
        }
        const DishSales& s = rows.at(row);
        // The category column shows the category's description, and falls back to its code when
        // the description is empty.
        return Row{shown(s, s.description,
                         s.categoryDescription.isEmpty() ? s.category : s.categoryDescription)};
    });
}

// ---- DishStatisticsWindow

DishStatisticsWindow::DishStatisticsWindow(DishStatisticsScreen& screen, RunContext& run,
                                           QWidget* parent)
    : QDialog(parent), screen_(screen), run_(run) {
    using Field = DishStatisticsScreen::Field;
    SetWindowTitle(this, DishStatisticsScreen::title());
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto* layout = new QVBoxLayout(this);

    // A field left: the screen's rule, then the fields as it made them and
    // the field it asks for; not when the operator goes to cancel.
    binder_ = new FieldBinder(this, [this](const std::function<void()>& left) {
        safely(run_, kProc, left);
        binder_->show();
        focusRequested();
    });
    // cancel_ is still null at this point. The check reads it only when a field is left, by which
    // time the constructor has set it.
    binder_->setLeftWhen([this](QEvent*) { return QApplication::focusWidget() != cancel_; });

    // The period and the category
    auto* filters = new FilterRow(*binder_, this);
    layout->addWidget(filters);
    // The working year is read from run_ each time a date field asks for it, not fixed at
    // construction.
    const auto workingYear = [this] { return run_.WorkingYear; };
    for (const auto& [field, caption, value] :
         {std::tuple{Field::StartDate, QStringLiteral("&Dal:"), &screen_.startDate},
          std::tuple{Field::EndDate, QStringLiteral("&Al:"), &screen_.endDate}}) {
        // Each date binding gets its Field id. That id lets binder_->focus() and binder_->widget()
        // find the field later. Leaving either date calls screen_.leave for it.
        filters->date(caption, value, workingYear).binding.id(field).onLeft([this, field] {
            screen_.leave(field);
        });
    }
    const auto category = filters->code(
        QStringLiteral("&Categoria:"), &screen_.category, 10, 8, QStringLiteral("Cerca Categoria:"),
        [this] { return screen_.categoryDescription(); }, 1);
    category.binding.id(Field::Category).onLeft([this] { screen_.leave(Field::Category); });
    category.name->setAccessibleName(QStringLiteral("Descrizione categoria"));

    // The commands
    auto* commands = new QHBoxLayout;
    layout->addLayout(commands);
    QPushButton* view = commandButton(QStringLiteral("&Visualizza"), this);
    QPushButton* confirm = commandButton(QStringLiteral("C&onferma"), this);
    confirm->setToolTip(QStringLiteral("Calcola e stampa la statistica"));
    export_ = commandButton(QStringLiteral("Esporta &xlsx"), this);
    // Export stays disabled until showResults finds that the screen can export.
    export_->setEnabled(false);
    cancel_ = commandButton(QStringLiteral("Ann&ulla"), this);
    commands->addWidget(view);
    commands->addWidget(confirm);
    commands->addWidget(export_);
    commands->addStretch();
    commands->addWidget(cancel_);

    heading_ = new QLabel(this);
    QFont bold = heading_->font();
    bold.setBold(true);
    heading_->setFont(bold);
    layout->addWidget(heading_);

    // The table above, the chart below
    auto* split = new QSplitter(Qt::Vertical, this);
    layout->addWidget(split, 1);
    table_ = new QTableView(split);
    model_ = new DishSalesModel(table_);
    table_->setModel(model_);
    table_->setAccessibleName(QStringLiteral("Piatti venduti"));
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setAlternatingRowColors(true);
    table_->verticalHeader()->setVisible(false);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    QHeaderView* columns = table_->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::ResizeToContents);
    columns->setSectionResizeMode(DishSalesModel::Description, QHeaderView::Stretch);

    auto* chartBox = new QWidget(split);
    auto* chartLayout = new QVBoxLayout(chartBox);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    auto* measureRow = new QHBoxLayout;
    measure_ = new QComboBox(chartBox);
    measure_->addItems({QStringLiteral("Porzioni"), QStringLiteral("Importi")});
    measureRow->addWidget(captionFor(QStringLiteral("&Grafico per:"), measure_, chartBox));
    measureRow->addWidget(measure_);
    summary_ = new QLabel(chartBox);
    measureRow->addSpacing(16);
    measureRow->addWidget(summary_, 1);
    chartLayout->addLayout(measureRow);
    chart_ = new QChartView(chartBox);
    chart_->setRenderHint(QPainter::Antialiasing);
    chart_->setMinimumHeight(340);
    chart_->setAccessibleName(QStringLiteral("Grafico pranzo e cena"));
    chartLayout->addWidget(chart_, 1);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);

    connect(view, &QPushButton::clicked, this, [this] { calculate(false); });
    connect(confirm, &QPushButton::clicked, this, [this] { calculate(true); });
    connect(export_, &QPushButton::clicked, this, [this] { exportSheet(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // The lookup reads the fields first so the screen searches from what was typed. Afterwards
    // show() puts in the chosen category and its description.
    connect(category.pick, &QPushButton::clicked, this, [this] {
        binder_->read();
        safely(run_, kProc, [this] { screen_.pickCategory(); });
        binder_->show();
    });
    // Changing the measure only redraws from the screen's current data; nothing is recalculated.
    connect(measure_, &QComboBox::currentIndexChanged, this, [this] { drawChart(); });

    binder_->show();
    // Before any calculation the chart shows only its title, because the screen has no bars yet.
    drawChart();
    resize(1120, 880);
    CenterWindow(this);
    // Focus starts on the start date, found through its Field id.
    binder_->widget(Field::StartDate)->setFocus();
}

void DishStatisticsWindow::focusRequested() {
    // The focus request is taken, which consumes it. None leaves focus where it is.
    const DishStatisticsScreen::Field f = screen_.takeFocusRequest();
    if (f != DishStatisticsScreen::Field::None) {
        binder_->focus(f);
    }
}

void DishStatisticsWindow::calculate(bool print) {
    binder_->read();
    bool done = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // print chooses confirm(), which the button's tooltip says calculates and prints. Otherwise
    // show() calculates only. The wait cursor is restored after safely returns in either case.
    safely(run_, kProc, [&] { done = print ? screen_.confirm() : screen_.show(); });
    QApplication::restoreOverrideCursor();
    // Fields are shown and the requested focus applied even when the calculation failed, so a
    // field the screen rejected can get focus. The table and chart change only when done is true.
    binder_->show();
    focusRequested();
    if (done) {
        showResults();
    }
}

void DishStatisticsWindow::showResults() {
    model_->show(screen_.rows());
    heading_->setText(screen_.shownHeading());
    export_->setEnabled(screen_.canExport());
    const DishSales total = screen_.total();
    // An empty result shows a message in place of the dish count, portions and amount.
    summary_->setText(screen_.rows().isEmpty()
                          ? QStringLiteral("Nessun piatto venduto nel periodo.")
                          : QStringLiteral("Piatti: %1   Porzioni: %2   Importo: %3")
                                .arg(screen_.rows().size())
                                .arg(input::formatQuantity(total.quantity()),
                                     input::formatAmount(total.amount())));
    drawChart();
}

void DishStatisticsWindow::drawChart() {
    // Index 1 of the measure list charts amounts; any other index charts portions.
    const auto measure = measure_->currentIndex() == 1 ? DishStatisticsScreen::Measure::Amount
                                                       : DishStatisticsScreen::Measure::Quantity;
    // Up to kChartDishes bars are named one by one.
    const QList<DishStatisticsScreen::Bar> bars = screen_.chart(measure, kChartDishes);
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setTitle(measure == DishStatisticsScreen::Measure::Amount
                        ? QStringLiteral("Importi venduti a pranzo e a cena")
                        : QStringLiteral("Porzioni vendute a pranzo e a cena"));
    // With no bars the chart keeps its title and gets no series or axes.
    if (!bars.isEmpty()) {
        auto* lunch = new QBarSet(QStringLiteral("Pranzo"));
        auto* dinner = new QBarSet(QStringLiteral("Cena"));
        lunch->setColor(QColor(0xF2, 0xA5, 0x41));
        dinner->setColor(QColor(0x3A, 0x5F, 0x9E));
        QStringList labels;
        // The first dish at the top: the axis draws its categories upwards.
        for (auto it = bars.crbegin(); it != bars.crend(); ++it) {
            *lunch << it->lunch;
            *dinner << it->dinner;
            labels << axisLabel(it->label);
        }
        auto* series = new QHorizontalStackedBarSeries;
        series->setBarWidth(0.6);
        series->append(lunch);
        series->append(dinner);
        chart->addSeries(series);
        auto* dishes = new QBarCategoryAxis;
        dishes->append(labels);
        // A name taller than its bar's room would be cut to "...".
        QFont small = dishes->labelsFont();
        small.setPointSize(8);
        dishes->setLabelsFont(small);
        chart->addAxis(dishes, Qt::AlignLeft);
        series->attachAxis(dishes);
        auto* values = new QValueAxis;
        // Value labels are shown as whole numbers.
        values->setLabelFormat(QStringLiteral("%.0f"));
        chart->addAxis(values, Qt::AlignBottom);
        series->attachAxis(values);
        // Nice numbers are applied after the axis is attached, so they round the range the series
        // gives it.
        values->applyNiceNumbers();
    }
    // setChart releases the previous chart without deleting it, so it is deleted here once the new
    // one is in place.
    QChart* old = chart_->chart();
    chart_->setChart(chart);
    delete old;
}

void DishStatisticsWindow::exportSheet() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The dialog proposes the screen's file name in the user's documents folder.
    const QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("Esporta statistica"),
                                     folder + QLatin1Char('/') + screen_.exportFileName(),
                                     QStringLiteral("Cartelle di Excel (*.xlsx)"));
    if (path.isEmpty()) {
        return;
    }
    // The extension is checked without regard to case. report.XLSX is kept as it is; report
    // becomes report.xlsx.
    const QString file =
        path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive) ? path : path + ".xlsx";
    safely(run_, kProc, [&] { screen_.exportTo(file); });
}

// ---- DishListWindow

DishListWindow::DishListWindow(DishListScreen& screen, RunContext& run, QWidget* parent)
    : QDialog(parent), screen_(screen), run_(run) {
    using Field = DishListScreen::Field;
    SetWindowTitle(this, DishListScreen::title());
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    // Each row pairs a field with its caption and with the caption of its lookup.
    const struct {
        Field field;
        const char* caption;
        const char* lookup;
    } rows[] = {{Field::Category, "&Categoria:", "Cerca Categoria:"},
                {Field::Group1, "Gruppo &1:", "Cerca Gruppo 1:"},
                {Field::Group2, "Gruppo &2:", "Cerca Gruppo 2:"}};
    int r = 0;
    for (const auto& row : rows) {
        // Every line edit is filtered by the dialog so that leaving it can be caught in
        // eventFilter.
        QLineEdit* edit = lineEdit(this, 10, 10);
        edit->installEventFilter(this);
        fields_.insert(row.field, edit);
        auto* description = new QLabel(this);
        description->setMinimumWidth(widthFor(description, 30));
        descriptions_.insert(row.field, description);
        QPushButton* pick = lookupButton(QLatin1String(row.lookup), this);
        grid->addWidget(captionFor(QLatin1String(row.caption), edit, this), r, 0, Qt::AlignRight);
        grid->addWidget(edit, r, 1);
        grid->addWidget(pick, r, 2);
        grid->addWidget(description, r, 3);
        // All three fields are copied into the screen before the lookup, since this window has no
        // binder. After the pick, every field and description is shown again and focus returns to
        // the field of that lookup.
        connect(pick, &QPushButton::clicked, this, [this, field = row.field, edit] {
            screen_.category = fields_[Field::Category]->text();
            screen_.group1 = fields_[Field::Group1]->text();
            screen_.group2 = fields_[Field::Group2]->text();
            safely(run_, kListProc, [&] { screen_.pick(field); });
            showFields();
            edit->setFocus();
        });
        ++r;
    }
    grid->setColumnStretch(3, 1);

    auto* commands = new QHBoxLayout;
    layout->addLayout(commands);
    QPushButton* confirm = commandButton(QStringLiteral("C&onferma"), this);
    cancel_ = commandButton(QStringLiteral("Ann&ulla"), this);
    commands->addStretch();
    commands->addWidget(confirm);
    commands->addWidget(cancel_);
    // The confirm command copies the fields just as the lookup does. The wait cursor is restored
    // after safely returns, and showFields then shows whatever the screen kept.
    connect(confirm, &QPushButton::clicked, this, [this] {
        screen_.category = fields_[Field::Category]->text();
        screen_.group1 = fields_[Field::Group1]->text();
        screen_.group2 = fields_[Field::Group2]->text();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        safely(run_, kListProc, [this] { screen_.confirm(); });
        QApplication::restoreOverrideCursor();
        showFields();
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    CenterWindow(this);
}

void DishListWindow::showFields() {
    using Field = DishListScreen::Field;
    // The texts and every description are written from the screen, so a value the screen changed
    // or cleared replaces what was typed.
    fields_[Field::Category]->setText(screen_.category);
    fields_[Field::Group1]->setText(screen_.group1);
    fields_[Field::Group2]->setText(screen_.group2);
    for (auto it = descriptions_.cbegin(); it != descriptions_.cend(); ++it) {
        it.value()->setText(screen_.description(it.key()));
    }
}

bool DishListWindow::eventFilter(QObject* watched, QEvent* event) {
    // When a watched field is left and focus is not on Cancel, all three fields are copied in and
    // leave() runs for the field left. The event always goes on to QDialog's filter afterwards.
    // Events from objects other than the three fields match no entry and change nothing.
    if (leftByOperator(event) && QApplication::focusWidget() != cancel_) {
        for (auto it = fields_.cbegin(); it != fields_.cend(); ++it) {
            if (it.value() == watched) {
                const DishListScreen::Field field = it.key();
                screen_.category = fields_[DishListScreen::Field::Category]->text();
                screen_.group1 = fields_[DishListScreen::Field::Group1]->text();
                screen_.group2 = fields_[DishListScreen::Field::Group2]->text();
                safely(run_, kListProc, [&] { screen_.leave(field); });
                showFields();
                break;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace velmora
