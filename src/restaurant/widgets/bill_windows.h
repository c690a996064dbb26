#pragma once

#include "restaurant/bill_lines.h"
#include "restaurant/bill_screen.h"
#include "restaurant/open_bill_screen.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QHash>
#include <QList>
#include <functional>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace velmora {

class BillPrintBox;
class FieldBinder;
class QtDialogs;
struct RunContext;

// The bill's lines as a read-only grid.
class BillLinesModel : public QAbstractTableModel, private BillLinesListener {
    Q_OBJECT
public:
    explicit BillLinesModel(BillLines& lines, QObject* parent = nullptr);
    ~BillLinesModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void linesAboutToChange() override { beginResetModel(); }
    void linesChanged() override { endResetModel(); }

    BillLines& lines_;
};

// "Apri Conto".
class OpenBillDialog : public QDialog {
    Q_OBJECT
public:
    OpenBillDialog(OpenBillScreen& screen, RunContext& run, QWidget* parent = nullptr);

    QLineEdit* field(OpenBillScreen::Field field) const;
    QPushButton* saveButton() const { return save_; }

private:
    void buildWhenAndWhere(QFormLayout* form);
    void buildWhoAndWhy(QFormLayout* form);
    QLineEdit* addField(OpenBillScreen::Field f, QString* value, int maxLength, int characters);
    void showFields();
    void focusRequested();
    void guarded(const std::function<void()>& action);

    OpenBillScreen& screen_;
    RunContext& run_;
    FieldBinder* binder_ = nullptr;
    QComboBox* waiterList_ = nullptr;
    QLabel* guestAddress_ = nullptr;
    QLabel* guestPhones_ = nullptr;
    QFormLayout* guestRows_ = nullptr;
    QPushButton* guestSearch_ = nullptr;
    QPushButton* customerSearch_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// "Gestione conto id: N".
class BillWindow : public QDialog {
    Q_OBJECT
public:
    BillWindow(BillScreen& screen, RunContext& run, QWidget* parent = nullptr);

    QLineEdit* field(BillScreen::Field field) const;
    QComboBox* courseList() const { return course_; }
    QCheckBox* halfPortionBox() const { return half_; }
    QCheckBox* testBox() const { return test_; }
    QCheckBox* fixedMenuBox() const { return fixedMenu_; }
    QComboBox* documentTypeList() const { return documentTypes_; }
    QTableView* grid() const { return grid_; }
    QPushButton* command(const QString& accessibleName) const;
    QLabel* caption(const QString& accessibleName) const;

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildHeader();
    void buildHeaderParties(QWidget* box, QGridLayout* grid);
    QWidget* buildEditor();
    QWidget* buildTotals();
    void buildCommands(QHBoxLayout* row);
    void refresh();
    void focusRequested();
    bool leavingTowardsCancel(QEvent* event) const;
    void guarded(const std::function<void()>& action);
    // A model command: run guarded, then the window shown again and the
    // field the screen asks for focused.
    void runCommand(const std::function<void()>& command);
    void showLocked(QLineEdit* edit, bool locked);
    // A header field the screen only shows, and one "Modifica" opens for typing.
    QLineEdit* headerField(const QString& caption, int width, std::function<QString()> shown);
    QLineEdit* headerField(const QString& caption, int width, BillScreen::Field field,
                           QString* value, int maxLength);
    QLineEdit* headerEdit(const QString& caption, int width, int maxLength);
    QLabel* valueLabel(const QString& accessibleName);

    BillScreen& screen_;
    RunContext& run_;
    bool leaving_ = false;
    FieldBinder* line_ = nullptr;   // the line being added or edited
    FieldBinder* head_ = nullptr;   // the bill's header
    FieldBinder* totals_ = nullptr; // the totals and the bill's closing
    QHash<QString, QLineEdit*> header_;
    QHash<BillScreen::Field, QLineEdit*> headerFields_; // the ones the header edit unlocks
    QPushButton* modifyHeader_ = nullptr;
    QPushButton* saveHeader_ = nullptr;
    QPushButton* pickCustomer_ = nullptr;
    QPushButton* chooseBooking_ = nullptr;
    QPushButton* detachRoom_ = nullptr;
    QComboBox* documentTypes_ = nullptr;
    QCheckBox* fixedMenu_ = nullptr;
    QHash<QString, QLabel*> captions_;
    QComboBox* course_ = nullptr;
    QCheckBox* half_ = nullptr;
    QCheckBox* test_ = nullptr;
    QPushButton* pickDish_ = nullptr;
    QTableView* grid_ = nullptr;
    BillLinesModel* gridModel_ = nullptr;
    QWidget* editor_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* modify_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* moveBill_ = nullptr;
    QPushButton* splitBill_ = nullptr;
    QPushButton* exit_ = nullptr;
    BillPrintBox* printBox_ = nullptr;
};

// "Apri Conto" for a hall (and a table of it, when given); the new bill's
// id, 0 when the operator cancelled.
int openBillOpening(RunContext& run, const QString& hall, QWidget* parent,
                    const QString& table = {});
// "Gestione conto" of one bill, by the id as the board hands it over.
void openBill(RunContext& run, const QString& id, QWidget* parent);
// The windows of the bill screens, opened through the dialogs port.
void registerBillScreens(QtDialogs& dialogs, RunContext& run);

} // namespace velmora
