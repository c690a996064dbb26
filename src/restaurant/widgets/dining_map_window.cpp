/*
 * Draws the tables of one hall as graphics items coloured by their bill's state, and lets the
 * operator pick, open and act on them by mouse or keyboard. DiningMapWindow owns the
 * DiningMapScreen and asks it for the halls, the tables and the current table. It turns each
 * MapItem into a MapTableItem on a scene that is rebuilt only when a text signature of what is
 * shown changes. Every operator command goes through runCommand, which marks the window busy, runs
 * the screen's action under safely and then redraws; between commands a timer reads the hall
 * again. registerDiningMapScreens offers the same window as a child of the main window and as a
 * modal dialog opened through the dialogs port.
 */
#include "restaurant/widgets/dining_map_window.h"

#include "frame/run_context.h"
#include "frame/widgets/frame_screens.h"
#include "frame/widgets/main_window.h"
#include "frame/widgets/qt_dialogs.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace velmora {

namespace {

// The procedure name passed to safely for every guarded call the map makes.
const QString kProc = QStringLiteral("Mappa");

} // namespace

// Gives each state a fixed background; the same colour fills the table on the map and its swatch
// in the legend, so the two always agree.
QColor mapStateColour(MapState state) {
    switch (state) {
    case MapState::Free:
        return QColor(0xd4, 0xec, 0xd4);
    case MapState::Open:
        return QColor(0xff, 0xe0, 0x82);
    case MapState::KitchenSent:
        return QColor(0xf6, 0xa0, 0x5a);
    case MapState::PreBilled:
        return QColor(0x8f, 0xbc, 0xf0);
    case MapState::ChargedToRoom:
        return QColor(0xc8, 0xa6, 0xea);
    case MapState::Documented:
        return QColor(0xc4, 0xc4, 0xc4);
    }
    // Reached only for a value outside the enumerators handled above.
    return Qt::white;
}

// ---- MapTableItem

MapTableItem::MapTableItem(MapItem table, bool current)
    : table_(std::move(table)), current_(current) {
    // Items are placed at the table's top-left corner and drawn in local coordinates from (0, 0),
    // so only the area's size matters to the drawing.
    setPos(table_.area.topLeft());
    setToolTip(table_.accessibleName);
    // Key 0 carries the table's code; tableClicked reads it back from the item under the mouse and
    // asks the screen for its index.
    setData(0, table_.code);
}

QRectF MapTableItem::boundingRect() const {
    // Grows by 4 on each side so that the current table's outline stays inside the area Qt
    // repaints: the pen is 5 wide and centred on a box inset by 2, so it reaches 0.5 beyond the
    // area.
    return QRectF(QPointF(0, 0), table_.area.size()).adjusted(-4, -4, 4, 4);
}

void MapTableItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF box(QPointF(0, 0), table_.area.size());
    painter->setBrush(mapStateColour(table_.state));
    // The current table stands out by a thick dark-blue outline rather than by a colour, since the
    // fill colour is kept for the state.
    painter->setPen(current_ ? QPen(QColor(0x10, 0x3c, 0x9c), 5) : QPen(Qt::darkGray, 1.5));
    if (table_.shape == TableShape::Round) {
        painter->drawEllipse(box.adjusted(2, 2, -2, -2));
    } else {
        painter->drawRoundedRect(box.adjusted(2, 2, -2, -2), 8, 8);
    }
    painter->setPen(Qt::black);
    QFont big = painter->font();
    big.setPointSizeF(15);
    big.setBold(true);
    painter->setFont(big);
    // The number sits in a band 26 high near the top; the lines below start at 34, so the two
    // never overlap.
    painter->drawText(QRectF(0, 6, box.width(), 26), Qt::AlignCenter, table_.number);
    QFont small = painter->font();
    small.setPointSizeF(9);
    small.setBold(false);
    painter->setFont(small);
    QStringList lines;
    // A free table shows only its seats; any other state shows the covers (with the minutes when
    // there are any), the amount and the state's word.
    if (table_.state == MapState::Free) {
        lines << table_.seatsText;
    } else {
        // The state in words too, for whoever does not tell the colours apart.
        lines << table_.coversText + (table_.minutesText.isEmpty()
                                          ? QString()
                                          : QStringLiteral("  ") + table_.minutesText)
              << table_.amountText << DiningMapScreen::stateWord(table_.state);
    }
    painter->drawText(QRectF(4, 34, box.width() - 8, box.height() - 38),
                      Qt::AlignHCenter | Qt::AlignTop, lines.join(QLatin1Char('\n')));
}

// ---- DiningMapWindow

