/*
 * Builds and runs the hotel situation's queries over bookings, their issued document and their
 * charges, and fills tables of the temporary database from the results. chosen turns a
 * SituationFilter into SQL conditions with positional parameters. listStatement and exportRows
 * join those conditions into queries whose document join can give several rows per booking, and
 * the readers keep only the first row of each booking. list produces SituationRow values.
 * replaceListed writes them to tmp_prenotazioni, and roomTotals sums them by payment kind for
 * replaceRoomTotals.
 */
#include "hotel/situation_store.h"

#include "frame/database.h"
#include "hotel/hotel_store.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace velmora {

QString SituationRow::roomType() const {
    return hotel::roomTypeName(posti);
}

// Only a document beginning with '2' is shown. Any other document falls through to the status
// test, so a booking that has such a document and is not pre-billed shows an empty reference.
// roomTotals chooses its PRE and DIFF groups from this result.
QString SituationRow::shownReference() const {
    if (document.startsWith(QLatin1Char('2'))) {
        return document;
    }
    return status == BookingStatus::PreBilled
               ? bookingstatus::preBillWord() + QStringLiteral(" ***")
               : QString();
}

namespace situation {

namespace {

// The document of each booking (by its number), issued when its reference
// begins with the year: on PostgreSQL a lateral lookup, on SQLite a join
// whose further documents of a booking are skipped when read.
QString documentJoin(const SqlDialect& dialect) {
    // On SQLite the plain join gives one row per matching document. That is why both readers order
    // by booking and then by d.rifdoc and keep the first row of each booking: that row has the
    // lowest reference, the same one LIMIT 1 picks on PostgreSQL. References of five characters or
    // fewer are never joined.
    return dialect.isPostgres()
               ? QStringLiteral(" LEFT JOIN LATERAL (SELECT x.rifdoc, x.codpag FROM tabfat01 x "
                                "WHERE x.numbol = p.id AND length(x.rifdoc) > 5 ORDER BY x.rifdoc "
                                "LIMIT 1) d ON true")
               : QStringLiteral(
                     " LEFT JOIN tabfat01 d ON d.numbol = p.id AND length(d.rifdoc) > 5");
}

// This tests the joined document, so a booking without one (d.rifdoc NULL) never passes it.
const QString kIssued = QStringLiteral("d.rifdoc LIKE '2%'");
// COALESCE makes a NULL status compare as an empty string, so it counts as not pre-billed.
const QString kPreBilled = QStringLiteral("upper(COALESCE(p.status, '')) = ?");

struct Conditions {
    QString sql;
    QVariantList params;
};

// The period is of departures: the last night one day before.
Conditions periodOf(const SqlDialect& dialect, const QDate& from, const QDate& to) {
    // A departure is the day after datafine, so both ends move back one day. Departures from the
    // 10th to the 12th select datafine from the 9th to the 11th.
    return {QStringLiteral(" AND p.datafine BETWEEN ? AND ?"),
            {dialect.date(from.addDays(-1)), dialect.date(to.addDays(-1))}};
}

// Each caller binds this placeholder to false, so NULL and false both pass. The caller must put
// that false at the matching position among its parameters.
QString notToBeConfirmed() {
    return QStringLiteral(" AND (p.daconfermare IS NULL OR p.daconfermare = ?)");
}

} // namespace

namespace {

// The filter's conditions, each " AND ...", over the booking (p) and its
// document (d).
Conditions chosen(const SqlDialect& dialect, const SituationFilter& f) {
    Conditions c;
    // Each term is appended together with its values, which keeps placeholders and parameters in
    // the same order.
    auto add = [&](const QString& term, const QVariantList& values = {}) {
        c.sql += QStringLiteral(" AND ") + term;
        c.params += values;
    };
    if (!f.room.isEmpty()) {
        add(QStringLiteral("p.camera = ?"), {f.room});
    }
    // Only a period with both ends valid adds a condition; a single date is ignored.
    if (f.from.isValid() && f.to.isValid()) {
        const Conditions period = periodOf(dialect, f.from, f.to);
        c.sql += period.sql;
        c.params += period.params;
    }
    if (!f.reference.isEmpty()) {
        // The ESCAPE clause makes backslash the escape character of the pattern that
        // SqlDialect::containsPattern returns.
        add(QStringLiteral("p.riferimento LIKE ? ESCAPE '\\'"),
            {SqlDialect::containsPattern(f.reference)});
    }
    if (!f.company.isEmpty()) {
        add(QStringLiteral("p.codconto = ?"), {f.company});
    }
    if (f.guest > 0) {
        add(QStringLiteral("p.idospite = ?"), {f.guest});
    }
    if (f.roomType > 0) {
        add(QStringLiteral("p.posti = ?"), {f.roomType});
    }
    switch (f.test) {
    case SituationTest::NoTest:
        // A NULL flgtest counts as not a test booking.
        add(QStringLiteral("(p.flgtest IS NULL OR p.flgtest = ?)"), {false});
        break;
    case SituationTest::TestOnly:
        add(QStringLiteral("p.flgtest = ?"), {true});
        break;
    case SituationTest::All:
        break;
    }
    // A deferred document's type begins with "O": the fifth character.
    switch (f.state) {
    case SituationState::Any:
        // Without everyBooking, Any still requires an issued document. With everyBooking, no state
        // condition is added.
        if (!f.everyBooking) {
            add(kIssued);
        }
        break;
    case SituationState::Open:
        // Open and PreBill both leave out bookings with an issued document. They differ only in
        // whether the status equals the stored pre-billed value.
        add(QStringLiteral("(d.rifdoc IS NULL OR d.rifdoc NOT LIKE '2%') AND NOT ") + kPreBilled,
            {bookingstatus::toStored(BookingStatus::PreBilled)});
        break;
    case SituationState::PreBill:
        add(QStringLiteral("(d.rifdoc IS NULL OR d.rifdoc NOT LIKE '2%') AND ") + kPreBilled,
            {bookingstatus::toStored(BookingStatus::PreBilled)});
        break;
    case SituationState::Issued:
        add(kIssued + QStringLiteral(" AND substr(d.rifdoc, 5, 1) <> 'O'"));
        break;
    case SituationState::Deferred:
        add(kIssued + QStringLiteral(" AND substr(d.rifdoc, 5, 1) = 'O'"));
        break;
    }
    // Bookings of nobody are left out.
    add(QStringLiteral("(p.idospite > 0 OR p.codconto LIKE '0%' OR length(p.riferimento) > 0)"));
    return c;
}

} // namespace

// The notToBeConfirmed placeholder comes before the filter's conditions in the text, so false is
// the first parameter and c.params follow it. The ordering ends with p.id and d.rifdoc so that the
// rows of one booking are adjacent, lowest reference first, for the skip in list.
Statement listStatement(Database& db, const SituationFilter& f) {
    const SqlDialect& dialect = db.dialect();
    const Conditions c = chosen(dialect, f);
    Statement s;
    s.sql = QStringLiteral(
                "SELECT p.id, p.data, p.datainizio, p.datafine, p.camera, p.posti, p.codconto, "
                "a.ragsoc, p.riferimento, p.prezzogiorno, p.sconto, p.status, p.idospite, "
                "c.nominativo, (SELECT ") +
            dialect.exactSum(QStringLiteral("x.totale")) +
            QStringLiteral(" FROM alb_prenotazioniadd x WHERE x.idprenotazione = p.id), "
                           "d.rifdoc, d.codpag, p.nota"
                           " FROM alb_prenotazioni p"
                           " LEFT JOIN piacon a ON a.rifconto = p.codconto"
                           " LEFT JOIN albergo_clienti c ON c.id = p.idospite") +
            documentJoin(dialect) + QStringLiteral(" WHERE p.id > 0") + notToBeConfirmed() + c.sql +
            QStringLiteral(" ORDER BY p.datafine, p.camera, p.id, d.rifdoc");
    s.params << false;
    s.params += c.params;
    return s;
}

QList<SituationRow> list(Database& db, const SituationFilter& filter) {
    const Statement s = listStatement(db, filter);
    QSqlQuery q = db.exec(s.sql, s.params);
    QList<SituationRow> out;
    // last starts at 0, which no row can match because the query keeps only p.id > 0. A row that
    // repeats the previous id comes from the SQLite join and is dropped.
    int last = 0;
    while (q.next()) {
        const int id = q.value(0).toInt();
        if (id == last) {
            continue; // a further document of the same booking
        }
        last = id;
        SituationRow r;
        r.id = id;
        r.data = SqlDialect::toDate(q.value(1));
        r.arrival = SqlDialect::toDate(q.value(2));
        r.lastNight = SqlDialect::toDate(q.value(3));
        r.room = q.value(4).toString().trimmed();
        r.posti = q.value(5).toInt();
        r.company = q.value(6).toString().trimmed();
        // The company name is cut to 50 characters and the guest name to 70.
        r.companyName = q.value(7).toString().left(50);
        r.reference = q.value(8).toString();
        r.dailyPrice = Decimal::fromVariant(q.value(9));
        r.discount = Decimal::fromVariant(q.value(10));
        r.status = bookingstatus::fromStored(q.value(11).toString());
        r.guest = q.value(12).toInt();
        r.guestName = q.value(13).toString().left(70);
        r.charges = db.dialect().exactSumValue(q.value(14));
        r.document = q.value(15).toString();
        r.payment = q.value(16).toString().trimmed();
        r.note = q.value(17).toString();
        out.append(std::move(r));
    }
    return out;
}

void replaceListed(Database& temp, const QList<SituationRow>& rows) {
    // The delete and every insert are committed together at tx.commit.
    Transaction tx(temp);
    temp.execute(QStringLiteral("DELETE FROM tmp_prenotazioni"));
    const SqlDialect& d = temp.dialect();
    for (const SituationRow& r : rows) {
        // An invalid data date is stored as NULL, while the other dates go through d.date as they
        // are. The payment code is cut to 5 characters. totpernott and totale come from stay() and
        // total(): 3 nights at 80 with charges 20 and discount 10 give 240 and 250.
        temp.execute(
            QStringLiteral("INSERT INTO tmp_prenotazioni (id, data, datainizio, datafine, "
                           "datapartenza, camera, tipocamera, posti, giorni, codconto, ragsoc, "
                           "riferimento, prezzogiorno, sconto, codpag, rifdoc, idospite, ospite, "
                           "totaddebiti, totpernott, totale, note) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {r.id,
             r.data.isValid() ? d.date(r.data) : QVariant(),
             d.date(r.arrival),
             d.date(r.lastNight),
             d.date(r.departure()),
             r.room,
             r.roomType(),
             r.posti,
             r.nights(),
             r.company,
             r.companyName,
             r.reference,
             r.dailyPrice.toVariant(),
             r.discount.toVariant(),
             r.payment.left(5),
             r.shownReference(),
             r.guest,
             r.guestName,
             r.charges.toVariant(),
             r.stay().toVariant(),
             r.total().toVariant(),
             r.note});
    }
    tx.commit();
}

// Traced: posti 1 gives 1, posti 2 and 3 both give 2, 4 gives 3, 5 gives 4 and 6 gives 5. Any
// other value, 0 included, gives 0.
int persons(int posti) {
    switch (posti) {
    case 1:
        return 1;
    case 2:
    case 3:
        return 2;
    case 4:
        return 3;
    case 5:
        return 4;
    case 6:
        return 5;
    default:
        return 0;
    }
}

QList<RoomTotal> roomTotals(const QList<SituationRow>& rows,
                            const QMap<QString, QString>& paymentDescriptions) {
    QMap<QString, RoomTotal> byKey;
    QList<QString> order;
    for (const SituationRow& r : rows) {
        // The key is settled in steps, and each step can override the one before. It starts as the
        // trimmed upper-case payment code, becomes PRE when the shown reference begins with 'P',
        // XXX when it is still empty, and DIFF for a deferred issued document whatever came
        // before. A pre-billed booking with no document has an empty code and ends as PRE.
        QString key = r.payment.trimmed().toUpper();
        const QString shown = r.shownReference();
        if (shown.startsWith(QLatin1Char('P'))) {
            key = QStringLiteral("PRE");
        }
        if (key.isEmpty()) {
            key = QStringLiteral("XXX");
        }
        if (shown.startsWith(QLatin1Char('2')) && r.deferred()) {
            key = QStringLiteral("DIFF");
        }
        auto it = byKey.find(key);
        if (it == byKey.end()) {
            RoomTotal t;
            t.code = key;
            if (key == QLatin1String("XXX")) {
                t.description = QStringLiteral("SOSPESI");
            } else if (key == QLatin1String("PRE")) {
                t.description = bookingstatus::preBillWord();
            } else if (key == QLatin1String("DIFF")) {
                t.description = QStringLiteral("DIFFERITI");
            } else {
                // Any other code takes its description from paymentDescriptions, which is empty
                // when the code is not listed there.
                t.description = paymentDescriptions.value(key);
            }
            it = byKey.insert(key, t);
        }
        it->days += r.nights();
        it->total = it->total + r.total();
    }
    // QMap keeps its keys sorted, so the totals come out in code order, not in order of first
    // appearance.
    return byKey.values();
}

void replaceRoomTotals(Database& temp, const QList<RoomTotal>& totals) {
    Transaction tx(temp);
    temp.execute(QStringLiteral("DELETE FROM conti_rieptotali"));
    for (const RoomTotal& t : totals) {
        temp.execute(QStringLiteral("INSERT INTO conti_rieptotali (codpag, descrpag, totgiorni, "
                                    "totalbergo) VALUES (?, ?, ?, ?)"),
                     {t.code, t.description, t.days, t.total.toVariant()});
    }
    tx.commit();
}

std::optional<BookingStatus> status(Database& db, int id) {
    const auto row =
        db.selectRow(QStringLiteral("SELECT status FROM alb_prenotazioni WHERE id = ?"), {id});
    if (!row) {
        return std::nullopt;
    }
    return bookingstatus::fromStored(row->value(0).toString());
}

int reopen(Database& db, int id) {
    // The status test is part of the update itself. A booking that is no longer pre-billed is left
    // alone and 0 is returned, and upper makes the comparison ignore the stored case.
    return db.execute(QStringLiteral("UPDATE alb_prenotazioni SET status = '' WHERE id = ? AND "
                                     "upper(status) = ?"),
                      {id, bookingstatus::toStored(BookingStatus::PreBilled)});
}

SituationExport exportRows(Database& db, const SituationFilter& filter) {
    const SqlDialect& dialect = db.dialect();
    // The period is kept apart because the charges query reuses only the period, not the whole
    // filter.
    const Conditions period = filter.from.isValid() && filter.to.isValid()
                                  ? periodOf(dialect, filter.from, filter.to)
                                  : Conditions{};
    const Conditions c = chosen(dialect, filter);
    SituationExport out;
    // The stays, with their issued document.
    QHash<int, int> headerOf;
    {
        // This uses the same joins and filter as listStatement but is ordered by p.id and then
        // d.rifdoc. headerOf both skips a booking's further rows and maps each id to its index in
        // out.headers.
        QSqlQuery q = db.exec(
            QStringLiteral("SELECT p.id, p.camera, p.idpensione, p.datainizio, p.datafine, "
                           "p.sconto, p.prezzogiorno, p.posti, p.riferimento, c.nominativo, "
                           "a.ragsoc, d.rifdoc FROM alb_prenotazioni p"
                           " LEFT JOIN albergo_clienti c ON c.id = p.idospite"
                           " LEFT JOIN piacon a ON a.rifconto = p.codconto") +
                documentJoin(dialect) + QStringLiteral(" WHERE p.id > 0") + notToBeConfirmed() +
                c.sql + QStringLiteral(" ORDER BY p.id, d.rifdoc"),
            QVariantList{false} + c.params);
        while (q.next()) {
            const int id = q.value(0).toInt();
            if (headerOf.contains(id)) {
                continue;
            }
            ExportHeader h;
            h.booking = id;
            h.room = q.value(1).toString().trimmed();
            h.board = q.value(2).toInt();
            h.arrival = SqlDialect::toDate(q.value(3));
            h.lastNight = SqlDialect::toDate(q.value(4));
            h.discount = Decimal::fromVariant(q.value(5));
            // Nights run from arrival through lastNight inclusive. Arrival on the 1st with last
            // night on the 3rd gives 3 nights, and at 80 a night with discount 10 the amount is
            // 230. Charges are not included.
            const int nights = static_cast<int>(h.arrival.daysTo(h.lastNight)) + 1;
            h.amount = Decimal(nights) * Decimal::fromVariant(q.value(6)) - h.discount;
            h.posti = q.value(7).toInt();
            h.reference = q.value(8).toString();
            h.guest = q.value(9).toString();
            h.company = q.value(10).toString();
            // Board values 2 and 1 have their own texts. Any other value gives the overnight text,
            // trailing space included.
            h.service = h.board == 2   ? QStringLiteral("COMPLETA")
                        : h.board == 1 ? QStringLiteral("MEZZA PENSIONE")
                                       : QStringLiteral("PERNOTTAMENTO ");
            const QString document = q.value(11).toString();
            h.document = document.startsWith(QLatin1Char('2')) ? document : QString();
            headerOf.insert(id, static_cast<int>(out.headers.size()));
            out.headers.append(h);
        }
    }
    // Copies the header's shared columns into a new line. departure is the day after lastNight,
    // and persons comes from persons(posti).
    auto lineOf = [](const ExportHeader& h) {
        ExportLine l;
        l.booking = h.booking;
        l.room = h.room;
        l.arrival = h.arrival;
        l.departure = h.lastNight.addDays(1);
        l.persons = persons(h.posti);
        l.nights = static_cast<int>(h.arrival.daysTo(h.lastNight)) + 1;
        l.board = h.service;
        l.reference = h.reference;
        l.guest = h.guest;
        l.company = h.company;
        l.document = h.document;
        return l;
    };
    // The charges of those stays, in one statement.
    QHash<int, QList<ExportLine>> chargesOf;
    {
        // This query is bounded only by the period and the to-be-confirmed rule, so it can return
        // charges of bookings the filter left out; the headerOf lookup drops those. Its false
        // follows the period's parameters, matching the order of the placeholders. Zero charges
        // never come back.
        QSqlQuery q =
            db.exec(QStringLiteral("SELECT x.idprenotazione, x.quantita, x.totale, x.desart FROM "
                                   "alb_prenotazioniadd x JOIN alb_prenotazioni p ON p.id = "
                                   "x.idprenotazione WHERE p.id > 0 AND x.totale <> 0") +
                        period.sql + notToBeConfirmed() +
                        QStringLiteral(" ORDER BY x.idprenotazione, x.id"),
                    period.params + QVariantList{false});
        while (q.next()) {
            const int id = q.value(0).toInt();
            const auto at = headerOf.constFind(id);
            if (at == headerOf.cend()) {
                continue;
            }
            ExportLine l = lineOf(out.headers.at(*at));
            l.quantity = Decimal::fromVariant(q.value(1));
            l.amount = Decimal::fromVariant(q.value(2));
            l.service = q.value(3).toString();
            // A meal charged from the restaurant says its covers.
            const QString upper = l.service.toUpper();
            // The removal order matters. For PASTO 3 COPERTI, removing COPERTI first leaves PASTO
            // 3 and then 3, which reads as 3 covers; removing COPERT first would leave a stray I.
            // A text with no readable number gives 0.
            if (upper.startsWith(QLatin1String("PASTO"))) {
                QString covers = upper;
                covers.remove(QStringLiteral("COPERTI"))
                    .remove(QStringLiteral("COPERT"))
                    .remove(QStringLiteral("PASTO"));
                l.covers = covers.trimmed().toInt();
            }
            chargesOf[id].append(l);
        }
    }
    // Lines follow header order: first the stay line, added only when its amount is non-zero, then
    // the booking's charges in x.id order. A booking with a zero amount and no charges has a
    // header but no line.
    for (const ExportHeader& h : out.headers) {
        if (!h.amount.isZero()) {
            ExportLine stay = lineOf(h);
            stay.quantity = Decimal(stay.nights);
            stay.amount = h.amount;
            stay.service = h.service;
            out.lines.append(stay);
        }
        out.lines += chargesOf.value(h.booking);
    }
    return out;
}

} // namespace situation
} // namespace velmora
