/*
 * Reads the hotel's rooms, guests, bookings and towns, and holds the hotel's shared coding rules:
 * how a stored Posti, IdPensione or Fascia maps to a room type, a board, a price band and a room's
 * price column. Single reads go through Database's selectRow, selectValue and selectRows with
 * positional parameters. The guest search builds its WHERE and ORDER BY for each search kind and
 * engine so that a prefix search can use an index. The record sources describe the rooms' and
 * guests' tables to their maintenance screens. ensureBoardArticles only adds missing rows, so it
 * can run again.
 */
#include "hotel/hotel_store.h"

#include "frame/database.h"
#include "frame/lookup_store.h"
#include "frame/sql_dialect.h"
#include "hotel/police_tables_store.h"
#include "shared_windows/record_store.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace velmora {

// Each number is trimmed and blank ones are dropped: phone "0541 1", an empty mobile1 and mobile2
// " 333 " give "0541 1 - 333". Three blank numbers give "".
QString GuestCard::phonesLine() const {
    QStringList phones;
    for (const QString& number : {phone, mobile1, mobile2}) {
        if (!number.trimmed().isEmpty()) {
            phones << number.trimmed();
        }
    }
    return phones.join(QStringLiteral(" - "));
}

} // namespace velmora

namespace velmora::hotel {

// Only the account code is trimmed here; the other texts keep their stored spaces, and addressLine
// and phonesLine trim them when they join.
std::optional<GuestCard> guestCard(Database& db, int id) {
    const auto row = db.selectRow(
        QStringLiteral("SELECT id, nominativo, indirizzo, citta, telefono, cellulare1, "
                       "cellulare2, codconto FROM albergo_clienti WHERE id = ?"),
        {id});
    if (!row) {
        return std::nullopt;
    }
    GuestCard g;
    g.id = row->value(0).toInt();
    g.name = row->value(1).toString();
    g.address = row->value(2).toString();
    g.city = row->value(3).toString();
    g.phone = row->value(4).toString();
    g.mobile1 = row->value(5).toString();
    g.mobile2 = row->value(6).toString();
    g.accountCode = row->value(7).toString().trimmed();
    return g;
}

// The stored code comes back as is, without the trimming that existingRoom and planningRooms
// apply.
QString bookingRoom(Database& db, int bookingId) {
    return db.selectValue(QStringLiteral("SELECT camera FROM alb_prenotazioni WHERE id = ?"),
                          {bookingId});
}

// Two reads: first the card, then the Fascia in a second query. A Fascia that does not convert to
// a number becomes band 0 through toInt, which is the standard band.
std::optional<BandedGuest> bandedGuest(Database& db, int id) {
    auto card = guestCard(db, id);
    if (!card) {
        return std::nullopt;
    }
    BandedGuest guest{*card, 0};
    guest.band =
        db.selectValue(QStringLiteral("SELECT fascia FROM albergo_clienti WHERE id = ?"), {id})
            .toInt();
    return guest;
}

// The codes are compared as text, so "> '0'" keeps codes that sort after "0" ("001", "A1") and
// leaves out "0" and empty codes. Each code is trimmed after it is read, in the database's text
// order.
QStringList planningRooms(Database& db) {
    QStringList codes;
    for (const QSqlRecord& row :
         db.selectRows(QStringLiteral("SELECT codice FROM alb_camere WHERE codice > ? ORDER BY "
                                      "codice"),
                       {QStringLiteral("0")})) {
        codes << row.value(0).toString().trimmed();
    }
    return codes;
}

// The result is trimmed in the same way planningRooms trims its codes, so codes from the two
// functions compare equal.
QString existingRoom(Database& db, const QString& code) {
    return db.selectValue(QStringLiteral("SELECT codice FROM alb_camere WHERE codice = ?"), {code})
        .trimmed();
}

} // namespace velmora::hotel