DiningMapWindow::DiningMapWindow(std::unique_ptr<DiningMapScreen> screen, RunContext& run,
                                 QWidget* parent)
    : QWidget(parent), screen_(std::move(screen)), run_(run) {
    setWindowTitle(DiningMapScreen::title());
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabBar(this);
    tabs_->setAccessibleName(QStringLiteral("Sale"));
    tabs_->setExpanding(false);
    // A hall with a blank name shows its code instead, so no tab is empty.
    for (const auto& [code, name] : screen_->halls()) {
        tabs_->addTab(name.trimmed().isEmpty() ? code : name.trimmed());
    }
    tabs_->setCurrentIndex(screen_->hallIndex());
    // Only indexes inside the screen's hall list are passed on; Qt sends -1 when the bar has no
    // current tab.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0 && index < screen_->halls().size()) {
            runCommand(kProc, [&] { screen_->chooseHall(screen_->halls().at(index).first); });
        }
    });
    layout->addWidget(tabs_);
    scene_ = new QGraphicsScene(this);
    view_ = new QGraphicsView(scene_, this);
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setFocusPolicy(Qt::StrongFocus);
    view_->setAccessibleName(QStringLiteral("Mappa dei tavoli"));
    // The filter on the view catches the keys and the one on its viewport catches the mouse
    // releases; eventFilter handles both.
    view_->installEventFilter(this);
    view_->viewport()->installEventFilter(this);
    view_->setBackgroundBrush(QColor(0xfa, 0xf8, 0xf2));
    layout->addWidget(view_, 1);
    currentCaption_ = new QLabel(this);
    currentCaption_->setAccessibleName(QStringLiteral("Tavolo scelto"));
    QFont captionFont = currentCaption_->font();
    captionFont.setPointSizeF(captionFont.pointSizeF() * 1.2);
    currentCaption_->setFont(captionFont);
    layout->addWidget(currentCaption_);
    layout->addWidget(buildLegend());
    layout->addWidget(buildCommands());
    timer_ = new QTimer(this);
    timer_->setInterval(kRefreshMs);
    connect(timer_, &QTimer::timeout, this, [this] {
        // Not while a window opened from here waits for the operator.
        const QWidget* modal = QApplication::activeModalWidget();
        // Skipped while a command runs or while a modal window other than this one is active, so a
        // refresh never redraws under a dialog a command opened; when the map itself sits in a
        // modal dialog, that dialog is window() and the refresh goes on.
        if (!busy_ && (modal == nullptr || modal == window())) {
            // A reading that failed is told once: the map waits for the
            // operator's next command before reading by itself again.
            bool read = false;
            safely(run_, kProc, [&] {
                refresh();
                read = true;
            });
            if (!read) {
                timer_->stop();
            }
        }
    });
    timer_->start();
    draw();
    view_->setFocus();
}

DiningMapWindow::~DiningMapWindow() = default;

QWidget* DiningMapWindow::buildLegend() {
    auto* legend = new QWidget(this);
    auto* row = new QHBoxLayout(legend);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("Legenda:"), legend));
    // One swatch per state listed by the screen, filled through a style sheet with the #rrggbb
    // name of the colour from mapStateColour.
    for (const MapState state : DiningMapScreen::legend()) {
        auto* swatch = new QLabel(DiningMapScreen::stateName(state), legend);
        swatch->setAutoFillBackground(true);
        swatch->setStyleSheet(QStringLiteral("QLabel { background: %1; border: 1px solid gray; "
                                             "padding: 4px 10px; }")
                                  .arg(mapStateColour(state).name()));
        row->addWidget(swatch);
    }
    row->addStretch(1);
    return legend;
}

QWidget* DiningMapWindow::buildCommands() {
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    // The three screen commands share one table of caption and action; the ampersand marks the
    // shortcut letter.
    const struct {
        const char* caption;
        std::function<void(DiningMapScreen&)> action;
    } buttons[] = {
        {"&Apri", [](DiningMapScreen& s) { s.openCurrent(); }},
        {"&Sposta conto", [](DiningMapScreen& s) { s.moveBill(); }},
        {"&Dividi conto", [](DiningMapScreen& s) { s.splitBill(); }},
    };
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), box);
        // The accessible name is the caption without '&', for example "Sposta conto"; command()
        // looks buttons up by this name.
        button->setAccessibleName(QString::fromUtf8(b.caption).remove(QLatin1Char('&')));
        button->setMinimumHeight(44);
        // Tab focus only, so a click does not take the keyboard away from the map; runCommand
        // gives focus back to the view anyway.
        button->setFocusPolicy(Qt::TabFocus);
        // The action is copied into the slot because the buttons array is local and gone once
        // buildCommands returns.
        const auto action = b.action;
        connect(button, &QPushButton::clicked, this,
                [this, action] { runCommand(kProc, [&] { action(*screen_); }); });
        row->addWidget(button);
    }
    row->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("&Uscita"), box);
    close->setAccessibleName(QStringLiteral("Uscita"));
    close->setMinimumHeight(44);
    connect(close, &QPushButton::clicked, this, [this] {
        // Over another screen the map is a dialog; in the main window, a child window.
        if (auto* dialog = qobject_cast<QDialog*>(window())) {
            dialog->reject();
        } else if (parentWidget() != nullptr) {
            parentWidget()->close();
        } else {
            QWidget::close();
        }
    });
    row->addWidget(close);
    return box;
}

