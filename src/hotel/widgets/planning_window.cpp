/*
 * Shows a week's room planning. A table model turns the screen's grid into one room column
 * followed by one column per day, and the window surrounds it with the week caption, the
 * navigation, the date entry, a colour legend and commands. Every command runs a screen action
 * inside safely and then redraws the date, the caption, the police note and the grid from the
 * screen. The grid's current cell is passed back to the screen as the selection, and changes to
 * the booking tables made elsewhere refresh the screen and redraw the grid. A registered opener
 * shows the window maximized inside the main window.
 */
#include "hotel/widgets/planning_window.h"

#include "frame/run_context.h"
#include "frame/widgets/change_following.h"
#include "frame/widgets/field_rules.h"
#include "frame/widgets/frame_screens.h"
#include "frame/widgets/main_window.h"
#include "hotel/planning_screen.h"

#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora {

namespace {

const QString kCaptionRoom = QStringLiteral("Camera");
// Room codes are at most 10 characters; a day shows 20 characters of a
// guest's name (upper case, as names are kept), and the week still fits a
// screen of 1366 points.
constexpr int kRoomCharacters = 8;
const QString kDaySample = QStringLiteral("ROSSI MARIA GIOVANNA");
// The cell's margins around its text.
constexpr int kCellPadding = 12;

// The cells keep their own colours and text when chosen: only a frame marks
// the choice (the style's selection colours would hide a booked night).
class ChosenCellFrame : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Paints the cell with its selection and focus states cleared, so its own background and
    // foreground stay visible, then draws a 2-pixel dark frame inset by one pixel if it is
    // selected.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem plain(option);
        plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        QStyledItemDelegate::paint(painter, plain, index);
        if (option.state & QStyle::State_Selected) {
            painter->save();
            painter->setPen(QPen(QColor(0x20, 0x20, 0x20), 2));
            painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
            painter->restore();
        }
    }
};

// Gives the "#rrggbb" form that the legend's style sheet expects.
QString colourName(const QColor& colour) {
    return colour.name(QColor::HexRgb);
}

} // namespace

// ---- The model

void PlanningGridModel::setGrid(const planning::Grid& grid) {
    // A full reset replaces the whole grid, so views lose their current index; showGrid sets it
    // again afterwards.
    beginResetModel();
    grid_ = grid;
    endResetModel();
}

int PlanningGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(grid_.rooms.size());
}

// Column 0 is the room and columns 1 to kDays are the days.
int PlanningGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : planning::kDays + 1;
}

QVariant PlanningGridModel::data(const QModelIndex& index, int role) const {
    // Invalid indexes and rows beyond the grid's rooms give an empty value.
    if (!index.isValid() || index.row() >= grid_.rooms.size()) {
        return {};
    }
    if (index.column() == 0) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return grid_.rooms.at(index.row());
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::AlignCenter);
        default:
            return {};
        }
    }
    // Day columns are shifted by one against the grid's days: column 3 reads day index 2.
    const planning::Cell& cell = grid_.cell(index.row(), index.column() - 1);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        // Guest and reference; the booking's number is in the tooltip.
        return cell.shown();
    case Qt::BackgroundRole:
        return cell.background;
    case Qt::ForegroundRole:
        return cell.foreground;
    case Qt::FontRole:
        if (cell.bold) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::ToolTipRole:
        // A cell whose booking id is 0 gets no tooltip.
        if (cell.bookingId == 0) {
            return {};
        }
        // The whole of the guest and reference the cell may cut.
        return cell.shown() + QLatin1Char('\n') +
               QStringLiteral("Prenotazione n. %1").arg(cell.bookingId) +
               (cell.tooltip.isEmpty() ? QString() : QLatin1Char('\n') + cell.tooltip);
    // Lets callers read the booking id straight from an index.
    case BookingIdRole:
        return cell.bookingId;
    default:
        return {};
    }
}

QVariant PlanningGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (section == 0) {
        return kCaptionRoom;
    }
    // There are no day headings past the last day, nor before a week is loaded (Monday still
    // invalid).
    if (section > planning::kDays || !grid_.week.monday.isValid()) {
        return {};
    }
    // The day's name over its date.
    const QString heading = grid_.week.heading(section - 1);
    // The heading is split at character 10: the first ten characters, trimmed, go on one line and
    // the rest goes below, so a day name padded to 10 characters stands over its date.
    return heading.left(10).trimmed() + QLatin1Char('\n') + heading.mid(10);
}

// ---- The window

