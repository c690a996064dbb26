/*
 * Reads, saves and removes hotel bookings in alb_prenotazioni, and works out their nightly prices
 * and totals. save runs inside a transaction under a lock per room. It looks for overlapping stays
 * through clashes, then inserts or updates the row, and turns the database's own occupation
 * refusals into SaveOutcome::Occupied. remove uses chargeCount to refuse deleting a booking that
 * still has rows in alb_prenotazioniadd. copyPreBill rebuilds a single pre-bill document in a
 * second database, staysBetween reads the stays overlapping a date range, and the two source
 * builders describe the charge and guest tables of one booking as RecordSource values.
 */
#include "hotel/booking_store.h"

#include "frame/database.h"
#include "frame/schema.h"
#include "frame/sql_dialect.h"
#include "hotel/hotel_schema.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace velmora::bookings {

namespace {

// Band letters in order: a one-letter band's index here plus one is cast to hotel::PriceBand, so
// "A" gives the value 1 and "D" the value 4.
const QString kBands = QStringLiteral("ABCD");

// SQLITE_CONSTRAINT_TRIGGER: the trigger that guards the rooms raised.
constexpr int kSqliteTriggerRefusal = 1811;
// PostgreSQL's exclusion_violation.
const QString kExclusionViolation = QStringLiteral("23P01");

// The values follow the column order of save's INSERT and UPDATE, and the UPDATE appends the id
// for its WHERE. Dates go through the dialect, amounts go as Decimal variants, and the exemption
// is trimmed.
QVariantList bookingValues(Database& db, const Booking& b) {
    const SqlDialect& d = db.dialect();
    return {d.date(b.data),
            d.date(b.datainizio),
            d.date(b.datafine),
            b.camera,
            b.posti,
            b.riferimento,
            b.nota,
            b.codConto,
            b.idOspite,
            b.prezzoGiorno.toVariant(),
            b.daConfermare,
            b.sconto.toVariant(),
            b.flgTest,
            b.arrivato,
            b.nonPronta,
            b.nota2,
            b.idPensione,
            b.tipoAlloggiato,
            b.esenzione.trimmed()};
}

} // namespace

// The price of one night, or nullopt when posti is outside 1..kPricedClasses. A band that is not
// exactly one of the letters A to D takes the standard price; so do "", "AB" and lowercase "b". A
// valid band whose price is zero or less also falls back to the standard price.
std::optional<Decimal> dailyPrice(const hotel::RoomPrices& room, const QString& band, int posti) {
    if (posti < 1 || posti > hotel::kPricedClasses) {
        return std::nullopt;
    }
    const Decimal standard = room.price(hotel::PriceBand::Standard, posti);
    const qsizetype letter = band.size() == 1 ? kBands.indexOf(band) : -1;
    if (letter < 0) {
        return standard;
    }
    const Decimal banded = room.price(static_cast<hotel::PriceBand>(letter + 1), posti);
    return banded > Decimal(0) ? banded : standard;
}

// Example: 3 nights at 80, with 25 in charges and a discount of 10, gives 240 + 25 - 10 = 255.
Decimal stayTotal(int nights, const Decimal& dailyPrice, const Decimal& charges,
                  const Decimal& discount) {
    return Decimal(nights) * dailyPrice + charges - discount;
}

