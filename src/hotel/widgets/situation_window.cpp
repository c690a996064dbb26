#include "hotel/widgets/situation_window.h"

#include "frame/input_rules.h"
#include "frame/run_context.h"
#include "frame/widgets/field_rules.h"
#include "frame/widgets/frame_screens.h"
#include "frame/widgets/main_window.h"
#include "hotel/hotel_store.h"
#include "hotel/situation_screen.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora {

// ---- The model

SituationModel::SituationModel(SituationScreen& screen, QObject* parent)
    : QAbstractTableModel(parent), screen_(screen), cells_(readCells()) {}

QList<QStringList> SituationModel::readCells() const {
    QList<QStringList> cells;
    const int columns = static_cast<int>(SituationScreen::columns().size());
    for (int row = 0; row < screen_.rows().size(); ++row) {
        QStringList line;
        for (int column = 0; column < columns; ++column) {
            line << screen_.cell(row, column);
        }
        cells << line;
    }
    return cells;
}

void SituationModel::reload() {
    // The grid keeps its own copy: it shows the old rows until the reset begins.
    beginResetModel();
    cells_ = readCells();
    endResetModel();
}

int SituationModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(cells_.size());
}

int SituationModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(SituationScreen::columns().size());
}

QVariant SituationModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= cells_.size()) {
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        return cells_.at(index.row()).value(index.column());
    }
    // Counts and amounts to the right.
    if (role == Qt::TextAlignmentRole &&
        (index.column() == 2 || (index.column() >= 10 && index.column() <= 14))) {
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

QVariant SituationModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        return SituationScreen::columns().value(section);
    }
    return {};
}

// ---- The window

