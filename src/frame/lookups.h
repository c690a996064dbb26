#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace velmora {

class Database;
struct RunContext;

// Small shared lookups: one row of a code table into the run's values.
class Lookups {
public:
    explicit Lookups(RunContext& run);

    // Loads OperatorName and the operator's rights; 0 when the operator does not exist.
    int OperatorLookup(const QString& code);
    // Loads the VAT code's description, rate and fiscal reference; cleared when unknown.
    bool VatLookup(const QString& code);
    // Loads the decimals and display formats of a currency; false and cleared when unknown.
    bool CurrencyLookup(const QString& code);
    // The codes and descriptions of one group of `multicodici`.
    QList<QPair<QString, QString>> CodeDescriptions(const QString& group);
    // Reads the `PARAMETRI` row, then the currency of amounts (with its message when missing).
    void ParametersLoad();
    // The company name of an 8-character account code; "" otherwise.
    QString companyName(const QString& accountCode);
    // The company-name routine of an account field and its caption: the caption
    // shows the account's name; a code that is not 8 characters, or an account
    // without a name, clears both.
    void companyName(QString& codeField, QString& caption);
    // "###,##0." followed by one "0" per decimal, or "###,###,##0" without decimals.
    static QString numberFormat(int decimals);

private:
    RunContext& run_;
};

} // namespace velmora
