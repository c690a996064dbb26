/*
 * Builds the window for one police-report screen: a day filter with an extract button, a grid of
 * guests to send, a grid of their problems, the output folder and the command buttons. Every
 * command goes through command(), which reads the bound fields into the screen, runs the screen's
 * action under safely() with a procedure name, and then has showLists() refill both grids and the
 * folder label from the screen. The window owns the screen through a unique_ptr. Each row model is
 * created as a child of its view. When the window opens, one extraction runs before the first
 * display.
 */
#include "hotel/widgets/police_report_window.h"

#include "frame/run_context.h"
#include "frame/widgets/field_binding.h"
#include "frame/widgets/field_rules.h"
#include "frame/widgets/filter_row.h"
#include "frame/widgets/frame_screens.h"
#include "frame/widgets/rows_table_model.h"
#include "hotel/police_report_screen.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora {

namespace {

// Each column as wide as the characters it holds; the last takes the rest.
QTableView* listGrid(const QStringList& columns, const QList<int>& characters, const QString& name,
                     int lines, QWidget* parent, RowsTableModel** rows) {
    auto* grid = new QTableView(parent);
    *rows = new RowsTableModel(columns, grid);
    // The model is parented to the grid, so it is deleted with the view; the caller gets it back
    // through rows so it can fill it later.
    grid->setModel(*rows);
    setUpListGrid(grid, name);
    grid->setMinimumSize(widthFor(grid, 100), grid->fontMetrics().height() * lines);
    grid->horizontalHeader()->setStretchLastSection(true);
    // Only the first characters.size() columns get a fixed width, and any further columns keep the
    // default; e.g. the problems list passes {30, 24}, which sizes columns 0 and 1.
    for (qsizetype i = 0; i < characters.size(); ++i) {
        grid->setColumnWidth(static_cast<int>(i), widthFor(grid, characters[i]));
    }
    return grid;
}

} // namespace

PoliceReportWindow::PoliceReportWindow(std::unique_ptr<PoliceReportScreen> screen, RunContext& run,
                                       QWidget* parent)
    : QWidget(parent), screen_(std::move(screen)), run_(run) {
    SetWindowTitle(this, PoliceReportScreen::title());
    // When a field is left, its own reaction runs first, and then every bound field is shown again
    // from the screen, because that reaction may have changed other values.
    binder_ = new FieldBinder(this, [this](const std::function<void()>& left) {
        left();
        binder_->show();
    });
    auto* layout = new QVBoxLayout(this);
    auto* filters = new FilterRow(*binder_, this);
    // The working year is passed as a function, so run_.WorkingYear is read each time it is needed
    // rather than copied now.
    filters->date(QStringLiteral("Giorno:"), &screen_->day, [this] { return run_.WorkingYear; });
    filters->extractButton(
        QStringLiteral("Gli ospiti del giorno e del giorno prima non inviati"),
        [this] { command(QStringLiteral("Estrai"), [this] { screen_->extract(); }); });
    layout->addWidget(filters);

    guests_ = listGrid(PoliceReportScreen::columns(), {20, 34, 24, 12, 6},
                       QStringLiteral("Ospiti da inviare"), 16, this, &guestRows_);
    // Column 4, the one sized to 6 characters, is right-aligned.
    guestRows_->alignColumns({4}, Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(new QLabel(QStringLiteral("Ospiti da inviare:"), this));
    layout->addWidget(guests_, 2);
    problems_ = listGrid(PoliceReportScreen::problemColumns(), {30, 24}, QStringLiteral("Problemi"),
                         8, this, &problemRows_);
    layout->addWidget(new QLabel(QStringLiteral("Problemi (doppio clic: apre l'ospite):"), this));
    layout->addWidget(problems_, 1);
    folder_ = new QLabel(this);
    folder_->setAccessibleName(QStringLiteral("Cartella:"));
    layout->addWidget(folder_);

    auto* commands = new QHBoxLayout;
    auto* verify = commandButton(QStringLiteral("&Verifica"), this);
    auto* make = commandButton(QStringLiteral("&Crea file"), this);
    auto* chooseFolder = commandButton(QStringLiteral("Car&tella..."), this);
    chooseFolder->setToolTip(QStringLiteral("La cartella in cui scrivere il file"));
    auto* close = commandButton(QStringLiteral("&Uscita"), this);
    // Close is added after the stretch, on its own at the right end of the row.
    for (QPushButton* b : {verify, make, chooseFolder}) {
        commands->addWidget(b);
    }
    commands->addStretch();
    commands->addWidget(close);
    layout->addLayout(commands);

    connect(verify, &QPushButton::clicked, this,
            [this] { command(QStringLiteral("Verifica"), [this] { screen_->verify(); }); });
    connect(make, &QPushButton::clicked, this,
            [this] { command(QStringLiteral("CreaFile"), [this] { screen_->makeFile(); }); });
    connect(chooseFolder, &QPushButton::clicked, this,
            [this] { command(QStringLiteral("Cartella"), [this] { screen_->chooseFolder(); }); });
    connect(problems_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // Only the clicked row number goes to the screen, which opens the guest behind that
        // problem.
        command(QStringLiteral("ApriOspite"), [this, index] { screen_->openProblem(index.row()); });
    });
    connect(close, &QPushButton::clicked, this, [this] { closeWindow(this); });
    // The first extraction bypasses command(), so no field is read back into the screen before it;
    // showLists() follows directly.
    safely(run_, QStringLiteral("Estrai"), [this] { screen_->extract(); });
    showLists();
}

PoliceReportWindow::~PoliceReportWindow() = default;

// The order matters: typed values reach the screen before the action runs, and the lists are
// refreshed after safely() returns, whatever the action did.
void PoliceReportWindow::command(const QString& procName, const std::function<void()>& action) {
    binder_->read();
    safely(run_, procName, action);
    showLists();
}

void PoliceReportWindow::showLists() {
    const PoliceReportScreen& s = *screen_;
    binder_->show();
    // Builds one shown row by calling cell for each column from 0 to columns - 1.
    const auto cells = [](int columns, const std::function<QString(int)>& cell) {
        RowsTableModel::Row shown;
        for (int column = 0; column < columns; ++column) {
            shown.cells << cell(column);
        }
        return shown;
    };
    // The guest row count comes from guests() and the column count from columns(); each text comes
    // from cell(row, column), and the problems list below uses the problem counterparts in the
    // same way.
    guestRows_->setRows(static_cast<int>(s.guests().size()), [&](int row) {
        return cells(static_cast<int>(s.columns().size()),
                     [&](int column) { return s.cell(row, column); });
    });
    problemRows_->setRows(static_cast<int>(s.problems().size()), [&](int row) {
        return cells(static_cast<int>(s.problemColumns().size()),
                     [&](int column) { return s.problemCell(row, column); });
    });
    // The folder is shown with the platform's own path separators.
    folder_->setText(QStringLiteral("Cartella: ") + QDir::toNativeSeparators(s.folder()));
}

} // namespace velmora
