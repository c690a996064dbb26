#include "restaurant/widgets/board_window.h"

#include "frame/input_rules.h"
#include "frame/run_context.h"
#include "frame/widgets/field_binding.h"
#include "frame/widgets/field_rules.h"
#include "frame/widgets/frame_screens.h"
#include "frame/widgets/main_window.h"
#include "restaurant/bill_state.h"
#include "restaurant/board_screen.h"

#include <QColor>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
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

} // namespace

QStringList BoardGridModel::captions() {
    return {QStringLiteral("id"),          QStringLiteral("Tav."),      QStringLiteral("Data"),
            QStringLiteral("Ore"),         QStringLiteral("P/C"),       QStringLiteral("Sala"),
            QStringLiteral("Camera"),      QStringLiteral("Cameriere"), QStringLiteral("Coperti"),
            QStringLiteral("Riferimento"), QStringLiteral("Ditta"),     QStringLiteral("Codpag"),
            QStringLiteral("Totale"),      QStringLiteral("Sconto"),    QStringLiteral("Apagare"),
            QStringLiteral("Stato")};
}

void BoardGridModel::setRows(const QList<BoardRow>& rows) {
    beginResetModel();
    rows_ = rows;
    endResetModel();
}

int BoardGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int BoardGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant BoardGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size()) {
        return {};
    }
    const BoardRow& row = rows_.at(index.row());
    switch (role) {
    case Qt::TextAlignmentRole:
        switch (index.column()) {
        case Id:
        case Covers:
        case Total:
        case Discount:
        case ToPay:
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        case Meal:
            return QVariant::fromValue(Qt::AlignCenter);
        default:
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        }
    case Qt::ForegroundRole:
        // Bills still being served stand out from the closed ones.
        if (row.state.isEmpty()) {
            return QColor(0, 0, 0);
        }
        return billstate::fromStored(row.state) == BillState::Documented ? QColor(90, 90, 90)
                                                                         : QVariant();
    case Qt::BackgroundRole:
        switch (billstate::fromStored(row.state)) {
        case BillState::PreBilled:
            return QColor(255, 244, 200);
        case BillState::ChargedToRoom:
            return QColor(222, 236, 255);
        case BillState::Open:
        case BillState::Documented:
            break;
        }
        return {};
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole: // a reference or company cut by its column shows whole
        break;
    default:
        return {};
    }
    switch (index.column()) {
    case Id:
        return row.id;
    case Table:
        return row.table;
    case Date:
        return row.date.toString(QStringLiteral("dd/MM/yyyy"));
    case Time:
        return row.time;
    case Meal:
        return row.lunchOrDinner;
    case Hall:
        return row.hall;
    case Room:
        return row.room;
    case Waiter:
        return row.waiter;
    case Covers:
        return row.covers;
    case Reference:
        return row.reference;
    case Company:
        return row.company;
    case Payment:
        return row.payment;
    case Total:
        return input::formatAmount(row.total);
    case Discount:
        return input::formatAmount(row.discount);
    case ToPay:
        return input::formatAmount(row.toPay);
    case State:
        return row.state.isEmpty() ? QStringLiteral("APERTO") : row.state;
    default:
        return {};
    }
}

QVariant BoardGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    return captions().value(section);
}

