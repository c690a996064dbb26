/*
 * Reads document types' print settings, builds document references and numbers documents per
 * series and year. A series is the document type itself or, when its letter is among the shared
 * letters, every type starting with that letter; seriesCondition and seriesParams turn it into the
 * filter on tabfat01. A counter row in doc_numeratori keeps the last number given, and the next
 * number is one above the larger of that counter and the highest stored number. Numbers are taken
 * and released only after lockSeries has write-locked that counter row inside the caller's
 * transaction.
 */
#include "documents/document_store.h"

#include "frame/database.h"
#include "frame/settings_store.h"
#include "frame/sql_dialect.h"

#include <QSqlRecord>
#include <algorithm>

namespace velmora::documents {

std::optional<DocumentTypePrinting> typePrinting(Database& db, const QString& type) {
    const auto row = db.selectRow(
        QStringLiteral("SELECT Nomereport, FINCato2, StampaDiretta FROM Tipodoc WHERE codice = ?"),
        {type});
    if (!row) {
        return std::nullopt;
    }
    DocumentTypePrinting out;
    out.layout = row->value(0).toString();
    out.secondaryLayout = row->value(1).toString();
    // A null StampaDiretta counts as not printing directly.
    out.direct = !row->isNull(2) && row->value(2).toBool();
    return out;
}

QString reference(const QString& year, const QString& type, int number) {
    // The number is zero-padded to eight digits: type "F1" with number 42 gives the year followed
    // by "F100000042".
    return year + type + QStringLiteral("%1").arg(number, 8, 10, QLatin1Char('0'));
}

NumberingSeries numberingSeries(Database& db, const QString& type, const QString& sharedLetters) {
    const QString automatic =
        db.selectValue(QStringLiteral("SELECT parametro FROM configurazione WHERE comando = ?"),
                       {QStringLiteral("DOC_NUMAUTO") + type});
    // Automatic numbering ("S", trimmed, any case) files the type under the letter "@"; otherwise
    // the type's first letter is used.
    const QString letter = automatic.trimmed().compare(QLatin1String("S"), Qt::CaseInsensitive) == 0
                               ? QStringLiteral("@")
                               : type.left(1);
    // A letter not among the shared letters, or an empty one, leaves the type as its own series:
    // type "F1" with shared letters "F" gives series "F", byLetter.
    if (!letter.isEmpty() && sharedLetters.contains(letter, Qt::CaseInsensitive)) {
        return {letter, true};
    }
    return {type, false};
}

namespace {

// The condition on tabfat01 that picks the series' documents of a year.
QString seriesCondition(const NumberingSeries& series) {
    // The LIKE prefix is escaped, so a "%" or "_" in the key matches only itself.
    return series.byLetter ? QStringLiteral("anndoc = ? AND tipdoc LIKE ? ESCAPE '\\'")
                           : QStringLiteral("anndoc = ? AND tipdoc = ?");
}

QVariantList seriesParams(const NumberingSeries& series, const QString& year) {
    // A lettered series matches by prefix: key "F" becomes "F%".
    return {year, series.byLetter ? SqlDialect::likeEscaped(series.key) + QLatin1Char('%')
                                  : QVariant(series.key)};
}

int highestStored(Database& db, const NumberingSeries& series, const QString& year) {
    return db
        .selectValue(QStringLiteral("SELECT max(numdoc) FROM tabfat01 WHERE ") +
                         seriesCondition(series),
                     seriesParams(series, year))
        .toInt();
}

int lastGiven(Database& db, const NumberingSeries& series, const QString& year) {
    return db
        .selectValue(QStringLiteral("SELECT ultimo FROM doc_numeratori WHERE serie = ? AND "
                                    "anno = ?"),
                     {series.key, year})
        .toInt();
}

} // namespace

int proposedNumber(Database& db, const NumberingSeries& series, const QString& year) {
    // Taking the larger of the two skips numbers already given even if their documents are gone:
    // highest stored 7 and counter 9 give 10.
    return std::max(highestStored(db, series, year), lastGiven(db, series, year)) + 1;
}

bool numberTaken(Database& db, const NumberingSeries& series, const QString& year, int number) {
    return db.selectValue(QStringLiteral("SELECT count(*) FROM tabfat01 WHERE ") +
                              seriesCondition(series) + QStringLiteral(" AND numdoc = ?"),
                          seriesParams(series, year) + QVariantList{number})
               .toInt() > 0;
}

void lockSeries(Database& db, const NumberingSeries& series, const QString& year) {
    // Outside a transaction the lock would end at once, so the call throws instead.
    if (!db.inTransaction()) {
        throw DbError(DbError::kGeneric, QStringLiteral("Numerazione"),
                      QStringLiteral("Il numero del documento va preso dentro la transazione "
                                     "che lo registra."));
    }
    // Creates the counter at 0 the first time a series and year are used; an existing counter
    // keeps its value.
    db.execute(QStringLiteral("INSERT INTO doc_numeratori (serie, anno, ultimo) VALUES (?, ?, 0) "
                              "ON CONFLICT DO NOTHING"),
               {series.key, year});
    // Writing the row locks it until the transaction ends.
    db.execute(QStringLiteral("UPDATE doc_numeratori SET ultimo = ultimo WHERE serie = ? AND "
                              "anno = ?"),
               {series.key, year});
}

int takeNextNumber(Database& db, const NumberingSeries& series, const QString& year) {
    // The number is read and written back under the lock, so two saves in the same series cannot
    // both be given it.
    lockSeries(db, series, year);
    const int next = proposedNumber(db, series, year);
    db.execute(QStringLiteral("UPDATE doc_numeratori SET ultimo = ? WHERE serie = ? AND anno = ?"),
               {next, series.key, year});
    return next;
}

void numberDeleted(Database& db, const NumberingSeries& series, const QString& year, int number) {
    const int highestLeft = highestStored(db, series, year);
    // The counter moves only when the deleted number was above every number left; a lower number
    // leaves its gap.
    if (highestLeft < number) {
        db.execute(QStringLiteral("UPDATE doc_numeratori SET ultimo = ? WHERE serie = ? AND "
                                  "anno = ?"),
                   {highestLeft, series.key, year});
    }
}

void ensureServiceNoteTypes(Database& db, Dialogs& dialogs) {
    // A service note prints as the restaurant invoice does: its layout, and
    // through the preview unless the invoice goes straight to the printer.
    const auto invoice = db.selectRow(
        QStringLiteral("SELECT Nomereport, StampaDiretta FROM Tipodoc WHERE codice = 'F1'"));
    // Without an F1 type the new types get an empty report name and are not printed directly.
    const QString invoiceReport = invoice ? invoice->value(0).toString() : QString();
    const bool invoiceDirect = invoice && !invoice->isNull(1) && invoice->value(1).toBool();
    const QList<QPair<QString, QString>> types{
        {QStringLiteral("O1"), QStringLiteral("PRESTAZIONE RIST.")},
        {QStringLiteral("O2"), QStringLiteral("PRESTAZIONE ALBERGO")}};
    // A type already present is left as it is, including its report and printing choice.
    for (const auto& [code, description] : types) {
        if (!db.selectValue(QStringLiteral("SELECT codice FROM Tipodoc WHERE codice = ?"), {code})
                 .trimmed()
                 .isEmpty()) {
            continue;
        }
        db.insertRecord(QStringLiteral("Tipodoc"),
                        {{QStringLiteral("Codice"), code},
                         {QStringLiteral("Descrizione"), description},
                         {QStringLiteral("Nomereport"), invoiceReport},
                         {QStringLiteral("StampaDiretta"), invoiceDirect}});
    }
    // The settings are written on every call, whether or not the types were just created.
    SettingsStore settings(db, dialogs);
    settings.WriteSetting(QStringLiteral("RISTO_TIPDOC_O1"), QStringLiteral("O1"));
    settings.WriteSetting(QStringLiteral("ALB_TIPDOC_O2"), QStringLiteral("O2"));
}

} // namespace velmora::documents
