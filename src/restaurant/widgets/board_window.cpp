/*
 * Shows the restaurant's bills as a filtered, colour-coded grid over a BoardScreen, which holds
 * the filter values, the extracted rows and the current row. The constructor loads the halls,
 * builds the filter row, the grid and the command row, and shows the filters once before the first
 * extraction reads them. Every button, key and choice goes through command(): the binder reads the
 * typed filters into the screen, the action runs under safely() with a procedure name, and
 * showRows() writes filters and rows back. When the followed tables change, only the list is
 * extracted and redrawn, so a filter being typed is left as it is.
 */
#include "restaurant/widgets/board_window.h"

#include "frame/input_rules.h"
#include "frame/run_context.h"
#include "frame/widgets/change_following.h"
#include "frame/widgets/field_binding.h"
#include "frame/widgets/field_rules.h"
#include "frame/widgets/filter_row.h"
#include "frame/widgets/frame_screens.h"
#include "frame/widgets/main_window.h"
#include "frame/widgets/rows_table_model.h"
#include "restaurant/bill_state.h"
#include "restaurant/board_screen.h"

#include <QColor>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora {

namespace {

// Order of the grid's columns; it indexes kWidths and the captions, and ColumnCount sizes both.
enum Column {
    Id,
    Table,
    Date,
    Time,
    Meal,
    Hall,
    Room,
    Waiter,
    Covers,
    Reference,
    Company,
    Payment,
    Total,
    Discount,
    ToPay,
    State,
    ColumnCount
};

// Width of each column in digits; the company takes what is left.
constexpr int kWidths[ColumnCount] = {6, 5, 10, 6, 4, 4, 6, 10, 5, 13, 12, 5, 9, 8, 9, 15};

// One caption per Column, in the same order.
QStringList columnCaptions() {
    return {QStringLiteral("id"),          QStringLiteral("Tav."),      QStringLiteral("Data"),
            QStringLiteral("Ore"),         QStringLiteral("P/C"),       QStringLiteral("Sala"),
            QStringLiteral("Camera"),      QStringLiteral("Cameriere"), QStringLiteral("Coperti"),
            QStringLiteral("Riferimento"), QStringLiteral("Ditta"),     QStringLiteral("Codpag"),
            QStringLiteral("Totale"),      QStringLiteral("Sconto"),    QStringLiteral("Apagare"),
            QStringLiteral("Stato")};
}

// A bill as the grid shows it; bills still being served stand out from the closed ones.
RowsTableModel::Row shown(const BoardRow& row) {
    RowsTableModel::Row line;
    // The cells follow Column order; an empty stored state is shown as APERTO.
    line.cells = {QString::number(row.id),
                  row.table,
                  row.date.toString(QStringLiteral("dd/MM/yyyy")),
                  row.time,
                  row.lunchOrDinner,
                  row.hall,
                  row.room,
                  row.waiter,
                  QString::number(row.covers),
                  row.reference,
                  row.company,
                  row.payment,
                  input::formatAmount(row.total),
                  input::formatAmount(row.discount),
                  input::formatAmount(row.toPay),
                  row.state.isEmpty() ? QStringLiteral("APERTO") : row.state};
    // An empty state is a bill still open: black text, and fromStored is never asked about it.
    if (row.state.isEmpty()) {
        line.foreground = QColor(0, 0, 0);
        return line;
    }
    // Each stored state gets its own colour; Open keeps the model's default colours.
    switch (billstate::fromStored(row.state)) {
    case BillState::Documented:
        line.foreground = QColor(90, 90, 90);
        break;
    case BillState::PreBilled:
        line.background = QColor(255, 244, 200);
        break;
    case BillState::ChargedToRoom:
        line.background = QColor(222, 236, 255);
        break;
    case BillState::Open:
        break;
    }
    return line;
}

} // namespace

