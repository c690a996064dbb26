#pragma once

#include "shared_windows/record_editor.h"

#include <QAbstractTableModel>

namespace velmora {

// The grid of a maintenance screen: the editor's rows, read a page at a time
// as the view shows them; a save or deletion redraws only the rows it moved.
class EditorGridModel : public QAbstractTableModel, private EditorRowsListener {
    Q_OBJECT
public:
    explicit EditorGridModel(RecordEditor& editor, QObject* parent = nullptr);
    ~EditorGridModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void beginReset() override;
    void endReset() override;
    void rowChanged(int index) override;
    void beginInsert(int index) override;
    void endInsert() override;
    void beginRemove(int index) override;
    void endRemove() override;
    void beginMove(int from, int to) override;
    void endMove() override;

    RecordEditor& editor_;
};

} // namespace velmora
