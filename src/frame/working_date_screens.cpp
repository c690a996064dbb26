#include "frame/working_date_screens.h"

#include "frame/dialogs.h"
#include "frame/input_rules.h"
#include "frame/lookups.h"
#include "frame/run_context.h"
#include "frame/settings_store.h"

namespace velmora {

WorkingDateScreen::WorkingDateScreen(RunContext& run) : run_(run), dateText_(run.WorkingDate) {
    okEnabled_ = !dateText_.isEmpty();
}

QString WorkingDateScreen::workingYear() const {
    return run_.WorkingYear;
}

QString ReceiptParametersScreen::workingYear() const {
    return run_.WorkingYear;
}

void WorkingDateScreen::todayKey(const QDate& today) {
    dateText_ = today.toString(QStringLiteral("dd/MM/yyyy"));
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

ReceiptParametersScreen::ReceiptParametersScreen(RunContext& run) : run_(run) {
    SettingsStore settings(*run_.db, *run_.dialogs);
    driver = settings.readShop(QStringLiteral("RISTO_DRIVER"));
    fromDate = settings.readShop(QStringLiteral("DATAIN_ECR"));
}

void ReceiptParametersScreen::browse() {
    const QString chosen =
        run_.dialogs->chooseFile(QStringLiteral("Driver di stampa ricevute"), QString(),
                                 QStringLiteral("Programmi (*.exe);;Tutti i file (*)"));
    if (!chosen.isEmpty()) {
        driver = chosen;
    }
}

void ReceiptParametersScreen::dateFieldLeft() {
    fromDate = input::NormalizeDate(fromDate, run_.WorkingYear);
}

void ReceiptParametersScreen::confirm() {
    SettingsStore settings(*run_.db, *run_.dialogs);
    settings.WriteShopSetting(QStringLiteral("RISTO_DRIVER"), driver, QString());
    settings.WriteShopSetting(QStringLiteral("DATAIN_ECR"), fromDate, QString());
}

} // namespace velmora
