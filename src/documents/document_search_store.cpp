/*
 * Builds and runs the queries behind the document list, its totals and the deletion of a document,
 * all against the headers in tabfat01. conditions() produces the WHERE clause and parameters that
 * listStatement and totalsStatement each wrap in their own SELECT, so a page and its totals share
 * one filter. list() runs a page, then asks the e-invoice store in one call which of the page's
 * references already have a written file. refusal() returns the first reason a document may not be
 * deleted, and deleteDocument() checks it again after locking the numbering series, then removes
 * the rows and lets numberDeleted adjust the counter.
 */
#include "documents/document_search_store.h"

#include "documents/document_store.h"
#include "documents/einvoice/einvoice_store.h"
#include "documents/fiscal_store.h"
#include "frame/database.h"
#include "frame/document_types_store.h"
#include "frame/sql_dialect.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace velmora::document_search {

namespace {

// The selection of the list on the headers named "f".
Statement conditions(const SqlDialect& dialect, const DocumentFilter& filter) {
    // Placeholders and params are appended in step, so each "?" meets its value in order; the year
    // always comes first.
    Statement c;
    c.sql = QStringLiteral(" WHERE f.anndoc = ?");
    c.params << filter.year;
    // The period applies only when both dates are valid; a single valid date is ignored rather
    // than giving an open-ended range.
    if (filter.from.isValid() && filter.to.isValid()) {
        c.sql += QStringLiteral(" AND f.datdoc BETWEEN ? AND ?");
        c.params << dialect.date(filter.from) << dialect.date(filter.to);
    }
    if (!filter.customer.isEmpty()) {
        c.sql += QStringLiteral(" AND f.codcf = ?");
        c.params << filter.customer;
    }
    // The type is always a condition and always last, after the optional period and customer
    // parameters.
    c.sql += QStringLiteral(" AND f.tipdoc = ?");
    c.params << filter.type;
    return c;
}

} // namespace

Statement listStatement(Database& db, const DocumentFilter& filter, int offset, int limit) {
    Statement s = conditions(db.dialect(), filter);
    // The conditions' text is placed after the SELECT and joins, so its params stay ahead of the
    // limit and offset appended below.
    s.sql = QStringLiteral("SELECT f.tipdoc, f.anndoc, f.numdoc, f.datdoc, f.codpag, f.codcf, "
                           "p.ragsoc, f.totaledoc, f.vsrifer, f.vsord, f.rifdoc FROM tabfat01 f "
                           "LEFT JOIN piacon p ON p.rifconto = f.codcf") +
            s.sql + QStringLiteral(" ORDER BY f.numdoc DESC, f.id DESC LIMIT ? OFFSET ?");
    // Order matches "LIMIT ? OFFSET ?": offset 50 and limit 25 give the 51st to 75th rows by
    // number descending, then id descending.
    s.params << limit << offset;
    return s;
}

Statement totalsStatement(Database& db, const DocumentFilter& filter) {
    const SqlDialect& dialect = db.dialect();
    Statement s = conditions(dialect, filter);
    // No LIMIT or OFFSET here, so the count and sums cover every document the filter selects, not
    // just the page shown.
    s.sql = QStringLiteral("SELECT count(*), ") + dialect.exactSum(QStringLiteral("f.totaledoc")) +
            QStringLiteral(", ") + dialect.exactSum(QStringLiteral("f.totimp")) +
            QStringLiteral(", ") + dialect.exactSum(QStringLiteral("f.totiva")) +
            QStringLiteral(" FROM tabfat01 f") + s.sql;
    return s;
}

QList<DocumentListRow> list(Database& db, const DocumentFilter& filter, int offset, int limit) {
    const Statement s = listStatement(db, filter, offset, limit);
    QSqlQuery q = db.exec(s.sql, s.params);
    QList<DocumentListRow> out;
    while (q.next()) {
        DocumentListRow r;
        r.type = q.value(0).toString();
        r.year = q.value(1).toString();
        // A null numdoc leaves the optional number empty instead of turning into 0.
        if (!q.isNull(2)) {
            r.number = q.value(2).toInt();
        }
        r.date = SqlDialect::toDate(q.value(3));
        r.payment = q.value(4).toString();
        r.customer = q.value(5).toString();
        r.company = q.value(6).toString();
        r.total = Decimal::fromVariant(q.value(7));
        r.reference = q.value(8).toString();
        r.receipt = q.value(9).toString();
        r.rifdoc = q.value(10).toString();
        out.append(std::move(r));
    }
    // The references are collected so the e-invoice store is asked once per page; both sides are
    // trimmed so a padded rifdoc still matches.
    QStringList references;
    for (const DocumentListRow& r : out) {
        references.append(r.rifdoc.trimmed());
    }
    const QSet<QString> written = einvoice::writtenReferences(db, references);
    for (DocumentListRow& r : out) {
        r.einvoiceWritten = written.contains(r.rifdoc.trimmed());
    }
    return out;
}

DocumentTotals totals(Database& db, const DocumentFilter& filter) {
    const SqlDialect& dialect = db.dialect();
    const Statement s = totalsStatement(db, filter);
    const auto row = db.selectRow(s.sql, s.params);
    DocumentTotals out;
    // With no row returned the totals stay at zero and an empty Decimal.
    if (row) {
        out.count = row->value(0).toInt();
        out.total = dialect.exactSumValue(row->value(1));
        out.taxable = dialect.exactSumValue(row->value(2));
        out.vat = dialect.exactSumValue(row->value(3));
    }
    return out;
}

