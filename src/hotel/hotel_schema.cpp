// The hotel's tables: rooms, guests, bookings with their guests and charges,
// the two stored queries of the export, and the situation work tables.
#include "hotel/hotel_schema.h"

#include "frame/database.h"

#include <QSet>
#include <QSqlRecord>

namespace velmora::schema {

QList<TableDef> hotelTables() {
    TableBuilder rooms(QStringLiteral("Alb_Camere"));
    rooms.text(QStringLiteral("codice"), 10).text(QStringLiteral("descrizione"), 50);
    // The five plain prices come first, prezzo1 to prezzo5, then the twenty banded ones; the key
    // on codice is set only after every column is in place.
    for (int n = 1; n <= 5; ++n) {
        rooms.currency(QStringLiteral("prezzo%1").arg(n));
    }
    // Band letter, then number: 'B' with 3 gives PrezzoB3, so the columns run from PrezzoA1 to
    // PrezzoD5; hotelUpgradeFields lists the same twenty names for older rooms tables.
    for (const char band : {'A', 'B', 'C', 'D'}) {
        for (int n = 1; n <= 5; ++n) {
            rooms.currency(QStringLiteral("Prezzo%1%2").arg(QLatin1Char(band)).arg(n));
        }
    }
    rooms.key(QStringLiteral("codice"));

    // Guests are keyed by the counter ID, which bookings hold in IdOspite and a booking's further
    // guests hold in IdCliente. The unique pair on Alb_Prenotazionisoggetti lets a guest appear
    // once per booking, and the one on Alloggiati_Invii records each guest of a booking at most
    // once.
    return {
        rooms,
        TableBuilder(QStringLiteral("Albergo_Clienti"))
            .counter(QStringLiteral("ID"))
            .text(QStringLiteral("Nominativo"), 70)
            .text(QStringLiteral("Indirizzo"), 60)
            .text(QStringLiteral("Cap"), 5)
            .text(QStringLiteral("Citta"), 40)
            .text(QStringLiteral("Provincia"), 2)
            .text(QStringLiteral("Nazione"), 10)
            .text(QStringLiteral("Natoa"), 40)
            .date(QStringLiteral("DataNascita"))
            .text(QStringLiteral("Cittadinanza"), 30)
            .text(QStringLiteral("Tipodocumento"), 1)
            .text(QStringLiteral("Numerodocumento"), 30)
            .text(QStringLiteral("Rilasciatada"), 40)
            .date(QStringLiteral("DataRilascio"))
            .texts({"Familiari1", "Familiari2", "Familiari3", "Familiari4"}, 60)
            .text(QStringLiteral("data arrivo"), 30)
            .text(QStringLiteral("data partenza"), 30)
            .texts({"Telefono", "Cellulare1", "Cellulare2"}, 30)
            .text(QStringLiteral("Email"), 60)
            .texts({"Note1", "Note2"}, 255)
            .text(QStringLiteral("CodiceFiscale"), 16)
            .text(QStringLiteral("PartitaIva"), 11)
            .text(QStringLiteral("Codconto"), 8)
            .text(QStringLiteral("RiferimentoDitta"), 60)
            .int16(QStringLiteral("Fascia"))
            .int16(QStringLiteral("Sesso"))
            .text(QStringLiteral("ComuneNascita"), 9)
            .text(QStringLiteral("ProvinciaNascita"), 2)
            .text(QStringLiteral("StatoNascita"), 9)
            .text(QStringLiteral("CodCittadinanza"), 9)
            .text(QStringLiteral("ComuneResidenza"), 9)
            .text(QStringLiteral("StatoResidenza"), 9)
            .text(QStringLiteral("CodTipoDocumento"), 5)
            .text(QStringLiteral("LuogoRilascio"), 9)
            .text(QStringLiteral("Cognome"), 50)
            .text(QStringLiteral("Nome"), 30)
            .index(QStringLiteral("albergo_clienti_nominativo"), {QStringLiteral("Nominativo")})
            .index(QStringLiteral("albergo_clienti_citta"),
                   {QStringLiteral("Citta"), QStringLiteral("Nominativo")}),
        TableBuilder(QStringLiteral("Alb_Prenotazioni"))
            .counter(QStringLiteral("id"))
            .date(QStringLiteral("data"))
            .date(QStringLiteral("datainizio"))
            .date(QStringLiteral("datafine"))
            .text(QStringLiteral("camera"), 10)
            .int16(QStringLiteral("Posti"))
            .text(QStringLiteral("riferimento"), 50)
            .text(QStringLiteral("Nota"), 60)
            .text(QStringLiteral("CodConto"), 8)
            .int32(QStringLiteral("IdOspite"))
            .yesNo(QStringLiteral("DaConfermare"))
            .currency(QStringLiteral("PrezzoGiorno"))
            .currency(QStringLiteral("Sconto"))
            .yesNo(QStringLiteral("FlgTest"))
            .text(QStringLiteral("Status"), 1)
            .yesNo(QStringLiteral("ARRIVATO"))
            .yesNo(QStringLiteral("NONPRONTA"))
            .text(QStringLiteral("NOTA2"), 60)
            .int16(QStringLiteral("IDPENSIONE"))
            .int16(QStringLiteral("TipoAlloggiato"))
            .text(QStringLiteral("Esenzione"), 10)
            .index(QStringLiteral("alb_prenotazioni_camera"),
                   {QStringLiteral("camera"), QStringLiteral("datainizio")})
            .index(QStringLiteral("alb_prenotazioni_datafine"), {QStringLiteral("datafine")}),
        TableBuilder(QStringLiteral("Alb_Prenotazionisoggetti"))
            .counter(QStringLiteral("id"))
            .int32(QStringLiteral("IdPrenotazione"))
            .int32(QStringLiteral("IdCliente"))
            .int16(QStringLiteral("TipoAlloggiato"))
            .text(QStringLiteral("Esenzione"), 10)
            .unique(QStringLiteral("alb_prenotazionisoggetti_coppia"),
                    {QStringLiteral("IdPrenotazione"), QStringLiteral("IdCliente")}),
        TableBuilder(QStringLiteral("Alb_PrenotazioniADD"))
            .counter(QStringLiteral("Id"))
            .int32(QStringLiteral("IdPrenotazione"))
            .date(QStringLiteral("Data"))
            .text(QStringLiteral("Codart"), 20)
            .text(QStringLiteral("Desart"), 60)
            .number(QStringLiteral("Quantita"))
            .currency(QStringLiteral("Importo"))
            .currency(QStringLiteral("Totale"))
            .int32(QStringLiteral("IdConto"))
            .yesNo(QStringLiteral("FlgNonAccorpare"))
            .index(QStringLiteral("alb_prenotazioniadd_prenotazione"),
                   {QStringLiteral("IdPrenotazione"), QStringLiteral("Data")})
            .index(QStringLiteral("alb_prenotazioniadd_conto"), {QStringLiteral("IdConto")}),
        // The police portal's code tables, replaced whole by their import.
        TableBuilder(QStringLiteral("Alloggiati_Luoghi"))
            .text(QStringLiteral("Codice"), 9)
            .text(QStringLiteral("Descrizione"), 60)
            .text(QStringLiteral("Provincia"), 2)
            .yesNo(QStringLiteral("Stato"))
            .date(QStringLiteral("DataFineVal"))
            .key(QStringLiteral("Codice"))
            .index(QStringLiteral("alloggiati_luoghi_descrizione"),
                   {QStringLiteral("Descrizione")}),
        TableBuilder(QStringLiteral("Alloggiati_Documenti"))
            .text(QStringLiteral("Codice"), 5)
            .text(QStringLiteral("Descrizione"), 60)
            .key(QStringLiteral("Codice")),
        // The tourist tax: an amount per person and night by season, and the
        // reasons a guest of a stay may be exempt.
        TableBuilder(QStringLiteral("Tassa_Soggiorno_Tariffe"))
            .counter(QStringLiteral("id"))
            .date(QStringLiteral("DataInizio"))
            .date(QStringLiteral("DataFine"))
            .currency(QStringLiteral("Importo")),
        TableBuilder(QStringLiteral("Tassa_Soggiorno_Esenzioni"))
            .text(QStringLiteral("Codice"), 10)
            .text(QStringLiteral("Descrizione"), 60)
            .key(QStringLiteral("Codice")),
        // Each guest sent to the police, once: the file it went in and its hash.
        TableBuilder(QStringLiteral("Alloggiati_Invii"))
            .counter(QStringLiteral("id"))
            .int32(QStringLiteral("IdPrenotazione"))
            .int32(QStringLiteral("IdCliente"))
            .date(QStringLiteral("Giorno"))
            .text(QStringLiteral("Inviato"), 20)
            .text(QStringLiteral("NomeFile"), 60)
            .text(QStringLiteral("Hash"), 64)
            .unique(QStringLiteral("alloggiati_invii_ospite"),
                    {QStringLiteral("IdPrenotazione"), QStringLiteral("IdCliente")}),
    };
}

// Raw statements that createViewsAndIndexes runs on every upgrade, after the tables exist; each
// carries IF NOT EXISTS, so a second run adds nothing and an index already built is kept.
QStringList hotelSearchIndexes(const SqlDialect& dialect) {
    // On PostgreSQL, a LIKE 'abc%' on lower(name) can use a btree index only when its collation
    // compares bytes, hence the COLLATE "C" expressions. The third index is a gist index on the
    // stayNights() range, so a test of that range against a week with && can be answered from it;
    // it covers only rows with an id above zero and both dates set.
    if (!dialect.isPostgres()) {
        return {}; // SQLite's case-blind columns serve LIKE and the order from their own indexes
    }
    // The guest search reads lower-case names and towns by their beginning,
    // in byte order: these indexes give both the range and the order.
    return {QStringLiteral("CREATE INDEX IF NOT EXISTS albergo_clienti_nominativo_inizio ON "
                           "albergo_clienti ((lower(nominativo::text) COLLATE \"C\"))"),
            QStringLiteral("CREATE INDEX IF NOT EXISTS albergo_clienti_citta_inizio ON "
                           "albergo_clienti ((lower(citta::text) COLLATE \"C\"), "
                           "(lower(nominativo::text) COLLATE \"C\"))"),
            // The planning reads a week's stays by their nights, however
            // many are stored.
            QStringLiteral("CREATE INDEX IF NOT EXISTS alb_prenotazioni_notti ON alb_prenotazioni "
                           "USING gist (") +
                schema::stayNights() +
                QStringLiteral(") WHERE id > 0 AND datainizio IS NOT NULL AND datafine IS NOT "
                               "NULL")};
}

QList<ViewDef> hotelViews(const SqlDialect& dialect) {
    // Nights count both ends of the stay: datainizio on the 10th and datafine on the 12th give 12
    // − 10 + 1 = 3. PostgreSQL subtracts dates to whole days, while SQLite goes through julianday
    // and casts back to an integer.
    const QString nights = dialect.isPostgres()
                               ? QStringLiteral("(p.datafine - p.datainizio + 1)")
                               : QStringLiteral("CAST(julianday(p.datafine) - "
                                                "julianday(p.datainizio) + 1 AS INTEGER)");
    // The departure is the day after the last night, the 13th in that example, so datafine is the
    // last night slept and not the day of leaving.
    const QString departure = dialect.isPostgres() ? QStringLiteral("(p.datafine + 1)")
                                                   : QStringLiteral("date(p.datafine, '+1 day')");
    const QString booking =
        QStringLiteral("p.camera AS Camera, p.IDPENSIONE AS IdPensione, p.datainizio AS "
                       "DataInizio, p.datafine AS DataFine, ") +
        departure + QStringLiteral(" AS DataPartenza, ") + nights +
        QStringLiteral(" AS Giorni, p.Posti AS Posti, p.riferimento AS Riferimento, "
                       "p.DaConfermare AS daconfermare, p.Sconto AS sconto, p.PrezzoGiorno AS "
                       "PrezzoGiorno, p.CodConto AS CodConto, p.IdOspite AS IdOspite, "
                       "c.Nominativo AS Ospite, a.RagSoc AS Azienda");
    // Both joins are LEFT, so a booking with no guest or no matching account still gives its row,
    // with Ospite or Azienda null.
    const QString joins = QStringLiteral(" LEFT JOIN Albergo_Clienti c ON c.ID = p.IdOspite"
                                         " LEFT JOIN piacon a ON a.rifconto = p.CodConto");
    // Addebito turns a null price or discount into 0: 3 nights at 80 with a discount of 20 give 3
    // × 80 − 20 = 220. IDPENSIONE 2 reads as COMPLETA, 1 as MEZZA PENSIONE, and anything else,
    // null included, as PERNOTTAMENTO. The second view inner joins the charges, so a booking
    // without any charge is absent from it, and a booking with several charges gives one row for
    // each.
    return {
        // One row per booking: the stay itself.
        {QStringLiteral("Qry_DettaglioAlbergoTestata"),
         QStringLiteral("SELECT p.id AS ID, ") + booking + QStringLiteral(", ") + nights +
             QStringLiteral(" AS Qta, p.PrezzoGiorno AS Importo, ") + nights +
             QStringLiteral(" * COALESCE(p.PrezzoGiorno, 0) - COALESCE(p.Sconto, 0) AS Addebito, "
                            "CASE p.IDPENSIONE WHEN 2 THEN 'COMPLETA' WHEN 1 THEN 'MEZZA "
                            "PENSIONE' ELSE 'PERNOTTAMENTO ' END AS Servizio"
                            " FROM Alb_Prenotazioni p") +
             joins},
        // One row per charge of a booking.
        {QStringLiteral("Qry_DettaglioAlbergo"),
         QStringLiteral("SELECT p.id AS Id, ") + booking +
             QStringLiteral(", d.Id AS IdAddebito, d.Data AS DataAddebito, d.Codart AS Codart, "
                            "d.Desart AS Servizio, d.Quantita AS Qta, d.Importo AS Importo, "
                            "d.Totale AS Addebito"
                            " FROM Alb_Prenotazioni p"
                            " INNER JOIN Alb_PrenotazioniADD d ON d.IdPrenotazione = p.id") +
             joins},
    };
}

namespace {

// The planning's week as shown, a row per room, for its print.
TableDef planningPrintTable() {
    // Two fixed columns, then four per day of the week: day 3 gives Giorno3, Sfondo3, Colore3 and
    // Grassetto3, thirty columns in all.
    TableBuilder table(QStringLiteral("Tmp_Planning"));
    table.int32(QStringLiteral("Riga")).text(QStringLiteral("Camera"), 10);
    for (int day = 1; day <= 7; ++day) {
        table.text(QStringLiteral("Giorno%1").arg(day), 80)
            .text(QStringLiteral("Sfondo%1").arg(day), 7)
            .text(QStringLiteral("Colore%1").arg(day), 7)
            .yesNo(QStringLiteral("Grassetto%1").arg(day));
    }
    return table;
}

} // namespace

QList<TableDef> hotelTempTables() {
    // Only tmp_PrestazioniDETTAGLIO has a counter; the other work tables carry neither a counter,
    // a key nor an index.
    return {
        planningPrintTable(),
        // The monthly reports as their prints read them.
        TableBuilder(QStringLiteral("Tmp_IstatGiorni"))
            .date(QStringLiteral("Giorno"))
            .int32(QStringLiteral("PresentiPrima"))
            .int32(QStringLiteral("Arrivi"))
            .int32(QStringLiteral("Partenze"))
            .int32(QStringLiteral("Presenti"))
            .int32(QStringLiteral("CamereOccupate"))
            .int32(QStringLiteral("CamereDisponibili")),
        TableBuilder(QStringLiteral("Tmp_IstatProvenienze"))
            .int32(QStringLiteral("Riga"))
            .text(QStringLiteral("Provenienza"), 60)
            .yesNo(QStringLiteral("Estero"))
            .int32(QStringLiteral("Arrivi"))
            .int32(QStringLiteral("Presenze")),
        TableBuilder(QStringLiteral("Tmp_TassaSoggiorno"))
            .int32(QStringLiteral("Riga"))
            .int32(QStringLiteral("Prenotazione"))
            .text(QStringLiteral("Camera"), 10)
            .text(QStringLiteral("Ospite"), 60)
            .date(QStringLiteral("Arrivo"))
            .date(QStringLiteral("Partenza"))
            .int32(QStringLiteral("Ospiti"))
            .int32(QStringLiteral("NottiTassate"))
            .int32(QStringLiteral("NottiEsenti"))
            .currency(QStringLiteral("Importo")),
        TableBuilder(QStringLiteral("Tmp_TassaEsenzioni"))
            .int32(QStringLiteral("Riga"))
            .text(QStringLiteral("Motivo"), 60)
            .int32(QStringLiteral("Ospiti"))
            .int32(QStringLiteral("Notti")),
        TableBuilder(QStringLiteral("Tmp_Prenotazioni"))
            .int32(QStringLiteral("Id"))
            .date(QStringLiteral("Data"))
            .date(QStringLiteral("DataInizio"))
            .date(QStringLiteral("DataFine"))
            .date(QStringLiteral("dataPartenza"))
            .text(QStringLiteral("Camera"), 10)
            .text(QStringLiteral("Tipocamera"), 20)
            .int16(QStringLiteral("Posti"))
            .int32(QStringLiteral("giorni"))
            .text(QStringLiteral("CodConto"), 8)
            .text(QStringLiteral("Ragsoc"), 50)
            .text(QStringLiteral("Riferimento"), 50)
            .currency(QStringLiteral("PrezzoGiorno"))
            .currency(QStringLiteral("sconto"))
            .text(QStringLiteral("Codpag"), 5)
            .text(QStringLiteral("Rifdoc"), 20)
            .int32(QStringLiteral("IdOspite"))
            .text(QStringLiteral("Ospite"), 70)
            .currency(QStringLiteral("TotAddebiti"))
            .currency(QStringLiteral("totpernott"))
            .currency(QStringLiteral("tOTALE"))
            .text(QStringLiteral("NOTE"), 255),
        TableBuilder(QStringLiteral("tmp_PrestazioniDETTAGLIO"))
            .counter(QStringLiteral("ID"))
            .int32(QStringLiteral("IdPrestazione"))
            .text(QStringLiteral("camera"), 10)
            .date(QStringLiteral("DataArrivo"))
            .date(QStringLiteral("DataPartenza"))
            .int32(QStringLiteral("Giorni"))
            .int16(QStringLiteral("Posti"))
            .number(QStringLiteral("Qta"))
            .currency(QStringLiteral("Importo"))
            .currency(QStringLiteral("Addebito"))
            .text(QStringLiteral("Pensione"), 20)
            .int16(QStringLiteral("Coperti"))
            .text(QStringLiteral("Servizio"), 60)
            .text(QStringLiteral("Riferimento"), 50)
            .text(QStringLiteral("Ospite"), 70)
            .text(QStringLiteral("Azienda"), 50)
            .text(QStringLiteral("Rifdoc"), 14),
    };
}

namespace {

// The database itself refuses a second booking of a room for overlapping nights.
QStringList bookingGuardSql(const SqlDialect& dialect) {
    // PostgreSQL gets a single exclusion constraint: two rows conflict when lower(camera) is equal
    // and their stayNights() ranges overlap, so rooms differing only in case count as one room.
    // Rows with an id of 0 or below, or with a null room or date, are never compared. ADD
    // CONSTRAINT fails while conflicting rows exist, which is why guardBookingOverlaps looks for
    // them first.
    if (dialect.isPostgres()) {
        return {QStringLiteral(
                    "ALTER TABLE alb_prenotazioni ADD CONSTRAINT alb_prenotazioni_camera_libera "
                    "EXCLUDE USING gist ((lower(camera::text)) WITH =, ") +
                stayNights() +
                QStringLiteral(" WITH &&) WHERE (id > 0 AND camera IS NOT NULL AND datainizio IS "
                               "NOT NULL AND datafine IS NOT NULL)")};
    }
    // SQLite gets the same rule as two triggers sharing this WHEN and body, with the room compared
    // as stored. Two closed stays meet when each starts no later than the other ends: a stored
    // 10–12 against a new 12–14 gives 10 ≤ 14 and 12 ≥ 12, so it is refused, while a new 13–14
    // fails 12 ≥ 13 and passes. The b.id <> NEW.id test keeps an updated row from clashing with
    // its own stored version.
    const QString overlap = QStringLiteral(
        " WHEN NEW.camera IS NOT NULL AND NEW.datainizio IS NOT NULL AND NEW.datafine IS NOT NULL"
        " BEGIN SELECT RAISE(ABORT, 'camera occupata nel periodo richiesto') WHERE EXISTS ("
        "SELECT 1 FROM alb_prenotazioni b WHERE b.id > 0 AND b.camera = NEW.camera"
        " AND (NEW.id IS NULL OR b.id <> NEW.id)"
        " AND b.datainizio <= NEW.datafine AND b.datafine >= NEW.datainizio); END");
    // The update trigger fires only when camera, datainizio or datafine appears in the UPDATE, so
    // changing other columns of a stay never runs the check.
    return {QStringLiteral("CREATE TRIGGER IF NOT EXISTS alb_prenotazioni_camera_libera_ins "
                           "BEFORE INSERT ON alb_prenotazioni") +
                overlap,
            QStringLiteral("CREATE TRIGGER IF NOT EXISTS alb_prenotazioni_camera_libera_upd "
                           "BEFORE UPDATE OF camera, datainizio, datafine ON alb_prenotazioni") +
                overlap};
}

QList<UpgradeField> hotelUpgradeFields() {
    // Columns an older database may lack, each given as its table, then the column's name, its
    // type and, for text, its length.
    QList<UpgradeField> fields{
        {QStringLiteral("Alb_Prenotazioni"),
         {QStringLiteral("PrezzoGiorno"), ColumnType::Currency}},
        {QStringLiteral("Alb_Prenotazioni"), {QStringLiteral("Sconto"), ColumnType::Currency}},
        {QStringLiteral("Alb_Prenotazioni"), {QStringLiteral("FlgTest"), ColumnType::YesNo}},
        {QStringLiteral("Alb_Prenotazioni"), {QStringLiteral("Status"), ColumnType::Text, 1}},
        {QStringLiteral("Alb_Prenotazioni"), {QStringLiteral("ARRIVATO"), ColumnType::YesNo}},
        {QStringLiteral("Alb_Prenotazioni"), {QStringLiteral("NONPRONTA"), ColumnType::YesNo}},
        {QStringLiteral("Alb_Prenotazioni"), {QStringLiteral("NOTA2"), ColumnType::Text, 60}},
        {QStringLiteral("Alb_Prenotazioni"), {QStringLiteral("IDPENSIONE"), ColumnType::Int16}},
        {QStringLiteral("Alb_PrenotazioniADD"),
         {QStringLiteral("FlgNonAccorpare"), ColumnType::YesNo}},
        {QStringLiteral("Albergo_Clienti"), {QStringLiteral("Fascia"), ColumnType::Int16}},
    };
    // What the police, statistics and tourist tax reports need of each guest.
    for (const auto& [name, size] : {std::pair{"ComuneNascita", 9},
                                     {"ProvinciaNascita", 2},
                                     {"StatoNascita", 9},
                                     {"CodCittadinanza", 9},
                                     {"ComuneResidenza", 9},
                                     {"StatoResidenza", 9},
                                     {"CodTipoDocumento", 5},
                                     {"LuogoRilascio", 9},
                                     {"Cognome", 50},
                                     {"Nome", 30}}) {
        // The names are plain char literals, hence fromLatin1; the size from the pair becomes the
        // text length, for example 9 for ComuneNascita.
        fields.append({QStringLiteral("Albergo_Clienti"),
                       {QString::fromLatin1(name), ColumnType::Text, size}});
    }
    fields.append(
        {QStringLiteral("Albergo_Clienti"), {QStringLiteral("Sesso"), ColumnType::Int16}});
    fields.append({QStringLiteral("Alb_Prenotazioni"),
                   {QStringLiteral("TipoAlloggiato"), ColumnType::Int16}});
    fields.append({QStringLiteral("Alb_Prenotazionisoggetti"),
                   {QStringLiteral("TipoAlloggiato"), ColumnType::Int16}});
    fields.append(
        {QStringLiteral("Alb_Prenotazioni"), {QStringLiteral("Esenzione"), ColumnType::Text, 10}});
    fields.append({QStringLiteral("Alb_Prenotazionisoggetti"),
                   {QStringLiteral("Esenzione"), ColumnType::Text, 10}});
    // The room prices are tested on their last field only: a table that has
    // PREZZOD5 gets none of them.
    for (const char band : {'A', 'B', 'C', 'D'}) {
        for (int n = 1; n <= 5; ++n) {
            fields.append(
                {QStringLiteral("Alb_Camere"),
                 {QStringLiteral("Prezzo%1%2").arg(QLatin1Char(band)).arg(n), ColumnType::Currency},
                 QStringLiteral("PrezzoD5")});
        }
    }
    return fields;
}

void createViewsAndIndexes(Database& db) {
    // Names are folded to lower case on both sides, so a view is skipped whether the database
    // reports it as Qry_DettaglioAlbergo or qry_dettaglioalbergo. A view already present is kept
    // as stored, so a changed SELECT in hotelViews reaches only databases that lack that view.
    QSet<QString> existing;
    for (const QString& name : db.tableNames()) {
        existing.insert(name.toLower());
    }
    for (const ViewDef& view : hotelViews(db.dialect())) {
        if (!existing.contains(view.name.toLower())) {
            db.execute(QStringLiteral("CREATE VIEW ") + view.name + QStringLiteral(" AS ") +
                       view.select);
        }
    }
    // The index statements run every time; their IF NOT EXISTS makes a repeat add nothing.
    for (const QString& sql : hotelSearchIndexes(db.dialect())) {
        db.execute(sql);
    }
}

} // namespace

QStringList guardRoomCharges(Database& db) {
    // The check for repeats and the index creation share one transaction, so the repeats found are
    // the ones the index would meet.
    Transaction tx(db);
    takeTurn(db);
    QStringList repeated;
    // Once the unique index exists nothing is read again and an empty list comes back; a database
    // without the charges table also gets an empty list.
    if (db.tableExists(QStringLiteral("alb_prenotazioniadd")) &&
        !db.indexExists(QStringLiteral("alb_prenotazioniadd_conto_unico"))) {
        // Only an idconto above zero is examined, matching the index's WHERE, so charges with 0 or
        // a negative value may repeat freely. With idconto 7 on two charges, the list is ["7"].
        for (const QSqlRecord& row : db.selectRows(QStringLiteral(
                 "SELECT idconto FROM alb_prenotazioniadd WHERE idconto > 0 GROUP BY idconto "
                 "HAVING count(*) > 1 ORDER BY idconto"))) {
            repeated << row.value(0).toString();
        }
        // The index is created only on a table with no repeats, since CREATE UNIQUE INDEX would
        // fail on the repeated values; otherwise the list goes back to be reported, and the next
        // run tries again.
        if (repeated.isEmpty()) {
            db.execute(QStringLiteral("CREATE UNIQUE INDEX alb_prenotazioniadd_conto_unico ON "
                                      "alb_prenotazioniadd (idconto) WHERE idconto > 0"));
        }
    }
    tx.commit();
    return repeated;
}

void guardChargeBookings(Database& db) {
    Transaction tx(db);
    takeTurn(db);
    // Without both tables there is nothing to link; the transaction is still committed before
    // returning.
    if (!db.tableExists(QStringLiteral("alb_prenotazioniadd")) ||
        !db.tableExists(QStringLiteral("alb_prenotazioni"))) {
        tx.commit();
        return;
    }
    // The constraint is looked up by name in the current schema only, as the text of count(*)
    // compared with "0", so it is added just once.
    if (db.dialect().isPostgres()) {
        // NOT VALID: rows an older release left without their booking stay
        // readable; every new or changed charge is checked.
        if (db.selectValue(QStringLiteral("SELECT count(*) FROM pg_constraint c JOIN pg_class t "
                                          "ON t.oid = c.conrelid WHERE t.relnamespace = "
                                          "current_schema()::regnamespace AND c.conname = ?"),
                           {QStringLiteral("alb_prenotazioniadd_prenotazione_esiste")}) ==
            QLatin1String("0")) {
            db.execute(QStringLiteral(
                "ALTER TABLE alb_prenotazioniadd ADD CONSTRAINT "
                "alb_prenotazioniadd_prenotazione_esiste FOREIGN KEY (idprenotazione) "
                "REFERENCES alb_prenotazioni (id) NOT VALID"));
        }
    } else {
        // On SQLite the same check is done by triggers. A charge with a null idprenotazione
        // passes, and one naming a missing booking is aborted; the update trigger fires only when
        // idprenotazione is set. The third trigger refuses to delete a booking that still has
        // charges, as the PostgreSQL foreign key does by default.
        const QString noBooking = QStringLiteral(
            " WHEN NEW.idprenotazione IS NOT NULL AND NOT EXISTS (SELECT 1 FROM alb_prenotazioni b"
            " WHERE b.id = NEW.idprenotazione)"
            " BEGIN SELECT RAISE(ABORT, 'addebito senza la sua prenotazione'); END");
        db.execute(QStringLiteral("CREATE TRIGGER IF NOT EXISTS "
                                  "alb_prenotazioniadd_prenotazione_ins BEFORE INSERT ON "
                                  "alb_prenotazioniadd") +
                   noBooking);
        db.execute(QStringLiteral("CREATE TRIGGER IF NOT EXISTS "
                                  "alb_prenotazioniadd_prenotazione_upd BEFORE UPDATE OF "
                                  "idprenotazione ON alb_prenotazioniadd") +
                   noBooking);
        db.execute(QStringLiteral(
            "CREATE TRIGGER IF NOT EXISTS alb_prenotazioni_con_addebiti BEFORE DELETE ON "
            "alb_prenotazioni WHEN EXISTS (SELECT 1 FROM alb_prenotazioniadd c WHERE "
            "c.idprenotazione = OLD.id) BEGIN SELECT RAISE(ABORT, 'prenotazione con "
            "addebiti'); END"));
    }
    tx.commit();
}

QString stayNights(const QString& prefix) {
    // The range covers both ends ('[]') and runs from the earlier date to the later one, so a stay
    // stored with its dates swapped still gives a valid range instead of a daterange error. With
    // the prefix "p." the columns read p.datainizio and p.datafine. A stay of 10–12 and one of
    // 12–14 share the 12th, so their ranges overlap.
    return QStringLiteral("daterange(least(%1datainizio, %1datafine), greatest(%1datainizio, "
                          "%1datafine), '[]')")
        .arg(prefix);
}

bool bookingOverlapsGuarded(Database& db) {
    // On PostgreSQL the table counts as guarded when the exclusion constraint exists by name in
    // the current schema.
    if (db.dialect().isPostgres()) {
        return db.selectValue(
                   QStringLiteral(
                       "SELECT count(*) FROM pg_constraint c JOIN pg_class t ON t.oid = c.conrelid "
                       "WHERE t.relnamespace = current_schema()::regnamespace AND c.conname = ?"),
                   {QStringLiteral("alb_prenotazioni_camera_libera")}) != QLatin1String("0");
    }
    // On SQLite both triggers are needed, a count of "2". With only one present this returns
    // false, and guardBookingOverlaps runs the creation again, where IF NOT EXISTS keeps the
    // trigger already there.
    return db.selectValue(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = "
                                         "'trigger' AND name IN (?, ?)"),
                          {QStringLiteral("alb_prenotazioni_camera_libera_ins"),
                           QStringLiteral("alb_prenotazioni_camera_libera_upd")}) ==
           QLatin1String("2");
}