namespace velmora::hotel {

// Index 0 is the blank entry, so a stored Posti indexes the list directly: Posti 2 is
// "Matrimoniale". The list has seven entries, 0 to 6.
const QStringList& roomTypes() {
    static const QStringList types{QString(),
                                   QStringLiteral("Singola"),
                                   QStringLiteral("Matrimoniale"),
                                   QStringLiteral("Doppia"),
                                   QStringLiteral("Tripla"),
                                   QStringLiteral("Quadrupla"),
                                   QStringLiteral("Quintupla o più")};
    return types;
}

// Posti 0 gives "" even though index 0 exists, and 7 or more falls past the list.
QString roomTypeName(int posti) {
    return posti >= 1 && posti < roomTypes().size() ? roomTypes().at(posti) : QString();
}

const QStringList& boards() {
    static const QStringList names{QStringLiteral("Nessuna Pensione"),
                                   QStringLiteral("Mezza Pensione"), QStringLiteral("Completa")};
    return names;
}

// Unlike roomTypes, index 0 is a real entry here ("Nessuna Pensione"). Negative values and values
// of 3 or more give "".
QString boardName(int idPensione) {
    return idPensione >= 0 && idPensione < boards().size() ? boards().at(idPensione) : QString();
}

// The enum runs from 0 to 4 with no gaps, so a value in that range is cast straight to its band;
// Fascia 5 or -1 gives nothing.
std::optional<PriceBand> priceBand(int fascia) {
    if (fascia < 0 || fascia > static_cast<int>(PriceBand::D)) {
        return std::nullopt;
    }
    return static_cast<PriceBand>(fascia);
}

// The letter is an offset from 'A': band B (2) gives 'A' + 2 - 1 = 'B'. The standard band has no
// letter, so its price columns are "Prezzo1".."Prezzo5".
QString bandLetter(PriceBand band) {
    return band == PriceBand::Standard
               ? QString()
               : QString(QLatin1Char(static_cast<char>('A' + static_cast<int>(band) - 1)));
}

// An out-of-range value gives the same "" as the standard band, so the letter alone cannot tell
// the two apart.
QString bandLetter(int fascia) {
    const auto band = priceBand(fascia);
    return band ? bandLetter(*band) : QString();
}

// Band C with 3 occupants gives "PrezzoC3", and the standard band with 2 gives "Prezzo2". Classes
// 0 and 6 give "", so no column is named for them.
QString priceColumn(PriceBand band, int occupants) {
    if (occupants < 1 || occupants > kPricedClasses) {
        return {};
    }
    return QStringLiteral("Prezzo") + bandLetter(band) + QString::number(occupants);
}

// Takes the lowest reference in text order among the tabfat01 rows with that numbol. A reference
// of five characters or fewer, an empty one included, counts as no document.
QString bookingDocument(Database& db, int bookingId) {
    const QString reference = db.selectValue(
        QStringLiteral("SELECT rifdoc FROM tabfat01 WHERE numbol = ? ORDER BY rifdoc LIMIT 1"),
        {bookingId});
    return reference.size() > 5 ? reference : QString();
}

// Only a non-empty, all-digit code shorter than three characters is padded: "7" gives "007" and
// "42" gives "042". "1234" stays as it is, and "a7" becomes "A7" with no padding.
QString roomCode(const QString& typed) {
    const QString code = typed.trimmed().toUpper();
    bool numeric = !code.isEmpty();
    for (const QChar c : code) {
        numeric = numeric && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    }
    return numeric && code.size() < 3 ? code.rightJustified(3, QLatin1Char('0')) : code;
}

// The room code is both the key and the shown code, and rows are listed by it.
RecordSource roomsSource() {
    RecordSource source;
    source.table = QStringLiteral("Alb_Camere");
    source.keyColumn = QStringLiteral("codice");
    source.codeColumn = QStringLiteral("codice");
    source.order = {QStringLiteral("codice")};
    return source;
}

// The code is compared exactly as passed, with no trimming or padding here.
int roomBookings(Database& db, const QString& code) {
    return db
        .selectValue(QStringLiteral("SELECT count(id) FROM alb_prenotazioni WHERE camera = ?"),
                     {code})
        .toInt();
}

// The column list and the reading loop walk the same order: bands 0..4, and within each band
// occupants 1..5. The value at position 2 + band*5 + (occupants - 1) therefore lands in
// prices[band][occupants - 1]. For example, band B with 3 occupants is column 2 + 10 + 2 = 14,
// "PrezzoB3". Changing only one of the two loops would shift every price.
std::optional<RoomPrices> roomPrices(Database& db, const QString& code) {
    QStringList columns{QStringLiteral("codice"), QStringLiteral("descrizione")};
    for (int band = 0; band <= static_cast<int>(PriceBand::D); ++band) {
        for (int n = 1; n <= kPricedClasses; ++n) {
            columns << priceColumn(static_cast<PriceBand>(band), n);
        }
    }
    const auto row = db.selectRow(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                                      QStringLiteral(" FROM alb_camere WHERE codice = ?"),
                                  {code});
    if (!row) {
        return std::nullopt;
    }
    RoomPrices room;
    room.code = row->value(0).toString();
    room.description = row->value(1).toString();
    int column = 2;
    for (auto& band : room.prices) {
        for (Decimal& price : band) {
            price = Decimal::fromVariant(row->value(column++));
        }
    }
    return room;
}

// The ID is a counter (codeIsCounter), so new guests do not type it. The filter hides names that
// sort at or before "A", empty names included.
RecordSource guestsSource() {
    RecordSource source;
    source.table = QStringLiteral("Albergo_Clienti");
    source.keyColumn = QStringLiteral("ID");
    source.codeColumn = QStringLiteral("ID");
    source.codeIsCounter = true;
    source.filter = QStringLiteral("t.Nominativo > ?");
    source.filterParams = {QStringLiteral("A")};
    source.order = {QStringLiteral("Nominativo")};
    return source;
}

// A blank code returns "" without a query; any other code is trimmed before the lookup.
QString areaDescription(Database& db, const QString& code) {
    if (code.trimmed().isEmpty()) {
        return {};
    }
    return db.selectValue(QStringLiteral("SELECT descrizione FROM area WHERE codice = ?"),
                          {code.trimmed()});
}

namespace {

// How the guest search compares a text column: case-blind, in an order an
// index gives. SQLite's case-blind columns are that already; on PostgreSQL
// it is the lower-case text in byte order (the hotel schema's search indexes).
QString searchKey(const Database& db, const QString& column) {
    // On PostgreSQL the column is cast to text and lowered, so searchGuests lowers the typed text
    // to match it.
    return db.dialect().isPostgres()
               ? QStringLiteral("lower(") + column + QStringLiteral("::text) COLLATE \"C\"")
               : column;
}

} // namespace

// The first parameter always bounds the name against "a", and one condition for the search kind
// follows. The limit and offset are appended last to match " LIMIT ? OFFSET ?". An id that is not
// a positive number, or a blank phone text, returns an empty page without a query.
QList<GuestSearchRow> searchGuests(Database& db, GuestSearchBy by, const QString& text, int offset,
                                   int limit) {
    const bool pg = db.dialect().isPostgres();
    const QString name = searchKey(db, QStringLiteral("nominativo"));
    const QString like = QStringLiteral(" LIKE ? ESCAPE '\\'");
    // Names that sort before "A" (empty ones among them) are never listed.
    QString where = QStringLiteral(" WHERE ") + name + QStringLiteral(" >= ? AND ");
    // Lower-case "a": on PostgreSQL the key is the lowered name in byte order, so "a" is where
    // names beginning with "A" start. SQLite's case-blind column compares it as "A".
    QVariantList params{QStringLiteral("a")};
    // The id breaks ties between equal names, so the order stays the same from one OFFSET page to
    // the next.
    QString order = QStringLiteral(" ORDER BY ") + name + QStringLiteral(", id");
    // Shared by the name and city kinds. On PostgreSQL "Ros" is lowered to "ros" before the prefix
    // pattern is built, to meet the lowered column.
    const QString beginning = SqlDialect::startsWithPattern(pg ? text.toLower() : text);
    switch (by) {
    case GuestSearchBy::Name:
        where += name + like;
        params << beginning;
        break;
    case GuestSearchBy::City: {
        const QString city = searchKey(db, QStringLiteral("citta"));
        where += city + like;
        params << beginning;
        // City searches order by city first, then by name and id.
        order = QStringLiteral(" ORDER BY ") + city + QStringLiteral(", ") + name +
                QStringLiteral(", id");
        break;
    }
    case GuestSearchBy::Id: {
        bool number = false;
        const int id = text.trimmed().toInt(&number);
        // Texts such as "12a", "0" or "-3" end the search here with no rows.
        if (!number || id <= 0) {
            return {};
        }
        where += QStringLiteral("id = ?");
        params << id;
        break;
    }
    case GuestSearchBy::Phone: {
        if (text.trimmed().isEmpty()) {
            return {};
        }
        // Phone columns are not lowered and do not go through searchKey. The same contains pattern
        // is bound once for each of the three columns.
        const QString pattern = SqlDialect::containsPattern(text.trimmed());
        where += QStringLiteral("(telefono") + like + QStringLiteral(" OR cellulare1") + like +
                 QStringLiteral(" OR cellulare2") + like + QLatin1Char(')');
        params << pattern << pattern << pattern;
        break;
    }
    }
    params << limit << offset;
    // Read value by value: a page is listed at every keystroke's search.
    QSqlQuery q = db.exec(QStringLiteral("SELECT id, nominativo, indirizzo, citta FROM "
                                         "albergo_clienti") +
                              where + order + QStringLiteral(" LIMIT ? OFFSET ?"),
                          params);
    QList<GuestSearchRow> rows;
    rows.reserve(limit);
    while (q.next()) {
        rows.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(),
                     q.value(3).toString()});
    }
    return rows;
}

