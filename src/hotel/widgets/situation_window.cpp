/*
 * Builds the hotel account situation window over a SituationScreen: a two-line filter row bound to
 * the screen's fields, a grid of the screen's rows, a totals label and a row of command buttons.
 * Each command goes through command(), which reads the fields into the screen, tells the screen
 * which grid row is current, runs the action under safely(), and then has showList() refill the
 * grid and the totals. The import button is shown only when the screen reports import as
 * available. registerSituationScreen adds an opener for the hotel summary command; it builds the
 * window with a new screen, shows it as a child, and maximizes its parent.
 */
#include "hotel/widgets/situation_window.h"

#include "frame/input_rules.h"
#include "frame/run_context.h"
#include "frame/widgets/field_binding.h"
#include "frame/widgets/field_rules.h"
#include "frame/widgets/filter_row.h"
#include "frame/widgets/frame_screens.h"
#include "frame/widgets/main_window.h"
#include "frame/widgets/rows_table_model.h"
#include "hotel/hotel_store.h"
#include "hotel/situation_screen.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora {

SituationWindow::SituationWindow(std::unique_ptr<SituationScreen> screen, RunContext& run,
                                 QWidget* parent)
    : QWidget(parent), screen_(std::move(screen)), run_(run) {
    SetWindowTitle(this, SituationScreen::title());
    // A field left: the screen's rule, then the filters as it made them.
    binder_ = new FieldBinder(this, [this](const std::function<void()>& left) {
        left();
        binder_->show();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildFilters());

    grid_ = new QTableView(this);
    // The model is parented to the grid and is deleted with it.
    model_ = new RowsTableModel(SituationScreen::columns(), grid_);
    // Counts and amounts to the right.
    model_->alignColumns({2, 10, 11, 12, 13, 14}, Qt::AlignRight | Qt::AlignVCenter);
    grid_->setModel(model_);
    setUpListGrid(grid_, SituationScreen::title());
    grid_->setMinimumSize(widthFor(grid_, 120), grid_->fontMetrics().height() * 24);
    layout->addWidget(grid_, 1);

    totals_ = new QLabel(this);
    totals_->setAccessibleName(QStringLiteral("Totali:"));
    layout->addWidget(totals_);

    auto* commands = new QHBoxLayout;
    auto* extract = commandButton(QStringLiteral("&Estrai"), this);
    auto* open = commandButton(QStringLiteral("Apri &Prenotazione"), this);
    auto* reopen = commandButton(QStringLiteral("&Riapri"), this);
    reopen->setToolTip(QStringLiteral("Riapre il conto o, se intestato a una camera ne toglie i "
                                      "riferimenti"));
    auto* totalsCommand = commandButton(QStringLiteral("&Totali"), this);
    auto* print = commandButton(QStringLiteral("&Stampa"), this);
    auto* exportCommand = commandButton(QStringLiteral("Esporta in file E&xcel"), this);
    import_ = commandButton(QStringLiteral("&Importa"), this);
    import_->setToolTip(QStringLiteral("Importazione movimenti da versione precedente"));
    // Visibility is decided once, when the window is built, and is not checked again.
    import_->setVisible(screen_->importAvailable());
    auto* close = commandButton(QStringLiteral("&Uscita"), this);
    for (QPushButton* b : {extract, open, reopen, totalsCommand, print, exportCommand, import_}) {
        commands->addWidget(b);
    }
    commands->addStretch();
    commands->addWidget(close);
    layout->addLayout(commands);

    connect(extract, &QPushButton::clicked, this,
            [this] { command(QStringLiteral("Estrai"), [this] { screen_->extract(); }); });
    connect(open, &QPushButton::clicked, this, [this] {
        command(QStringLiteral("ApriPrenotazione"), [this] { screen_->openBooking(); });
    });
    // A double-click acts like the open button; command() takes the grid's current index, not the
    // clicked index passed by the signal.
    connect(grid_, &QTableView::doubleClicked, this, [this] {
        command(QStringLiteral("ApriPrenotazione"), [this] { screen_->openBooking(); });
    });
    connect(reopen, &QPushButton::clicked, this,
            [this] { command(QStringLiteral("Riapri"), [this] { screen_->reopen(); }); });
    connect(totalsCommand, &QPushButton::clicked, this,
            [this] { command(QStringLiteral("Totali"), [this] { screen_->totals(); }); });
    connect(print, &QPushButton::clicked, this,
            [this] { command(QStringLiteral("Stampa"), [this] { screen_->print(); }); });
    connect(exportCommand, &QPushButton::clicked, this,
            [this] { command(QStringLiteral("Esporta"), [this] { screen_->exportWorkbook(); }); });
    connect(import_, &QPushButton::clicked, this, [this] {
        command(QStringLiteral("Importa"), [this] { screen_->importFromPrevious(); });
    });
    connect(close, &QPushButton::clicked, this, [this] { closeWindow(this); });
    // No extraction runs on opening, so the list starts from the rows the screen already holds.
    showList();
}

SituationWindow::~SituationWindow() = default;

QWidget* SituationWindow::buildFilters() {
    SituationScreen& s = *screen_;
    auto* filters = new FilterRow(*binder_, this);
    filters->spreadOverWidth();
    // Passed as a function, so each date field reads run_.WorkingYear when it needs it.
    const auto workingYear = [this] { return run_.WorkingYear; };
    filters->date(QStringLiteral("Da Data partenza:"), &s.fromDate, workingYear);
    filters->date(QStringLiteral("A data partenza:"), &s.toDate, workingYear);
    // Any room first, then the rooms by their codes.
    const QStringList rooms = QStringList{QString()} + s.rooms();
    // The screen stores a room code, and the shown index is found by searching the list; an
    // unknown code falls back to 0, the empty entry. Example: rooms() = {"101", "102"} gives {"",
    // "101", "102"}; s.room "102" shows index 2, and choosing index 0 stores an empty code.
    filters->choice(
        QStringLiteral("Camera:"), rooms, [&s, rooms] { return qMax(0, rooms.indexOf(s.room)); },
        [&s, rooms](int index) { s.room = rooms.value(index); });
    // The room type is stored as the combo index itself.
    filters->choice(
        QStringLiteral("Tipo:"), hotel::roomTypes(), [&s] { return s.roomType; },
        [&s](int index) { s.roomType = index; });
    filters->text(QStringLiteral("Riferimento:"), &s.reference, 50, 16);
    filters->nextLine();
    // Leaving a code shows the name it stands for.
    const auto company = filters->code(
        QStringLiteral("Cliente:"), &s.company, 8, 9, QStringLiteral("Cerca Cliente"),
        [&s] { return s.companyName(); }, 3);
    // An empty reaction is set, so leaving the field changes nothing in the screen; the binder
    // then shows the fields again, and companyName() supplies the name.
    company.binding.onLeft([] {});
    const auto guest = filters->code(
        QStringLiteral("Ospite:"), &s.guest, 9, 8, QStringLiteral("Cerca Ospite"),
        [&s] { return s.guestName(); }, 3);
    guest.binding.onLeft([] {});
    // The state and test choices have no visible label, so accessible names identify them; each
    // stores its combo index in the screen.
    filters
        ->choice(
            {}, SituationScreen::stateNames(), [&s] { return s.state; },
            [&s](int index) { s.state = index; })
        .widget->setAccessibleName(QStringLiteral("Stato"));
    filters
        ->choice(
            {}, SituationScreen::testNames(), [&s] { return s.test; },
            [&s](int index) { s.test = index; })
        .widget->setAccessibleName(QStringLiteral("Test"));

    // The pick buttons go through command(), so a code typed by hand is read into the screen
    // before the search opens.
    connect(company.pick, &QPushButton::clicked, this, [this] {
        command(QStringLiteral("CercaCliente"), [this] { screen_->pickCompany(); });
    });
    connect(guest.pick, &QPushButton::clicked, this,
            [this] { command(QStringLiteral("CercaOspite"), [this] { screen_->pickGuest(); }); });
    return filters;
}

// The current row, or -1 when there is none, is handed to the screen before the action, so the
// action can use it.
void SituationWindow::command(const QString& procName, const std::function<void()>& action) {
    binder_->read();
    const int row = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : -1;
    screen_->select(row);
    safely(run_, procName, action);
    showList();
}

void SituationWindow::showList() {
    const SituationScreen& s = *screen_;
    binder_->show();
    // One shown row per screen row, with every column's text taken from cell(row, column).
    model_->setRows(static_cast<int>(s.rows().size()), [&s](int row) {
        RowsTableModel::Row shown;
        for (int column = 0; column < s.columns().size(); ++column) {
            shown.cells << s.cell(row, column);
        }
        return shown;
    });
    // Column widths are fitted to the new contents each time the list is shown.
    grid_->resizeColumnsToContents();
    const QString note = s.listNote();
    // Both totals pass through formatAmount; a non-empty note is appended after six spaces, and an
    // empty note adds nothing.
    totals_->setText(
        QStringLiteral("Totali:   Pernottamenti %1   Addebiti %2")
            .arg(input::formatAmount(s.staysTotal()), input::formatAmount(s.chargesTotal())) +
        (note.isEmpty() ? QString() : QStringLiteral("      ") + note));
}

void registerSituationScreen(MainWindow& window, RunContext& run, FileOpener& opener) {
    window.registerOpener(commands::kHotelSummary, [&run, &opener](MainWindow& w) {
        // The screen and the window are built under safely(), with the screen's title as the
        // procedure name.
        safely(run, SituationScreen::title(), [&] {
            auto* situation =
                new SituationWindow(std::make_unique<SituationScreen>(run, opener), run);
            w.showChild(situation);
            // The hotel's back office: the whole of the main window.
            if (situation->parentWidget() != nullptr) {
                situation->parentWidget()->showMaximized();
            }
        });
    });
}

} // namespace velmora
