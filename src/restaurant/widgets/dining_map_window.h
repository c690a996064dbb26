#pragma once

#include "frame/main_window_model.h"
#include "restaurant/dining_map_screen.h"

#include <QColor>
#include <QGraphicsItem>
#include <QWidget>
#include <functional>
#include <memory>

class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QPushButton;
class QTabBar;
class QTimer;

namespace velmora {

class MainWindow;
class QtDialogs;
struct RunContext;

// The colour of a state on the map and in its legend.
QColor mapStateColour(MapState state);

// One table drawn: its shape in its state's colour, its number, seats and,
// with a bill, covers, amount and minutes.
class MapTableItem : public QGraphicsItem {
public:
    MapTableItem(MapItem table, bool current);
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    MapItem table_;
    bool current_;
};

// "Mappa": the hall's tables where they stand, coloured by their bill's
// state, read again by itself every second and a half; a click or Enter
// opens the table, the arrows move between tables, the right button or the
// commands below move or split its bill.
class DiningMapWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRefreshMs = 1500;

    DiningMapWindow(std::unique_ptr<DiningMapScreen> screen, RunContext& run,
                    QWidget* parent = nullptr);
    ~DiningMapWindow() override;

    DiningMapScreen& screen() { return *screen_; }
    QGraphicsView* view() const { return view_; }
    QTabBar* hallTabs() const { return tabs_; }
    QPushButton* command(const QString& caption) const;
    // Reads the hall again and draws it when anything changed.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildLegend();
    QWidget* buildCommands();
    void draw();
    void fit();
    void showCurrent();
    // A command of the screen, run guarded, then the map drawn again.
    void runCommand(const QString& procName, const std::function<void()>& action);
    void tableClicked(const QPointF& at, bool menu, const QPoint& screenPos);

    std::unique_ptr<DiningMapScreen> screen_;
    RunContext& run_;
    QTabBar* tabs_ = nullptr;
    QGraphicsScene* scene_ = nullptr;
    QGraphicsView* view_ = nullptr;
    QLabel* currentCaption_ = nullptr;
    QTimer* timer_ = nullptr;
    QString drawn_; // what the drawing shows, to draw only what changed
    bool busy_ = false;
};

namespace commands {
inline const Command kDiningMap = QStringLiteral("restaurant.map");
} // namespace commands

// "Mappa" in the main window, and opened over other screens (the board).
void registerDiningMapScreens(MainWindow& window, QtDialogs& dialogs, RunContext& run);

} // namespace velmora