QPushButton* DiningMapWindow::command(const QString& caption) const {
    // Returns the first button whose accessible name equals the caption, or nullptr when none
    // does.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        if (b->accessibleName() == caption) {
            return b;
        }
    }
    return nullptr;
}

void DiningMapWindow::refresh() {
    screen_->refresh();
    draw();
}

void DiningMapWindow::draw() {
    // Only these parts are compared: the hall, the current index, and each table's accessible
    // name, minutes and top-left corner; for example, hall "A" with current 0 starts the signature
    // as "A0".
    QString shown = screen_->hall() + QString::number(screen_->current());
    for (const MapItem& t : screen_->tables()) {
        shown += t.accessibleName + t.minutesText + QString::number(t.area.x()) +
                 QString::number(t.area.y());
    }
    // When the signature matches the last drawing the scene is left as it is, so a timer refresh
    // costs no redraw when nothing changed.
    if (shown == drawn_) {
        return;
    }
    drawn_ = shown;
    // clear() deletes every item, so the MapTableItems are rebuilt from fresh MapItem copies each
    // time.
    scene_->clear();
    const QList<MapItem>& tables = screen_->tables();
    for (qsizetype i = 0; i < tables.size(); ++i) {
        scene_->addItem(new MapTableItem(tables.at(i), i == screen_->current()));
    }
    if (tables.isEmpty()) {
        scene_->addText(QStringLiteral("La sala non ha tavoli"));
    }
    // A margin of 20 around the items keeps the outlines off the view's edge; in an empty hall the
    // text alone gives the rect its size.
    scene_->setSceneRect(scene_->itemsBoundingRect().adjusted(-20, -20, 20, 20));
    {
        // The blocker keeps setCurrentIndex from emitting currentChanged, which would call
        // chooseHall again through runCommand.
        const QSignalBlocker quiet(tabs_);
        tabs_->setCurrentIndex(screen_->hallIndex());
    }
    fit();
    showCurrent();
}

void DiningMapWindow::fit() {
    // Guards a scene with no items, whose rect would make the divisions below divide by zero.
    if (scene_->items().isEmpty()) {
        return;
    }
    // Large targets: never drawn smaller than two thirds.
    view_->resetTransform();
    const QRectF all = scene_->sceneRect();
    const QSize room = view_->viewport()->size();
    // Fits the whole scene, capped at 1.6 and floored at 0.66: a 1500x800 scene in a 1000x600
    // viewport gives min(1.6, 0.667, 0.75) = 0.667, while a 3000-wide scene would give 0.333,
    // which is raised to 0.66 and needs scroll bars.
    const double scale =
        std::max(0.66, std::min({1.6, room.width() / all.width(), room.height() / all.height()}));
    view_->scale(scale, scale);
}

