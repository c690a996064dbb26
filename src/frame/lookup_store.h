#pragma once

#include "frame/lookup_kinds.h"
#include "frame/shared_values.h"

#include <QList>
#include <QString>
#include <optional>

namespace velmora {

class Database;

// One row of a code table: its code, or its numeric id for the tables listed
// by id, and its description.
struct CodeRow {
    QString code;
    QString description;
    qint64 id = 0;
};

// One account of `piacon`.
struct AccountRow {
    QString mastro;
    QString codice;
    QString ragSoc;
    QString denominazione;
    QString citta;
    QString codfisc;
    bool disattivato = false;
};

// An operator of `operatori` with the rights the program reads.
struct OperatorRecord {
    QString name; // NOME
    OperatorValues values;
};

// The decimals of a currency of `valute`; a Null count is 0.
struct CurrencyDecimals {
    int prices = 0;
    int amounts = 0;
};

// The statements of the shared lookups: the code tables the code lookup
// lists, the accounts the account search finds, and the single rows (operator,
// VAT code, currency, installation parameters) the frame loads.
// A code table a subsystem brings to the code lookup, registered at start.
struct CodeTableKind {
    QString title; // the lookup's title; one that takes an argument shows it after
    QString sql;   // code and description; one ? for the argument when it takes one
    bool takesArgument = false;
};
void registerCodeTable(LookupKind kind, const CodeTableKind& table);
// The registered code table of the kind; nothing when none was registered.
std::optional<CodeTableKind> registeredCodeTable(LookupKind kind);

class LookupStore {
public:
    explicit LookupStore(Database& db) : db_(db) {}

    // --- Code tables
    // A table given by name that can be listed by id and description: one of
    // the program's own that has both columns.
    static bool listableById(const QString& table);
    // The rows of a lookup kind, each table in its order (by description for
    // most); the argument as the kind takes it. Nothing for LookupKind::None,
    // an unknown kind or a table that is not listableById.
    std::optional<QList<CodeRow>> codeTable(LookupKind kind, const QString& argument);
    // One group of `multicodici`, by code.
    QList<CodeRow> codeGroup(const QString& group);

    // --- Accounts (LIKE patterns built here: the texts are plain text)
    // Accounts whose joined code begins with the text, in every master, by code.
    QList<AccountRow> accountsByCode(const QString& codeStart);
    // Accounts of the master by name (the second name too when `contains`).
    QList<AccountRow> accountsByName(const QString& master, const QString& text, bool contains);
    // Accounts of neither master (plain ledger accounts), by name.
    QList<AccountRow> ledgerAccountsByName(const QString& customersMaster,
                                           const QString& suppliersMaster, const QString& text,
                                           bool contains);
    // Accounts of the master whose city begins with the text, by name.
    QList<AccountRow> accountsByCity(const QString& master, const QString& text);
    // Accounts of the master whose VAT number or fiscal code begins with the text, by name.
    QList<AccountRow> accountsByTaxNumber(const QString& master, const QString& text);
    // The company name of an account code; "" when there is none.
    QString accountName(const QString& accountCode);

    // --- Single rows
    std::optional<OperatorRecord> operatorRecord(const QString& code);
    // The VAT code's row as stored.
    std::optional<VatValues> vatCode(const QString& code);
    std::optional<CurrencyDecimals> currency(const QString& code);
    // The first `PARAMETRI` row over the defaults: a Null field keeps its
    // default. Nothing when the table has no row.
    std::optional<Parameters> parameters();

private:
    QList<CodeRow> codeRows(const QString& sql, const QVariantList& params = {});
    QList<AccountRow> accountRows(const QString& where, const QVariantList& params,
                                  const QString& order);

    Database& db_;
};

} // namespace velmora