// ---- Towns

void createTownList(Database& db) {
    // Plain texts: the list is compared through lower(), on any engine.
    db.execute(QStringLiteral("CREATE TABLE Comuni (Comune VARCHAR(60), Provincia VARCHAR(2), "
                              "Cap VARCHAR(5))"));
}

bool hasTownList(Database& db) {
    return db.tableExists(QStringLiteral("Comuni"));
}

// Both the column and the typed beginning are lowered, so "ROM" and "rom" find the same towns on
// either engine. Province and postcode keep towns of the same name in a fixed order.
QList<Town> towns(Database& db, const QString& beginning, int limit) {
    QSqlQuery q = db.exec(QStringLiteral("SELECT Comune, Provincia, Cap FROM Comuni WHERE "
                                         "lower(Comune) LIKE ? ESCAPE '\\' ORDER BY "
                                         "lower(Comune), Provincia, Cap LIMIT ?"),
                          {SqlDialect::startsWithPattern(beginning.trimmed().toLower()), limit});
    QList<Town> found;
    while (q.next()) {
        found.append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
                      q.value(2).toString().trimmed()});
    }
    return found;
}

// For each priced class 1..5, two articles are checked by CODART. For n = 2 they are "PENS-M2"
// "MEZZA PENSIONE Matrimoniale" and "PENS-C2" "PENSIONE COMPLETA Matrimoniale". An existing code
// is skipped, so its description is never rewritten.
void ensureBoardArticles(Database& db) {
    for (int n = 1; n <= 5; ++n) {
        const QString room = roomTypeName(n);
        const QList<QPair<QString, QString>> articles{
            {QStringLiteral("PENS-M%1").arg(n), QStringLiteral("MEZZA PENSIONE ") + room},
            {QStringLiteral("PENS-C%1").arg(n), QStringLiteral("PENSIONE COMPLETA ") + room}};
        for (const auto& [code, description] : articles) {
            if (db.findRecord(QStringLiteral("Articoli"), {{QStringLiteral("CODART"), code}})) {
                continue;
            }
            db.insertRecord(QStringLiteral("Articoli"),
                            {{QStringLiteral("CODART"), code},
                             {QStringLiteral("DESART"), description},
                             {QStringLiteral("UNMIS"), QStringLiteral("NR")},
                             {QStringLiteral("ALIVA"), QStringLiteral("10")},
                             {QStringLiteral("TIPOART"), 99}});
        }
    }
}

// The room lookup lists Alb_Camere by code with its description; the police tables register their
// own lookups in the same call.
void registerLookups() {
    registerCodeTable(kRoomLookup, {QStringLiteral("Camere"),
                                    QStringLiteral("SELECT codice, descrizione FROM Alb_Camere "
                                                   "ORDER BY codice")});
    police::registerLookups();
}

} // namespace velmora::hotel
