#include "frame/working_date_screens.h"

#include "documents/fiscal_exchange.h"
#include "documents/fiscal_store.h"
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

QString ReceiptParametersScreen::workingYear() const {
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

ReceiptParametersScreen::ReceiptParametersScreen(RunContext& run) : run_(run) {
    SettingsStore settings(*run_.db, *run_.dialogs);
    driver = settings.readShop(QStringLiteral("RISTO_DRIVER"));
    fromDate = settings.readShop(QStringLiteral("DATAIN_ECR"));
    port = settings.readShop(QStringLiteral("PRINTF_COM_V1"));
    line = settings.readShop(QStringLiteral("PRINTF_STR_V1"));
    third = settings.readShop(QStringLiteral("PRINTF_NUM_V1"));
    wait = settings.readShop(QStringLiteral("RISTO_DRIVER_ATTESA"));
    driverFile = fiscal::driverFile(*run_.db);
}

void ReceiptParametersScreen::browse() {
    const QString chosen =
        run_.dialogs->chooseFile(QStringLiteral("Driver di stampa ricevute"), QString(),
                                 QStringLiteral("Programmi (*.exe);;Tutti i file (*)"));
    if (!chosen.isEmpty()) {
        driver = chosen;
    }
}

void ReceiptParametersScreen::browseDriverFile() {
    const QString chosen = run_.dialogs->chooseFile(QStringLiteral("File driver del registratore"),
                                                    QString(), QStringLiteral("Tutti i file (*)"));
    if (!chosen.isEmpty()) {
        driverFile = chosen;
    }
}

void ReceiptParametersScreen::dateFieldLeft() {
    const QString normal = input::NormalizeDate(fromDate, run_.WorkingYear);
    // A text that is no date stays as typed, to be corrected.
    if (!normal.isEmpty() || fromDate.trimmed().isEmpty()) {
        fromDate = normal;
    }
}

bool ReceiptParametersScreen::refuse(Field field, const QString& message) {
    run_.dialogs->tell(message, QStringLiteral("Attenzione!"));
    focus_ = field;
    return false;
}

bool ReceiptParametersScreen::confirm() {
    focus_ = Field::None;
    const QList<std::pair<Field, QString*>> values{
        {Field::Driver, &driver}, {Field::FromDate, &fromDate}, {Field::Port, &port},
        {Field::Line, &line},     {Field::Third, &third},       {Field::DriverFile, &driverFile},
        {Field::Wait, &wait}};
    for (const auto& [field, value] : values) {
        *value = value->trimmed();
        // Each value is one line of the register's exchange file.
        if (std::any_of(value->cbegin(), value->cend(), [](QChar c) {
                return c.isNull() || c.category() == QChar::Other_Control;
            })) {
            return refuse(field, QStringLiteral("Il valore contiene caratteri non ammessi "
                                                "(a capo, tabulazioni): correggerlo."));
        }
    }
    dateFieldLeft();
    if (!fromDate.isEmpty() && input::NormalizeDate(fromDate, run_.WorkingYear).isEmpty()) {
        return refuse(Field::FromDate,
                      QStringLiteral("Data di attivazione della stampa sul registratore non "
                                     "valida: ") +
                          fromDate);
    }
    if (!port.isEmpty() && !input::WholeNumber(port, 1, 255)) {
        return refuse(Field::Port, QStringLiteral("Porta del registratore non valida: indicare il "
                                                  "numero della porta COM, da 1 a 255."));
    }
    if (!line.isEmpty() && line.size() < 3) {
        return refuse(Field::Line, QStringLiteral("Parametri di linea del registratore non validi: "
                                                  "almeno 3 caratteri (per esempio 9600,N,8,1)."));
    }
    if (!driverFile.isEmpty() && (port.isEmpty() || line.isEmpty())) {
        return refuse(port.isEmpty() ? Field::Port : Field::Line,
                      QStringLiteral("Con il file driver del registratore occorre indicare anche "
                                     "la porta e i parametri di linea."));
    }
    if (!wait.isEmpty() && !input::WholeNumber(wait, 1, fiscal::kLongestWaitSeconds)) {
        return refuse(Field::Wait,
                      QStringLiteral("Attesa della risposta del registratore non valida: indicare "
                                     "i secondi, da 1 a %1 (vuoto: 60).")
                          .arg(fiscal::kLongestWaitSeconds));
    }
    Transaction tx(*run_.db);
    SettingsStore settings(*run_.db, *run_.dialogs);
    for (const auto& [key, value] :
         {std::pair{"RISTO_DRIVER", &driver}, std::pair{"DATAIN_ECR", &fromDate},
          std::pair{"PRINTF_COM_V1", &port}, std::pair{"PRINTF_STR_V1", &line},
          std::pair{"PRINTF_NUM_V1", &third}, std::pair{"RISTO_DRIVER_ATTESA", &wait}}) {
        settings.WriteShopSetting(QLatin1String(key), *value, QString());
    }
    fiscal::storeDriverFile(*run_.db, driverFile);
    tx.commit();
    return true;
}

} // namespace velmora