void DiningMapWindow::showCurrent() {
    const int current = screen_->current();
    // A negative current index means that no table is chosen.
    const QString name = current >= 0 ? screen_->tables().at(current).accessibleName
                                      : QStringLiteral("Nessun tavolo");
    currentCaption_->setText(name);
    view_->setAccessibleDescription(name);
    if (current >= 0) {
        // Scrolls the chosen table into view with a margin of 20; this matters when fit has
        // stopped at the 0.66 floor.
        view_->ensureVisible(QRectF(screen_->tables().at(current).area), 20, 20);
    }
    // Announces the new description, so a screen reader speaks the chosen table after every move.
    QAccessibleEvent changed(view_, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

void DiningMapWindow::runCommand(const QString& procName, const std::function<void()>& action) {
    // busy_ keeps the timer's refresh away while the action runs, including while a dialog it
    // opened waits in its own event loop.
    busy_ = true;
    safely(run_, procName, action);
    busy_ = false;
    // The map is drawn after the action whether or not it failed, and focus goes back to the view
    // so the arrows work again.
    draw();
    view_->setFocus();
    // A failed automatic reading stopped the timer; any command starts it again.
    if (!timer_->isActive()) {
        timer_->start();
    }
}

void DiningMapWindow::tableClicked(const QPointF& at, bool menu, const QPoint& screenPos) {
    // The release point is in viewport coordinates; it is mapped to the scene and the topmost item
    // there is taken.
    QGraphicsItem* item = scene_->itemAt(view_->mapToScene(at.toPoint()), QTransform());
    if (item == nullptr) {
        return;
    }
    // A code the screen does not know gives a negative index, and the click is ignored.
    const int index = screen_->indexOf(item->data(0).toString());
    if (index < 0) {
        return;
    }
    // The clicked table becomes current and is drawn as such before it is opened or the menu
    // shows.
    screen_->setCurrent(index);
    draw();
    if (!menu) {
        runCommand(kProc, [this] { screen_->openCurrent(); });
        return;
    }
    QMenu choices(this);
    QAction* open = choices.addAction(QStringLiteral("Apri"));
    QAction* move = choices.addAction(QStringLiteral("Sposta conto"));
    QAction* split = choices.addAction(QStringLiteral("Dividi conto"));
    // Moving and splitting are enabled only for a table that has bills.
    const bool busy = !screen_->tables().at(index).bills.isEmpty();
    move->setEnabled(busy);
    split->setEnabled(busy);
    // exec returns nullptr when the menu is dismissed; that matches none of the actions, so
    // nothing runs.
    QAction* chosen = QMenu::exec(choices.actions(), screenPos, nullptr, this);
    if (chosen == open) {
        runCommand(kProc, [this] { screen_->openCurrent(); });
    } else if (chosen == move) {
        runCommand(kProc, [this] { screen_->moveBill(); });
    } else if (chosen == split) {
        runCommand(kProc, [this] { screen_->splitBill(); });
    }
}

bool DiningMapWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        using Direction = DiningMapScreen::Direction;
        std::optional<Direction> way;
        // The arrows give a direction in which the screen moves the current table; Enter, keypad
        // Enter and Space open the table; any other key goes on to the view.
        switch (key->key()) {
        case Qt::Key_Left:
            way = Direction::Left;
            break;
        case Qt::Key_Right:
            way = Direction::Right;
            break;
        case Qt::Key_Up:
            way = Direction::Up;
            break;
        case Qt::Key_Down:
            way = Direction::Down;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            runCommand(kProc, [this] { screen_->openCurrent(); });
            return true;
        default:
            return false;
        }
        // way is set on every path that reaches here, since the other cases have returned.
        screen_->move(*way);
        draw();
        return true;
    }
    if (watched == view_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Any button other than the right one opens the table; the right one shows the menu at the
        // global point.
        tableClicked(mouse->position(), mouse->button() == Qt::RightButton,
                     mouse->globalPosition().toPoint());
        // The release is consumed, so the view does nothing else with it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void DiningMapWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The viewport's size is final only once the window is shown or resized, so the scale is
    // computed again on each.
    fit();
}

void DiningMapWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fit();
}

namespace {

// The map over another screen, modal.
ScreenResult openModal(RunContext& run, const DiningMapRequest& request, QWidget* parent) {
    safely(run, kProc, [&] {
        auto screen = std::make_unique<DiningMapScreen>(run);
        // The map is built only when the screen opens the requested hall; otherwise nothing is
        // shown.
        if (!screen->open(request.hall)) {
            return;
        }
        QDialog dialog(parent);
        dialog.setWindowTitle(DiningMapScreen::title());
        auto* layout = new QVBoxLayout(&dialog);
        auto* map = new DiningMapWindow(std::move(screen), run, &dialog);
        // The map lives exactly as long as the dialog that owns it, so closing it must not delete
        // it separately.
        map->setAttribute(Qt::WA_DeleteOnClose, false);
        layout->addWidget(map);
        dialog.resize(1280, 860);
        dialog.exec();
    });
    // Reports done even when the hall could not be opened or an error was caught.
    return ScreenResult{true, {}};
}

} // namespace

void registerDiningMapScreens(MainWindow& window, QtDialogs& dialogs, RunContext& run) {
    window.registerOpener(commands::kDiningMap, [&run](MainWindow& w) {
        safely(run, kProc, [&] {
            auto screen = std::make_unique<DiningMapScreen>(run);
            if (!screen->open()) {
                return;
            }
            auto* map = new DiningMapWindow(std::move(screen), run);
            w.showChild(map);
            // When showChild puts the map under a parent widget, that parent is shown maximized.
            if (map->parentWidget() != nullptr) {
                map->parentWidget()->showMaximized();
            }
        });
    });
    dialogs.registerScreen<DiningMapRequest>(
        [&run](const DiningMapRequest& request, QWidget* parent) {
            return openModal(run, request, parent);
        });
}

} // namespace velmora
