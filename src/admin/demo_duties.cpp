// The demo's data for the hotel's duties: the police portal's tables, the
// guests' data for the police and the statistics, the tourist tax.
#include "admin/demo_rows.h"
#include "hotel/police_tables_import.h"

namespace velmora::admin {

namespace {

// The police portal's tables in a small made-up set, in the shape of its
// files: a dozen municipalities (one no longer valid), a few states with
// Italy, the four document types.
const char* const kDemoPlaces = "Codice;Descrizione;Provincia;DataFineVal\n"
                                "100000100;ITALIA;ES;\n100000203;AUSTRIA;ES;\n"
                                "100000215;FRANCIA;ES;\n100000216;GERMANIA;ES;\n"
                                "100000219;REGNO UNITO;ES;\n100000241;SVIZZERA;ES;\n"
                                "401001272;TORINO;TO;\n403015146;MILANO;MI;\n"
                                "405058091;ROMA;RM;\n415063049;NAPOLI;NA;\n"
                                "408037006;BOLOGNA;BO;\n415065116;SALERNO;SA;\n"
                                "409048017;FIRENZE;FI;\n405027042;VENEZIA;VE;\n"
                                "404022205;TRENTO;TN;\n409052032;SIENA;SI;\n"
                                "419082053;PALERMO;PA;\n416072006;BARI;BA;\n"
                                "404022900;TRENTO VECCHIO (SOPPRESSO);TN;31/12/2015\n";
const char* const kDemoDocuments = "Codice;Descrizione\nIDENT;CARTA DI IDENTITA'\n"
                                   "IDELE;CARTA IDENTITA' ELETTRONICA\n"
                                   "PASOR;PASSAPORTO ORDINARIO\nPATEN;PATENTE DI GUIDA\n";
// Each guest's data for the police report: name; sex; born in (town or
// state); lives in; document; its number; issued in; birth date. The first
// five are new guests: the family's members and the group.
const char* const kDemoGuests[] = {
    "MÜLLER GRETA;2;100000216;100000216;PASOR;C4X9KL2M1;100000216;02/06/1984",
    "MÜLLER LUKAS;1;100000216;100000216;;;;14/09/2015",
    "VERDI PAOLO;1;404022205;404022205;IDELE;CA12345AB;404022205;30/01/1970",
    "GALLI SARA;2;409052032;409052032;IDENT;AX1234567;409052032;08/03/1992",
    "NERI LUCA;1;408037006;404022205;PATEN;TN5123456X;404022205;21/11/1988",
    "ROSSI MARIO;1;403015146;403015146;IDELE;CA00001MI;403015146;12/04/1975",
    "BIANCHI LAURA;2;401001272;401001272;PASOR;YA1234567;401001272;25/07/1980",
    "D'ANGELO GIUSEPPE;1;415063049;415063049;IDENT;AY7654321;415063049;03/02/1969",
    "MÜLLER HANS;1;100000216;100000216;PASOR;C01X00T47;100000216;01/12/1979",
    "FERRARI CHIARA;2;408037006;408037006;IDELE;CA98765BO;408037006;17/05/1990",
    "ESPOSITO ANTONIO;1;415065116;415065116;PATEN;SA1234567Z;415065116;09/10/1972",
};

// The registry's own document kind: 1 driving licence, 2 identity card, 3 passport.
int registryKind(const QString& code) {
    return code == QLatin1String("PATEN")         ? 1
           : code.startsWith(QLatin1String("ID")) ? 2
           : code == QLatin1String("PASOR")       ? 3
                                                  : 0;
}

void policeGuests(Database& db) {
    for (const char* line : kDemoGuests) {
        const QStringList f = QString::fromUtf8(line).split(QLatin1Char(';'));
        const auto born = hotel::police::place(db, f[2]);
        const auto lives = hotel::police::place(db, f[3]);
        const QString italy = hotel::police::kItaly;
        const QVariantMap name{{QStringLiteral("Nominativo"), f[0]}};
        ensure(db, QStringLiteral("Albergo_Clienti"), name,
               {{QStringLiteral("Citta"), lives->state ? QString() : lives->description},
                {QStringLiteral("Provincia"), lives->state ? QString() : lives->province}});
        db.updateRecords(
            QStringLiteral("Albergo_Clienti"), name,
            {{QStringLiteral("Cognome"), f[0].section(QLatin1Char(' '), 0, 0)},
             {QStringLiteral("Nome"), f[0].section(QLatin1Char(' '), 1)},
             {QStringLiteral("Sesso"), f[1].toInt()},
             {QStringLiteral("DataNascita"),
              db.dialect().date(QDate::fromString(f[7], QStringLiteral("dd/MM/yyyy")))},
             {QStringLiteral("ComuneNascita"), born->state ? QString() : born->code},
             {QStringLiteral("ProvinciaNascita"), born->state ? QString() : born->province},
             {QStringLiteral("StatoNascita"), born->state ? born->code : italy},
             {QStringLiteral("CodCittadinanza"), born->state ? born->code : italy},
             {QStringLiteral("ComuneResidenza"), lives->state ? QString() : lives->code},
             {QStringLiteral("StatoResidenza"), lives->state ? lives->code : italy},
             {QStringLiteral("CodTipoDocumento"), f[4]},
             {QStringLiteral("Tipodocumento"), QString::number(registryKind(f[4]))},
             {QStringLiteral("Numerodocumento"), f[5]},
             {QStringLiteral("LuogoRilascio"), f[6]}});
    }
}

// The Müllers in room 103, a family, and a group in room 203, arriving on
// the same day.
void policeParties(Database& db) {
    const struct {
        const char* room;
        const char* head;
        int headType;
        int memberType;
        const char* members[2];
    } parties[] = {{"103", "MÜLLER HANS", 17, 19, {"MÜLLER GRETA", "MÜLLER LUKAS"}},
                   {"203", "VERDI PAOLO", 18, 20, {"GALLI SARA", "NERI LUCA"}}};
    auto guestId = [&db](const char* name) {
        return db
            .findRecord(QStringLiteral("Albergo_Clienti"),
                        {{QStringLiteral("Nominativo"), QString::fromUtf8(name)}})
            ->value(QStringLiteral("ID"))
            .toInt();
    };
    for (const auto& p : parties) {
        const auto booking = db.findRecord(QStringLiteral("alb_prenotazioni"),
                                           {{QStringLiteral("camera"), QLatin1String(p.room)}});
        if (!booking) {
            continue;
        }
        const int id = booking->value(QStringLiteral("id")).toInt();
        db.updateRecords(QStringLiteral("alb_prenotazioni"), {{QStringLiteral("id"), id}},
                         {{QStringLiteral("IdOspite"), guestId(p.head)},
                          {QStringLiteral("TipoAlloggiato"), p.headType}});
        for (const char* member : p.members) {
            ensure(db, QStringLiteral("Alb_Prenotazionisoggetti"),
                   {{QStringLiteral("IdPrenotazione"), id},
                    {QStringLiteral("IdCliente"), guestId(member)}},
                   {{QStringLiteral("TipoAlloggiato"), p.memberType}});
        }
    }
}

void policeData(Database& db) {
    const auto places = hotel::police::parseTable(kDemoPlaces);
    const auto documents = hotel::police::parseTable(kDemoDocuments);
    hotel::police::replacePlaces(db, places.places);
    hotel::police::replaceDocumentTypes(db, documents.documentTypes);
    policeGuests(db);
    policeParties(db);
}

// The municipality's tourist tax: 2,00 a night for this year and the next,
// children under 14 exempt, at most 7 nights taxed; the reasons a guest may
// be exempt; the group's leader is its driver. The statistics office knows
// the hotel by its code, with its beds.
void touristTaxAndStatistics(Database& db, const QDate& today) {
    const SqlDialect& d = db.dialect();
    ensure(db, QStringLiteral("Tassa_Soggiorno_Tariffe"),
           {{QStringLiteral("DataInizio"), d.date(QDate(today.year(), 1, 1))}},
           {{QStringLiteral("DataFine"), d.date(QDate(today.year() + 1, 12, 31))},
            {QStringLiteral("Importo"), money("2.00")}});
    const struct {
        const char* code;
        const char* description;
    } reasons[] = {{"RES", "Residente nel comune"},
                   {"AUT", "Autista o accompagnatore di gruppo"},
                   {"ACC", "Accompagnatore di un malato"}};
    for (const auto& r : reasons) {
        ensure(db, QStringLiteral("Tassa_Soggiorno_Esenzioni"),
               {{QStringLiteral("Codice"), QLatin1String(r.code)}},
               {{QStringLiteral("Descrizione"), QLatin1String(r.description)}});
    }
    for (const auto& [key, value] : {std::pair{"TASSA_ETA_ESENTE", "14"},
                                     {"TASSA_NOTTI_MAX", "7"},
                                     {"ISTAT_CODICE", "SI0042"},
                                     {"ISTAT_LETTI", "24"}}) {
        ensure(db, QStringLiteral("Configurazione"),
               {{QStringLiteral("COMANDO"), QLatin1String(key)}},
               {{QStringLiteral("PARAMETRO"), QLatin1String(value)}});
    }
    db.execute(QStringLiteral("UPDATE alb_prenotazioni SET esenzione = 'AUT' WHERE camera = '203' "
                              "AND tipoalloggiato = 18"));
}

} // namespace

void hotelDuties(Database& db, const QDate& today) {
    policeData(db);
    touristTaxAndStatistics(db, today);
}

} // namespace velmora::admin