BoardWindow::BoardWindow(std::unique_ptr<BoardScreen> screen, RunContext& run, QWidget* parent)
    : QWidget(parent), screen_(std::move(screen)), run_(run) {
    SetWindowTitle(this, BoardScreen::title());
    // Halls are loaded before buildFilters, which reads s.halls() to fill the hall choice.
    safely(run_, BoardScreen::title(), [this] { screen_->loadHalls(); });
    // A field left: the screen's rule, then the filters as it made them.
    binder_ = new FieldBinder(this, [this](const std::function<void()>& left) {
        left();
        binder_->show();
    });
    // The grid takes the stretch, so extra height goes to the rows and not to the filters or the
    // buttons.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildFilters());
    layout->addWidget(buildGrid(), 1);
    layout->addLayout(buildCommands());
    // F11 shows or hides the test filter, but only when the screen accepts the toggle.
    addKey(QKeySequence(Qt::Key_F11), [this] {
        if (screen_->toggleTestFilter()) {
            showTestFilter();
        }
    });
    // The filters start as the screen sets them, before the first extraction reads them.
    binder_->show();
    showTestFilter();
    // Run through command, so the filters just shown are read back into the screen before the
    // extraction.
    command(QStringLiteral("Estrai"), [this] { screen_->extract(); });
    // Bills opened, changed or closed at other workstations show by themselves.
    followChanges(this, run_,
                  {QStringLiteral("risto_contitesta"), QStringLiteral("risto_contiriga"),
                   QStringLiteral("tabfat01"), QStringLiteral("alb_prenotazioniadd")},
                  grid_, [this] {
                      // showList and not showRows: the filters are not rewritten while the
                      // operator may be typing in them.
                      screen_->extract();
                      showList();
                  });
    hall_->setFocus();
}

BoardWindow::~BoardWindow() = default;

QWidget* BoardWindow::buildFilters() {
    BoardScreen& s = *screen_;
    auto* filters = new FilterRow(*binder_, this);
    // Every hall first, then each by its code.
    QStringList halls{QStringLiteral("(tutte)")};
    // codes runs parallel to halls: index 0 holds an empty code for (tutte), so index i of the
    // choice is codes[i].
    QStringList codes{QString()};
    for (const auto& [code, description] : s.halls()) {
        halls << code + QStringLiteral(" - ") + description;
        codes << code;
    }
    // A hall code not in the list gives indexOf -1, which qMax turns into 0, (tutte); choosing
    // index 0 stores the empty code.
    hall_ = filters
                ->choice(
                    QStringLiteral("Sala:"), halls,
                    [&s, codes] { return qMax(0, codes.indexOf(s.hall)); },
                    [&s, codes](int index) { s.hall = codes.value(index); })
                .widget;
    // The year is read from run_ each time the date fields call this, not once here.
    const auto workingYear = [this] { return run_.WorkingYear; };
    filters->date(QStringLiteral("Da Data:"), &s.fromDate, workingYear);
    filters->date(QStringLiteral("A data:"), &s.toDate, workingYear);
    QComboBox* state =
        filters
            ->choice(
                QStringLiteral("Stato:"), BoardScreen::stateChoices(),
                [&s] { return s.stateIndex; }, [&s](int index) { s.stateIndex = index; })
            .widget;
    test_ = filters
                ->choice(
                    QStringLiteral("Test"), BoardScreen::testChoices(),
                    [&s] { return s.testIndex; }, [&s](int index) { s.testIndex = index; })
                .widget;
    testCaption_ = filters->captionOf(test_);
    filters->nextLine();
    // Leaving the table runs tableLeft outside command, so it is not guarded by safely and no
    // extraction follows.
    filters->text(QStringLiteral("Tavolo:"), &s.table, 10, 7).binding.onLeft([this] {
        screen_->tableLeft();
    });
    filters->text(QStringLiteral("Riferimento:"), &s.reference, 50, 0, 3);
    // Only a customer typed anew is looked up for its company.
    const auto customer = filters->code(
        QStringLiteral("Cliente:"), &s.customer, 8, 9, QStringLiteral("Cerca Cliente:"),
        [&s] { return s.customerName(); }, 3);
    // screen_->customer holds the value from the last read, so leaving the field unchanged runs
    // nothing and does not repeat the lookup.
    customer.binding
        .leftWhen(
            [this, edit = customer.edit](QEvent*) { return edit->text() != screen_->customer; })
        .onLeft(
            [this] { command(QStringLiteral("Cliente"), [this] { screen_->customerLeft(); }); });
    filters->extractButton(QStringLiteral("Estrai i conti (F5)"), [this] {
        command(QStringLiteral("Estrai"), [this] { screen_->extract(); });
    });
    bindButton(customer.pick, QStringLiteral("CercaCliente"), &BoardScreen::searchCustomer);
    // Choosing a hall, a state or the test bills lists again at once.
    for (QComboBox* choice : {hall_, state, test_}) {
        connect(choice, &QComboBox::activated, this,
                [this] { command(QStringLiteral("Estrai"), [this] { screen_->extract(); }); });
    }
    return filters;
}