// Returns nullopt when no row has the id; columns are read by position, in the order of the SELECT
// list.
std::optional<Booking> read(Database& db, int id) {
    const auto row = db.selectRow(
        QStringLiteral("SELECT id, data, datainizio, datafine, camera, posti, riferimento, nota, "
                       "nota2, codconto, idospite, prezzogiorno, sconto, daconfermare, flgtest, "
                       "arrivato, nonpronta, idpensione, status, tipoalloggiato, esenzione FROM "
                       "alb_prenotazioni "
                       "WHERE id = ?"),
        {id});
    if (!row) {
        return std::nullopt;
    }
    Booking b;
    b.id = row->value(0).toInt();
    b.data = SqlDialect::toDate(row->value(1));
    b.datainizio = SqlDialect::toDate(row->value(2));
    b.datafine = SqlDialect::toDate(row->value(3));
    b.camera = row->value(4).toString().trimmed();
    b.posti = row->value(5).toInt();
    b.riferimento = row->value(6).toString();
    b.nota = row->value(7).toString();
    b.nota2 = row->value(8).toString();
    b.codConto = row->value(9).toString().trimmed();
    b.idOspite = row->value(10).toInt();
    b.prezzoGiorno = Decimal::fromVariant(row->value(11));
    b.sconto = Decimal::fromVariant(row->value(12));
    b.daConfermare = row->value(13).toBool();
    b.flgTest = row->value(14).toBool();
    b.arrivato = row->value(15).toBool();
    b.nonPronta = row->value(16).toBool();
    b.idPensione = row->value(17).toInt();
    b.status = bookingstatus::fromStored(row->value(18).toString());
    // Bookings older than the guest types have a single guest.
    if (!row->value(19).isNull()) {
        b.tipoAlloggiato = row->value(19).toInt();
    }
    b.esenzione = row->value(20).toString().trimmed();
    return b;
}

// Ids of the room's other bookings whose stay starts on or before last and ends on or after first,
// both ends inclusive. For example, a stored 10-12 stay clashes with a new 12-14 one, since 10 <=
// 14 and 12 >= 12. exceptId leaves out the booking being edited, and ids of 0 or less are never
// reported.
QList<int> clashes(Database& db, const QString& room, const QDate& first, const QDate& last,
                   int exceptId) {
    QList<int> ids;
    for (const QSqlRecord& row : db.selectRows(
             QStringLiteral("SELECT id FROM alb_prenotazioni WHERE id > 0 AND camera = ? "
                            "AND datainizio <= ? AND datafine >= ? AND id <> ? ORDER BY id"),
             {room, db.dialect().date(last), db.dialect().date(first), exceptId})) {
        ids << row.value(0).toInt();
    }
    return ids;
}

// A save counts as refused for occupation when the native code is PostgreSQL's exclusion code as
// text, when it is SQLite's numeric trigger code, or when the description carries the trigger's
// message.
bool isOccupationRefusal(const DbError& error) {
    if (error.nativeCode() == kExclusionViolation) {
        return true;
    }
    bool numeric = false;
    const int code = error.nativeCode().toInt(&numeric);
    return (numeric && code == kSqliteTriggerRefusal) ||
           error.description().contains(QLatin1String("camera occupata nel periodo richiesto"));
}

// The order of steps is: lock the room, look for clashes inside the open transaction, then insert
// (id 0 or less) or update. Occupied and Gone return before the commit. An Occupied outcome
// carries booking.id, which is 0 or less for a new booking.
SaveResult save(Database& db, const Booking& booking) {
    try {
        Transaction tx(db);
        // Workstations saving the same room take turns, so the later one sees
        // the earlier one's booking: otherwise PostgreSQL's guard, checking
        // several inserts in progress against each other, may find them
        // deadlocked instead of refusing all but one.
        db.lockUntilTransactionEnds(QStringLiteral("alb_prenotazioni camera ") +
                                    booking.camera.trimmed().toUpper());
        // Passing booking.id keeps an update from clashing with its own row. A new booking's id is
        // 0 or less, which matches no stored id.
        if (!clashes(db, booking.camera, booking.datainizio, booking.datafine, booking.id)
                 .isEmpty()) {
            return {SaveOutcome::Occupied, booking.id};
        }
        QVariantList values = bookingValues(db, booking);
        int id = booking.id;
        if (id <= 0) {
            // Status is written as '', so a new booking reads back as Open.
            id = db.insertReturning(
                       QStringLiteral(
                           "INSERT INTO alb_prenotazioni (data, datainizio, datafine, camera, "
                           "posti, riferimento, nota, codconto, idospite, prezzogiorno, "
                           "daconfermare, sconto, flgtest, arrivato, nonpronta, nota2, "
                           "idpensione, tipoalloggiato, esenzione, status) VALUES (?, ?, ?, ?, ?, "
                           "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '') RETURNING id"),
                       values)
                     .toInt();
        } else {
            values << id;
            const int written = db.execute(
                QStringLiteral("UPDATE alb_prenotazioni SET data = ?, datainizio = ?, "
                               "datafine = ?, camera = ?, posti = ?, riferimento = ?, nota = ?, "
                               "codconto = ?, idospite = ?, prezzogiorno = ?, daconfermare = ?, "
                               "sconto = ?, flgtest = ?, arrivato = ?, nonpronta = ?, nota2 = ?, "
                               "idpensione = ?, tipoalloggiato = ?, esenzione = ? WHERE id = ?"),
                values);
            // No row was updated, so the booking was deleted in the meantime. It is reported as
            // Gone and is not created again.
            if (written == 0) {
                return {SaveOutcome::Gone, id};
            }
        }
        tx.commit();
        return {SaveOutcome::Saved, id};
    } catch (const DbError& error) {
        // A refusal from the database's own occupation guard is reported the same way as a clash
        // found by the query; any other error is rethrown to the caller.
        if (isOccupationRefusal(error)) {
            return {SaveOutcome::Occupied, booking.id};
        }
        throw;
    }
}