BoardWindow::BoardWindow(std::unique_ptr<BoardScreen> screen, RunContext& run, QWidget* parent)
    : QWidget(parent), screen_(std::move(screen)), run_(run) {
    SetWindowTitle(this, BoardScreen::title());
    safely(run_, BoardScreen::title(), [this] { screen_->loadHalls(); });
    // A field left: the screen's rule, then the filters as it made them.
    binder_ = new FieldBinder(this, [this](const std::function<void()>& left) {
        left();
        binder_->show();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buildFilters());
    layout->addWidget(buildGrid(), 1);
    layout->addLayout(buildCommands());
    addKey(QKeySequence(Qt::Key_F11), [this] {
        if (screen_->toggleTestFilter()) {
            showTestFilter();
        }
    });
    // The filters start as the screen sets them, before the first extraction reads them.
    binder_->show();
    showTestFilter();
    command(QStringLiteral("Estrai"), [this] { screen_->extract(); });
    hall_->setFocus();
}

BoardWindow::~BoardWindow() = default;

void BoardWindow::declareFilters() {
    BoardScreen& s = *screen_;
    const int letter = fontMetrics().horizontalAdvance(QLatin1Char('M'));
    hall_ = new QComboBox(this);
    hall_->addItem(QStringLiteral("(tutte)"), QString());
    for (const auto& [code, description] : s.halls()) {
        hall_->addItem(code + QStringLiteral(" - ") + description, code);
    }
    binder_->choice(
        hall_, [this] { return qMax(0, hall_->findData(screen_->hall)); },
        [this](int index) { screen_->hall = hall_->itemData(index).toString(); });
    from_ = new QLineEdit(this);
    to_ = new QLineEdit(this);
    binder_->date(from_, &s.fromDate, [this] { return run_.WorkingYear; });
    binder_->date(to_, &s.toDate, [this] { return run_.WorkingYear; });
    from_->setFixedWidth(letter * 8);
    to_->setFixedWidth(letter * 8);
    state_ = new QComboBox(this);
    state_->addItems(BoardScreen::stateChoices());
    binder_->choice(
        state_, [&s] { return s.stateIndex; }, [&s](int index) { s.stateIndex = index; });
    test_ = new QComboBox(this);
    test_->addItems(BoardScreen::testChoices());
    binder_->choice(
        test_, [&s] { return s.testIndex; }, [&s](int index) { s.testIndex = index; });
    table_ = lineEdit(this, 10, 0);
    table_->setFixedWidth(letter * 6);
    binder_->text(table_, &s.table).onLeft([this] { screen_->tableLeft(); });
    reference_ = lineEdit(this, 50, 0);
    binder_->text(reference_, &s.reference);
    customer_ = lineEdit(this, 8, 0);
    customer_->setFixedWidth(letter * 7);
    // Only a customer typed anew is looked up for its company.
    binder_->text(customer_, &s.customer)
        .leftWhen([this](QEvent*) { return customer_->text() != screen_->customer; })
        .onLeft(
            [this] { command(QStringLiteral("Cliente"), [this] { screen_->customerLeft(); }); });
    company_ = new QLabel(this);
    company_->setMinimumWidth(letter * 16);
    binder_->label(company_, [this] { return screen_->customerName(); });
}

QGridLayout* BoardWindow::buildFilters() {
    declareFilters();
    const int letter = fontMetrics().horizontalAdvance(QLatin1Char('M'));
    auto* findCustomer = lookupButton(QStringLiteral("Cerca Cliente:"), this);
    findCustomer->setFixedWidth(letter * 2);
    auto* extract = commandButton(QStringLiteral("&Estrai"), this);
    extract->setToolTip(QStringLiteral("Estrai i conti (F5)"));

    auto* filters = new QGridLayout;
    filters->setHorizontalSpacing(8);
    filters->addWidget(captionFor(QStringLiteral("Sala:"), hall_, this), 0, 0);
    filters->addWidget(hall_, 0, 1);
    filters->addWidget(captionFor(QStringLiteral("Da Data:"), from_, this), 0, 2);
    filters->addWidget(from_, 0, 3);
    filters->addWidget(captionFor(QStringLiteral("A data:"), to_, this), 0, 4);
    filters->addWidget(to_, 0, 5);
    filters->addWidget(captionFor(QStringLiteral("Stato:"), state_, this), 0, 6);
    filters->addWidget(state_, 0, 7);
    testCaption_ = captionFor(QStringLiteral("Test"), test_, this);
    filters->addWidget(testCaption_, 0, 8);
    filters->addWidget(test_, 0, 9);
    filters->addWidget(captionFor(QStringLiteral("Tavolo:"), table_, this), 1, 0);
    filters->addWidget(table_, 1, 1, Qt::AlignLeft);
    filters->addWidget(captionFor(QStringLiteral("Riferimento:"), reference_, this), 1, 2);
    filters->addWidget(reference_, 1, 3, 1, 3);
    filters->addWidget(captionFor(QStringLiteral("Cliente:"), customer_, this), 1, 6);
    auto* customerRow = new QHBoxLayout;
    customerRow->addWidget(customer_);
    customerRow->addWidget(findCustomer);
    customerRow->addWidget(company_, 1);
    filters->addLayout(customerRow, 1, 7, 1, 3);
    filters->setColumnStretch(10, 1);
    filters->addWidget(extract, 0, 11, 2, 1);

    bindButton(extract, QStringLiteral("Estrai"), &BoardScreen::extract);
    bindButton(findCustomer, QStringLiteral("CercaCliente"), &BoardScreen::searchCustomer);
    addKey(QKeySequence(Qt::Key_F5), [extract] { extract->click(); });
    // Choosing a hall, a state or the test bills lists again at once.
    for (QComboBox* choice : {hall_, state_, test_}) {
        connect(choice, &QComboBox::activated, this,
                [this] { command(QStringLiteral("Estrai"), [this] { screen_->extract(); }); });
    }
    return filters;
}

QTableView* BoardWindow::buildGrid() {
    grid_ = new QTableView(this);
    model_ = new BoardGridModel(grid_);
    grid_->setModel(model_);
    setUpListGrid(grid_, QStringLiteral("Conti"));
    const int digit = grid_->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    QHeaderView* header = grid_->horizontalHeader();
    const int width = sizeListColumns(grid_, BoardGridModel::captions(), kWidths);
    // The two free texts share whatever room the window has.
    header->setSectionResizeMode(Reference, QHeaderView::Stretch);
    header->setSectionResizeMode(Company, QHeaderView::Stretch);
    grid_->setMinimumSize(qMin(width, digit * 110), grid_->fontMetrics().height() * 12);
    grid_->installEventFilter(this);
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
    auto* terminal = commandButton(QStringLiteral("Ter&minale"), this);
    auto* transfer = commandButton(QStringLiteral("Tras&ferimento archivio"), this);
    auto* close = commandButton(QStringLiteral("&Uscita"), this);
    reopen->setVisible(s.reopenAvailable());
    transfer->setVisible(s.transferAvailable());
    auto* count = new QLabel(this);
    binder_->label(count, [this] {
        const auto listed = screen_->rows().size();
        return listed == 1 ? QStringLiteral("1 conto") : QStringLiteral("%1 conti").arg(listed);
    });

    auto* commands = new QHBoxLayout;
    for (QPushButton* b : {newBill, newAndServe, manage, remove, reopen, totals, print}) {
        commands->addWidget(b);
    }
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
    bindButton(terminal, QStringLiteral("Terminale"), &BoardScreen::startTerminal);
    bindButton(transfer, QStringLiteral("Trasferimento"), &BoardScreen::transfer);
    connect(close, &QPushButton::clicked, this, [this] {
        // Inside the main window the frame around the board closes with it.
        if (parentWidget() != nullptr && parentWidget()->inherits("QMdiSubWindow")) {
            parentWidget()->close();
        } else {
            QWidget::close();
        }
    });
    addKey(QKeySequence(Qt::Key_F2), [newAndServe] { newAndServe->click(); });
    addKey(QKeySequence(Qt::Key_F3), [manage] { manage->click(); });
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
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, std::move(action));
}

bool BoardWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() == Qt::NoModifier) {
            command(QStringLiteral("Gestisci"), [this] { screen_->manage(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void BoardWindow::command(const QString& procName, const std::function<void()>& action) {
    binder_->read();
    safely(run_, procName, action);
    showRows();
}

void BoardWindow::showRows() {
    binder_->show();
    const BoardScreen& s = *screen_;
    const QSignalBlocker quiet(grid_->selectionModel());
    model_->setRows(s.rows());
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