QStringList guardBookingOverlaps(Database& db) {
    Transaction tx(db);
    takeTurn(db);
    QStringList overlapping;
    // Runs only while the guard is missing; once it is installed, no pairs are looked for and the
    // list is empty.
    if (db.tableExists(QStringLiteral("alb_prenotazioni")) && !bookingOverlapsGuarded(db)) {
        // The same pairs the guard refuses: a room's nights of two stays meet.
        const bool pg = db.dialect().isPostgres();
        // Room equality follows each guard: lower-case on PostgreSQL, like the exclusion
        // constraint, and plain equality on SQLite, like the triggers.
        const QString sameRoom =
            pg ? QStringLiteral("lower(a.camera::text) = lower(b.camera::text)")
               : QStringLiteral("a.camera = b.camera");
        // Each stay is taken from its earlier to its later date, with min and max as SQLite's
        // two-argument scalar functions, so swapped dates are handled as in stayNights().
        const QString first = pg ? QStringLiteral("least(%1.datainizio, %1.datafine)")
                                 : QStringLiteral("min(%1.datainizio, %1.datafine)");
        const QString last = pg ? QStringLiteral("greatest(%1.datainizio, %1.datafine)")
                                : QStringLiteral("max(%1.datainizio, %1.datafine)");
        // The condition a.id < b.id lists each pair once with the lower id first, and a stay is
        // never matched with itself.
        for (const QSqlRecord& row : db.selectRows(
                 QStringLiteral("SELECT a.id, b.id FROM alb_prenotazioni a JOIN alb_prenotazioni "
                                "b ON ") +
                 sameRoom + QStringLiteral(" AND a.id < b.id AND ") + first.arg(QLatin1Char('a')) +
                 QStringLiteral(" <= ") + last.arg(QLatin1Char('b')) + QStringLiteral(" AND ") +
                 last.arg(QLatin1Char('a')) + QStringLiteral(" >= ") + first.arg(QLatin1Char('b')) +
                 QStringLiteral(" WHERE a.id > 0 AND b.id > 0 AND a.datainizio IS NOT NULL AND "
                                "a.datafine IS NOT NULL AND b.datainizio IS NOT NULL AND "
                                "b.datafine IS NOT NULL ORDER BY a.id, b.id"))) {
            // Pairs come back as text such as "12/40", ordered by the first id, then the second.
            overlapping << row.value(0).toString() + QLatin1Char('/') + row.value(1).toString();
        }
        // The guard is added only when no pair is found, because the PostgreSQL constraint could
        // not be created otherwise; overlapping stays are left as they are.
        if (overlapping.isEmpty()) {
            for (const QString& sql : bookingGuardSql(db.dialect())) {
                db.execute(sql);
            }
        }
    }
    tx.commit();
    return overlapping;
}

void registerHotelSchema() {
    // Registers the part's name, its tables, work tables and added columns, then the upgrade step
    // and the findings. The findings run the room-charge and overlap guards again, so a database
    // cleared of repeats since the upgrade gets its index or guard at that point and reports empty
    // lists.
    registerPart(
        {QStringLiteral("hotel"), hotelTables, hotelTempTables, hotelUpgradeFields,
         [](Database& db) {
             // The upgrade ignores the lists the guards return; the repeats they find show up
             // through the findings below. Views and indexes come last, after the guards have run.
             guardRoomCharges(db);
             guardChargeBookings(db);
             guardBookingOverlaps(db);
             createViewsAndIndexes(db);
         },
         [](Database& db) -> QList<Finding> {
             return {{QStringLiteral("conti addebitati più volte alle camere (id conto)"),
                      guardRoomCharges(db)},
                     {QStringLiteral("prenotazioni della stessa camera con notti in comune (id)"),
                      guardBookingOverlaps(db)}};
         }});
}

} // namespace velmora::schema