Decimal chargesTotal(Database& db, int bookingId) {
    // Added exactly: SQLite keeps the amounts as binary reals.
    const auto row =
        db.selectRow(QStringLiteral("SELECT ") + db.dialect().exactSum(QStringLiteral("totale")) +
                         QStringLiteral(" FROM alb_prenotazioniadd WHERE "
                                        "idprenotazione = ?"),
                     {bookingId});
    // When no row comes back, the result is a default-constructed Decimal.
    return row ? db.dialect().exactSumValue(row->value(0)) : Decimal();
}

// Counts the booking's charge rows; remove refuses to delete while this is above zero.
int chargeCount(Database& db, int bookingId) {
    return db
        .selectValue(QStringLiteral("SELECT count(idprenotazione) FROM alb_prenotazioniadd WHERE "
                                    "idprenotazione = ?"),
                     {bookingId})
        .toInt();
}

// Gone when the row is missing, HasCharges when charges remain; otherwise the row is deleted and
// the transaction committed.
Removal remove(Database& db, int bookingId) {
    try {
        Transaction tx(db);
        // The row is selected with the dialect's lockRows clause before the charges are counted
        // and the row is deleted.
        if (!db.selectRow(QStringLiteral("SELECT id FROM alb_prenotazioni WHERE id = ?") +
                              db.dialect().lockRows(),
                          {bookingId})) {
            return Removal::Gone;
        }
        if (chargeCount(db, bookingId) > 0) {
            return Removal::HasCharges;
        }
        db.execute(QStringLiteral("DELETE FROM alb_prenotazioni WHERE id = ?"), {bookingId});
        tx.commit();
        return Removal::Removed;
    } catch (const DbError& error) {
        // The database keeps a booking that has charges.
        if (error.isConstraintViolation()) {
            return Removal::HasCharges;
        }
        throw;
    }
}

// Writes the stored status character and returns true only when a row has the id. For Documented,
// the character is the first one of the trimmed reference.
bool setStatus(Database& db, int bookingId, BookingStatus status, const QString& reference) {
    return db.execute(QStringLiteral("UPDATE alb_prenotazioni SET status = ? WHERE id = ?"),
                      {bookingstatus::toStored(status, reference), bookingId}) > 0;
}

