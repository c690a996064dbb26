/*
 * Turns the operator's search options into lines of accounts for the picker, and reads the chosen
 * code and name back out of the picked line. open() applies the installation's defaults and runs
 * search() only when there is initial text. search() takes rows from accounts(), which asks
 * LookupStore according to searchBy and the kind. It lays the rows out in one of two formats and
 * records which one in listedByCode_. choiceAt depends on that flag to cut the code and name out
 * of the line, so it must only be given lines from the latest search.
 */
#include "shared_windows/account_search_screen.h"

#include "frame/input_rules.h"
#include "frame/lookup_store.h"
#include "frame/run_context.h"
#include "frame/settings_store.h"
#include "shared_windows/picker_text.h"

namespace velmora {

namespace {

// A typed code longer than this lists the whole master.
constexpr int kCodeLength = 8;
// Fiscal codes shorter than this count as missing.
constexpr int kFiscalCodeLength = 11;

} // namespace

AccountSearchScreen::AccountSearchScreen(RunContext& run, AccountSearchKind kind,
                                         QString initialText)
    : PickerModel(run), kind_(kind), initialText_(std::move(initialText)) {
    // Any other number searches the customers.
    if (kind_ != AccountSearchKind::Suppliers && kind_ != AccountSearchKind::Accounts) {
        kind_ = AccountSearchKind::Customers;
    }
}

// Returns false without searching when the initial text is empty. The focus then stays on the
// field for the operator to type.
bool AccountSearchScreen::open() {
    openLookup();
    // This method only ever switches contains on. A value set before open() is never cleared here.
    if (run_.parameters.PARintero5 == 7 && !accountMode()) {
        contains = true;
    }
    // The installation may ask for the contains search on every account search.
    if (SettingsStore(*run_.db, *run_.dialogs).has(QStringLiteral("FINDCLIXDES"))) {
        contains = true;
    }
    findText = initialText_;
    if (findText.isEmpty()) {
        return false;
    }
    search();
    return true;
}

QString AccountSearchScreen::title() const {
    switch (kind_) {
    case AccountSearchKind::Suppliers:
        return QStringLiteral("Ricerca Fornitore");
    case AccountSearchKind::Accounts:
        return QStringLiteral("Ricerca conto");
    case AccountSearchKind::Customers:
        break;
    }
    return QStringLiteral("Ricerca Cliente");
}

QString AccountSearchScreen::descriptionCaption() const {
    return accountMode() ? QStringLiteral("Descrizione conto") : QStringLiteral("Ragione sociale");
}

QString AccountSearchScreen::master() const {
    return kind_ == AccountSearchKind::Suppliers ? run_.parameters.mastrofor
                                                 : run_.parameters.mastrocli;
}

QList<AccountRow> AccountSearchScreen::accounts() const {
    LookupStore store(*run_.db);
    const QString text = input::CleanTyped(findText);
    // City and tax number are not offered for plain accounts.
    AccountSearchBy by = searchBy;
    if (accountMode() && (by == AccountSearchBy::City || by == AccountSearchBy::TaxNumber)) {
        by = AccountSearchBy::Description;
    }
    switch (by) {
    case AccountSearchBy::AccountCode:
        // A typed code of up to 8 characters is passed on unchanged. A longer one lists every
        // account of master() instead.
        return store.accountsByCode(text.size() > kCodeLength ? master() : text.left(kCodeLength));
    case AccountSearchBy::City:
        return store.accountsByCity(master(), text);
    case AccountSearchBy::TaxNumber:
        return store.accountsByTaxNumber(master(), text);
    case AccountSearchBy::Description:
        break;
    }
    // In account mode the description search covers both the customer and the supplier masters,
    // not just master().
    if (accountMode()) {
        return store.ledgerAccountsByName(run_.parameters.mastrocli, run_.parameters.mastrofor,
                                          text, contains);
    }
    return store.accountsByName(master(), text, contains);
}

void AccountSearchScreen::search() {
    const QList<AccountRow> rows = accounts();
    setLines({});
    // The layout is chosen by searchBy as set by the operator. AccountCode is never remapped in
    // accounts(), so the layout always matches the query that ran.
    listedByCode_ = searchBy == AccountSearchBy::AccountCode;
    QStringList lines;
    for (const AccountRow& row : rows) {
        const QString code = fitText(row.mastro + row.codice, kCodeLength);
        // Code listings skip the fiscal-code and deactivated filters below and keep every row
        // returned.
        if (listedByCode_) {
            // The code takes 8 characters and is followed by five spaces, so the name starts at
            // position 13. choiceAt reads the name from mid(13, 30).
            lines << code + QStringLiteral("     ") + row.ragSoc + QLatin1Char(' ') +
                         row.denominazione;
            continue;
        }
        // With this filter on, only rows whose codfisc is shorter than 11 characters are kept.
        if (withoutFiscalCode && row.codfisc.size() >= kFiscalCodeLength) {
            continue;
        }
        if (row.disattivato && !showDeactivated) {
            continue;
        }
        // Both of these layouts end with the code and begin with the name. choiceAt takes the name
        // from the first 30 characters and the code from the last 8.
        if (accountMode()) {
            lines << fitText(row.ragSoc, 30) + QLatin1Char(' ') + code;
        } else {
            lines << fitText(row.ragSoc, 30) + QLatin1Char(' ') + fitText(row.denominazione, 30) +
                         QLatin1Char(' ') + fitText(row.citta, 20) + code;
        }
    }
    setLines(std::move(lines));
}

PickerModel::Choice AccountSearchScreen::choiceAt(int row) const {
    const QString& line = lines().at(row);
    if (listedByCode_) {
        return {rightTrimmed(line.left(kCodeLength)), rightTrimmed(line.mid(13, 30))};
    }
    return {rightTrimmed(line.right(kCodeLength)), rightTrimmed(line.left(30))};
}

} // namespace velmora
