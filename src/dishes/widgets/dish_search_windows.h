#pragma once

#include "shared_windows/widgets/picker_dialog.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableView;

namespace velmora {

class DishSearch;
class DishZoom;
class QtDialogs;
class RowsTableModel;
struct RunContext;

// Opens the record of a dish (an empty code when no line is selected).
using OpenDishRecord = std::function<void(const QString& code)>;

// "Ricerca Piatti" over its screen model.
class DishSearchWindow : public PickerDialog {
    Q_OBJECT
public:
    // The search must be open already; extractAtOnce is what DishSearch::open() returned.
    DishSearchWindow(DishSearch& search, RunContext& run, bool extractAtOnce,
                     QWidget* parent = nullptr);

    // "Sc&heda" stays disabled until a way to open the dish record is given.
    void setOpenRecord(OpenDishRecord openRecord);

protected:
    // Nothing listed to choose: back to the text for another search.
    bool readyToChoose() override;
    void listEntered() override { extract(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void extract();
    void showExtracted();
    void toggleMenu();
    void openRecord();
    void leave(QObject* field);

    DishSearch& search_;
    RunContext& run_;
    OpenDishRecord openRecord_;
    QLineEdit* text_;
    QCheckBox* defaultByDescription_;
    QCheckBox* hideAdditional_;
    QCheckBox* stockDisabled_;
    QLineEdit* maximum_;
    QListWidget* list_;
    QLabel* count_;
    QPushButton* record_;
};

// "..:  ZOOM PIATTI A MENU' :.." over its screen model: a read-only grid.
class DishZoomWindow : public QDialog {
    Q_OBJECT
public:
    // Loads the categories and fills the grid.
    DishZoomWindow(DishZoom& zoom, RunContext& run, QWidget* parent = nullptr);

private:
    void refresh();

    DishZoom& zoom_;
    RunContext& run_;
    QTableView* grid_;
    RowsTableModel* model_;
};

// Opens the dish search for every screen that asks the dialogs port for
// PickerKind::DishSearch; openRecord serves its "Sc&heda".
void registerDishPickers(QtDialogs& dialogs, RunContext& run, OpenDishRecord openRecord = {});

// The main window's "Zoom Piatti".
void openDishZoom(RunContext& run, QWidget* parent);

} // namespace velmora