// Inside one transaction on temp, empties tabfat01 and tabfat02 and writes a single pre-bill into
// them. main supplies the stay article and the booking's charges.
void copyPreBill(Database& main, Database& temp, int bookingId, const PreBill& bill) {
    // The stay article code is "PERN0" followed by posti: posti 2 gives "PERN02".
    const QString stayArticle = QStringLiteral("PERN0") + QString::number(bill.posti);
    const auto stay = main.selectRow(
        QStringLiteral("SELECT desart, aliva, catmerce FROM articoli WHERE codart = ?"),
        {stayArticle});
    const QList<QSqlRecord> charges = main.selectRows(
        QStringLiteral("SELECT c.codart, c.desart, c.quantita, c.importo, c.totale, a.aliva, "
                       "a.catmerce FROM alb_prenotazioniadd c LEFT JOIN articoli a ON a.codart = "
                       "c.codart WHERE c.idprenotazione = ? ORDER BY c.id"),
        {bookingId});

    const QString type = QStringLiteral("CA");
    // The reference is the year, then the type, then number 1 in eight digits, and the document
    // number is always 1.
    const QString reference = bill.year + type + QStringLiteral("00000001");
    const Decimal tax = bill.touristTax ? bill.touristTax->amount : Decimal();
    const SqlDialect& d = temp.dialect();
    Transaction tx(temp);
    temp.execute(QStringLiteral("DELETE FROM tabfat01"));
    temp.execute(QStringLiteral("DELETE FROM tabfat02"));
    // The header gets total + discount + tax, then the discount, then total + tax. Example: total
    // 255, discount 10 and tax 6 give 271, 10 and 261.
    temp.execute(QStringLiteral("INSERT INTO tabfat01 (anndoc, numdoc, tipdoc, rifdoc, datdoc, "
                                "codage, totalemerce, tot004, tot001) VALUES (?, 1, ?, ?, ?, ?, "
                                "?, ?, ?)"),
                 {bill.year, type, reference, d.date(bill.departure), bill.room,
                  (bill.total + bill.discount + tax).toVariant(), bill.discount.toVariant(),
                  (bill.total + tax).toVariant()});
    const QString line =
        QStringLiteral("INSERT INTO tabfat02 (anndoc, numdoc, tipdoc, rifdoc, numrig, codart, "
                       "desart, aliva, quanti, prezzo, vnetto, codmer) VALUES (?, 1, ?, ?, ?, ?, "
                       "?, ?, ?, ?, ?, ?)");
    temp.execute(line, {bill.year, type, reference, 1, stayArticle,
                        stay ? stay->value(0).toString() : QString(),
                        stay ? stay->value(1).toString() : QString(), bill.nights,
                        bill.dailyPrice.toVariant(), bill.dailyPrice.toVariant(),
                        stay ? stay->value(2).toString() : QString()});
    int number = 1;
    for (const QSqlRecord& c : charges) {
        temp.execute(line, {bill.year, type, reference, ++number, c.value(0).toString(),
                            c.value(1).toString(), c.value(5).toString(),
                            Decimal::fromVariant(c.value(2)).toVariant(),
                            Decimal::fromVariant(c.value(3)).toVariant(),
                            Decimal::fromVariant(c.value(4)).toVariant(), c.value(6).toString()});
    }
    // The tourist tax, when there is one, is the last line: no article code and a quantity of 1.
    if (bill.touristTax) {
        temp.execute(line,
                     {bill.year, type, reference, ++number, QString(), bill.touristTax->description,
                      bill.touristTax->vatCode, 1, bill.touristTax->amount.toVariant(),
                      bill.touristTax->amount.toVariant(), QString()});
    }
    tx.commit();
}

