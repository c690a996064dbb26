/*
 * Reads from the main database the pieces a document editor composes a document from: bill lines,
 * articles, booking charges, guests, ledger customers, restaurant payments, VAT rates, service
 * notes and a saved document with its lines. Each function issues one or two SELECTs and maps
 * columns by position into a plain struct through text() and amount(), trimming the codes that are
 * used as keys so padded columns compare equal. A row not found gives an empty optional, and no
 * match gives an empty list. hotelNotes and savedDocument compute each line's amount with
 * lineAmount from quantity and net value instead of reading a stored total.
 */
#include "documents/document_sources_store.h"

#include "frame/database.h"
#include "frame/sql_dialect.h"

#include <QSqlRecord>

namespace velmora::documents {

namespace {

QString text(const QSqlRecord& row, int column) {
    return row.value(column).toString();
}

Decimal amount(const QSqlRecord& row, int column) {
    return Decimal::fromVariant(row.value(column));
}

} // namespace

QList<BillLineForDocument> billLinesForDocument(Database& db, int billId) {
    // LEFT JOINs keep a line whose article or category is missing; its category, description and
    // VAT code then come back empty.
    const auto rows = db.selectRows(
        QStringLiteral("SELECT r.codart, r.quantita, r.totale, r.flgmezzaporzione, a.catmerce, "
                       "c.descrizione, a.aliva FROM risto_contiriga r "
                       "LEFT JOIN articoli a ON a.codart = r.codart "
                       "LEFT JOIN risto_categ c ON c.codice = a.catmerce "
                       "WHERE r.idtesta = ? ORDER BY r.id"),
        {billId});
    QList<BillLineForDocument> out;
    // One line per row, so the list's final size is known before filling it.
    out.reserve(rows.size());
    for (const QSqlRecord& row : rows) {
        BillLineForDocument line;
        line.codart = text(row, 0);
        line.quantita = amount(row, 1);
        line.totale = amount(row, 2);
        line.mezzaPorzione = row.value(3).toBool();
        // Category and VAT code are trimmed, since they are later compared as keys.
        line.category = text(row, 4).trimmed();
        line.categoryDescription = text(row, 5);
        line.codiva = text(row, 6).trimmed();
        out.append(line);
    }
    return out;
}

std::optional<ArticleForLine> articleForLine(Database& db, const QString& code) {
    const auto row = db.selectRow(
        QStringLiteral("SELECT codart, desart, prezzo1, prezzo2, unmis, aliva, catmerce FROM "
                       "articoli WHERE codart = ?"),
        {code});
    if (!row) {
        return std::nullopt;
    }
    // Arguments follow the struct's field order, which is the SELECT's column order.
    return ArticleForLine{text(*row, 0),          text(*row, 1),           amount(*row, 2),
                          amount(*row, 3),        text(*row, 4).trimmed(), text(*row, 5).trimmed(),
                          text(*row, 6).trimmed()};
}

QList<WorkLine> bookingChargeLines(Database& db, int bookingId) {
    const auto rows = db.selectRows(
        QStringLiteral("SELECT c.codart, c.desart, c.quantita, c.importo, c.totale, a.aliva, "
                       "a.unmis FROM alb_prenotazioniadd c "
                       "LEFT JOIN articoli a ON a.codart = c.codart "
                       "WHERE c.idprenotazione = ? ORDER BY c.id"),
        {bookingId});
    QList<WorkLine> out;
    for (const QSqlRecord& row : rows) {
        WorkLine line;
        // Every charge line carries the booking id as its idtesta.
        line.idtesta = bookingId;
        line.codart = text(row, 0);
        line.desart = text(row, 1);
        line.quantita = amount(row, 2);
        line.prezzoUn = amount(row, 3);
        line.totale = amount(row, 4);
        // A charge without an article code gets no VAT code, so a free-text charge never takes one
        // from whatever the join on an empty code finds.
        line.codiva = line.codart.isEmpty() ? QString() : text(row, 5).trimmed();
        line.unmis = text(row, 6).trimmed();
        out.append(line);
    }
    return out;
}

std::optional<GuestForDocument> guestForDocument(Database& db, int guestId) {
    const auto row = db.selectRow(
        QStringLiteral("SELECT nominativo, indirizzo, citta, partitaiva, codicefiscale FROM "
                       "albergo_clienti WHERE id = ?"),
        {guestId});
    if (!row) {
        return std::nullopt;
    }
    return GuestForDocument{text(*row, 0), text(*row, 1), text(*row, 2), text(*row, 3),
                            text(*row, 4)};
}

std::optional<Customer> customer(Database& db, const QString& code) {
    // A blank or whitespace-only code returns nothing without querying.
    if (code.trimmed().isEmpty()) {
        return std::nullopt;
    }
    const auto row = db.selectRow(
        QStringLiteral("SELECT rifconto, ragsoc, denominazione, indirizzo, cap, citta, provincia, "
                       "partitaiva, codfisc FROM piacon WHERE rifconto = ?"),
        {code});
    if (!row) {
        return std::nullopt;
    }
    return Customer{text(*row, 0), text(*row, 1), text(*row, 2), text(*row, 3), text(*row, 4),
                    text(*row, 5), text(*row, 6), text(*row, 7), text(*row, 8)};
}

QList<PaymentChoice> restaurantPayments(Database& db) {
    QList<PaymentChoice> out;
    for (const QSqlRecord& row :
         db.selectRows(QStringLiteral("SELECT codice, descrizione, tipopagamento FROM pagamenti "
                                      "WHERE chkattivoristorante = ? ORDER BY codice"),
                       {true})) {
        out.append({text(row, 0).trimmed(), text(row, 1), text(row, 2).trimmed()});
    }
    return out;
}

QHash<QString, VatRate> vatRates(Database& db, const QStringList& codes) {
    QHash<QString, VatRate> out;
    // An empty list returns at once, as "IN ()" with no values is not valid SQL.
    if (codes.isEmpty()) {
        return out;
    }
    QVariantList params;
    for (const QString& code : codes) {
        params.append(code);
    }
    // One placeholder per code; results are keyed by the trimmed code, so a code asked for twice
    // still gives a single entry.
    for (const QSqlRecord& row : db.selectRows(
             QStringLiteral(
                 "SELECT codice, aliquota, descrizione, natura FROM codiva WHERE codice IN (") +
                 SqlDialect::placeholders(codes.size()) + QLatin1Char(')'),
             params)) {
        out.insert(text(row, 0).trimmed(), {amount(row, 1), text(row, 2), text(row, 3).trimmed()});
    }
    return out;
}

QList<RestaurantNote> restaurantNotes(Database& db, const QString& customer, const QDate& from,
                                      const QDate& to) {
    QList<RestaurantNote> out;
    // The type is fixed to O1 and both dates of the period are included.
    for (const QSqlRecord& row : db.selectRows(
             QStringLiteral("SELECT datdoc, vsrifer, orainiziotrasporto, colli, tot001 FROM "
                            "tabfat01 WHERE tipdoc = 'O1' AND datdoc BETWEEN ? AND ? AND codcf = ? "
                            "ORDER BY tipdoc, numdoc"),
             {db.dialect().date(from), db.dialect().date(to), customer})) {
        out.append({SqlDialect::toDate(row.value(0)), text(row, 1), text(row, 2),
                    row.value(3).toInt(), amount(row, 4)});
    }
    return out;
}

QList<HotelNote> hotelNotes(Database& db, const QString& year, const QString& customer,
                            const QDate& from, const QDate& to) {
    // Each row is a line joined to its header and, when there is one, its booking; the ORDER BY
    // keeps a note's lines together in line order.
    const auto rows = db.selectRows(
        QStringLiteral("SELECT d.numdoc, d.datdoc, p.datainizio, p.datafine, l.codart, l.desart, "
                       "l.quanti, l.vnetto, l.aliva, l.unmis FROM tabfat02 l "
                       "JOIN tabfat01 d ON d.rifdoc = l.rifdoc "
                       "LEFT JOIN alb_prenotazioni p ON p.id = d.numbol "
                       "WHERE l.tipdoc = 'O2' AND l.anndoc = ? AND l.codcf = ? "
                       "AND l.datdoc BETWEEN ? AND ? ORDER BY l.tipdoc, l.numdoc, l.numrig"),
        {year, customer, db.dialect().date(from), db.dialect().date(to)});
    QList<HotelNote> out;
    // Holds the number of the note being filled; the isEmpty test starts the first note whatever
    // this starting value is.
    int number = -1;
    for (const QSqlRecord& row : rows) {
        // A new note starts each time numdoc changes: rows numbered 3, 3, 5 give two notes, with
        // two lines and one line.
        if (out.isEmpty() || row.value(0).toInt() != number) {
            number = row.value(0).toInt();
            // The note's dates are read from the first row of its group, as every row of a note
            // shares one header.
            out.append({SqlDialect::toDate(row.value(1)),
                        SqlDialect::toDate(row.value(2)),
                        SqlDialect::toDate(row.value(3)),
                        {}});
        }
        WorkLine line;
        line.codart = text(row, 4);
        line.desart = text(row, 5);
        line.quantita = amount(row, 6);
        line.prezzoUn = amount(row, 7);
        line.codiva = text(row, 8).trimmed();
        line.unmis = text(row, 9).trimmed();
        // A line measured in "FO" counts its net value once; otherwise quantity times net value.
        line.totale = lineAmount(line.quantita, line.prezzoUn,
                                 line.unmis.compare(QLatin1String("FO"), Qt::CaseInsensitive) == 0);
        out.last().lines.append(line);
    }
    return out;
}

std::optional<SavedDocument> savedDocument(Database& db, const QString& reference,
                                           const QString& fixedMenuCode) {
    const auto head = db.selectRow(
        QStringLiteral("SELECT rifdoc, tipdoc, numdoc, datdoc, codcf, tot004, codpag, webid, "
                       "numbol, colli, orainiziotrasporto, peso, vsrifer, vsord, coddes, desdoc, "
                       "destinatario, destinatario2, destinatario3, id FROM tabfat01 WHERE "
                       "rifdoc = ?"),
        {reference});
    if (!head) {
        return std::nullopt;
    }
    SavedDocument d;
    d.reference = text(*head, 0);
    d.type = text(*head, 1);
    d.number = head->value(2).toInt();
    d.datdoc = SqlDialect::toDate(head->value(3));
    d.codcf = text(*head, 4);
    d.discount = amount(*head, 5);
    d.codpag = text(*head, 6).trimmed();
    // Types ending in '2' take their source from numbol (the booking), the others from webid (the
    // bill): "O2" reads column 8, "O1" column 7.
    d.sourceId = head->value(d.type.endsWith(QLatin1Char('2')) ? 8 : 7).toInt();
    d.colli = head->value(9).toInt();
    d.ora = text(*head, 10);
    d.coverPrice = amount(*head, 11);
    d.vsRifer = text(*head, 12);
    d.vsOrd = text(*head, 13).trimmed();
    // The guest id is read from the coddes column.
    d.guestId = head->value(14).toInt();
    d.description = text(*head, 15);
    // Columns 16 to 18 fill the three heading lines in order.
    for (int i = 0; i < 3; ++i) {
        d.heading[i] = text(*head, 16 + i);
    }
    d.id = head->value(19).toInt();
    for (const QSqlRecord& row :
         db.selectRows(QStringLiteral("SELECT codart, desart, quanti, vnetto, aliva, unmis FROM "
                                      "tabfat02 WHERE rifdoc = ? ORDER BY numrig"),
                       {reference})) {
        WorkLine line;
        // Every line carries the header's source id chosen above.
        line.idtesta = d.sourceId;
        line.codart = text(row, 0);
        line.desart = text(row, 1);
        line.quantita = amount(row, 2);
        line.prezzoUn = amount(row, 3);
        line.codiva = text(row, 4).trimmed();
        line.unmis = text(row, 5).trimmed();
        // A line counts its net value once for "FO" or for the fixed menu article; an empty fixed
        // code is excluded so an article with a blank code never matches it. Quantity 2 at 30
        // gives 60, or 30 when whole.
        const bool whole =
            line.unmis.compare(QLatin1String("FO"), Qt::CaseInsensitive) == 0 ||
            (!fixedMenuCode.isEmpty() && line.codart.trimmed() == fixedMenuCode.trimmed());
        line.totale = lineAmount(line.quantita, line.prezzoUn, whole);
        d.lines.append(line);
    }
    return d;
}

} // namespace velmora::documents
