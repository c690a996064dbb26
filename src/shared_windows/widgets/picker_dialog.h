#pragma once

#include "frame/dialogs.h"

#include <QDialog>

class QListWidget;

class QBoxLayout;
class QLineEdit;

namespace velmora {

class PickerModel;

// What every picker window shares, over its picker model: a list of
// fixed-width lines from which the operator chooses (Enter, F12, double-click)
// or cancels (Esc). A searching picker searches when the operator moves to the
// list, not when the window merely becomes active again (after a message over
// it).
class PickerDialog : public QDialog {
    Q_OBJECT
public:
    const PickResult& picked() const { return picked_; }

    void accept() override; // chooses the selected line
    void reject() override; // cancels

protected:
    PickerDialog(PickerModel& model, QWidget* parent) : QDialog(parent), model_(model) {}

    // Builds the list, wide enough for `columns` characters; its selection is
    // the model's current line.
    QListWidget* makeList(const QString& accessibleName, int columns);
    // The text a search starts from, captioned, on its own row of `layout`:
    // Enter goes to the list (which searches), F12 chooses.
    QLineEdit* makeSearchText(QBoxLayout* layout, const QString& caption, const QString& text,
                              int maxLength);
    // "&Ok [F12]" and "&Annulla [ESC]" on the right of their row.
    void addChooseCommands(QBoxLayout* layout);
    // The focus on the list when it has lines, else on the search text.
    void focusFirst();
    // The list shows the model's lines, its current line selected.
    void showLines();
    static bool isEnter(int key);

    // Whether choosing goes on; a picker may keep its window open instead.
    virtual bool readyToChoose() { return true; }
    // The operator moved to the list.
    virtual void listEntered() {}

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clearList();

    PickerModel& model_;
    PickResult picked_;
    QListWidget* list_ = nullptr;
    QLineEdit* searchText_ = nullptr;
};

} // namespace velmora
