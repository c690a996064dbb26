/*
 * Declares the split dialog and its table model. SplitLinesModel exposes a BillSplitScreen's lines
 * to a view and forwards typed quantities to the screen through a runner passed in by its owner.
 * BillSplitDialog owns the view, that model, the field binder and the covers and split widgets,
 * which it hands out through its accessors.
 */
#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;
class QTableView;

namespace velmora {

class BillSplitScreen;
class FieldBinder;
struct RunContext;

// The bill's lines with the quantity each gives to the new bill, typed in
// its last column.
class SplitLinesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    SplitLinesModel(BillSplitScreen& screen, std::function<void(const std::function<void()>&)> run,
                    QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    // Makes attached views read every row and cell from the screen again.
    void reset();

private:
    BillSplitScreen& screen_;
    // Every call into the screen from an edit goes through this, so a failing call is handled by
    // whatever wrapper the owner supplies.
    std::function<void(const std::function<void()>&)> run_;
};

// "Dividi conto".
class BillSplitDialog : public QDialog {
    Q_OBJECT
public:
    BillSplitDialog(BillSplitScreen& screen, RunContext& run, QWidget* parent = nullptr);
    QTableView* grid() const { return grid_; }
    QLineEdit* coversField() const { return covers_; }
    QPushButton* splitButton() const { return split_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Reads bound fields, runs the command, then redraws the grid and the fields.
    void runCommand(const std::function<void()>& command);

    BillSplitScreen& screen_;
    RunContext& run_;
    // Owned by the dialog as a Qt child; ties the covers field and total labels to the screen.
    FieldBinder* binder_ = nullptr;
    SplitLinesModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    QLineEdit* covers_ = nullptr;
    QPushButton* split_ = nullptr;
};

} // namespace velmora
