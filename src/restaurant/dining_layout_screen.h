#pragma once

#include "restaurant/dining_layout.h"

#include <QList>
#include <QPoint>
#include <QString>

namespace velmora {

struct RunContext;

// Opens the layout of a hall's tables (the hall in PickedText when none is given).
struct DiningLayoutRequest {
    static constexpr const char* kScreenName = "Disposizione tavoli";
    QString hall{};
    bool operator==(const DiningLayoutRequest&) const = default;
};

// "Disposizione tavoli": the tables of one hall drawn where they stand, moved
// by dragging or with the arrows on a grid, each move undone in turn, the
// whole saved at once.
class DiningLayoutScreen {
public:
    struct Table {
        QString code;
        QPoint place;
        TableShape shape = TableShape::Square;
        int seats = 0;
        bool operator==(const Table&) const = default;
    };

    explicit DiningLayoutScreen(RunContext& run);

    // Reads the hall's tables; false when the hall has none (the operator
    // was told).
    bool open(const QString& hall);
    QString title() const;
    const QString& hall() const { return hall_; }
    const QList<Table>& tables() const { return tables_; }

    int current() const { return current_; }
    void setCurrent(int index);

    // The table put at the point, on the grid; false when it did not move.
    bool place(int index, const QPoint& point);
    // The current table, steps of the grid that way.
    bool nudge(int stepsRight, int stepsDown);
    // The current table's shape.
    void setShape(TableShape shape);
    // Takes back the last change.
    bool canUndo() const { return !undo_.isEmpty(); }
    void undo();
    bool modified() const { return modified_; }

    // "Salva": every table's place and shape.
    void save();
    // Leaving with changes not saved: asks whether to save them first.
    void leave();

private:
    bool change(int index, const Table& to);

    RunContext& run_;
    QString hall_;
    QString hallName_;
    QList<Table> tables_;
    QList<QPair<int, Table>> undo_; // each change: the table and what it was
    int current_ = -1;
    bool modified_ = false;
};

} // namespace velmora
