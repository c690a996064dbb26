/*
 * Lets the operator arrange a hall's tables on a snapping grid, by mouse or by keys, over a
 * DiningLayoutScreen that holds the tables, the current one and the undo state. Each
 * LayoutTableItem only reads its table by index and reports presses and drops; the window turns
 * those, the arrow keys, the shape choice and the buttons into screen calls through runCommand.
 * After every command the whole scene is cleared and rebuilt from the screen, so the items never
 * hold state of their own. registerDiningLayoutScreen opens the screen for the requested hall,
 * runs the window modally, and reports true when screen.modified() is false after it closes.
 */
#include "restaurant/widgets/dining_layout_window.h"

#include "frame/widgets/field_rules.h"
#include "frame/widgets/frame_screens.h"
#include "frame/widgets/qt_dialogs.h"
#include "restaurant/dining_layout_screen.h"

#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

// The combo's index is the index in this list, so both must keep the same order.
const QList<TableShape> kShapes{TableShape::Round, TableShape::Square, TableShape::Long};

// The grid drawn under the tables: a line every five steps.
QPixmap gridTile() {
    // A tile five snap steps wide, repeated as the background, draws a line every five steps.
    const int side = dininglayout::kSnap * 5;
    QPixmap tile(side, side);
    tile.fill(QColor(0xfc, 0xfb, 0xf7));
    QPainter p(&tile);
    p.setPen(QColor(0xe2, 0xdf, 0xd6));
    p.drawLine(0, 0, side, 0);
    p.drawLine(0, 0, 0, side);
    return tile;
}

} // namespace

LayoutTableItem::LayoutTableItem(int index, const DiningLayoutScreen& screen)
    : index_(index), screen_(screen) {
    // The index must be valid in tables(); draw builds new items each time, so indexes do not
    // outlive a change in the tables.
    const auto& t = screen_.tables().at(index_);
    setPos(t.place);
    // ItemSendsGeometryChanges is needed for itemChange to receive ItemPositionChange and snap the
    // drag.
    setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges);
    setToolTip(QStringLiteral("Tavolo %1, %2").arg(t.code, dininglayout::shapeName(t.shape)));
    setCursor(Qt::OpenHandCursor);
}

QRectF LayoutTableItem::boundingRect() const {
    // Padded by 4 on each side, so the outline drawn 2 pixels in, up to 4 wide for the current
    // table, stays inside the area Qt repaints.
    return QRectF(QPointF(0, 0), dininglayout::tableSize(screen_.tables().at(index_).shape))
        .adjusted(-4, -4, 4, 4);
}

void LayoutTableItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    const auto& t = screen_.tables().at(index_);
    const QRectF box(QPointF(0, 0), dininglayout::tableSize(t.shape));
    painter->setRenderHint(QPainter::Antialiasing);
    // The current table is drawn filled yellow with a thick blue outline; the others light blue
    // with a thin grey one.
    const bool current = index_ == screen_.current();
    painter->setBrush(current ? QColor(0xff, 0xe9, 0xa8) : QColor(0xe6, 0xee, 0xf7));
    painter->setPen(current ? QPen(QColor(0x10, 0x3c, 0x9c), 4) : QPen(Qt::darkGray, 1.5));
    if (t.shape == TableShape::Round) {
        painter->drawEllipse(box.adjusted(2, 2, -2, -2));
    } else {
        painter->drawRoundedRect(box.adjusted(2, 2, -2, -2), 8, 8);
    }
    QFont big = painter->font();
    big.setPointSizeF(15);
    big.setBold(true);
    painter->setFont(big);
    painter->setPen(Qt::black);
    // The code sits in the box with 24 pixels cut from its bottom, the seats in the box with 40
    // cut from its top, so the two do not overlap.
    painter->drawText(box.adjusted(0, 0, 0, -24), Qt::AlignCenter, t.code);
    QFont small = painter->font();
    small.setPointSizeF(9);
    small.setBold(false);
    painter->setFont(small);
    // A table with no seats shows no second line.
    painter->drawText(box.adjusted(0, 40, 0, 0), Qt::AlignCenter,
                      t.seats > 0 ? QStringLiteral("%1 posti").arg(t.seats) : QString());
}

QVariant LayoutTableItem::itemChange(GraphicsItemChange change, const QVariant& value) {
    if (change == ItemPositionChange) {
        // Every position the drag proposes is rounded to the grid before the item moves.
        return QPointF(dininglayout::snapped(value.toPointF().toPoint()));
    }
    return QGraphicsObject::itemChange(change, value);
}

void LayoutTableItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    // Emitted before the base handler, so the table is already current when the drag starts.
    emit pressed(index_);
    QGraphicsObject::mousePressEvent(event);
}

void LayoutTableItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    QGraphicsObject::mouseReleaseEvent(event);
    // Emitted after the base handler, so pos() is the final snapped position.
    emit dropped(index_, pos().toPoint());
}

