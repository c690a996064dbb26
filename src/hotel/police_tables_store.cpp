/*
 * Stores the portal's places and document types, and registers the lookups that search them. Each
 * replace function empties its table and rewrites it in one transaction under a table lock,
 * inserting rows in batches. place and documentType read one row by trimmed code. All the lookups
 * share one search condition and the ordering by description; the place lookups also leave out
 * rows whose validity has ended.
 */
#include "hotel/police_tables_store.h"

#include "frame/database.h"
#include "frame/lookup_store.h"
#include "frame/sql_dialect.h"

#include <QSqlRecord>

namespace velmora::hotel::police {

namespace {

// Rows written by one statement: few enough for SQLite's limit of bound values.
constexpr qsizetype kRowsPerInsert = 100;

// The one bound value is a text searched in code and name, anywhere.
// Its wildcards are plain text.
const QString kSearched =
    QStringLiteral(" lower(codice || ' ' || descrizione) LIKE '%' || replace(replace(replace("
                   "lower(CAST(? AS TEXT)), '\\', '\\\\'), '%', '\\%'), '_', '\\_') || '%' "
                   "ESCAPE '\\'");
// Keeps rows with no end date, or an end date of today or later.
const QString kStillValid =
    QStringLiteral(" AND (datafineval IS NULL OR datafineval >= CURRENT_DATE)");
const QString kByName = QStringLiteral(" ORDER BY descrizione, codice");

// kind is appended right after the search condition: " AND NOT stato", " AND stato", or empty for
// all places.
QString placesWhere(const QString& kind) {
    return QStringLiteral("SELECT codice, descrizione FROM alloggiati_luoghi WHERE") + kSearched +
           kind + kStillValid + kByName;
}

// Writes the rows a batch at a time; `values` gives one row's bound values.
template <typename Row, typename Values>
void insertAll(Database& db, const QString& insert, int columns, const QList<Row>& rows,
               Values values) {
    // 250 places give statements of 100, 100 and 50 rows. At 5 columns that is at most 500 bound
    // values each.
    for (qsizetype first = 0; first < rows.size(); first += kRowsPerInsert) {
        const qsizetype count = std::min(kRowsPerInsert, rows.size() - first);
        QStringList markers;
        QVariantList params;
        for (qsizetype i = first; i < first + count; ++i) {
            // One parenthesised placeholder group per row, joined with commas after VALUES.
            markers << QLatin1Char('(') + SqlDialect::placeholders(columns) + QLatin1Char(')');
            params += values(rows.at(i));
        }
        // params must hold exactly columns values per row, in the order of the marker groups, for
        // the binding to line up.
        db.execute(insert + markers.join(QStringLiteral(", ")), params);
    }
}

} // namespace

void registerLookups() {
    // Municipalities are the places not flagged as states, and states are those flagged; the
    // combined lookup adds no flag filter.
    registerCodeTable(kMunicipalityLookup, {QStringLiteral("Comuni: "),
                                            placesWhere(QStringLiteral(" AND NOT stato")), true});
    registerCodeTable(kStateLookup,
                      {QStringLiteral("Stati: "), placesWhere(QStringLiteral(" AND stato")), true});
    registerCodeTable(kPlaceLookup,
                      {QStringLiteral("Comuni e Stati: "), placesWhere(QString()), true});
    registerCodeTable(
        kDocumentTypeLookup,
        {QStringLiteral("Tipi documento: "),
         QStringLiteral("SELECT codice, descrizione FROM alloggiati_documenti WHERE") + kSearched +
             kByName,
         true});
}

void replacePlaces(Database& db, const QList<Place>& places) {
    Transaction tx(db);
    // Locked inside the transaction, before the delete, so the table stays held through the delete
    // and the rewrite until commit.
    db.lockUntilTransactionEnds(QStringLiteral("alloggiati_luoghi"));
    db.execute(QStringLiteral("DELETE FROM alloggiati_luoghi"));
    insertAll(
        db,
        QStringLiteral("INSERT INTO alloggiati_luoghi (codice, descrizione, provincia, stato, "
                       "datafineval) VALUES "),
        5, places, [&db](const Place& p) {
            return QVariantList{p.code, p.description, p.province, p.state,
                                db.dialect().date(p.validUntil)};
        });
    // If an insert throws, commit is never reached.
    tx.commit();
}

void replaceDocumentTypes(Database& db, const QList<DocumentType>& types) {
    Transaction tx(db);
    db.lockUntilTransactionEnds(QStringLiteral("alloggiati_documenti"));
    db.execute(QStringLiteral("DELETE FROM alloggiati_documenti"));
    insertAll(db, QStringLiteral("INSERT INTO alloggiati_documenti (codice, descrizione) VALUES "),
              2, types, [](const DocumentType& t) {
                  return QVariantList{t.code, t.description};
              });
    tx.commit();
}

std::optional<Place> place(Database& db, const QString& code) {
    // The code is trimmed before matching, and a missing row gives nullopt.
    const auto row = db.selectRow(QStringLiteral("SELECT codice, descrizione, provincia, stato, "
                                                 "datafineval FROM alloggiati_luoghi WHERE codice "
                                                 "= ?"),
                                  {code.trimmed()});
    if (!row) {
        return std::nullopt;
    }
    // The text read back is trimmed, so padded stored values compare equal to trimmed input.
    return Place{row->value(0).toString().trimmed(), row->value(1).toString().trimmed(),
                 row->value(2).toString().trimmed(), row->value(3).toBool(),
                 SqlDialect::toDate(row->value(4))};
}

std::optional<DocumentType> documentType(Database& db, const QString& code) {
    const auto row = db.selectRow(
        QStringLiteral("SELECT codice, descrizione FROM alloggiati_documenti WHERE codice = ?"),
        {code.trimmed()});
    if (!row) {
        return std::nullopt;
    }
    return DocumentType{row->value(0).toString().trimmed(), row->value(1).toString().trimmed()};
}

} // namespace velmora::hotel::police
