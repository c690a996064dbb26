/*
 * Fills the run context's current operator, VAT code, currency and parameters from LookupStore,
 * building a fresh store over run_.db for each call. The operator, VAT and currency loaders reset
 * their part before or on a miss, so a failed lookup leaves no values from an earlier one.
 */
#include "frame/lookups.h"

#include "frame/lookup_store.h"
#include "frame/run_context.h"

namespace velmora {

Lookups::Lookups(RunContext& run) : run_(run) {}

int Lookups::OperatorLookup(const QString& code) {
    // Cleared first, so an unknown operator leaves no name or rights from the previous one.
    run_.OperatorName.clear();
    run_.operatorValues = {};
    const std::optional<OperatorRecord> found = LookupStore(*run_.db).operatorRecord(code);
    if (!found) {
        return 0;
    }
    run_.OperatorName = found->name.left(20);
    run_.operatorValues = found->values;
    return 1;
}

bool Lookups::VatLookup(const QString& code) {
    run_.vat = {};
    // A blank code returns false without a query, with the values already reset.
    if (code.trimmed().isEmpty()) {
        return false;
    }
    const std::optional<VatValues> found = LookupStore(*run_.db).vatCode(code.trimmed());
    if (!found) {
        return false;
    }
    run_.vat = *found;
    // Only trailing blanks are dropped from the code; the description is trimmed on both sides and
    // cut to 30 characters.
    while (run_.vat.code.endsWith(QLatin1Char(' '))) {
        run_.vat.code.chop(1);
    }
    run_.vat.description = run_.vat.description.trimmed().left(30);
    return true;
}

QString Lookups::numberFormat(int decimals) {
    if (decimals <= 0) {
        return QStringLiteral("###,###,##0");
    }
    // Two decimals give "###,##0.00"; zero or a negative count gives the grouped whole-number
    // form.
    return QStringLiteral("###,##0.") + QString(decimals, QLatin1Char('0'));
}

bool Lookups::CurrencyLookup(const QString& code) {
    const std::optional<CurrencyDecimals> found = LookupStore(*run_.db).currency(code);
    CurrencyValues& c = run_.currency;
    if (!found) {
        c.code.clear();
        c.priceDecimals = 0;
        c.amountDecimals = 0;
        c.priceFormat.clear();
        c.amountFormat.clear();
        return false;
    }
    // The code is kept as passed, without trimming.
    c.code = code;
    c.priceDecimals = found->prices;
    c.amountDecimals = found->amounts;
    c.priceFormat = numberFormat(c.priceDecimals);
    c.amountFormat = numberFormat(c.amountDecimals);
    return true;
}

QList<QPair<QString, QString>> Lookups::CodeDescriptions(const QString& group) {
    QList<QPair<QString, QString>> out;
    for (const CodeRow& row : LookupStore(*run_.db).codeGroup(group)) {
        out.append({row.code, row.description});
    }
    return out;
}

void Lookups::ParametersLoad() {
    // A table without rows gives the defaults of Parameters.
    Parameters p = LookupStore(*run_.db).parameters().value_or(Parameters());
    p.PARDescrizione1 = p.PARDescrizione1.left(4);
    p.PARDescrizione2 = p.PARDescrizione2.left(2);
    p.mastrocli = p.mastrocli.left(4);
    p.mastrofor = p.mastrofor.left(4);
    // A blank currency code falls back to "1".
    if (p.currencyCode.trimmed().isEmpty()) {
        p.currencyCode = QStringLiteral("1");
    }
    run_.parameters = p;
    // The parameters are stored even when the currency is missing; the warning needs run_.dialogs,
    // so without it the miss passes silently.
    if (!CurrencyLookup(p.currencyCode) && run_.dialogs != nullptr) {
        run_.dialogs->tell(QStringLiteral("La valuta ") + p.currencyCode +
                               QStringLiteral(" non esiste. Inseritela immediatamente !!!"),
                           QStringLiteral("Attenzione !"), MessageIcon::Information);
    }
}

QString Lookups::companyName(const QString& accountCode) {
    if (accountCode.size() != 8) {
        return {};
    }
    return LookupStore(*run_.db).accountName(accountCode);
}

void Lookups::companyName(QString& codeField, QString& caption) {
    caption = companyName(codeField);
    // An empty caption, from a wrong length or an account without a name, clears the code as well.
    if (caption.isEmpty()) {
        codeField.clear();
    }
}

} // namespace velmora