DiningLayoutWindow::DiningLayoutWindow(DiningLayoutScreen& screen, RunContext& run, QWidget* parent)
    : QDialog(parent), screen_(screen), run_(run) {
    setWindowTitle(screen_.title());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Trascinare i tavoli, o spostare il tavolo scelto "
                                                "con le frecce; Ctrl+Z annulla l'ultimo "
                                                "spostamento."),
                                 this));
    scene_ = new QGraphicsScene(this);
    view_ = new QGraphicsView(scene_, this);
    view_->setAccessibleName(QStringLiteral("Disposizione dei tavoli"));
    view_->setBackgroundBrush(gridTile());
    view_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Strong focus lets the view receive the arrow keys that eventFilter turns into moves.
    view_->setFocusPolicy(Qt::StrongFocus);
    view_->installEventFilter(this);
    layout->addWidget(view_, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Forma:"), this));
    shape_ = new QComboBox(this);
    shape_->setAccessibleName(QStringLiteral("Forma"));
    for (const TableShape s : kShapes) {
        shape_->addItem(dininglayout::shapeName(s));
    }
    // activated fires only on the operator's choice, so draw's setCurrentIndex does not call
    // setShape again.
    connect(shape_, &QComboBox::activated, this, [this](int index) {
        runCommand([this, index] { screen_.setShape(kShapes.value(index)); });
    });
    row->addWidget(shape_);
    row->addStretch();
    undo_ = commandButton(QStringLiteral("Annulla &spostamento"), this);
    // Ctrl+Z presses this button.
    undo_->setShortcut(QKeySequence::Undo);
    save_ = commandButton(QStringLiteral("&Salva"), this);
    auto* exit = commandButton(QStringLiteral("&Uscita"), this);
    row->addWidget(undo_);
    row->addWidget(save_);
    row->addWidget(exit);
    layout->addLayout(row);
    connect(undo_, &QPushButton::clicked, this, [this] { runCommand([this] { screen_.undo(); }); });
    connect(save_, &QPushButton::clicked, this, [this] { runCommand([this] { screen_.save(); }); });
    connect(exit, &QPushButton::clicked, this, &DiningLayoutWindow::reject);
    draw();
    resize(1200, 800);
    CenterWindow(this);
    view_->setFocus();
}

QPushButton* DiningLayoutWindow::command(const QString& caption) const {
    // Looks up a button by accessible name; nullptr when none matches.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        if (b->accessibleName() == caption) {
            return b;
        }
    }
    return nullptr;
}

void DiningLayoutWindow::draw() {
    // Deletes every item, including any whose signal is being handled; hence the queued call for
    // dropped.
    scene_->clear();
    for (int i = 0; i < screen_.tables().size(); ++i) {
        auto* item = new LayoutTableItem(i, screen_);
        // The table being moved is drawn over its neighbours.
        item->setZValue(i == screen_.current() ? 1 : 0);
        connect(item, &LayoutTableItem::pressed, this, [this, item](int index) {
            screen_.setCurrent(index);
            // Raised to 2, above even the table that was current, which draw left at 1.
            item->setZValue(2);
            scene_->update();
            shape_->setCurrentIndex(
                static_cast<int>(kShapes.indexOf(screen_.tables().at(index).shape)));
        });
        connect(item, &LayoutTableItem::dropped, this, [this](int index, QPoint place) {
            // Drawn again once the mouse is done with the item.
            QMetaObject::invokeMethod(
                this, [this, index, place] { runCommand([&] { screen_.place(index, place); }); },
                Qt::QueuedConnection);
        });
        scene_->addItem(item);
    }
    const QRectF all = scene_->itemsBoundingRect();
    // The scene reaches 200 past the furthest table and is at least 1000 by 700, so there is room
    // to drag a table further out.
    scene_->setSceneRect(
        QRectF(0, 0, std::max(all.right() + 200, 1000.0), std::max(all.bottom() + 200, 700.0)));
    if (screen_.current() >= 0) {
        shape_->setCurrentIndex(
            static_cast<int>(kShapes.indexOf(screen_.tables().at(screen_.current()).shape)));
    }
    // Undo is available only when the screen has a move to take back.
    undo_->setEnabled(screen_.canUndo());
}

void DiningLayoutWindow::runCommand(const std::function<void()>& command) {
    // Every command redraws and returns the focus to the view, so the arrow keys keep working
    // after a button click.
    safely(run_, QStringLiteral("DisposizioneTavoli"), command);
    draw();
    view_->setFocus();
}

void DiningLayoutWindow::reject() {
    // Esc, the window's close and Uscita all come through reject, so the screen is always told it
    // is being left.
    safely(run_, QStringLiteral("DisposizioneTavoli"), [this] { screen_.leave(); });
    QDialog::reject();
}

bool DiningLayoutWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Shift moves five steps, otherwise one.
        const int step = key->modifiers().testFlag(Qt::ShiftModifier) ? 5 : 1;
        QPoint by;
        switch (key->key()) {
        case Qt::Key_Left:
            by = QPoint(-step, 0);
            break;
        case Qt::Key_Right:
            by = QPoint(step, 0);
            break;
        case Qt::Key_Up:
            by = QPoint(0, -step);
            break;
        case Qt::Key_Down:
            by = QPoint(0, step);
            break;
        case Qt::Key_Tab:
            runCommand([this] {
                // Tab cycles the current table and wraps: with 4 tables, current 3 gives 0, and a
                // current of -1 gives 0.
                screen_.setCurrent((screen_.current() + 1) % int(screen_.tables().size()));
            });
            return true;
        default:
            // Other keys go on to the view.
            return false;
        }
        runCommand([this, by] { screen_.nudge(by.x(), by.y()); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void registerDiningLayoutScreen(QtDialogs& dialogs, RunContext& run) {
    dialogs.registerScreen<DiningLayoutRequest>(
        [&run](const DiningLayoutRequest& request, QWidget* parent) {
            bool saved = false;
            safely(run, QStringLiteral("DisposizioneTavoli"), [&] {
                DiningLayoutScreen screen(run);
                // When the hall cannot be opened, no window is shown and saved stays false.
                if (!screen.open(request.hall)) {
                    return;
                }
                DiningLayoutWindow window(screen, run, parent);
                window.exec();
                // Read after exec, so the result reflects a save done while the window was open.
                saved = !screen.modified();
            });
            return ScreenResult{saved, {}};
        });
}

} // namespace velmora
