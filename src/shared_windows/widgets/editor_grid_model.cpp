/*
 * Adapts a RecordEditor's rows to a Qt table model. Row counts, column counts, captions and cell
 * texts are read from the editor each time the view asks for them. The editor reports its own
 * changes through the listener interface, calling begin/end pairs that this class forwards to Qt's
 * reset, insert, remove and move notifications. Each begin must be followed by its matching end,
 * as Qt requires of those calls.
 */
#include "shared_windows/widgets/editor_grid_model.h"

namespace velmora {

EditorGridModel::EditorGridModel(RecordEditor& editor, QObject* parent)
    : QAbstractTableModel(parent), editor_(editor) {
    // Paired with setListener(nullptr) in the destructor, so the editor is not left calling a
    // model that has been destroyed.
    editor_.setListener(this);
}

EditorGridModel::~EditorGridModel() {
    editor_.setListener(nullptr);
}

int EditorGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : editor_.rowCount();
}

int EditorGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(editor_.definition().grid.size());
}

QVariant EditorGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) {
        return {};
    }
    return editor_.gridText(index.row(), index.column());
}

QVariant EditorGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= editor_.definition().grid.size()) {
        return {};
    }
    return editor_.definition().grid[section].caption;
}

void EditorGridModel::beginReset() {
    beginResetModel();
}

void EditorGridModel::endReset() {
    endResetModel();
}

void EditorGridModel::rowChanged(int index) {
    // The whole row, from the first column to the last, is redrawn.
    emit dataChanged(this->index(index, 0), this->index(index, columnCount() - 1));
}

void EditorGridModel::beginInsert(int index) {
    beginInsertRows({}, index, index);
}

void EditorGridModel::endInsert() {
    endInsertRows();
}

void EditorGridModel::beginRemove(int index) {
    beginRemoveRows({}, index, index);
}

void EditorGridModel::endRemove() {
    endRemoveRows();
}

void EditorGridModel::beginMove(int from, int to) {
    // Qt names the place before which the row goes, counted before the move.
    beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
}

void EditorGridModel::endMove() {
    endMoveRows();
}

} // namespace velmora
