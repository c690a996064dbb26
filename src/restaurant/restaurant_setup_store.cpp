/*
 * Reads and writes the shared code table multicodici, where halls are group SAL, tables TAV and
 * waiters ADD. It also supplies the payment-type source on pagamenti and the usage test on movcon.
 * The lookups registered at the end use the same groups and the same codice > '0' filter.
 */
#include "restaurant/restaurant_setup_store.h"

#include "frame/database.h"
#include "frame/lookup_store.h"

#include <QSet>
#include <QSqlRecord>

namespace velmora::restaurant_setup {

// A source for one group, optionally limited to one hall. Codes sorting at or below '0' are left
// out.
RecordSource codeTableSource(const QString& group, const std::optional<QString>& hall) {
    RecordSource source;
    source.table = QStringLiteral("multicodici");
    source.codeColumn = QStringLiteral("CODICE");
    source.fixedValues = {{QStringLiteral("GRUPPO"), group}};
    if (hall) {
        source.fixedValues.insert(QStringLiteral("SALA"), *hall);
    }
    source.filter = QStringLiteral("t.codice > '0'");
    source.order = {QStringLiteral("DESCRIZIONE")};
    return source;
}

QString hallDescription(Database& db, const QString& hall) {
    return db.selectValue(
        QStringLiteral("SELECT descrizione FROM multicodici WHERE gruppo = 'SAL' AND codice = ?"),
        {hall});
}

// Puts the preferred hall first, then the others alphabetically, and returns only the first.
// nullopt means no TAV row has this code.
std::optional<QString> tableHall(Database& db, const QString& table, const QString& preferredHall) {
    const auto row = db.selectRow(
        QStringLiteral("SELECT sala FROM multicodici WHERE gruppo = 'TAV' AND codice = ? "
                       "ORDER BY CASE WHEN sala = ? THEN 0 ELSE 1 END, sala LIMIT 1"),
        {table, preferredHall});
    if (!row) {
        return std::nullopt;
    }
    return row->value(0).toString().trimmed();
}

QList<QPair<QString, QString>> halls(Database& db) {
    QList<QPair<QString, QString>> out;
    for (const QSqlRecord& row :
         db.selectRows(QStringLiteral("SELECT codice, descrizione FROM multicodici WHERE gruppo = "
                                      "'SAL' AND codice > '0' ORDER BY descrizione, id"))) {
        out.append({row.value(0).toString(), row.value(1).toString()});
    }
    return out;
}

// Runs in one transaction. Codes are padded to three digits, so first 1 and last 12 give 001..012.
// Codes the hall already has are skipped and not counted. first > last adds nothing.
int generateTables(Database& db, const QString& hall, int first, int last) {
    Transaction tx(db);
    // A code the hall already has is skipped, whatever its group.
    QSet<QString> taken;
    for (const QSqlRecord& row :
         db.selectRows(QStringLiteral("SELECT codice FROM multicodici WHERE sala = ?"), {hall})) {
        taken.insert(row.value(0).toString().toUpper());
    }
    int added = 0;
    for (int n = first; n <= last; ++n) {
        const QString code = QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
        if (taken.contains(code)) {
            continue;
        }
        db.insertRecord(QStringLiteral("multicodici"),
                        {{QStringLiteral("GRUPPO"), QStringLiteral("TAV")},
                         {QStringLiteral("CODICE"), code},
                         {QStringLiteral("DESCRIZIONE"), QStringLiteral("Tavolo ") + code},
                         {QStringLiteral("SALA"), hall}});
        ++added;
    }
    tx.commit();
    return added;
}

RecordSource paymentTypeSource() {
    RecordSource source;
    source.table = QStringLiteral("pagamenti");
    source.keyColumn = QStringLiteral("codice");
    source.codeColumn = QStringLiteral("codice");
    source.filter = QStringLiteral("t.descrizione > '0'");
    source.order = {QStringLiteral("codice")};
    return source;
}

// True as soon as one movcon row carries the code.
bool paymentTypeUsed(Database& db, const QString& code) {
    return db.selectValue(QStringLiteral("SELECT count(numreg) FROM movcon WHERE tipopag = ?"),
                          {code})
               .toInt() > 0;
}

void registerLookups() {
    registerCodeTable(kWaiterLookup,
                      {QStringLiteral("Addetti"),
                       QStringLiteral("SELECT CODICE, DESCRIZIONE FROM multicodici WHERE GRUPPO "
                                      "= 'ADD' AND CODICE > '0' ORDER BY DESCRIZIONE, CODICE")});
    registerCodeTable(kHallLookup,
                      {QStringLiteral("Sale"),
                       QStringLiteral("SELECT CODICE, DESCRIZIONE FROM multicodici WHERE GRUPPO "
                                      "= 'SAL' AND CODICE > '0' ORDER BY DESCRIZIONE, CODICE")});
    // The table lookup takes the hall as its parameter; it is the only one with a "?" and a
    // trailing true.
    registerCodeTable(kHallTableLookup,
                      {QStringLiteral("Tavoli sala: "),
                       QStringLiteral("SELECT CODICE, DESCRIZIONE FROM multicodici WHERE GRUPPO "
                                      "= 'TAV' AND SALA = ? AND CODICE > '0' ORDER BY "
                                      "DESCRIZIONE, CODICE"),
                       true});
}

} // namespace velmora::restaurant_setup