PlanningWindow::PlanningWindow(std::unique_ptr<PlanningScreen> screen, RunContext& run,
                               QWidget* parent)
    : QWidget(parent), screen_(std::move(screen)), run_(run) {
    // Builds the top row, the grid, the legend and the commands and wires them to screen actions;
    // the screen is opened last, so the first redraw finds every widget built.
    SetWindowTitle(this, PlanningScreen::title());
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    caption_ = new QLabel(this);
    caption_->setAccessibleName(QStringLiteral("Settimana"));
    QFont large = caption_->font();
    large.setBold(true);
    large.setPointSizeF(large.pointSizeF() * 1.2);
    caption_->setFont(large);
    auto* previous = commandButton(QStringLiteral("<< Settimana &precedente"), this);
    auto* next = commandButton(QStringLiteral("Settimana &successiva >>"), this);
    date_ = lineEdit(this, 10, 11);
    date_->setAccessibleName(QStringLiteral("Vai alla data:"));
    auto* pickDay = lookupButton(QStringLiteral("Seleziona Giorno"), this);
    pickDay->setToolTip(QStringLiteral("Seleziona Giorno"));
    pickDay->setFixedWidth(widthFor(pickDay, 3));
    auto* refresh = commandButton(QStringLiteral("&Aggiorna"), this);
    refresh->setToolTip(QStringLiteral("Rilegge la settimana (F5)"));
    top->addWidget(caption_);
    policeNote_ = new QLabel(this);
    policeNote_->setAccessibleName(QStringLiteral("Schedine Alloggiati"));
    policeNote_->setStyleSheet(QStringLiteral("color: #b00000;"));
    top->addSpacing(widthFor(this, 4));
    top->addWidget(policeNote_);
    top->addStretch();
    top->addWidget(previous);
    top->addWidget(next);
    top->addSpacing(widthFor(this, 2));
    top->addWidget(captionFor(QStringLiteral("&Vai alla data:"), date_, this));
    top->addWidget(date_);
    top->addWidget(pickDay);
    layout->addLayout(top);

    grid_ = new QTableView(this);
    model_ = new PlanningGridModel(grid_);
    grid_->setModel(model_);
    grid_->setAccessibleName(QStringLiteral("Planning"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->setWordWrap(false);
    grid_->setTextElideMode(Qt::ElideRight);
    grid_->verticalHeader()->setVisible(false);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 10);
    grid_->setStyleSheet(QStringLiteral("QTableView { gridline-color: #b0b0b0; }"));
    grid_->setItemDelegate(new ChosenCellFrame(grid_));
    QHeaderView* header = grid_->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignCenter);
    header->setMinimumSectionSize(widthFor(grid_, 6));
    // The room column keeps a fixed width of kRoomCharacters characters, while the day columns
    // stretch to share the rest.
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    header->resizeSection(0, widthFor(grid_, kRoomCharacters));
    for (int day = 1; day <= planning::kDays; ++day) {
        header->setSectionResizeMode(day, QHeaderView::Stretch);
    }
    // The minimum width fits the room column, kDays days each as wide as the sample name plus
    // padding, the vertical scroll bar and 2 more pixels; the minimum height is 16 text lines.
    const int dayWidth = grid_->fontMetrics().horizontalAdvance(kDaySample) + kCellPadding;
    grid_->setMinimumSize(widthFor(grid_, kRoomCharacters) + dayWidth * planning::kDays +
                              grid_->verticalScrollBar()->sizeHint().width() + 2,
                          grid_->fontMetrics().height() * 16);
    layout->addWidget(grid_, 1);

    layout->addWidget(legend());

    auto* commands = new QHBoxLayout;
    auto* bookings = commandButton(QStringLiteral("P&renotazioni"), this);
    bookings->setToolTip(QStringLiteral("Apre la prenotazione del giorno scelto"));
    auto* guests = commandButton(QStringLiteral("Anagrafica &Ospiti"), this);
    auto* print = commandButton(QStringLiteral("S&tampa il foglio corrente"), this);
    auto* close = commandButton(QStringLiteral("&Uscita"), this);
    commands->addWidget(refresh);
    commands->addWidget(bookings);
    commands->addWidget(guests);
    commands->addWidget(print);
    commands->addStretch();
    commands->addWidget(close);
    layout->addLayout(commands);

    connect(previous, &QPushButton::clicked, this, [this] {
        command(QStringLiteral("SettimanaPrecedente"), [this] { screen_->previousWeek(); });
    });
    connect(next, &QPushButton::clicked, this, [this] {
        command(QStringLiteral("SettimanaSuccessiva"), [this] { screen_->nextWeek(); });
    });
    connect(refresh, &QPushButton::clicked, this,
            [this] { command(QStringLiteral("Aggiorna"), [this] { screen_->refresh(); }); });
    connect(pickDay, &QPushButton::clicked, this,
            [this] { command(QStringLiteral("SelezionaGiorno"), [this] { screen_->pickDay(); }); });
    // A date typed and left (or Enter) goes to its week.
    connect(date_, &QLineEdit::editingFinished, this, [this] {
        // Leaving the field with the date unchanged does nothing, so moving focus away does not
        // reload the week.
        if (date_->text() == screen_->dateText) {
            return;
        }
        command(QStringLiteral("VaiAllaData"), [this] {
            screen_->dateText = date_->text();
            screen_->goToDate();
        });
    });
    connect(bookings, &QPushButton::clicked, this, [this] {
        command(QStringLiteral("Prenotazioni"), [this] { screen_->openSelected(); });
    });
    connect(print, &QPushButton::clicked, this,
            [this] { command(QStringLiteral("StampaFoglio"), [this] { screen_->print(); }); });
    connect(guests, &QPushButton::clicked, this, [this] {
        command(QStringLiteral("AnagraficaOspiti"), [this] { screen_->guestRegistry(); });
    });
    // A double click on the room column does nothing; on a day cell it opens that room's day,
    // whose index is the column minus one.
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.column() < 1) {
            return;
        }
        command(QStringLiteral("Prenotazioni"),
                [this, index] { screen_->openDay(index.row(), index.column() - 1); });
    });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // Every move of the current cell reaches the screen; a cell in the room column
                // passes day -1.
                screen_->select(current.row(), current.column() - 1);
            });
    connect(close, &QPushButton::clicked, this, [this] { closeWindow(this); });
    // Each shortcut works while focus is anywhere inside this window and clicks its button, so the
    // key and the button run the same command.
    auto key = [this](const QKeySequence& sequence, std::function<void()> action) {
        auto* shortcut = new QShortcut(sequence, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, std::move(action));
    };
    key(QKeySequence(Qt::Key_PageUp), [previous] { previous->click(); });
    key(QKeySequence(Qt::Key_PageDown), [next] { next->click(); });
    key(QKeySequence(Qt::Key_F5), [refresh] { refresh->click(); });

    // Opening goes through command, so the date and the grid are shown as soon as the screen is
    // loaded.
    command(PlanningScreen::title(), [this] { screen_->open(); });
    // Stays booked, moved or closed at other workstations show by themselves.
    followChanges(this, run_,
                  {QStringLiteral("alb_prenotazioni"), QStringLiteral("alb_prenotazionisoggetti"),
                   QStringLiteral("tabfat01"), QStringLiteral("alloggiati_invii"),
                   QStringLiteral("albergo_clienti")},
                  grid_, [this] {
                      // A change seen elsewhere calls showGrid rather than showWeek, so a date
                      // being typed in the field is not overwritten.
                      screen_->refresh();
                      showGrid();
                  });
    grid_->setFocus();
}

