#pragma once

#include <QDialog>
#include <QGraphicsObject>
#include <functional>

class QComboBox;
class QGraphicsScene;
class QGraphicsView;
class QPushButton;

namespace velmora {

class DiningLayoutScreen;
struct RunContext;

// A table of the layout: dragged with the mouse, put down on the grid.
class LayoutTableItem : public QGraphicsObject {
    Q_OBJECT
public:
    LayoutTableItem(int index, const DiningLayoutScreen& screen);
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    int index() const { return index_; }

signals:
    void pressed(int index);
    void dropped(int index, QPoint place);

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    int index_;
    const DiningLayoutScreen& screen_;
};

// "Disposizione tavoli": the hall drawn on a grid, its tables dragged or
// moved with the arrows, the last move undone, the whole saved.
class DiningLayoutWindow : public QDialog {
    Q_OBJECT
public:
    DiningLayoutWindow(DiningLayoutScreen& screen, RunContext& run, QWidget* parent = nullptr);
    QGraphicsView* view() const { return view_; }
    QPushButton* command(const QString& caption) const;

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void draw();
    void runCommand(const std::function<void()>& command);

    DiningLayoutScreen& screen_;
    RunContext& run_;
    QGraphicsScene* scene_ = nullptr;
    QGraphicsView* view_ = nullptr;
    QComboBox* shape_ = nullptr;
    QPushButton* undo_ = nullptr;
    QPushButton* save_ = nullptr;
};

// The layout's window, opened through the dialogs port.
class QtDialogs;
void registerDiningLayoutScreen(QtDialogs& dialogs, RunContext& run);

} // namespace velmora
