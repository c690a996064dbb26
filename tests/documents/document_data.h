/*
 * Writes document fixtures straight into the database for the document tests, without going
 * through the editor. A header goes into TABFAT01 and its numbered lines into TABFAT02; a customer
 * account goes into piacon and an accounting movement into movcon. A small counter helper reads a
 * query's value back as an int. DocumentSpec carries defaults, so a test only sets the fields it
 * checks. addDocumentWithLines builds the reference from year, type and number, writes it on the
 * header and on every line, and returns it for later lookups.
 */
#pragma once

#include "documents/document_store.h"
#include "frame/database.h"
#include "frame/decimal.h"

#include <QDate>
#include <QString>

namespace velmora::test {

// A saved document as the document tests write it; empty texts stay Null.
struct DocumentSpec {
    // The defaults describe one R1 document, number 1, with a total of 10, no taxable amount or
    // VAT, and two lines.
    QString type = QStringLiteral("R1");
    int number = 1;
    QString year = QStringLiteral("2026");
    QDate date = QDate(2026, 12, 10);
    QString customer = {};
    // Amounts are kept as text and converted with Decimal::parse when written, so they must be
    // numbers that parser accepts.
    QString total = QStringLiteral("10");
    QString taxable = QStringLiteral("0");
    QString vat = QStringLiteral("0");
    QString payment = {};
    QString reference = {}; // VSRifer
    QString receipt = {};   // VSORD
    // idsdi and webid are always written, even when they are 0.
    int idsdi = 0;
    int bill = 0; // WebId
    // The number of lines to write, numbered from 1; zero writes the header alone.
    int lines = 2;
};

// The header and its lines; the reference.
inline QString addDocumentWithLines(Database& db, const DocumentSpec& d) {
    // The same reference is written on the header and on each line as rifdoc, which is how lines
    // are found by document.
    const QString rifdoc = documents::reference(d.year, d.type, d.number);
    QVariantMap header{{QStringLiteral("tipdoc"), d.type},
                       {QStringLiteral("anndoc"), d.year},
                       {QStringLiteral("numdoc"), d.number},
                       {QStringLiteral("datdoc"), db.dialect().date(d.date)},
                       {QStringLiteral("rifdoc"), rifdoc},
                       {QStringLiteral("totaledoc"), Decimal::parse(d.total)->toVariant()},
                       {QStringLiteral("totimp"), Decimal::parse(d.taxable)->toVariant()},
                       {QStringLiteral("totiva"), Decimal::parse(d.vat)->toVariant()},
                       {QStringLiteral("idsdi"), d.idsdi},
                       {QStringLiteral("webid"), d.bill}};
    // Only these four columns are optional; every other header column is written whatever its
    // value.
    for (const auto& [column, value] :
         {std::pair{"codcf", d.customer}, std::pair{"codpag", d.payment},
          std::pair{"vsrifer", d.reference}, std::pair{"vsord", d.receipt}}) {
        if (!value.isEmpty()) {
            header.insert(QLatin1String(column), value);
        }
    }
    db.insertRecord(QStringLiteral("TABFAT01"), header);
    // Each line carries only the document's keys, its row number and a description "RIGA n"; no
    // quantity or price is written.
    for (int line = 1; line <= d.lines; ++line) {
        db.insertRecord(QStringLiteral("TABFAT02"),
                        {{QStringLiteral("tipdoc"), d.type},
                         {QStringLiteral("anndoc"), d.year},
                         {QStringLiteral("numdoc"), d.number},
                         {QStringLiteral("numrig"), line},
                         {QStringLiteral("desart"), QStringLiteral("RIGA %1").arg(line)},
                         {QStringLiteral("rifdoc"), rifdoc}});
    }
    return rifdoc;
}

// The first four characters of the code become mastro and the rest codice, with the whole code
// kept in rifconto: 02010001 gives mastro 0201 and codice 0001.
inline void addCustomer(Database& db, const QString& code, const QString& name) {
    db.insertRecord(QStringLiteral("piacon"), {{QStringLiteral("mastro"), code.left(4)},
                                               {QStringLiteral("codice"), code.mid(4)},
                                               {QStringLiteral("rifconto"), code},
                                               {QStringLiteral("ragsoc"), name}});
}

// A movement of the accounts that registers the document.
inline void addAccountMovement(Database& db, const QString& year, const QString& type, int number) {
    // The movement carries the same year, type and number as the document header, and numreg is
    // always 1.
    db.insertRecord(QStringLiteral("movcon"), {{QStringLiteral("numreg"), 1},
                                               {QStringLiteral("annreg"), year},
                                               {QStringLiteral("tipdoc"), type},
                                               {QStringLiteral("numdoc"), number}});
}

// Returns the query's first value as an int; QVariant::toInt gives 0 for a Null or non-numeric
// result.
inline int count(Database& db, const QString& sql, const QVariantList& params = {}) {
    return db.selectValue(sql, params).toInt();
}

} // namespace velmora::test