// Returns stays of any room overlapping first..last inclusive, with the guest's name and the
// smallest tabfat01 reference whose numbol is the stay's id. When withTests is false, test stays
// are dropped. The extra clause for each dialect lets an index find the candidate rows.
QList<PlannedStay> staysBetween(Database& db, const QDate& first, const QDate& last, bool withTests,
                                bool roomsGuarded) {
    const SqlDialect& d = db.dialect();
    QString sql = QStringLiteral(
        "SELECT p.id, p.camera, p.datainizio, p.datafine, p.posti, c.nominativo, "
        "p.riferimento, p.nota, p.nota2, p.daconfermare, p.flgtest, p.arrivato, p.nonpronta, "
        "p.status, (SELECT min(f.rifdoc) FROM tabfat01 f WHERE f.numbol = p.id) "
        "FROM alb_prenotazioni p LEFT JOIN albergo_clienti c ON c.id = p.idospite "
        "WHERE p.id > 0 AND p.datainizio <= ? AND p.datafine >= ?");
    QVariantList params{d.date(last), d.date(first)};
    if (d.isPostgres()) {
        // The nights index finds them, however many stays are stored.
        sql += QStringLiteral(" AND ") + schema::stayNights(QStringLiteral("p.")) +
               QStringLiteral(" && daterange(?, ?, '[]') AND p.datainizio IS NOT NULL AND "
                              "p.datafine IS NOT NULL");
        // These are bound to the daterange placeholders, after the two dates of the base WHERE.
        params << d.date(first) << d.date(last);
    } else if (roomsGuarded) {
        // A room's stays never share a night, so only the last one begun
        // before the week can reach into it: the room and first-night index
        // finds the candidates, however many stays are stored.
        sql += QStringLiteral(
            " AND p.id IN (SELECT b.id FROM alb_camere r JOIN alb_prenotazioni b ON "
            "b.camera = r.codice WHERE b.datainizio >= ? AND b.datainizio <= ? "
            "UNION ALL SELECT (SELECT b.id FROM alb_prenotazioni b WHERE b.camera = r.codice "
            "AND b.id > 0 AND b.datainizio < ? ORDER BY b.datainizio DESC LIMIT 1) "
            "FROM alb_camere r)");
        // first and last bound the stays that begin inside the range; the third value, first,
        // picks for each room the latest stay begun before it.
        params << d.date(first) << d.date(last) << d.date(first);
    }
    // A NULL flgtest counts as not a test.
    if (!withTests) {
        sql += QStringLiteral(" AND (p.flgtest IS NULL OR p.flgtest = ?)");
        params << false;
    }
    sql += QStringLiteral(" ORDER BY p.id");
    QList<PlannedStay> stays;
    // Read straight from the statement: a week is read at every move of the
    // grid, and a record per row cost a third of the time.
    QSqlQuery row = db.exec(sql, params);
    while (row.next()) {
        PlannedStay s;
        s.id = row.value(0).toInt();
        s.camera = row.value(1).toString().trimmed();
        s.datainizio = SqlDialect::toDate(row.value(2));
        s.datafine = SqlDialect::toDate(row.value(3));
        s.posti = row.value(4).toInt();
        s.guestName = row.value(5).toString();
        s.riferimento = row.value(6).toString();
        s.nota = row.value(7).toString();
        s.nota2 = row.value(8).toString();
        s.daConfermare = row.value(9).toBool();
        s.flgTest = row.value(10).toBool();
        s.arrivato = row.value(11).toBool();
        s.nonPronta = row.value(12).toBool();
        s.status = bookingstatus::fromStored(row.value(13).toString());
        // Empty when no document refers to the stay, since min over no rows is NULL.
        s.document = row.value(14).toString();
        stays << s;
    }
    return stays;
}

// The booking's charges: rows of Alb_PrenotazioniADD with IdPrenotazione fixed to bookingId,
// ordered by Data and then Id.
RecordSource chargesSource(int bookingId) {
    RecordSource source;
    source.table = QStringLiteral("Alb_PrenotazioniADD");
    source.keyColumn = QStringLiteral("Id");
    source.codeColumn = QStringLiteral("Codart");
    source.fixedValues = {{QStringLiteral("IdPrenotazione"), bookingId}};
    source.order = {QStringLiteral("Data"), QStringLiteral("Id")};
    source.dateOrder = {QStringLiteral("Data")};
    return source;
}

// The booking's guests: each row is joined to its client, keyed by id with IdCliente as the code,
// so the name, address and phones can be shown with it.
RecordSource guestsSource(int bookingId) {
    RecordSource source;
    source.table = QStringLiteral("Alb_Prenotazionisoggetti");
    source.keyColumn = QStringLiteral("id");
    source.codeColumn = QStringLiteral("IdCliente");
    source.fixedValues = {{QStringLiteral("IdPrenotazione"), bookingId}};
    source.joins = QStringLiteral("INNER JOIN albergo_clienti c ON c.id = t.IdCliente");
    source.joined = {{QStringLiteral("idcli"), QStringLiteral("c.id")},
                     {QStringLiteral("Nominativo"), QStringLiteral("c.Nominativo")},
                     {QStringLiteral("Indirizzo"), QStringLiteral("c.Indirizzo")},
                     {QStringLiteral("Citta"), QStringLiteral("c.Citta")},
                     {QStringLiteral("Provincia"), QStringLiteral("c.Provincia")},
                     {QStringLiteral("Telefono"), QStringLiteral("c.Telefono")},
                     {QStringLiteral("Cellulare1"), QStringLiteral("c.Cellulare1")},
                     {QStringLiteral("Cellulare2"), QStringLiteral("c.Cellulare2")}};
    return source;
}

} // namespace velmora::bookings