PlanningWindow::~PlanningWindow() = default;

// Builds one sample label per room type, coloured by typeColour for 1 to 6 places, followed by the
// not-ready and arrived samples.
QWidget* PlanningWindow::legend() {
    auto* box = new QWidget(this);
    box->setAccessibleName(QStringLiteral("Legenda"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto sample = [&](const QString& caption, const QColor& background, const QColor& text,
                      bool bold) {
        auto* label = new QLabel(caption, box);
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumWidth(widthFor(label, 12));
        label->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; padding: 3px 8px; "
                                            "border: 1px solid #909090; font-weight: %3; }")
                                 .arg(colourName(background), colourName(text),
                                      bold ? QStringLiteral("bold") : QStringLiteral("normal")));
        row->addWidget(label);
    };
    const QStringList types{QStringLiteral("Singola"),   QStringLiteral("Matrimoniale"),
                            QStringLiteral("Doppia"),    QStringLiteral("Tripla"),
                            QStringLiteral("Quadrupla"), QStringLiteral("Quintupla +")};
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    // The count of places is the type's position plus one: "Tripla" is fourth in the list, so it
    // shows typeColour(4).
    for (int posti = 1; posti <= types.size(); ++posti) {
        sample(types.at(posti - 1), planning::typeColour(posti), black, false);
    }
    sample(QStringLiteral("Non pronta"), planning::notReadyColour(), white, false);
    sample(QStringLiteral("Arrivato"), white, black, true);
    row->addStretch();
    return box;
}

// Every action is followed by showWeek, so the date field follows the screen even when the action
// moved to another week.
void PlanningWindow::command(const QString& procName, const std::function<void()>& action) {
    safely(run_, procName, action);
    showWeek();
}

void PlanningWindow::showWeek() {
    date_->setText(screen_->dateText);
    showGrid();
}

void PlanningWindow::showGrid() {
    const PlanningScreen& s = *screen_;
    caption_->setText(s.caption());
    policeNote_->setText(s.policeNote());
    // The selection model's signals are blocked while the grid is replaced and the current cell
    // restored, so select is not called back with the reset's positions.
    const QSignalBlocker quiet(grid_->selectionModel());
    model_->setGrid(s.grid());
    // A selected row below zero means nothing is chosen, and no current cell is set.
    if (s.selectedRow() >= 0) {
        grid_->setCurrentIndex(model_->index(s.selectedRow(), s.selectedDay() + 1));
    }
}

void registerPlanningScreen(MainWindow& window, RunContext& run) {
    window.registerOpener(commands::kPlanning, [&run](MainWindow& w) {
        safely(run, PlanningScreen::title(), [&] {
            // The window is created without a parent and has one only if showChild gives it one,
            // hence the null check below.
            auto* planning = new PlanningWindow(std::make_unique<PlanningScreen>(run), run);
            w.showChild(planning);
            // The hotel's working view: the whole of the main window.
            if (planning->parentWidget() != nullptr) {
                planning->parentWidget()->showMaximized();
            }
        });
    });
}

} // namespace velmora
