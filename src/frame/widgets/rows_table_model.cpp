/*
 * Serves a private copy of formatted rows to Qt views, answering each role from the stored Row.
 * Every change to the rows goes through a model reset or a row insertion, so attached views stay
 * in step. Column alignments are kept per caption, each starting left and vertically centred.
 */
#include "frame/widgets/rows_table_model.h"

#include <QFont>

namespace velmora {

// alignments_ is declared after captions_, so it is built from the moved list and gets one entry
// per caption.
RowsTableModel::RowsTableModel(QStringList captions, QObject* parent)
    : QAbstractTableModel(parent), captions_(std::move(captions)),
      alignments_(captions_.size(), Qt::AlignLeft | Qt::AlignVCenter) {}

void RowsTableModel::alignColumns(const QList<int>& columns, Qt::Alignment alignment) {
    for (const int column : columns) {
        // Columns outside the captions are ignored.
        if (column >= 0 && column < alignments_.size()) {
            alignments_[column] = alignment;
        }
    }
}

void RowsTableModel::setRows(int count, const std::function<Row(int row)>& rowAt) {
    // rowAt is called for 0 to count-1 inside the reset, so views read nothing until every row is
    // built.
    beginResetModel();
    rows_.clear();
    rows_.reserve(count);
    for (int row = 0; row < count; ++row) {
        rows_.append(rowAt(row));
    }
    endResetModel();
}

void RowsTableModel::setRows(QList<Row> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void RowsTableModel::appendRows(QList<Row> rows) {
    // An empty list returns early, since an insertion range with last before first is invalid.
    if (rows.isEmpty()) {
        return;
    }
    const int shown = static_cast<int>(rows_.size());
    // With 10 rows shown and 3 appended, the announced range is 10 to 12.
    beginInsertRows({}, shown, shown + static_cast<int>(rows.size()) - 1);
    rows_.append(std::move(rows));
    endInsertRows();
}

int RowsTableModel::rowCount(const QModelIndex& parent) const {
    // A flat table: valid parents have no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int RowsTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(captions_.size());
}

QVariant RowsTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size() || index.column() >= captions_.size()) {
        return {};
    }
    const Row& row = rows_.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        // value gives an empty string when a row has fewer cells than captions.
        return row.cells.value(index.column());
    case Qt::ToolTipRole:
        return toolTips_ ? QVariant(row.cells.value(index.column())) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignments_.at(index.column()));
    case Qt::ForegroundRole:
        return row.foreground.isValid() ? QVariant(row.foreground) : QVariant();
    case Qt::BackgroundRole:
        return row.background.isValid() ? QVariant(row.background) : QVariant();
    case Qt::FontRole:
        if (row.bold) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    default:
        return {};
    }
}

QVariant RowsTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        // value gives an empty caption for a section outside the list.
        return captions_.value(section);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace velmora
