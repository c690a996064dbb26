// The hotel's tables: rooms, guests, bookings with their guests and charges,
// the two stored queries of the export, and the situation work tables.
#include "frame/schema.h"

namespace velmora::schema {

QList<TableDef> hotelTables() {
    TableBuilder rooms(QStringLiteral("Alb_Camere"));
    rooms.text(QStringLiteral("codice"), 10).text(QStringLiteral("descrizione"), 50);
    for (int n = 1; n <= 5; ++n) {
        rooms.currency(QStringLiteral("prezzo%1").arg(n));
    }
    for (const char band : {'A', 'B', 'C', 'D'}) {
        for (int n = 1; n <= 5; ++n) {
            rooms.currency(QStringLiteral("Prezzo%1%2").arg(QLatin1Char(band)).arg(n));
        }
    }
    rooms.key(QStringLiteral("codice"));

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
            .index(QStringLiteral("alb_prenotazioni_camera"),
                   {QStringLiteral("camera"), QStringLiteral("datainizio")})
            .index(QStringLiteral("alb_prenotazioni_datafine"), {QStringLiteral("datafine")}),
        TableBuilder(QStringLiteral("Alb_Prenotazionisoggetti"))
            .counter(QStringLiteral("id"))
            .int32(QStringLiteral("IdPrenotazione"))
            .int32(QStringLiteral("IdCliente"))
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
    };
}

QStringList hotelSearchIndexes(const SqlDialect& dialect) {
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
    const QString nights = dialect.isPostgres()
                               ? QStringLiteral("(p.datafine - p.datainizio + 1)")
                               : QStringLiteral("CAST(julianday(p.datafine) - "
                                                "julianday(p.datainizio) + 1 AS INTEGER)");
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
    const QString joins = QStringLiteral(" LEFT JOIN Albergo_Clienti c ON c.ID = p.IdOspite"
                                         " LEFT JOIN piacon a ON a.rifconto = p.CodConto");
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
    return {
        planningPrintTable(),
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

} // namespace velmora::schema
