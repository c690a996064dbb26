/*
 * Posts a composed document inside one Transaction, in a fixed order. It first locks and checks
 * the bill or booking, then locks and compares the saved document when one is rewritten. Next it
 * numbers a new document and writes the tabfat01 header through headerValues. It then replaces the
 * tabfat02 lines through insertLines, links the source and reads the result back. Every early
 * return happens before tx.commit(). A constraint violation on a new document is turned into
 * NumberTaken.
 */
#include "documents/document_posting_store.h"

#include "documents/document_sources_store.h"
#include "frame/database.h"
#include "frame/sql_dialect.h"
#include "restaurant/bill_state.h"

#include <QSqlRecord>
#include <QVariantMap>
#include <optional>

namespace velmora::documents {

namespace {

// An empty code skips the query and yields an empty string. The table name is spliced into the SQL
// text, and both callers pass literals.
QString descriptionIn(Database& db, const char* table, const QString& code) {
    if (code.isEmpty()) {
        return {};
    }
    return db.selectValue(QStringLiteral("SELECT descrizione FROM ") + QLatin1String(table) +
                              QStringLiteral(" WHERE codice = ?"),
                          {code});
}

// Every amount column goes through Decimal::toVariant, so all of them are bound in the same form.
QVariant money(Decimal value) {
    return value.toVariant();
}

// Builds the tabfat01 column map used for both the insert and the update. On an update, each key
// listed here overwrites the stored value. Customer text is trimmed or cut to column widths; for
// example, Ragsoc keeps its first 40 characters after trimming. A missing customer leaves all
// customer columns empty.
QVariantMap headerValues(Database& db, const DocumentToPost& d, int number,
                         const QString& reference) {
    QVariantMap v;
    v[QStringLiteral("TIPDOC")] = d.type;
    v[QStringLiteral("Anndoc")] = d.year;
    v[QStringLiteral("Numdoc")] = number;
    v[QStringLiteral("datdoc")] = db.dialect().date(d.date);
    v[QStringLiteral("RAgbol")] = QString();
    v[QStringLiteral("codmag")] = d.store;
    v[QStringLiteral("caumag")] = d.cause;
    // These columns are always written empty, so an update clears whatever they held.
    for (const char* passed :
         {"codspe", "codage", "codvet", "Trasp", "Trasportoacura", "Aspetto", "DescrAspettoBeni"}) {
        v[QLatin1String(passed)] = QString();
    }
    v[QStringLiteral("Codcf")] = d.customer;
    const auto c = customer(db, d.customer);
    v[QStringLiteral("Ragsoc")] = c ? c->ragsoc.trimmed().left(40) : QString();
    v[QStringLiteral("Ragsoc1")] = c ? c->ragsoc1.left(40) : QString();
    v[QStringLiteral("Indir")] = c ? c->indirizzo.trimmed() : QString();
    v[QStringLiteral("CAP")] = c ? c->cap.left(5) : QString();
    v[QStringLiteral("LOcal")] = c ? c->citta.trimmed().left(30) : QString();
    v[QStringLiteral("Prov")] = c ? c->provincia.left(2) : QString();
    v[QStringLiteral("PartitaIVA")] = c ? c->partitaIva : QString();
    v[QStringLiteral("CodFisc")] = c ? c->codfisc : QString();
    v[QStringLiteral("Flag")] = 0;
    v[QStringLiteral("Annmag")] = d.year;
    // An unknown document type leaves the type description and the suffix empty.
    const auto type = documentType(db, d.type);
    v[QStringLiteral("Descrtipodoc")] = type ? type->description : QString();
    v[QStringLiteral("SUFNUM")] = type ? type->suffix : QString();
    v[QStringLiteral("Annotazione1")] = d.annotation1;
    // A payment code overwrites Annotazione1 with paymentAnnotation of its type. If no pagamenti
    // row is found, the type is empty and the annotation reads as unpaid.
    if (!d.payment.isEmpty()) {
        const auto payment = db.selectRow(
            QStringLiteral("SELECT descrizione, tipopagamento FROM pagamenti WHERE codice = ?"),
            {d.payment});
        v[QStringLiteral("Codpag")] = d.payment;
        v[QStringLiteral("DescrTipopag")] = payment ? payment->value(0).toString() : QString();
        v[QStringLiteral("Annotazione1")] =
            paymentAnnotation(payment ? payment->value(1).toString() : QString());
    }
    if (!d.bank.isEmpty()) {
        v[QStringLiteral("CodBan")] = d.bank;
        v[QStringLiteral("DescrBanca")] = descriptionIn(db, "banchEapp", d.bank);
    }
    v[QStringLiteral("VSRifer")] = d.riferimento.left(30);
    v[QStringLiteral("DescrCausaleTrasporto")] = descriptionIn(db, "caumov", d.cause);
    v[QStringLiteral("DataInizioTrasporto")] = db.dialect().date(d.date);
    v[QStringLiteral("OraInizioTrasporto")] = d.time;
    v[QStringLiteral("Rifdoc")] = reference;
    // The source id goes to NumBol for a hotel document and to WebId otherwise. The other column
    // is not set.
    v[d.origin == Origin::Hotel ? QStringLiteral("NumBol") : QStringLiteral("WebId")] = d.sourceId;
    // A guestId of zero or less leaves Coddes empty.
    v[QStringLiteral("Coddes")] = d.guestId > 0 ? QString::number(d.guestId) : QString();
    const DocumentTotals& t = d.totals;
    v[QStringLiteral("TotaleMerce")] = money(t.lines);
    // Net goods equal lines minus discount, e.g. 100.00 of lines with 10.00 discount gives 90.00.
    v[QStringLiteral("NettoMerce")] = money(t.lines - t.discount);
    v[QStringLiteral("SpeseTrasporto")] = money(t.covers);
    v[QStringLiteral("Totaledoc")] = money(t.toPay);
    v[QStringLiteral("TotImp")] = money(t.taxable);
    v[QStringLiteral("TotIva")] = money(t.vat);
    v[QStringLiteral("Tot001")] = money(t.toPay);
    v[QStringLiteral("Tot004")] = money(t.discount);
    v[QStringLiteral("Colli")] = d.covers;
    v[QStringLiteral("Peso")] = money(d.coverPrice);
    // All kVatSlots column groups are written. With two breakdown rows, slots 1 and 2 take them
    // and every later slot gets a default VatSlot, which clears values an earlier save left.
    // Breakdown rows beyond kVatSlots are not written.
    for (int slot = 1; slot <= kVatSlots; ++slot) {
        const bool used = slot <= t.breakdown.size();
        const VatSlot s = used ? t.breakdown[slot - 1] : VatSlot{};
        v[QStringLiteral("CodIVA%1").arg(slot)] = s.code;
        v[QStringLiteral("ImponibileIVA%1").arg(slot)] = money(s.taxable);
        v[QStringLiteral("AliquotaIva%1").arg(slot)] = money(s.rate);
        v[QStringLiteral("ImpostaIva%1").arg(slot)] = money(s.vat);
        v[QStringLiteral("Intestazione%1").arg(slot)] = s.description.left(40);
    }
    v[QStringLiteral("CodIvaSpTrasporto")] = d.defaultVat.trimmed();
    v[QStringLiteral("Annotazione2")] = d.annotation2;
    v[QStringLiteral("desdoc")] = d.description;
    v[QStringLiteral("Destinatario")] = d.heading[0].left(80);
    v[QStringLiteral("DestinaTARIO2")] = d.heading[1].left(80);
    v[QStringLiteral("DestinaTARIO3")] = d.heading[2].left(80);
    return v;
}

// VAT code, unit and goods category of the lines' articles, by code; one
// statement per 500 codes.
struct ArticleCodes {
    QString aliva;
    QString unmis;
    QString catmerce;
};
// Collects distinct non-empty article codes in first-seen order. It queries them in chunks of 500,
// so 1200 codes give statements of 500, 500 and 200. Values are trimmed. A code absent from
// articoli is absent from the map, and lookups of it yield empty fields.
QHash<QString, ArticleCodes> articleCodes(Database& db, const QList<WorkLine>& lines) {
    QStringList codes;
    for (const WorkLine& line : lines) {
        if (!line.codart.isEmpty() && !codes.contains(line.codart)) {
            codes.append(line.codart);
        }
    }
    QHash<QString, ArticleCodes> out;
    for (qsizetype start = 0; start < codes.size(); start += 500) {
        const QStringList chunk = codes.mid(start, 500);
        QVariantList params;
        for (const QString& code : chunk) {
            params.append(code);
        }
        for (const QSqlRecord& row :
             db.selectRows(QStringLiteral("SELECT codart, aliva, unmis, catmerce FROM articoli "
                                          "WHERE codart IN (") +
                               SqlDialect::placeholders(chunk.size()) + QLatin1Char(')'),
                           params)) {
            out.insert(row.value(0).toString(),
                       {row.value(1).toString().trimmed(), row.value(2).toString().trimmed(),
                        row.value(3).toString().trimmed()});
        }
    }
    return out;
}

// Writes the lines as multi-row INSERTs, each row with 19 placeholders, sending a statement every
// 50 rows. For example, 120 written lines give statements of 50, 50 and 20.
void insertLines(Database& db, const DocumentToPost& d, int number, const QString& reference,
                 const QList<WorkLine>& lines) {
    const QHash<QString, ArticleCodes> articles = articleCodes(db, lines);
    const QString columns = QStringLiteral(
        "INSERT INTO tabfat02 (tipdoc, anndoc, numdoc, numrig, lisart, codmag, coddiv, codart, "
        "desart, quanti, prezzo, vnetto, omasco, aliva, unmis, codmer, codcf, rifdoc, datdoc) "
        "VALUES ");
    const QString row = QLatin1Char('(') + SqlDialect::placeholders(19) + QLatin1Char(')');
    constexpr int kRowsPerStatement = 50;
    QStringList rows;
    QVariantList params;
    // Flushing with no pending rows does nothing, so the final call after an exact multiple of 50
    // sends no empty INSERT.
    const auto flush = [&] {
        if (!rows.isEmpty()) {
            db.execute(columns + rows.join(QLatin1Char(',')), params);
            rows.clear();
            params.clear();
        }
    };
    int counter = 0;
    for (const WorkLine& line : lines) {
        ++counter;
        QString code = line.codart;
        if (code.isEmpty() && !line.desart.isEmpty()) {
            code = QStringLiteral(".");
        }
        if (code.isEmpty()) {
            continue;
        }
        // The lookup uses the line's own codart, so a "." line looks up the empty code and gets
        // empty article fields.
        const ArticleCodes article = articles.value(line.codart);
        // The VAT code falls back in order: the line's own code, then the article's, then the
        // installation default.
        QString vat = line.codiva.trimmed();
        if (vat.isEmpty()) {
            vat = article.aliva;
        }
        if (vat.isEmpty()) {
            vat = d.defaultVat.trimmed();
        }
        // A unit of FO, in any case, puts the line total in vnetto; any other unit puts the unit
        // price there.
        const bool whole = line.unmis.compare(QLatin1String("FO"), Qt::CaseInsensitive) == 0;
        rows.append(row);
        // The order must match the 19 listed columns. omasco is always empty, and the article's
        // unit wins over the line's unit when it is set.
        params << d.type << d.year << number << counter << d.priceList << d.store << d.currency
               << code << line.desart << line.quantita.toVariant() << line.prezzoUn.toVariant()
               << (whole ? line.totale : line.prezzoUn).toVariant() << QString() << vat
               << (article.unmis.isEmpty() ? line.unmis : article.unmis) << article.catmerce
               << d.customer << reference << db.dialect().date(d.date);
        if (rows.size() == kRowsPerStatement) {
            flush();
        }
    }
    flush();
}

// A document a bill's stored state names (a room-charge mark is none).
bool namesDocument(const QString& reference) {
    return billstate::fromStored(reference) == BillState::Documented;
}

// A document of the bill (through WebId) or of the stay (through NumBol)
// other than the one being saved.
std::optional<QString> otherDocument(Database& db, Origin origin, int sourceId,
                                     const QString& ownReference) {
    // Rows come ordered by rifdoc, so the first qualifying one returned is the lowest reference.
    // Trimmed values of five characters or fewer are skipped, as is the document's own reference.
    const QString sql = origin == Origin::Hotel
                            ? QStringLiteral("SELECT rifdoc FROM tabfat01 WHERE numbol = ? "
                                             "ORDER BY rifdoc")
                            : QStringLiteral("SELECT rifdoc FROM tabfat01 WHERE webid = ? "
                                             "ORDER BY rifdoc");
    for (const QSqlRecord& row : db.selectRows(sql, {sourceId})) {
        const QString found = row.value(0).toString().trimmed();
        if (found.size() > 5 && found != ownReference) {
            return found;
        }
    }
    return std::nullopt;
}

// Holds the bill for this transaction (a second workstation posting for the
// same bill waits here) and tells what keeps it from this document.
PostOutcome billRefusal(Database& db, int billId, const QString& ownReference, QString* other) {
    // The checks run in a set order: missing bill, another document in tabfat01, a documented
    // state in the bill's rifdoc, then a room charge. The first one that applies decides the
    // outcome.
    const auto bill =
        db.selectRow(QStringLiteral("SELECT rifdoc FROM risto_contitesta WHERE id = ?") +
                         db.dialect().lockRows(),
                     {billId});
    if (!bill) {
        return PostOutcome::SourceGone;
    }
    if (const auto found = otherDocument(db, Origin::Restaurant, billId, ownReference)) {
        *other = *found;
        return PostOutcome::BillHasDocument;
    }
    const QString state = bill->value(0).toString().trimmed();
    // For a new document ownReference is empty, so any documented state refuses. For a saved one,
    // the bill may name that same document.
    if (namesDocument(state) && state != ownReference) {
        *other = state;
        return PostOutcome::BillHasDocument;
    }
    // Any alb_prenotazioniadd row carrying this bill's id counts as a room charge.
    if (db.selectRow(QStringLiteral("SELECT id FROM alb_prenotazioniadd WHERE idconto = ?"),
                     {billId})) {
        return PostOutcome::BillChargedToRoom;
    }
    return PostOutcome::Posted;
}

// Holds the booking for this transaction (a second workstation posting for
// the same stay waits here) and tells whether the stay has another document.
PostOutcome bookingRefusal(Database& db, int bookingId, const QString& ownReference,
                           QString* other) {
    // A booking has no state or room-charge check. Another document on the stay is reported as
    // BillHasDocument.
    if (!db.selectRow(QStringLiteral("SELECT id FROM alb_prenotazioni WHERE id = ?") +
                          db.dialect().lockRows(),
                      {bookingId})) {
        return PostOutcome::SourceGone;
    }
    if (const auto found = otherDocument(db, Origin::Hotel, bookingId, ownReference)) {
        *other = *found;
        return PostOutcome::BillHasDocument;
    }
    return PostOutcome::Posted;
}

// The saved field is left default.
PostResult outcomeOf(PostOutcome outcome, int number, const QString& reference) {
    PostResult result;
    result.outcome = outcome;
    result.number = number;
    result.reference = reference;
    return result;
}

// With no source there is nothing to link. A hotel document is linked through NumBol in its
// header, so this only confirms the booking still exists. A restaurant document writes its
// reference into the bill, and zero rows updated means the bill is gone.
bool linkSource(Database& db, const DocumentToPost& d, const QString& reference) {
    if (d.sourceId <= 0) {
        return true;
    }
    if (d.origin == Origin::Hotel) {
        return db.selectValue(QStringLiteral("SELECT count(*) FROM alb_prenotazioni WHERE id = ?"),
                              {d.sourceId})
                   .toInt() > 0;
    }
    return db.execute(QStringLiteral("UPDATE risto_contitesta SET rifdoc = ? WHERE id = ?"),
                      {reference, d.sourceId}) > 0;
}

} // namespace

// After trimming and upper-casing, only "C" or "P" give the paid text. Anything else, including
// empty, gives the unpaid text, which carries a trailing space.
QString paymentAnnotation(const QString& paymentType) {
    const QString t = paymentType.trimmed().toUpper();
    return t == QLatin1String("C") || t == QLatin1String("P")
               ? QStringLiteral("CORRISPETTIVO PAGATO")
               : QStringLiteral("CORRISP. NON PAGATO ");
}

PostResult post(Database& db, const DocumentToPost& document, const QList<WorkLine>& lines,
                const Numbering& numbering, const SavedDocument* asRead) {
    PostResult result;
    try {
        Transaction tx(db);
        // The source is locked before the document row. For a new document own is empty, so any
        // document already on the source refuses.
        if (document.sourceId > 0) {
            QString other;
            const QString own = numbering.isNew ? QString() : document.reference;
            const PostOutcome refused = document.origin == Origin::Hotel
                                            ? bookingRefusal(db, document.sourceId, own, &other)
                                            : billRefusal(db, document.sourceId, own, &other);
            if (refused != PostOutcome::Posted) {
                // A refusal returns the screen number and, in reference, the other document's
                // reference when there is one.
                return outcomeOf(refused, document.number, other);
            }
        }
        if (!numbering.isNew) {
            // The document read, and nothing else: not one deleted and
            // numbered again since, nor one saved meanwhile elsewhere.
            const auto row =
                db.selectRow(QStringLiteral("SELECT id FROM tabfat01 WHERE rifdoc = ?") +
                                 db.dialect().lockRows(),
                             {document.reference});
            if (!row) {
                return outcomeOf(PostOutcome::DocumentGone, document.number, document.reference);
            }
            // Without asRead, only the document's existence is checked.
            if (asRead != nullptr) {
                if (row->value(0).toInt() != asRead->id) {
                    return outcomeOf(PostOutcome::DocumentReplaced, document.number,
                                     document.reference);
                }
                // The document is re-read and compared whole with asRead; any difference counts as
                // a change.
                if (savedDocument(db, document.reference, document.fixedMenuCode) != *asRead) {
                    return outcomeOf(PostOutcome::DocumentChanged, document.number,
                                     document.reference);
                }
            }
        }
        if (numbering.isNew) {
            if (numbering.typedByHand) {
                // The series is locked before the check, so two workstations typing the same
                // number are serialized. A taken number returns an empty reference.
                lockSeries(db, numbering.series, document.year);
                if (numberTaken(db, numbering.series, document.year, document.number)) {
                    return outcomeOf(PostOutcome::NumberTaken, document.number, {});
                }
                result.number = document.number;
            } else {
                result.number = takeNextNumber(db, numbering.series, document.year);
            }
            result.reference = reference(document.year, document.type, result.number);
            db.insertRecord(QStringLiteral("tabfat01"),
                            headerValues(db, document, result.number, result.reference));
        } else {
            result.number = document.number;
            result.reference = document.reference;
            // The update is keyed on Rifdoc, and zero rows updated means the document was deleted
            // after the lock.
            if (db.updateRecords(
                    QStringLiteral("tabfat01"), {{QStringLiteral("Rifdoc"), document.reference}},
                    headerValues(db, document, result.number, result.reference)) == 0) {
                return outcomeOf(PostOutcome::DocumentGone, document.number, document.reference);
            }
            // All old lines are deleted and the full list is inserted again, which renumbers them
            // from 1.
            db.execute(QStringLiteral("DELETE FROM tabfat02 WHERE rifdoc = ?"),
                       {document.reference});
        }
        insertLines(db, document, result.number, result.reference, lines);
        if (!linkSource(db, document, result.reference)) {
            return outcomeOf(PostOutcome::SourceGone, result.number, result.reference);
        }
        // The document is read back inside the transaction. If nothing is found, result.saved
        // stays default.
        if (auto saved = savedDocument(db, result.reference, document.fixedMenuCode)) {
            result.saved = std::move(*saved);
        }
        tx.commit();
    } catch (const DbError& error) {
        // The unique key of year, type and number is the last word on a number.
        if (error.isConstraintViolation() && numbering.isNew) {
            return outcomeOf(PostOutcome::NumberTaken, result.number, {});
        }
        throw;
    }
    return result;
}

} // namespace velmora::documents
