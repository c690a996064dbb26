#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QStringList>
#include <functional>

namespace velmora {

// A read-only grid of text rows: the column captions, and each row's cells as
// a screen model formats them. The model keeps its own copy of the rows, so
// the grid sees new rows only after the change is announced.
class RowsTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // One row as the grid shows it.
    struct Row {
        Row() = default;
        // A row that looks as the grid's others.
        Row(QStringList texts) : cells(std::move(texts)) {} // NOLINT: rows are written as lists
        QStringList cells;
        QColor foreground; // invalid: the grid's own colours
        QColor background;
        bool bold = false;
    };

    explicit RowsTableModel(QStringList captions, QObject* parent = nullptr);

    const QStringList& captions() const { return captions_; }
    // How the cells of these columns stand; the others to the left.
    void alignColumns(const QList<int>& columns, Qt::Alignment alignment);
    // Every cell gives its text as tooltip too: a text cut by its column shows whole.
    void setToolTips(bool shown) { toolTips_ = shown; }

    // The rows from now on: the reset is announced, then rowAt(0..count-1) is read.
    void setRows(int count, const std::function<Row(int row)>& rowAt);
    void setRows(QList<Row> rows);
    // Rows after those shown; the rows shown stay as they are.
    void appendRows(QList<Row> rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QStringList captions_;
    QList<Qt::Alignment> alignments_;
    bool toolTips_ = false;
    QList<Row> rows_;
};

} // namespace velmora
