#pragma once

#include "frame/dialogs.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace velmora {

struct RunContext;

// What the pickers share (code lookup, account search, dish search): the
// lines listed and the current one, choosing and cancelling, and the lookup
// result of the run. LookupOpen is set while a picker is up; the choice goes
// back through PickedValue and PickedDescription, and an empty PickedValue
// means that nothing was chosen.
class PickerModel {
public:
    virtual ~PickerModel() = default;

    const QStringList& lines() const { return lines_; }
    // -1 when no line is current.
    int currentRow() const { return currentRow_; }
    void setCurrentRow(int row) { currentRow_ = row; }
    bool hasCurrentRow() const { return currentRow_ >= 0 && currentRow_ < lines_.size(); }

    // "&Ok", Enter, F12 or a double click: hands the current line back (nothing
    // when no line is current), empties the list and clears LookupOpen.
    PickResult choose();
    // Esc: nothing chosen; the list is emptied and LookupOpen cleared.
    PickResult cancel();

protected:
    explicit PickerModel(RunContext& run) : run_(run) {}

    // The picker comes up: LookupOpen set, the last choice and the list cleared.
    void openLookup();
    // The lines of a new search; the first one is current.
    void setLines(QStringList lines);
    void setLine(int row, const QString& line) { lines_[row] = line; }
    // The next page of a search; the current line stays.
    void appendLines(const QStringList& lines) { lines_ << lines; }

    // What choosing a listed line hands back.
    struct Choice {
        QVariant value;
        QString description;
    };
    virtual Choice choiceAt(int row) const = 0;
    // The list was emptied; rows a picker keeps beside its lines go with it.
    virtual void listCleared() {}

    RunContext& run_;

private:
    void close();

    QStringList lines_;
    int currentRow_ = -1;
};

} // namespace velmora
