/*
 * Holds the business's electronic-invoice fiscal data while the operator edits it, and saves it on
 * confirmation. The constructor fills the public strings from einvoice::fiscalSettings. The screen
 * edits those strings directly, and chooseFolder may replace the folder. confirm() then trims,
 * normalises and checks every value in a fixed order and stops at the first bad one, leaving that
 * field in focus_. Only when all values pass does it write them in one transaction. A value equal
 * to the business default is deleted rather than stored.
 */
#include "documents/einvoice/fiscal_data_screen.h"

#include "documents/einvoice/einvoice.h"
#include "frame/database.h"
#include "frame/dialogs.h"
#include "frame/run_context.h"
#include "frame/settings_store.h"

#include <QDir>
#include <QRegularExpression>

namespace velmora {

namespace {

// The regex is built on every call. Callers anchor their patterns with ^ and $, so a match covers
// the whole value and not just part of it.
bool matches(const QString& value, const char* pattern) {
    return QRegularExpression(QLatin1String(pattern)).match(value).hasMatch();
}

} // namespace

// Every field starts from the effective settings, so the operator sees a default the documents
// already print even when no FATTPA_ key is stored for it.
FiscalDataScreen::FiscalDataScreen(RunContext& run) : run_(run) {
    const einvoice::FiscalSettings f = einvoice::fiscalSettings(*run_.db, *run_.dialogs);
    vatNumber = f.sender.vatNumber;
    taxCode = f.sender.taxCode;
    name = f.sender.name;
    regime = f.sender.regime;
    street = f.sender.address.street;
    postcode = f.sender.address.postcode;
    town = f.sender.address.town;
    province = f.sender.address.province;
    transmitter = f.sender.transmitterId;
    folder = f.folder;
}

QString FiscalDataScreen::defaultFolder() const {
    return QDir::toNativeSeparators(einvoice::defaultFolder());
}

// The dialog opens on the current folder, trimmed, or on the default folder when none is set. A
// cancelled dialog returns an empty string and leaves the folder unchanged.
void FiscalDataScreen::chooseFolder() {
    const QString chosen = run_.dialogs->chooseFolder(
        QStringLiteral("Cartella delle fatture elettroniche"),
        folder.trimmed().isEmpty() ? einvoice::defaultFolder() : folder.trimmed());
    if (!chosen.isEmpty()) {
        folder = QDir::toNativeSeparators(chosen);
    }
}

// Every failed check goes through here, so the operator always gets a message and focus() always
// names the field to correct. It returns false so confirm can return its result directly.
bool FiscalDataScreen::refuse(Field field, const QString& message) {
    run_.dialogs->tell(message, QStringLiteral("Attenzione!"));
    focus_ = field;
    return false;
}

// Focus is reset first, so a confirm that succeeds leaves focus() at None even after an earlier
// refusal.
bool FiscalDataScreen::confirm() {
    focus_ = Field::None;
    const QList<std::tuple<Field, QString*, const char*>> values{
        {Field::VatNumber, &vatNumber, "FATTPA_PARTITAIVA"},
        {Field::TaxCode, &taxCode, "FATTPA_CODICEFISCALE"},
        {Field::Name, &name, "FATTPA_DENOMINAZIONE"},
        {Field::Regime, &regime, "FATTPA_REGIME"},
        {Field::Street, &street, "FATTPA_INDIRIZZO"},
        {Field::Postcode, &postcode, "FATTPA_CAP"},
        {Field::Town, &town, "FATTPA_COMUNE"},
        {Field::Province, &province, "FATTPA_PROVINCIA"},
        {Field::Transmitter, &transmitter, "FATTPA_IDTRASMITTENTE"},
        {Field::Folder, &folder, "FATTPA_CARTELLA"}};
    // The first pass trims every value in place, including the folder, and checks it against the
    // store's length limit. The first value that is too long stops confirm before anything else is
    // changed.
    for (const auto& [field, value, key] : values) {
        *value = value->trimmed();
        if (value->size() > SettingsStore::kMaxValueLength) {
            return refuse(field, QStringLiteral("Il valore non può superare %1 caratteri.")
                                     .arg(SettingsStore::kMaxValueLength));
        }
    }
    // These four values are uppercased before checking. The operator may type "rf05" or "si",
    // which become "RF05" and "SI" and pass.
    taxCode = taxCode.toUpper();
    regime = regime.toUpper();
    province = province.toUpper();
    transmitter = transmitter.toUpper();
    // A VAT number needs exactly 11 digits. The tax code is optional, but when given it must be 11
    // digits or 16 letters and digits.
    if (!matches(vatNumber, "^\\d{11}$")) {
        return refuse(Field::VatNumber, QStringLiteral("La partita IVA deve avere 11 cifre."));
    }
    if (!taxCode.isEmpty() && !matches(taxCode, "^(\\d{11}|[A-Z0-9]{16})$")) {
        return refuse(Field::TaxCode,
                      QStringLiteral("Il codice fiscale deve avere 11 cifre oppure 16 caratteri."));
    }
    if (name.isEmpty()) {
        return refuse(Field::Name, QStringLiteral("Indicare la denominazione della ditta."));
    }
    // The regime accepts RF01 to RF19. For example, "RF00" fails on the 0[1-9] branch and "RF20"
    // fails on the 1[0-9] branch.
    if (!matches(regime, "^RF(0[1-9]|1[0-9])$")) {
        return refuse(Field::Regime, QStringLiteral("Regime fiscale non valido: da RF01 a RF19."));
    }
    if (street.isEmpty()) {
        return refuse(Field::Street, QStringLiteral("Indicare l'indirizzo della sede."));
    }
    if (!matches(postcode, "^\\d{5}$")) {
        return refuse(Field::Postcode, QStringLiteral("Il CAP deve avere 5 cifre."));
    }
    if (town.isEmpty()) {
        return refuse(Field::Town, QStringLiteral("Indicare il comune della sede."));
    }
    if (!matches(province, "^[A-Z]{2}$")) {
        return refuse(Field::Province,
                      QStringLiteral("La provincia deve avere 2 lettere (per esempio SI)."));
    }
    // The transmitter may stay empty. Otherwise it must be 11 to 16 uppercase letters or digits,
    // checked after the uppercasing above.
    if (!transmitter.isEmpty() && !matches(transmitter, "^[A-Z0-9]{11,16}$")) {
        return refuse(Field::Transmitter,
                      QStringLiteral("L'identificativo del trasmittente è il suo codice fiscale "
                                     "(da 11 a 16 caratteri); vuoto: la partita IVA."));
    }
    // Writing starts only after every check has passed, so a refusal leaves the stored settings
    // untouched. All ten keys are written or deleted inside one transaction that is committed at
    // the end.
    Transaction tx(*run_.db);
    SettingsStore settings(*run_.db, *run_.dialogs);
    for (const auto& [field, value, key] : values) {
        const QString k = QLatin1String(key);
        // What the documents already print stays in one place.
        if (*value == einvoice::businessDefault(*run_.db, *run_.dialogs, k)) {
            settings.DeleteSetting(k);
        } else {
            settings.WriteSetting(k, *value);
        }
    }
    tx.commit();
    return true;
}

} // namespace velmora
