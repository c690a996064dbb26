/*
 * Keeps the working-date screen's text and its Ok state over a RunContext, and has the day picker
 * hand back one day. Leaving the field normalizes the text against the working year; Ok stores the
 * date, takes the year from its last four characters and reloads the parameters. The picker writes
 * the clicked day to PickedText and empties it on close.
 */
#include "frame/working_date_screens.h"

#include "frame/database.h"
#include "frame/dialogs.h"
#include "frame/input_rules.h"
#include "frame/lookups.h"
#include "frame/run_context.h"
#include "frame/settings_store.h"

#include <algorithm>

namespace velmora {

WorkingDateScreen::WorkingDateScreen(RunContext& run) : run_(run), dateText_(run.WorkingDate) {
    okEnabled_ = !dateText_.isEmpty();
}

QString WorkingDateScreen::workingYear() const {
    return run_.WorkingYear;
}

bool WorkingDateScreen::fieldLeft() {
    dateText_ = input::NormalizeDate(dateText_, run_.WorkingYear);
    okEnabled_ = !dateText_.isEmpty();
    return okEnabled_;
}

bool WorkingDateScreen::ok() {
    if (dateText_.isEmpty()) {
        return false;
    }
    run_.WorkingDate = dateText_;
    run_.WorkingYear = dateText_.right(4);
    Lookups(run_).ParametersLoad();
    return true;
}

QDate DayPickerScreen::initialDate() const {
    return run_.workingDate();
}

void DayPickerScreen::dayClicked(const QDate& day) {
    run_.PickedText = day.toString(QStringLiteral("dd/MM/yyyy"));
}

void DayPickerScreen::close() {
    run_.PickedText.clear();
}

} // namespace velmora
