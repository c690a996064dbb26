#include "shared_windows/account_search_screen.h"

#include "frame/database.h"
#include "frame/run_context.h"
#include "frame/settings_store.h"
#include "frame/sql_dialect.h"
#include "shared_windows/picker_text.h"

#include <QSqlRecord>

namespace velmora {

namespace {

// Every statement reads the same columns, in this order.
const QString kColumns = QStringLiteral(
    "SELECT Mastro, Codice, RagSoc, Denominazione, Citta, codfisc, disattivato FROM piacon ");
enum Column { Mastro, Codice, RagSoc, Denominazione, Citta, Codfisc, Disattivato };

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

bool AccountSearchScreen::open() {
    openLookup();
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

QString AccountSearchScreen::statement(QVariantList& params) const {
    const QString& text = findText;
    // City and tax number are not offered for plain accounts.
    AccountSearchBy by = searchBy;
    if (accountMode() && (by == AccountSearchBy::City || by == AccountSearchBy::TaxNumber)) {
        by = AccountSearchBy::Description;
    }
    const QString like = QStringLiteral(" LIKE ? ESCAPE '\\'");
    switch (by) {
    case AccountSearchBy::AccountCode:
        params << SqlDialect::startsWithPattern(text.size() > kCodeLength ? master()
                                                                          : text.left(kCodeLength));
        return kColumns + QStringLiteral("WHERE rifconto") + like +
               QStringLiteral(" ORDER BY Mastro, Codice");
    case AccountSearchBy::City:
        params << SqlDialect::startsWithPattern(text) << master();
        return kColumns + QStringLiteral("WHERE Citta") + like +
               QStringLiteral(" AND Mastro = ? ORDER BY RagSoc, rifconto");
    case AccountSearchBy::TaxNumber:
        params << SqlDialect::startsWithPattern(text) << SqlDialect::startsWithPattern(text)
               << master();
        return kColumns + QStringLiteral("WHERE (partitaIva") + like +
               QStringLiteral(" OR codfisc") + like +
               QStringLiteral(") AND Mastro = ? ORDER BY RagSoc, rifconto");
    case AccountSearchBy::Description:
        break;
    }
    const QString pattern =
        contains ? SqlDialect::containsPattern(text) : SqlDialect::startsWithPattern(text);
    if (accountMode()) {
        params << pattern << run_.parameters.mastrocli << run_.parameters.mastrofor;
        return kColumns + QStringLiteral("WHERE RagSoc") + like +
               QStringLiteral(" AND Mastro <> ? AND Mastro <> ? ORDER BY RagSoc, rifconto");
    }
    if (contains) {
        params << pattern << pattern << master();
        return kColumns + QStringLiteral("WHERE (RagSoc") + like +
               QStringLiteral(" OR Denominazione") + like +
               QStringLiteral(") AND Mastro = ? ORDER BY RagSoc, rifconto");
    }
    params << pattern << master();
    return kColumns + QStringLiteral("WHERE RagSoc") + like +
           QStringLiteral(" AND Mastro = ? ORDER BY RagSoc, rifconto");
}

void AccountSearchScreen::search() {
    QVariantList params;
    const QString sql = statement(params);
    const QList<QSqlRecord> rows = run_.db->selectRows(sql, params);
    setLines({});
    listedByCode_ = searchBy == AccountSearchBy::AccountCode;
    QStringList lines;
    for (const QSqlRecord& row : rows) {
        const QString code =
            fitText(row.value(Mastro).toString() + row.value(Codice).toString(), kCodeLength);
        const QString name = row.value(RagSoc).toString();
        if (listedByCode_) {
            lines << code + QStringLiteral("     ") + name + QLatin1Char(' ') +
                         row.value(Denominazione).toString();
            continue;
        }
        if (withoutFiscalCode && row.value(Codfisc).toString().size() >= kFiscalCodeLength) {
            continue;
        }
        if (row.value(Disattivato).toBool() && !showDeactivated) {
            continue;
        }
        if (accountMode()) {
            lines << fitText(name, 30) + QLatin1Char(' ') + code;
        } else {
            lines << fitText(name, 30) + QLatin1Char(' ') +
                         fitText(row.value(Denominazione).toString(), 30) + QLatin1Char(' ') +
                         fitText(row.value(Citta).toString(), 20) + code;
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
