/*
 * Reads and writes the fiscal exchange's state in the database: the driver file of register "V1"
 * in BANCHI, a stored document's header and lines turned into a Receipt, its fiscal number in
 * VSORD, and the rows of risto_scontrini_in_corso that mark receipts sent but not yet answered.
 * Every in-flight read goes through the same joined SELECT, ordered by send time and then
 * reference, so each list comes out oldest first. markInFlight and storeNumber each work inside a
 * Transaction. storeNumber writes a number only into a document that has none, and it clears the
 * in-flight mark in the same transaction, so a stored number and a cleared mark always go
 * together.
 */
#include "documents/fiscal_store.h"

#include "frame/database.h"

#include <QSqlRecord>

namespace velmora::fiscal {

namespace {

// The LEFT JOIN keeps an in-flight row even when its document no longer exists; that row then
// reads with an empty type and number 0. The column order here is the order that inFlightOf reads
// by position.
const QString kInFlightColumns =
    QStringLiteral("SELECT s.rifdoc, s.postazione, s.inviato, s.impronta, d.tipdoc, d.numdoc FROM "
                   "risto_scontrini_in_corso s LEFT JOIN tabfat01 d ON d.rifdoc = s.rifdoc");

// A NULL column reads as an empty string.
QString text(const QSqlRecord& row, int column) {
    return row.isNull(column) ? QString() : row.value(column).toString();
}

Decimal amount(const QSqlRecord& row, int column) {
    return Decimal::fromVariant(row.value(column));
}

// Only the reference is trimmed; workstation and digest are kept exactly as stored.
InFlight inFlightOf(const QSqlRecord& row) {
    InFlight out;
    out.reference = text(row, 0).trimmed();
    out.workstation = text(row, 1);
    out.sentAt = row.value(2).toDateTime();
    out.digest = text(row, 3);
    out.type = text(row, 4);
    out.number = row.value(5).toInt();
    return out;
}

// `where` is pasted between the SELECT and the ORDER BY, so it must begin with a space; `params`
// fill its placeholders. For example, " WHERE s.postazione = ?" with {workstation} gives one
// workstation's marks, oldest first.
QList<InFlight> inFlightRows(Database& db, const QString& where, const QVariantList& params) {
    QList<InFlight> out;
    for (const QSqlRecord& row : db.selectRows(
             kInFlightColumns + where + QStringLiteral(" ORDER BY s.inviato, s.rifdoc"), params)) {
        out.append(inFlightOf(row));
    }
    return out;
}

} // namespace

// Only the BANCHI row whose codice is "V1" is read. The result is trimmed, so a value of blanks
// counts as no driver.
QString driverFile(Database& db) {
    return db
        .selectValue(QStringLiteral("SELECT filedriver FROM banchi WHERE codice = ?"),
                     {QStringLiteral("V1")})
        .trimmed();
}

// An empty path only updates an existing "V1" row and never creates one. A non-empty path inserts
// the row with its fixed description, or, when codice already exists, replaces only filedriver and
// keeps the row's other columns.
void storeDriverFile(Database& db, const QString& path) {
    if (path.isEmpty()) {
        db.execute(QStringLiteral("UPDATE banchi SET filedriver = ? WHERE codice = ?"),
                   {QString(), QStringLiteral("V1")});
        return;
    }
    db.execute(QStringLiteral("INSERT INTO banchi (codice, descrizione, filedriver) VALUES (?, ?, "
                              "?) ON CONFLICT (codice) DO UPDATE SET filedriver = "
                              "excluded.filedriver"),
               {QStringLiteral("V1"), QStringLiteral("REGISTRATORE FISCALE"), path});
}

// The presence of the KESHOP table alone decides this; its contents are not read.
bool hasShopSettings(Database& db) {
    return db.tableExists(QStringLiteral("KESHOP"));
}

std::optional<Receipt> receipt(Database& db, const QString& reference,
                               const QString& fixedMenuCode) {
    const auto head = db.selectRow(
        QStringLiteral("SELECT d.tipdoc, d.numdoc, d.vsrifer, d.colli, d.spesetrasporto, "
                       "d.codiva1, c.rifecr, d.tot004, p.tipopagamento, d.totaledoc, "
                       "d.destinatario, d.destinatario2, d.destinatario3 FROM tabfat01 d "
                       "LEFT JOIN codiva c ON c.codice = d.codiva1 "
                       "LEFT JOIN pagamenti p ON p.codice = d.codpag WHERE d.rifdoc = ?"),
        {reference});
    // No header row means the document is gone, and then no lines are read at all.
    if (!head) {
        return std::nullopt;
    }
    Receipt r;
    r.reference = reference;
    r.type = text(*head, 0).trimmed();
    r.number = head->value(1).toInt();
    r.riferimento = text(*head, 2);
    r.covers = head->value(3).toInt();
    r.coverTotal = amount(*head, 4);
    r.coverVatCode = text(*head, 5).trimmed();
    r.coverDepartment = text(*head, 6).trimmed();
    r.discount = amount(*head, 7);
    r.paymentType = text(*head, 8).trimmed();
    r.total = amount(*head, 9);
    // The three heading columns, 10 to 12 in the SELECT, fill headings[0] to headings[2].
    for (int i = 0; i < 3; ++i) {
        r.headings[i] = text(*head, 10 + i);
    }
    for (const QSqlRecord& row : db.selectRows(
             QStringLiteral("SELECT l.numrig, l.codart, l.desart, l.quanti, l.vnetto, l.aliva, "
                            "l.unmis, c.rifecr FROM tabfat02 l LEFT JOIN codiva c ON c.codice = "
                            "l.aliva WHERE l.rifdoc = ? ORDER BY l.numrig"),
             {reference})) {
        SaleLine line;
        line.number = row.value(0).toInt();
        line.code = text(row, 1).trimmed();
        line.description = text(row, 2);
        line.quantity = amount(row, 3);
        line.price = amount(row, 4);
        line.vatCode = text(row, 5).trimmed();
        line.department = text(row, 7).trimmed();
        // A line is flat-rate when its unit is "FO" in any letter case, or when its code equals
        // the trimmed fixed menu code. A blank menu code matches nothing, so without one only "FO"
        // lines sell as one amount.
        line.flatRate =
            text(row, 6).trimmed().compare(QLatin1String("FO"), Qt::CaseInsensitive) == 0 ||
            (!fixedMenuCode.trimmed().isEmpty() && line.code == fixedMenuCode.trimmed());
        r.lines.append(line);
    }
    return r;
}

QString receiptNumber(Database& db, const QString& reference) {
    return db
        .selectValue(QStringLiteral("SELECT vsord FROM tabfat01 WHERE rifdoc = ?"), {reference})
        .trimmed();
}

// When several marks share the reference, the earliest sent is returned, following the ORDER BY.
std::optional<InFlight> inFlight(Database& db, const QString& reference) {
    const QList<InFlight> rows =
        inFlightRows(db, QStringLiteral(" WHERE s.rifdoc = ?"), {reference});
    if (rows.isEmpty()) {
        return std::nullopt;
    }
    return rows.first();
}

QList<InFlight> inFlightAt(Database& db, const QString& workstation) {
    return inFlightRows(db, QStringLiteral(" WHERE s.postazione = ?"), {workstation});
}

QList<InFlight> allInFlight(Database& db) {
    return inFlightRows(db, QString(), {});
}

// `replacing` deletes only this workstation's mark. A mark left by another workstation stays, the
// insert then breaks a constraint, and false is returned with the transaction never committed. Any
// other database error is rethrown.
bool markInFlight(Database& db, const InFlight& record, bool replacing) {
    try {
        Transaction tx(db);
        if (replacing) {
            db.execute(QStringLiteral("DELETE FROM risto_scontrini_in_corso WHERE rifdoc = ? AND "
                                      "postazione = ?"),
                       {record.reference, record.workstation});
        }
        db.insertRecord(QStringLiteral("risto_scontrini_in_corso"),
                        {{QStringLiteral("rifdoc"), record.reference},
                         {QStringLiteral("postazione"), record.workstation},
                         {QStringLiteral("inviato"), record.sentAt},
                         {QStringLiteral("impronta"), record.digest}});
        tx.commit();
    } catch (const DbError& error) {
        if (error.isConstraintViolation()) {
            return false;
        }
        throw;
    }
    return true;
}

// Removes the mark of every workstation for this reference.
void clearInFlight(Database& db, const QString& reference) {
    db.execute(QStringLiteral("DELETE FROM risto_scontrini_in_corso WHERE rifdoc = ?"),
               {reference});
}

// The UPDATE fills a document only when its VSORD is NULL or blank: "   " trims to '' and is
// overwritten, while "00012" is kept. When no row changed, a count tells an existing number apart
// from a missing document. The mark is cleared in all three outcomes, so a receipt whose answer
// came back never stays in flight.
Stored storeNumber(Database& db, const QString& reference, const QString& number,
                   const QDate& printed) {
    Transaction tx(db);
    const int changed =
        db.execute(QStringLiteral("UPDATE tabfat01 SET vsord = ?, datdoc = ? WHERE rifdoc = ? "
                                  "AND (vsord IS NULL OR trim(vsord) = '')"),
                   {number, db.dialect().date(printed), reference});
    Stored out = Stored::Stored;
    if (changed == 0) {
        out = db.selectValue(QStringLiteral("SELECT count(*) FROM tabfat01 WHERE rifdoc = ?"),
                             {reference})
                          .toInt() > 0
                  ? Stored::AlreadyNumbered
                  : Stored::DocumentGone;
    }
    clearInFlight(db, reference);
    tx.commit();
    return out;
}

} // namespace velmora::fiscal