bool inAccounts(Database& db, const QString& year, const QString& type, int number) {
    return db
        .selectRow(QStringLiteral("SELECT numreg FROM movcon WHERE annreg = ? AND tipdoc = ? AND "
                                  "numdoc = ?"),
                   {year, type, number})
        .has_value();
}

bool sentToExchange(Database& db, const QString& rifdoc) {
    // max() over every header with that rifdoc, so any one header with idsdi 1 or more counts as
    // sent.
    return db.selectValue(QStringLiteral("SELECT max(idsdi) FROM tabfat01 WHERE rifdoc = ?"),
                          {rifdoc})
               .toInt() >= 1;
}

std::optional<Deletion> refusal(Database& db, const QString& year, const QString& type,
                                int number) {
    const QString rifdoc = documents::reference(year, type, number);
    const auto header = db.selectRow(QStringLiteral("SELECT count(*), max(idsdi), max(vsord) FROM "
                                                    "tabfat01 WHERE rifdoc = ?"),
                                     {rifdoc});
    // count(*) always yields a row; the null check covers a failed select, and a count of 0 means
    // no header has the reference.
    if (!header || header->value(0).toInt() == 0) {
        return Deletion::Missing;
    }
    // The checks run in this order and the first hit is returned, so a sent receipt reports
    // SentToExchange, not ReceiptPrinted.
    if (header->value(1).toInt() >= 1) {
        return Deletion::SentToExchange;
    }
    // Whatever fiscal number is stored, the register printed the receipt.
    if (documents::kindOf(type) == DocumentKind::Receipt &&
        !header->value(2).toString().trimmed().isEmpty()) {
        return Deletion::ReceiptPrinted;
    }
    // Its outcome at the register is not known yet.
    if (fiscal::inFlight(db, rifdoc)) {
        return Deletion::ReceiptInFlight;
    }
    if (inAccounts(db, year, type, number)) {
        return Deletion::InAccounts;
    }
    return std::nullopt;
}

Deletion deleteDocument(Database& db, const QString& year, const QString& type, int number,
                        const QString& sharedLetters) {
    // Everything below, the lock, the checks and the deletes, runs in this one transaction; commit
    // is reached only when every step has run.
    Transaction tx(db);
    const documents::NumberingSeries series = documents::numberingSeries(db, type, sharedLetters);
    // The series is locked before the refusals are read again, so the checks and the deletes see
    // the same state.
    documents::lockSeries(db, series, year);
    if (const auto refused = refusal(db, year, type, number)) {
        return *refused;
    }
    const QString rifdoc = documents::reference(year, type, number);
    // Lines, header and electronic-invoice file rows all go by the same rifdoc.
    db.execute(QStringLiteral("DELETE FROM tabfat02 WHERE rifdoc = ?"), {rifdoc});
    db.execute(QStringLiteral("DELETE FROM tabfat01 WHERE rifdoc = ?"), {rifdoc});
    // A number given again is another invoice: it gets a file of its own.
    db.execute(QStringLiteral("DELETE FROM fatturapa_file WHERE rifdoc = ?"), {rifdoc});
    // The bill goes back to open rather than naming a document that is gone.
    db.execute(QStringLiteral("UPDATE risto_contitesta SET rifdoc = '' WHERE rifdoc = ?"),
               {rifdoc});
    // Called after the header is gone, so highestStored no longer sees the deleted number:
    // deleting 12 with 11 left sets the counter to 11, while deleting 10 with 12 left changes
    // nothing.
    documents::numberDeleted(db, series, year, number);
    tx.commit();
    return Deletion::Deleted;
}

std::optional<DocumentReferences> references(Database& db, const QString& rifdoc) {
    // With several headers sharing a rifdoc, ordering by id puts the lowest id first.
    const auto row = db.selectRow(QStringLiteral("SELECT vsrifer, destinatario, destinatario2, "
                                                 "destinatario3, codpag FROM tabfat01 WHERE "
                                                 "rifdoc = ? ORDER BY id"),
                                  {rifdoc});
    if (!row) {
        return std::nullopt;
    }
    return DocumentReferences{row->value(0).toString(), row->value(1).toString(),
                              row->value(2).toString(), row->value(3).toString(),
                              row->value(4).toString()};
}

bool saveReferences(Database& db, const QString& rifdoc, const DocumentReferences& values) {
    // The affected-row count tells whether any header still had the reference.
    return db.execute(QStringLiteral("UPDATE tabfat01 SET vsrifer = ?, destinatario = ?, "
                                     "destinatario2 = ?, destinatario3 = ?, codpag = ? WHERE "
                                     "rifdoc = ?"),
                      {values.reference, values.heading1, values.heading2, values.heading3,
                       values.payment, rifdoc}) > 0;
}

QString paymentDescription(Database& db, const QString& code) {
    // Should a code appear more than once, ordering by description decides which description comes
    // first.
    return db.selectValue(
        QStringLiteral("SELECT descrizione FROM pagamenti WHERE codice = ? ORDER BY descrizione"),
        {code});
}

} // namespace velmora::document_search
