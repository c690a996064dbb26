#pragma once

#include "frame/dialogs.h"

#include <QDialog>
#include <optional>

class QListWidget;

namespace velmora {

// What every picker window shares: a list of fixed-width lines from which the
// operator chooses (Enter, F12, double-click) or cancels (Esc). A searching
// picker searches when the operator moves to the list, not when the window
// merely becomes active again (after a message over it).
class PickerDialog : public QDialog {
    Q_OBJECT
public:
    const PickResult& picked() const { return picked_; }

    void accept() override; // chooses the selected line
    void reject() override; // cancels

protected:
    explicit PickerDialog(QWidget* parent) : QDialog(parent) {}

    // Builds the list, wide enough for `columns` characters.
    QListWidget* makeList(const QString& accessibleName, int columns);
    QListWidget* list() const { return list_; }
    static int selectedRow(const QListWidget* list);
    static bool isEnter(int key);

    // The choice; nothing keeps the window open.
    virtual std::optional<PickResult> choose() = 0;
    virtual PickResult cancel() = 0;
    // The operator moved to the list.
    virtual void listEntered() {}

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PickResult picked_;
    QListWidget* list_ = nullptr;
};

} // namespace velmora