QTableView* BoardWindow::buildGrid() {
    grid_ = new QTableView(this);
    model_ = new RowsTableModel(columnCaptions(), grid_);
    model_->alignColumns({Id, Covers, Total, Discount, ToPay}, Qt::AlignRight | Qt::AlignVCenter);
    model_->alignColumns({Meal}, Qt::AlignCenter);
    // A reference or company cut by its column shows whole.
    model_->setToolTips(true);
    grid_->setModel(model_);
    setUpListGrid(grid_, QStringLiteral("Conti"));
    // Width of one digit, the unit of kWidths and of the grid's size cap.
    const int digit = grid_->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    QHeaderView* header = grid_->horizontalHeader();
    // sizeListColumns gives the columns' total width.
    const int width = sizeListColumns(grid_, model_->captions(), kWidths);
    // The two free texts share whatever room the window has.
    header->setSectionResizeMode(Reference, QHeaderView::Stretch);
    header->setSectionResizeMode(Company, QHeaderView::Stretch);
    // Minimum width is the columns' total but at most 110 digits, and the height is twelve text
    // lines; with 7-pixel digits the width stops at 770 pixels.
    grid_->setMinimumSize(qMin(width, digit * 110), grid_->fontMetrics().height() * 12);
    // Lets eventFilter turn Enter on the grid into Gestisci.
    grid_->installEventFilter(this);
    // The screen follows the grid's current row; showList blocks this signal while it rebuilds, so
    // a reset does not overwrite the screen's row.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { screen_->select(current.row()); });
    return grid_;
}

QHBoxLayout* BoardWindow::buildCommands() {
    BoardScreen& s = *screen_;
    auto* newBill = commandButton(QStringLiteral("&Nuovo"), this);
    auto* newAndServe = commandButton(QStringLiteral("Nuovo e servi (F2)"), this);
    auto* manage = commandButton(QStringLiteral("&Gestisci (F3)"), this);
    auto* remove = commandButton(QStringLiteral("&Elimina"), this);
    auto* reopen = commandButton(QStringLiteral("&Riapri"), this);
    auto* totals = commandButton(QStringLiteral("&Totali"), this);
    auto* print = commandButton(QStringLiteral("&Stampa"), this);
    auto* map = commandButton(QStringLiteral("Ma&ppa"), this);
    auto* terminal = commandButton(QStringLiteral("Ter&minale"), this);
    auto* transfer = commandButton(QStringLiteral("Tras&ferimento archivio"), this);
    auto* close = commandButton(QStringLiteral("&Uscita"), this);
    // These two buttons are shown or hidden once, as the screen says at build time.
    reopen->setVisible(s.reopenAvailable());
    transfer->setVisible(s.transferAvailable());
    auto* count = new QLabel(this);
    // Recomputed when the binder shows: one bill gives "1 conto", any other count, 0 included,
    // gives "N conti".
    binder_->label(count, [this] {
        const auto listed = screen_->rows().size();
        return listed == 1 ? QStringLiteral("1 conto") : QStringLiteral("%1 conti").arg(listed);
    });

    auto* commands = new QHBoxLayout;
    for (QPushButton* b : {newBill, newAndServe, manage, remove, reopen, totals, print, map}) {
        commands->addWidget(b);
    }
    // The stretches put the count in the middle, between the working commands and the exit group.
    commands->addStretch();
    commands->addWidget(count);
    commands->addStretch();
    for (QPushButton* b : {terminal, transfer, close}) {
        commands->addWidget(b);
    }

    bindButton(newBill, QStringLiteral("Nuovo"), &BoardScreen::newBill);
    bindButton(newAndServe, QStringLiteral("NuovoServizio"), &BoardScreen::newBillAndService);
    bindButton(manage, QStringLiteral("Gestisci"), &BoardScreen::manage);
    bindButton(remove, QStringLiteral("Elimina"), &BoardScreen::remove);
    bindButton(reopen, QStringLiteral("Riapri"), &BoardScreen::reopen);
    bindButton(totals, QStringLiteral("Totali"), &BoardScreen::totals);
    bindButton(print, QStringLiteral("Stampa"), &BoardScreen::print);
    bindButton(map, QStringLiteral("Mappa"), &BoardScreen::openMap);
    bindButton(terminal, QStringLiteral("Terminale"), &BoardScreen::startTerminal);
    bindButton(transfer, QStringLiteral("Trasferimento"), &BoardScreen::transfer);
    // Closing is not a screen command, so nothing is read or extracted first.
    connect(close, &QPushButton::clicked, this, [this] { closeWindow(this); });
    addKey(QKeySequence(Qt::Key_F2), [newAndServe] { newAndServe->click(); });
    addKey(QKeySequence(Qt::Key_F3), [manage] { manage->click(); });
    // A double click acts as the Gestisci button, so it also goes through command.
    connect(grid_, &QTableView::doubleClicked, manage, &QPushButton::click);
    return commands;
}

