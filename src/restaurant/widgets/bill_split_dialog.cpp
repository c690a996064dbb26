/*
 * Drives the "Dividi conto" dialog over a BillSplitScreen. SplitLinesModel shows the screen's
 * lines and passes typed quantities in the Moving column to setMoving through a runner that wraps
 * each call in safely. A FieldBinder ties the covers field and the moving and kept total labels to
 * the screen. Commands from the buttons, from leaving the covers field and from the Space key go
 * through runCommand: it reads the fields, runs the command, resets the model and shows the fields
 * again. A grid edit instead emits dataChanged, which makes the binder show the totals again.
 */
#include "restaurant/widgets/bill_split_dialog.h"

#include "frame/widgets/field_binding.h"
#include "frame/widgets/field_rules.h"
#include "frame/widgets/frame_screens.h"
#include "restaurant/bill_split_screen.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora {

SplitLinesModel::SplitLinesModel(BillSplitScreen& screen,
                                 std::function<void(const std::function<void()>&)> run,
                                 QObject* parent)
    : QAbstractTableModel(parent), screen_(screen), run_(std::move(run)) {}

int SplitLinesModel::rowCount(const QModelIndex& parent) const {
    // A flat table: an index that has a parent gets no rows, and the row count is asked of the
    // screen on each call.
    return parent.isValid() ? 0 : screen_.count();
}

int SplitLinesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : BillSplitScreen::kColumns;
}

QVariant SplitLinesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        // Display and edit share cellText, so an editor opens holding the text the cell shows.
        return screen_.cellText(index.row(), index.column());
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(
            Qt::AlignVCenter |
            (BillSplitScreen::rightAligned(index.column()) ? Qt::AlignRight : Qt::AlignLeft));
    }
    return {};
}

QVariant SplitLinesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Sections beyond the screen's column count fall back to the base header, so headings() is
    // never indexed past its end.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole &&
        section < BillSplitScreen::kColumns) {
        return BillSplitScreen::headings().at(section);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags SplitLinesModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Only the quantity to move can be typed; every other column keeps the base flags.
    if (index.column() == BillSplitScreen::Moving) {
        f |= Qt::ItemIsEditable;
    }
    return f;
}

bool SplitLinesModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || index.column() != BillSplitScreen::Moving) {
        return false;
    }
    // The screen parses the typed text itself. dataChanged is emitted after the call, and the
    // dialog listens to it to show the totals again.
    run_([&] { screen_.setMoving(index.row(), value.toString()); });
    emit dataChanged(index, index);
    return true;
}

// Nothing happens between begin and end: the reset only makes views read counts and cells from the
// screen again after a command changed it.
void SplitLinesModel::reset() {
    beginResetModel();
    endResetModel();
}

BillSplitDialog::BillSplitDialog(BillSplitScreen& screen, RunContext& run, QWidget* parent)
    : QDialog(parent), screen_(screen), run_(run) {
    setWindowTitle(screen_.title());
    // Leaving a bound field runs its rule through runCommand, so the grid and labels follow what
    // the rule changed.
    binder_ = new FieldBinder(this, [this](const std::function<void()>& c) { runCommand(c); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("Quantità da spostare nel nuovo conto (Spazio: tutta la riga)"), this));
    model_ = new SplitLinesModel(
        screen_, [this](const std::function<void()>& c) { safely(run_, windowTitle(), c); }, this);
    grid_ = new QTableView(this);
    grid_->setModel(model_);
    grid_->setAccessibleName(QStringLiteral("Righe del conto"));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Any trigger starts editing, so typing a digit on a cell opens the editor with that digit.
    grid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grid_->horizontalHeader()->setSectionResizeMode(BillSplitScreen::Dish, QHeaderView::Stretch);
    grid_->verticalHeader()->setDefaultSectionSize(34);
    grid_->installEventFilter(this);
    layout->addWidget(grid_, 1);
    auto* form = new QFormLayout;
    covers_ = lineEdit(this, 3, 5);
    binder_->text(covers_, &screen_.covers).onLeft([this] { screen_.coversLeft(); });
    // The bill's cover count is put into the caption once, when the dialog is built.
    form->addRow(QStringLiteral("Coperti da spostare (su %1):").arg(screen_.billCovers()), covers_);
    auto* moving = new QLabel(this);
    moving->setAccessibleName(QStringLiteral("Nuovo conto"));
    binder_->label(moving, [this] { return screen_.movingTotalText(); });
    form->addRow(QStringLiteral("Nuovo conto:"), moving);
    auto* kept = new QLabel(this);
    kept->setAccessibleName(QStringLiteral("Resta nel conto"));
    binder_->label(kept, [this] { return screen_.keptTotalText(); });
    form->addRow(QStringLiteral("Resta nel conto:"), kept);
    layout->addLayout(form);
    auto* row = new QHBoxLayout;
    split_ = commandButton(QStringLiteral("&Dividi"), this);
    auto* cancel = commandButton(QStringLiteral("&Annulla"), this);
    row->addStretch();
    row->addWidget(split_);
    row->addWidget(cancel);
    layout->addLayout(row);
    connect(split_, &QPushButton::clicked, this, [this] {
        bool done = false;
        // The dialog closes only when split() returns true. If the command throws inside safely,
        // done stays false and the dialog stays open.
        runCommand([&] { done = screen_.split(); });
        if (done) {
            accept();
        }
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(model_, &QAbstractItemModel::dataChanged, this, [this] { binder_->show(); });
    binder_->show();
    // With at least one line, the current cell starts on the first row's quantity column, ready
    // for typing.
    if (screen_.count() > 0) {
        grid_->setCurrentIndex(model_->index(0, BillSplitScreen::Moving));
    }
    resize(720, 480);
}

// read() comes first so typed field values reach the screen before the command. The reset and
// show() afterwards display whatever the command changed.
void BillSplitDialog::runCommand(const std::function<void()>& command) {
    binder_->read();
    safely(run_, windowTitle(), command);
    model_->reset();
    binder_->show();
}

bool BillSplitDialog::eventFilter(QObject* watched, QEvent* event) {
    // Space on any current cell moves or clears the whole row's quantity. Returning true keeps the
    // key from reaching the view, where it could start an edit.
    if (watched == grid_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space && grid_->currentIndex().isValid()) {
        const int row = grid_->currentIndex().row();
        runCommand([&] { screen_.toggleWhole(row); });
        // The model reset drops the current index, so it is set again on the same row's quantity
        // column.
        grid_->setCurrentIndex(model_->index(row, BillSplitScreen::Moving));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace velmora
