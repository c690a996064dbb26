/*
 * Keeps a picker's listed lines and current row and hands the outcome to the shared RunContext.
 * openLookup marks a lookup open and clears the last choice; choose or cancel end it through
 * close. Subclasses give each line's value through choiceAt and drop their side rows in
 * listCleared.
 */
#include "shared_windows/picker_model.h"

#include "frame/run_context.h"

namespace velmora {

void PickerModel::openLookup() {
    run_.PickedValue = QVariant();
    run_.PickedDescription.clear();
    run_.LookupOpen = true;
    lines_.clear();
    currentRow_ = -1;
    listCleared();
}

void PickerModel::setLines(QStringList lines) {
    lines_ = std::move(lines);
    currentRow_ = lines_.isEmpty() ? -1 : 0;
}

PickResult PickerModel::choose() {
    Choice choice;
    if (hasCurrentRow()) {
        choice = choiceAt(currentRow_);
    }
    run_.PickedValue = choice.value;
    run_.PickedDescription = choice.description;
    close();
    return {choice.value.toString(), choice.description};
}

PickResult PickerModel::cancel() {
    // Only PickedValue is cleared; PickedDescription keeps what it held, since an empty value
    // already means nothing was chosen.
    run_.PickedValue = QVariant();
    close();
    return {};
}

void PickerModel::close() {
    lines_.clear();
    currentRow_ = -1;
    listCleared();
    run_.LookupOpen = false;
}

} // namespace velmora