void BoardWindow::bindButton(QPushButton* button, const QString& procName,
                             std::function<void(BoardScreen&)> action) {
    connect(button, &QPushButton::clicked, this,
            [this, procName, action] { command(procName, [&] { action(*screen_); }); });
}

void BoardWindow::addKey(const QKeySequence& sequence, std::function<void()> action) {
    auto* shortcut = new QShortcut(sequence, this);
    // Active only while the focus is inside this board, so F2, F3 and F11 do not clash with other
    // child windows of the main window.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, std::move(action));
}

bool BoardWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only a plain Return or Enter; with a modifier the key goes on to the grid.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() == Qt::NoModifier) {
            command(QStringLiteral("Gestisci"), [this] { screen_->manage(); });
            // Consumed, so the grid does not also move its current row.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void BoardWindow::command(const QString& procName, const std::function<void()>& action) {
    // Typed filters reach the screen before the action, so an extraction uses what is on screen.
    binder_->read();
    safely(run_, procName, action);
    // Filters and rows are shown again after the action returns, whatever it did.
    showRows();
}

void BoardWindow::showRows() {
    binder_->show();
    showList();
}

void BoardWindow::showList() {
    const BoardScreen& s = *screen_;
    // Without the blocker, the reset and setCurrentIndex would emit currentRowChanged and call
    // screen_->select, overwriting the row the screen chose.
    const QSignalBlocker quiet(grid_->selectionModel());
    model_->setRows(static_cast<int>(s.rows().size()),
                    [&s](int row) { return shown(s.rows().at(row)); });
    // A negative row leaves the grid with no current row.
    const int row = s.currentRow();
    if (row >= 0) {
        grid_->setCurrentIndex(model_->index(row, 0));
        grid_->scrollTo(model_->index(row, 0));
    }
}

void BoardWindow::showTestFilter() {
    testCaption_->setVisible(screen_->testFilterVisible());
    test_->setVisible(screen_->testFilterVisible());
}

void registerBoardScreen(MainWindow& window, RunContext& run, ProcessLauncher& launcher) {
    window.registerOpener(commands::kBills, [&run, &launcher](MainWindow& w) {
        safely(run, BoardScreen::title(), [&] {
            // Built without a parent; showChild decides where it lives.
            auto* board = new BoardWindow(std::make_unique<BoardScreen>(run, launcher), run);
            w.showChild(board);
            // The working screen of the day: the whole of the main window.
            if (board->parentWidget() != nullptr) {
                board->parentWidget()->showMaximized();
            }
        });
    });
}

} // namespace velmora