SituationWindow::SituationWindow(std::unique_ptr<SituationScreen> screen, RunContext& run,
                                 QWidget* parent)
    : QWidget(parent), screen_(std::move(screen)), run_(run) {
    SetWindowTitle(this, SituationScreen::title());
    auto* layout = new QVBoxLayout(this);
    auto* filters = new QGridLayout;
    from_ = lineEdit(this, 10, 11);
    from_->setAccessibleName(QStringLiteral("Da Data partenza:"));
    to_ = lineEdit(this, 10, 11);
    to_->setAccessibleName(QStringLiteral("A data partenza:"));
    room_ = new QComboBox(this);
    room_->setAccessibleName(QStringLiteral("Camera:"));
    room_->addItem(QString());
    room_->addItems(screen_->rooms());
    roomType_ = new QComboBox(this);
    roomType_->setAccessibleName(QStringLiteral("Tipo:"));
    roomType_->addItems(hotel::roomTypes());
    reference_ = lineEdit(this, 50, 16);
    reference_->setAccessibleName(QStringLiteral("Riferimento:"));
    company_ = lineEdit(this, 8, 9);
    company_->setAccessibleName(QStringLiteral("Cliente:"));
    companyName_ = new QLabel(this);
    auto* pickCompany = lookupButton(QStringLiteral("Cerca Cliente"), this);
    pickCompany->setMaximumWidth(32);
    guest_ = lineEdit(this, 9, 8);
    guest_->setAccessibleName(QStringLiteral("Ospite:"));
    guestName_ = new QLabel(this);
    auto* pickGuest = lookupButton(QStringLiteral("Cerca Ospite"), this);
    pickGuest->setMaximumWidth(32);
    state_ = new QComboBox(this);
    state_->setAccessibleName(QStringLiteral("Stato"));
    state_->addItems(SituationScreen::stateNames());
    state_->setCurrentIndex(screen_->state);
    test_ = new QComboBox(this);
    test_->setAccessibleName(QStringLiteral("Test"));
    test_->addItems(SituationScreen::testNames());
    test_->setCurrentIndex(screen_->test);

    filters->addWidget(captionFor(QStringLiteral("Da Data partenza:"), from_, this), 0, 0);
    filters->addWidget(from_, 0, 1);
    filters->addWidget(captionFor(QStringLiteral("A data partenza:"), to_, this), 0, 2);
    filters->addWidget(to_, 0, 3);
    filters->addWidget(captionFor(QStringLiteral("Camera:"), room_, this), 0, 4);
    filters->addWidget(room_, 0, 5);
    filters->addWidget(captionFor(QStringLiteral("Tipo:"), roomType_, this), 0, 6);
    filters->addWidget(roomType_, 0, 7);
    filters->addWidget(captionFor(QStringLiteral("Riferimento:"), reference_, this), 0, 8);
    filters->addWidget(reference_, 0, 9);
    auto holder = [this](std::initializer_list<QWidget*> widgets) {
        auto* box = new QWidget(this);
        auto* line = new QHBoxLayout(box);
        line->setContentsMargins(0, 0, 0, 0);
        for (QWidget* w : widgets) {
            line->addWidget(w);
        }
        return box;
    };
    filters->addWidget(captionFor(QStringLiteral("Cliente:"), company_, this), 1, 0);
    filters->addWidget(holder({company_, pickCompany, companyName_}), 1, 1, 1, 3);
    filters->addWidget(captionFor(QStringLiteral("Ospite:"), guest_, this), 1, 4);
    filters->addWidget(holder({guest_, pickGuest, guestName_}), 1, 5, 1, 3);
    filters->addWidget(holder({state_, test_}), 1, 8, 1, 2);
    layout->addLayout(filters);

    grid_ = new QTableView(this);
    model_ = new SituationModel(*screen_, grid_);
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
    connect(pickCompany, &QPushButton::clicked, this, [this] {
        command(QStringLiteral("CercaCliente"), [this] { screen_->pickCompany(); });
    });
    connect(pickGuest, &QPushButton::clicked, this,
            [this] { command(QStringLiteral("CercaOspite"), [this] { screen_->pickGuest(); }); });
    connect(company_, &QLineEdit::editingFinished, this,
            [this] { companyName_->setText(screen_->companyName()); });
    connect(guest_, &QLineEdit::editingFinished, this, [this] {
        readFilters();
        guestName_->setText(screen_->guestName());
    });
    connect(close, &QPushButton::clicked, this, [this] {
        if (parentWidget() != nullptr && parentWidget()->inherits("QMdiSubWindow")) {
            parentWidget()->close();
        } else {
            QWidget::close();
        }
    });
    showList();
}

SituationWindow::~SituationWindow() = default;

void SituationWindow::readFilters() {
    SituationScreen& s = *screen_;
    s.fromDate = from_->text();
    s.toDate = to_->text();
    s.room = room_->currentText();
    s.roomType = roomType_->currentIndex();
    s.reference = reference_->text();
    s.company = company_->text();
    s.guest = guest_->text();
    s.state = state_->currentIndex();
    s.test = test_->currentIndex();
}

void SituationWindow::command(const QString& procName, const std::function<void()>& action) {
    readFilters();
    const int row = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : -1;
    screen_->select(row);
    safely(run_, procName, action);
    showList();
}

void SituationWindow::showList() {
    const SituationScreen& s = *screen_;
    from_->setText(s.fromDate);
    to_->setText(s.toDate);
    company_->setText(s.company);
    companyName_->setText(s.companyName());
    guest_->setText(s.guest);
    guestName_->setText(s.guestName());
    model_->reload();
    grid_->resizeColumnsToContents();
    const QString note = s.listNote();
    totals_->setText(
        QStringLiteral("Totali:   Pernottamenti %1   Addebiti %2")
            .arg(input::formatAmount(s.staysTotal()), input::formatAmount(s.chargesTotal())) +
        (note.isEmpty() ? QString() : QStringLiteral("      ") + note));
}

void registerSituationScreen(MainWindow& window, RunContext& run, FileOpener& opener) {
    window.registerOpener(commands::kHotelSummary, [&run, &opener](MainWindow& w) {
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
