#pragma once

#include "shared_windows/widgets/picker_dialog.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QListWidget;
class QTableView;

namespace velmora {

class DishSearch;
class DishZoom;
class FieldBinder;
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

    DishSearch& search_;
    RunContext& run_;
    OpenDishRecord openRecord_;
    FieldBinder* binder_ = nullptr;
    QLineEdit* text_ = nullptr;
    QListWidget* list_ = nullptr;
};

// "..:  ZOOM PIATTI A MENU' :.." over its screen model: a read-only grid.
class DishZoomWindow : public QDialog {
    Q_OBJECT
public:
    // Loads the categories and fills the grid.
    DishZoomWindow(DishZoom& zoom, RunContext& run, QWidget* parent = nullptr);

private:
    // The grid shows the dishes the filters let through.
    void showRows();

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
