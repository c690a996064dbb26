// A small Italian restaurant with a few rooms: enough to try every screen.
#include "admin/admin_commands.h"
#include "admin/demo_rows.h"
#include "documents/document_posting_store.h"
#include "documents/document_sources_store.h"
#include "frame/database.h"
#include "frame/decimal.h"
#include "hotel/hotel_store.h"
#include "restaurant/bill_state.h"

#include <QDate>

namespace velmora::admin {

namespace {

// One menu item. The prices are decimal text passed through money(). byWeight sets the FO unit and
// the CHKVENDITAAPESO flag.
struct Dish {
    const char* description;
    const char* category;
    const char* whole;
    const char* half; // "" when there is no half portion
    bool byWeight;
};

// Position in this array is the dish number. The Nth entry (counting from 1) is saved with code N
// padded to seven digits; for example, entry 7 becomes "0000007" SPAGHETTI ALLA CARBONARA. bills()
// indexes kDishes[dish - 1] and writes the same code, and bookings() charges "0000042" and
// "0000044" (espresso and limoncello). Inserting or reordering entries therefore shifts every code
// after that point and breaks those references.
const Dish kDishes[] = {
    {"BRUSCHETTA AL POMODORO", "ANT", "5.00", "", false},
    {"TAGLIERE DI SALUMI E FORMAGGI", "ANT", "14.00", "8.00", false},
    {"CAPRESE DI BUFALA", "ANT", "10.00", "6.00", false},
    {"CARPACCIO DI MANZO", "ANT", "12.00", "", false},
    {"INSALATA DI MARE", "ANT", "13.50", "8.00", false},
    {"FRITTO DI VERDURE IN PASTELLA", "ANT", "7.50", "", false},
    {"SPAGHETTI ALLA CARBONARA", "PRI", "11.00", "7.00", false},
    {"TAGLIATELLE AL RAGU'", "PRI", "11.00", "7.00", false},
    {"RISOTTO AI FUNGHI PORCINI", "PRI", "14.00", "8.50", false},
    {"LASAGNE ALLA BOLOGNESE", "PRI", "12.00", "", false},
    {"GNOCCHI AL PESTO", "PRI", "10.50", "6.50", false},
    {"PASTA E FAGIOLI", "PRI", "9.00", "5.50", false},
    {"SPAGHETTI ALLE VONGOLE", "PRI", "15.00", "9.00", false},
    {"ORECCHIETTE CIME DI RAPA", "PRI", "10.00", "6.00", false},
    {"TORTELLINI IN BRODO", "PRI", "11.50", "7.00", false},
    {"BISTECCA ALLA FIORENTINA (AL KG)", "SEC", "45.00", "", true},
    {"PESCE DEL GIORNO (AL KG)", "SEC", "55.00", "", true},
    {"TAGLIATA DI MANZO RUCOLA E GRANA", "SEC", "19.00", "", false},
    {"COTOLETTA ALLA MILANESE", "SEC", "16.00", "", false},
    {"SALTIMBOCCA ALLA ROMANA", "SEC", "15.00", "", false},
    {"FRITTURA DI CALAMARI E GAMBERI", "SEC", "17.00", "", false},
    {"POLLO ALLA CACCIATORA", "SEC", "13.00", "", false},
    {"INVOLTINI DI MELANZANE", "SEC", "12.00", "", false},
    {"PATATE AL FORNO", "CON", "4.50", "", false},
    {"INSALATA MISTA", "CON", "4.00", "", false},
    {"VERDURE GRIGLIATE", "CON", "5.50", "", false},
    {"SPINACI AL BURRO", "CON", "4.50", "", false},
    {"PIZZA MARGHERITA", "PIZ", "7.00", "", false},
    {"PIZZA MARINARA", "PIZ", "6.00", "", false},
    {"PIZZA DIAVOLA", "PIZ", "8.50", "", false},
    {"PIZZA QUATTRO STAGIONI", "PIZ", "9.50", "", false},
    {"PIZZA CAPRICCIOSA", "PIZ", "9.50", "", false},
    {"CALZONE RIPIENO", "PIZ", "9.00", "", false},
    {"TIRAMISU'", "DOL", "6.00", "", false},
    {"PANNA COTTA AI FRUTTI DI BOSCO", "DOL", "5.50", "", false},
    {"CANNOLO SICILIANO", "DOL", "5.00", "", false},
    {"SORBETTO AL LIMONE", "DOL", "4.50", "", false},
    {"TORTA DELLA NONNA", "DOL", "5.50", "", false},
    {"ACQUA MINERALE 0,75 L", "BEV", "2.50", "", false},
    {"COCA COLA 0,33 L", "BEV", "3.00", "", false},
    {"BIRRA ALLA SPINA 0,4 L", "BEV", "5.00", "3.00", false},
    {"CAFFE' ESPRESSO", "BEV", "1.50", "", false},
    {"AMARO DELLA CASA", "BEV", "4.00", "", false},
    {"LIMONCELLO", "BEV", "3.50", "", false},
    {"VINO DELLA CASA 1/2 L", "VIN", "7.00", "", false},
    {"VINO DELLA CASA 1 L", "VIN", "12.00", "", false},
    {"CHIANTI CLASSICO DOCG", "VIN", "24.00", "", false},
    {"BAROLO DOCG", "VIN", "48.00", "", false},
    {"PROSECCO DI VALDOBBIADENE", "VIN", "22.00", "", false},
    {"VERMENTINO DI GALLURA", "VIN", "20.00", "", false},
};

// Writes the shared settings that the other seeders and posted documents read: operators, the
// single PARAMETRI row, the currency, VAT codes, payments, document types, business details and
// the VEN movement cause. PARDescrizione1 "10" names VAT code "10", which issueDocument reads back
// as the default VAT. mastrocli "0201" is the prefix given to every customer account in
// customers() and bills().
void settingsAndParameters(Database& db) {
    ensure(db, QStringLiteral("operatori"), {{QStringLiteral("codice"), QStringLiteral("01")}},
           {{QStringLiteral("NOME"), QStringLiteral("AMMINISTRATORE")},
            {QStringLiteral("noscadpassword"), true}});
    ensure(db, QStringLiteral("operatori"), {{QStringLiteral("codice"), QStringLiteral("02")}},
           {{QStringLiteral("NOME"), QStringLiteral("CASSA")},
            {QStringLiteral("NONVEDIPREZZIACQ"), true}});
    // PARAMETRI has no key to pass to ensure, so it is inserted only while the table is empty. A
    // second run then leaves the existing row untouched instead of adding another one.
    if (db.selectValue(QStringLiteral("SELECT count(*) FROM parametri")) == QLatin1String("0")) {
        db.insertRecord(QStringLiteral("PARAMETRI"),
                        {{QStringLiteral("PARDescrizione1"), QStringLiteral("10")},
                         {QStringLiteral("PARDescrizione2"), QStringLiteral("NR")},
                         {QStringLiteral("mastrocli"), QStringLiteral("0201")},
                         {QStringLiteral("mastrofor"), QStringLiteral("0301")},
                         {QStringLiteral("Contocassa"), QStringLiteral("01010001")},
                         {QStringLiteral("Contoricavi"), QStringLiteral("05010001")},
                         {QStringLiteral("GESTIONEINEURO"), true},
                         {QStringLiteral("LISTINIINEURO"), true},
                         {QStringLiteral("NUMDECIMALIINQTA"), 2},
                         {QStringLiteral("PARCifreCodart"), 6},
                         {QStringLiteral("ValutaImporti"), QStringLiteral("1")}});
    }
    // Code "1" is the currency named by ValutaImporti above and by DocumentToPost::currency in
    // issueDocument.
    ensure(db, QStringLiteral("VALUTE"), {{QStringLiteral("Codice"), QStringLiteral("1")}},
           {{QStringLiteral("Descrizione"), QStringLiteral("EURO")},
            {QStringLiteral("DecimaliPrezzi"), 2},
            {QStringLiteral("DecimaliImporti"), 2}});
    // Each VAT code carries its rate as money and the department stored in RIFECR. Dishes and
    // services refer to these codes through ALIVA.
    const struct {
        const char* code;
        const char* description;
        const char* rate;
        const char* department;
    } vat[] = {
        {"10", "IVA 10%", "10", "2"}, {"22", "IVA 22%", "22", "1"}, {"4", "IVA 4%", "4", "3"}};
    for (const auto& v : vat) {
        ensure(db, QStringLiteral("Codiva"), {{QStringLiteral("Codice"), QLatin1String(v.code)}},
               {{QStringLiteral("Descrizione"), QLatin1String(v.description)},
                {QStringLiteral("Aliquota"), money(v.rate)},
                {QStringLiteral("RIFECR"), QLatin1String(v.department)}});
    }
    // Payment codes, keyed on codice. bills() stores CONT, POS1, POS2 and RDVF as the bill's
    // codpag and hands the same code on to the issued document.
    const struct {
        const char* code;
        const char* description;
        const char* kind;
        const char* method; // the electronic invoice's ModalitaPagamento
    } payments[] = {{"CONT", "CONTANTI", "C", "MP01"},
                    {"POS1", "BANCOMAT", "P", "MP08"},
                    {"POS2", "CARTA DI CREDITO", "P", "MP08"},
                    {"ASS", "ASSEGNO", "A", "MP02"},
                    {"RDVF", "RIMESSA DIRETTA VISTA FATTURA", "R", "MP05"}};
    for (const auto& p : payments) {
        ensure(db, QStringLiteral("Pagamenti"), {{QStringLiteral("codice"), QLatin1String(p.code)}},
               {{QStringLiteral("descrizione"), QLatin1String(p.description)},
                {QStringLiteral("TipoPagamento"), QLatin1String(p.kind)},
                {QStringLiteral("NumeroScadenza"), 1},
                {QStringLiteral("Scadenza"), QStringLiteral("D")},
                {QStringLiteral("FatturaPACondizione"), QStringLiteral("TP02")},
                {QStringLiteral("FatturaPAModalita"), QLatin1String(p.method)},
                {QStringLiteral("ChkAttivoRistorante"), true}});
    }
    // Document types keyed on Codice. Only the two receipts have StampaDiretta set. bills() issues
    // R1, F1 and O1, and the RISTO_TIPDOC_* settings in restaurant() name R1 and F1.
    const struct {
        const char* code;
        const char* description;
        const char* report;
        bool direct;
    } types[] = {{"R1", "RICEVUTA RISTORANTE", "ricevuta.rpt", true},
                 {"F1", "FATTURA RISTORANTE", "fattura.rpt", false},
                 {"O1", "PRESTAZIONE RIST.", "fattura.rpt", false},
                 {"R2", "RICEVUTA ALBERGO", "ricevuta.rpt", true},
                 {"F2", "FATTURA ALBERGO", "fattura.rpt", false},
                 {"O2", "PRESTAZIONE ALBERGO", "fattura.rpt", false},
                 {"FD", "FATTURA DIFFERITA", "fattura.rpt", false}};
    for (const auto& t : types) {
        ensure(db, QStringLiteral("Tipodoc"), {{QStringLiteral("Codice"), QLatin1String(t.code)}},
               {{QStringLiteral("Descrizione"), QLatin1String(t.description)},
                {QStringLiteral("Nomereport"), QLatin1String(t.report)},
                {QStringLiteral("StampaDiretta"), t.direct}});
    }
    // The service notes made before the demo existed take the invoice layout.
    db.execute(QStringLiteral("UPDATE Tipodoc SET Nomereport = 'fattura.rpt' WHERE codice IN "
                              "('O1', 'O2') AND (Nomereport IS NULL OR Nomereport = '')"));
    // The business's own data, printed at the head of bills and documents.
    const struct {
        const char* key;
        const char* value;
    } business[] = {{"DITTA_RAGSOC", "LOCANDA DEL BORGO S.R.L."},
                    {"DITTA_INDIRIZZO", "VIA ROMA 12"},
                    {"DITTA_CITTA", "53100 SIENA (SI)"},
                    {"DITTA_PIVA", "01234567890"},
                    {"DITTA_TELEFONO", "0577 123456"},
                    {"DITTA_CODFISC", "01234567890"}};
    // Each business detail becomes one Configurazione row, keyed on COMANDO alone, with the text
    // in PARAMETRO.
    for (const auto& b : business) {
        ensure(db, QStringLiteral("Configurazione"),
               {{QStringLiteral("COMANDO"), QLatin1String(b.key)}},
               {{QStringLiteral("PARAMETRO"), QLatin1String(b.value)}});
    }
    ensure(db, QStringLiteral("caumov"), {{QStringLiteral("codice"), QStringLiteral("VEN")}},
           {{QStringLiteral("descrizione"), QStringLiteral("VENDITA")}});
}

// Seeds the restaurant side: halls, tables, waiters, macro groups, categories, the dish catalogue,
// the service items, and the settings that name those service items. Everything goes through
// ensure on a code key.
void restaurant(Database& db) {
    // Every multicodici row is keyed on GRUPPO and CODICE. SALA is added to the key only when a
    // hall is passed, because table numbers repeat across halls: "001" exists in halls 1, 2 and 3.
    auto code = [&](const char* group, const QString& value, const QString& description,
                    const QString& hall = {}) {
        QVariantMap key{{QStringLiteral("GRUPPO"), QLatin1String(group)},
                        {QStringLiteral("CODICE"), value}};
        if (!hall.isEmpty()) {
            key.insert(QStringLiteral("SALA"), hall);
        }
        ensure(db, QStringLiteral("multicodici"), key,
               {{QStringLiteral("DESCRIZIONE"), description}});
    };
    code("SAL", QStringLiteral("1"), QStringLiteral("SALA PRINCIPALE"));
    code("SAL", QStringLiteral("2"), QStringLiteral("VERANDA"));
    code("SAL", QStringLiteral("3"), QStringLiteral("TERRAZZA"));
    // Indexed by hall - 1, so hall 1 gets 12 tables, hall 2 gets 8 and hall 3 gets 6, for 26 in
    // total.
    const int tablesPerHall[] = {12, 8, 6};
    for (int hall = 1; hall <= 3; ++hall) {
        for (int n = 1; n <= tablesPerHall[hall - 1]; ++n) {
            // The table number is padded to three digits, so n = 2 gives "002". This is the same
            // form bills() stores in tavolo.
            const QString table = QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
            code("TAV", table, QStringLiteral("Tavolo ") + table, QString::number(hall));
        }
    }
    // Waiter codes are 1 to 4 in this order; bills() stores these codes in cameriere.
    const char* waiters[] = {"MARCO", "GIULIA", "ANDREA", "FRANCESCA"};
    for (int i = 0; i < 4; ++i) {
        code("ADD", QString::number(i + 1), QLatin1String(waiters[i]));
    }
    // Macro groups. Their codes are what categories store in siglass.
    const struct {
        const char* code;
        const char* description;
    } macros[] = {{"CUC", "CUCINA"}, {"PIZ", "PIZZERIA"}, {"BAR", "BAR E CANTINA"}};
    for (const auto& m : macros) {
        code("MAC", QLatin1String(m.code), QLatin1String(m.description));
    }
    // Each category names its macro group, and the terminal flag goes to Settore1. SER has no
    // macro group; it holds the service items and the room items from hotel().
    const struct {
        const char* code;
        const char* description;
        const char* macro;
        bool terminal;
    } categories[] = {{"ANT", "ANTIPASTI", "CUC", true},      {"PRI", "PRIMI PIATTI", "CUC", true},
                      {"SEC", "SECONDI PIATTI", "CUC", true}, {"CON", "CONTORNI", "CUC", true},
                      {"PIZ", "PIZZE", "PIZ", true},          {"DOL", "DOLCI", "CUC", true},
                      {"BEV", "BEVANDE", "BAR", false},       {"VIN", "VINI", "BAR", false},
                      {"SER", "SERVIZI", "", false}};
    for (const auto& c : categories) {
        ensure(db, QStringLiteral("risto_categ"),
               {{QStringLiteral("codice"), QLatin1String(c.code)}},
               {{QStringLiteral("descrizione"), QLatin1String(c.description)},
                {QStringLiteral("siglass"), QLatin1String(c.macro)},
                {QStringLiteral("Settore1"), c.terminal}});
    }
    // Pre-incremented below, so the first dish gets 1 ("0000001"). This matches the 1-based
    // numbering used by bills().
    int number = 0;
    for (const Dish& d : kDishes) {
        const QString dishCode = QStringLiteral("%1").arg(++number, 7, 10, QLatin1Char('0'));
        QVariantMap values{
            {QStringLiteral("DESART"), QLatin1String(d.description)},
            {QStringLiteral("CATMERCE"), QLatin1String(d.category)},
            {QStringLiteral("ALIVA"), QStringLiteral("10")},
            {QStringLiteral("UNMIS"), d.byWeight ? QStringLiteral("FO") : QStringLiteral("NR")},
            {QStringLiteral("TIPOART"), 99},
            {QStringLiteral("PREZZO1"), money(d.whole)},
            {QStringLiteral("CHKVENDITAAPESO"), d.byWeight},
            {QStringLiteral("FLG_ATTIVOWEB"), true},
            {QStringLiteral("DATAINSVAR"), db.dialect().date(QDate(2026, 1, 15))}};
        // An empty half price has a null first character. PREZZO2 is then left out of the values
        // rather than stored as zero.
        if (*d.half != '\0') {
            values.insert(QStringLiteral("PREZZO2"), money(d.half));
        }
        ensure(db, QStringLiteral("Articoli"), {{QStringLiteral("CODART"), dishCode}}, values);
    }
    // Service items keyed on readable codes rather than numbers. The Configurazione rows below
    // point to COPERTO, PASTI and MENUFISSO by those codes.
    const struct {
        const char* code;
        const char* description;
        const char* price;
        const char* vat;
    } services[] = {{"COPERTO", "COPERTO", "2.50", "10"},
                    {"PASTI", "PASTI RISTORANTE", "0", "10"},
                    {"MENUFISSO", "MENU' FISSO", "25.00", "10"}};
    for (const auto& s : services) {
        ensure(db, QStringLiteral("Articoli"), {{QStringLiteral("CODART"), QLatin1String(s.code)}},
               {{QStringLiteral("DESART"), QLatin1String(s.description)},
                {QStringLiteral("CATMERCE"), QStringLiteral("SER")},
                {QStringLiteral("ALIVA"), QLatin1String(s.vat)},
                {QStringLiteral("UNMIS"), QStringLiteral("NR")},
                {QStringLiteral("TIPOART"), 99},
                {QStringLiteral("PREZZO1"), money(s.price)}});
    }
    // Unlike the rows around it, this setting is keyed on both COMANDO and CODICE.
    ensure(db, QStringLiteral("Configurazione"),
           {{QStringLiteral("COMANDO"), QStringLiteral("RISTO")},
            {QStringLiteral("CODICE"), QStringLiteral("CODCOPERTO")}},
           {{QStringLiteral("PARAMETRO"), QStringLiteral("COPERTO")}});
    ensure(db, QStringLiteral("Configurazione"),
           {{QStringLiteral("COMANDO"), QStringLiteral("ALB_CODPASTI")}},
           {{QStringLiteral("PARAMETRO"), QStringLiteral("PASTI")}});
    ensure(db, QStringLiteral("Configurazione"),
           {{QStringLiteral("COMANDO"), QStringLiteral("RISTO_CODMENUFISSO")}},
           {{QStringLiteral("PARAMETRO"), QStringLiteral("MENUFISSO")}});
    ensure(db, QStringLiteral("Configurazione"),
           {{QStringLiteral("COMANDO"), QStringLiteral("RISTO_TIPDOC_R1")}},
           {{QStringLiteral("PARAMETRO"), QStringLiteral("R1")}});
    ensure(db, QStringLiteral("Configurazione"),
           {{QStringLiteral("COMANDO"), QStringLiteral("RISTO_TIPDOC_F1")}},
           {{QStringLiteral("PARAMETRO"), QStringLiteral("F1")}});
}

// Seeds the hotel: six overnight items PERN01 to PERN06, eight rooms with five standard prices and
// four cheaper bands each, and the guests that bookings() looks up by name.
void hotel(Database& db) {
    const char* classes[] = {"SINGOLA", "MATRIMONIALE", "DOPPIA",
                             "TRIPLA",  "QUADRUPLA",    "QUINTUPLA"};
    for (int n = 1; n <= 6; ++n) {
        // "PERN0%1" with n from 1 to 6 gives PERN01 to PERN06. A seventh class would give
        // "PERN07", but a tenth would give "PERN010".
        ensure(db, QStringLiteral("Articoli"),
               {{QStringLiteral("CODART"), QStringLiteral("PERN0%1").arg(n)}},
               {{QStringLiteral("DESART"),
                 QStringLiteral("PERNOTTAMENTO CAMERA ") + QLatin1String(classes[n - 1])},
                {QStringLiteral("ALIVA"), QStringLiteral("10")},
                {QStringLiteral("UNMIS"), QStringLiteral("NR")},
                {QStringLiteral("CATMERCE"), QStringLiteral("SER")},
                {QStringLiteral("TIPOART"), 99}});
    }
    const struct {
        const char* code;
        const char* description;
        int base;
    } rooms[] = {{"101", "CAMERA 101 - VISTA GIARDINO", 60},
                 {"102", "CAMERA 102 - VISTA GIARDINO", 60},
                 {"103", "CAMERA 103 - CON BALCONE", 70},
                 {"104", "CAMERA 104 - FAMILIARE", 80},
                 {"201", "CAMERA 201 - VISTA MARE", 75},
                 {"202", "CAMERA 202 - VISTA MARE", 75},
                 {"203", "SUITE 203", 110},
                 {"204", "CAMERA 204 - MANSARDA", 65}};
    // Room prices are built up in one map and saved with a single ensure call per room. Each room
    // ends up with prezzo1..prezzo5 plus PrezzoA1..PrezzoD5, 25 price columns in all.
    for (const auto& r : rooms) {
        QVariantMap values{{QStringLiteral("descrizione"), QLatin1String(r.description)}};
        for (int n = 1; n <= 5; ++n) {
            // Each step adds 25. For a base of 60, prices 1 to 5 are 60, 85, 110, 135 and 160.
            const int standard = r.base + (n - 1) * 25;
            values.insert(QStringLiteral("prezzo%1").arg(n), standard);
            // Bands A to D: 5 % cheaper each.
            int band = 0;
            // The band counter runs 1 to 4 alongside the letters, so bands A, B, C and D take off
            // 5, 10, 15 and 20 percent of the standard price for that position.
            for (const char letter : {'A', 'B', 'C', 'D'}) {
                ++band;
                const Decimal price =
                    Decimal(standard) - Decimal(standard).percent(Decimal(5 * band));
                // The letter comes first and the position second, so band B of price 2 is stored
                // in "PrezzoB2".
                values.insert(QStringLiteral("Prezzo%1%2").arg(QLatin1Char(letter)).arg(n),
                              price.toVariant());
            }
        }
        ensure(db, QStringLiteral("Alb_Camere"),
               {{QStringLiteral("codice"), QLatin1String(r.code)}}, values);
    }
    // Guests are keyed on Nominativo. bookings() finds them again by exactly this text, so a name
    // changed here must also be changed in that function's list.
    const struct {
        const char* name;
        const char* city;
        const char* province;
        const char* phone;
        int band;
    } guests[] = {{"ROSSI MARIO", "MILANO", "MI", "333 1234567", 0},
                  {"BIANCHI LAURA", "TORINO", "TO", "347 7654321", 1},
                  {"D'ANGELO GIUSEPPE", "NAPOLI", "NA", "328 1112223", 0},
                  {"MÜLLER HANS", "MÜNCHEN", "", "+49 89 123456", 2},
                  {"FERRARI CHIARA", "BOLOGNA", "BO", "339 4445556", 0},
                  {"ESPOSITO ANTONIO", "SALERNO", "SA", "320 9998887", 3}};
    for (const auto& g : guests) {
        // Names and cities are decoded as UTF-8 because some contain Ü. Latin-1 would turn those
        // characters into other characters, and the name lookup in bookings() would then not
        // match.
        ensure(db, QStringLiteral("Albergo_Clienti"),
               {{QStringLiteral("Nominativo"), QString::fromUtf8(g.name)}},
               {{QStringLiteral("Citta"), QString::fromUtf8(g.city)},
                {QStringLiteral("Provincia"), QLatin1String(g.province)},
                {QStringLiteral("Telefono"), QLatin1String(g.phone)},
                {QStringLiteral("Fascia"), g.band}});
    }
}

// Seeds customer accounts in piacon. Each rifconto is the mastro "0201" followed by the four-digit
// code. bills() builds the same key for codconto, and issueDocument reads the heading from it.
void customers(Database& db) {
    // Each with what its electronic invoices need: an address, and a delivery code or a PEC.
    const struct {
        const char* code;
        const char* name;
        const char* street;
        // The fixed layout is five postcode digits, then the town, then a space and a two-letter
        // province, with no gap after the postcode.
        const char* town; // postcode, town, province
        const char* vat;
        const char* delivery;
        const char* pec;
    } list[] = {{"0001", "TRATTORIA AMICI SRL", "VIA DEI CALZAIUOLI 7", "50122FIRENZE FI",
                 // Not the business's own: an invoice to oneself is refused.
                 "05432109876", "M5UXCR1", ""},
                {"0002", "STUDIO LEGALE D'AMICO", "VIALE MAZZINI 40", "00195ROMA RM", "09876543210",
                 "", "studiodamico@pec.it"},
                {"0003", "AGENZIA VIAGGI SOLE E MARE SNC", "LUNGOMARE TINTORI 3", "47921RIMINI RN",
                 "11223344556", "KRRH6B9", ""},
                {"0004", "ASSOCIAZIONE CULTURALE IL PONTE", "VIA DEL PORRIONE 5", "53100SIENA SI",
                 "", "", "ilponte@pec.it"},
                {"0005", "BANCA DEL TERRITORIO SPA", "CORSO VANNUCCI 18", "06121PERUGIA PG",
                 "66778899001", "W7YVJK9", ""}};
    for (const auto& c : list) {
        // Split by position. "50122FIRENZE FI" gives Cap "50122", Citta "FIRENZE" (mid(5) gives
        // "FIRENZE FI" and chopped(3) removes " FI"), and Provincia "FI".
        const QString town = QLatin1String(c.town);
        ensure(db, QStringLiteral("piacon"),
               {{QStringLiteral("rifconto"), QStringLiteral("0201") + QLatin1String(c.code)}},
               {{QStringLiteral("Mastro"), QStringLiteral("0201")},
                {QStringLiteral("Codice"), QLatin1String(c.code)},
                {QStringLiteral("RagSoc"), QLatin1String(c.name)},
                {QStringLiteral("Indirizzo"), QLatin1String(c.street)},
                {QStringLiteral("Cap"), town.left(5)},
                {QStringLiteral("Citta"), town.mid(5).chopped(3)},
                {QStringLiteral("Provincia"), town.right(2)},
                {QStringLiteral("partitaIva"), QLatin1String(c.vat)},
                {QStringLiteral("codfisc"), *c.vat ? QString() : QStringLiteral("90012345678")},
                {QStringLiteral("CodiceDestinatario"), QLatin1String(c.delivery)},
                {QStringLiteral("PEC"), QLatin1String(c.pec)}});
    }
}

// The bill's document as the document editor makes and saves it: the lines
// summed by dish category, the VAT breakdown, the customer's heading lines,
// the number of its series, and the bill linked to it.
void issueDocument(Database& db, int billId, const QString& type, const QDate& day,
                   const QString& payment) {
    // The default VAT code is taken from the first four characters of pardescrizione1, trimmed.
    // With the seeded "10" it is "10", which matches a Codiva row.
    const QString defaultVat =
        db.selectValue(QStringLiteral("SELECT pardescrizione1 FROM parametri")).left(4).trimmed();
    // The bill's lines are grouped by dish category. Each grouped line is then tied back to the
    // bill through idtesta before posting.
    QList<documents::WorkLine> lines =
        documents::groupedByCategory(documents::billLinesForDocument(db, billId), defaultVat);
    for (documents::WorkLine& line : lines) {
        line.idtesta = billId;
    }
    // The fields are read by position below, so the order of this SELECT list matters. Covers,
    // cover price, time, reference and customer account are at 0 to 4.
    const auto bill = db.selectRow(QStringLiteral("SELECT coperti, prezzocoperti, orario, "
                                                  "riferimento, codconto FROM risto_contitesta "
                                                  "WHERE id = ?"),
                                   {billId});
    documents::DocumentToPost d;
    d.type = type;
    d.year = QString::number(day.year());
    d.date = day;
    d.sourceId = billId;
    d.covers = bill->value(0).toInt();
    d.coverPrice = Decimal::fromVariant(bill->value(1));
    d.time = bill->value(2).toString();
    d.riferimento = bill->value(3).toString();
    // The account is trimmed before use. A bill with no customer keeps an empty code, and its
    // heading lines are not filled in.
    d.customer = bill->value(4).toString().trimmed();
    d.payment = payment;
    d.defaultVat = defaultVat;
    d.currency = QStringLiteral("1");
    if (const auto c = documents::customer(db, d.customer)) {
        d.heading[0] = c->ragsoc.trimmed();
        d.heading[1] = c->indirizzo.trimmed();
        // simplified() collapses repeated spaces. Any gap left by an empty field therefore becomes
        // a single space.
        d.heading[2] = (c->cap + QLatin1Char(' ') + c->citta.trimmed() + QLatin1Char(' ') +
                        c->provincia + QStringLiteral(" P.IVA ") + c->partitaIva.trimmed())
                           .simplified();
    }
    // Totals come from the grouped lines, the covers and their price, a default-constructed
    // Decimal as the third amount, and the rates of only the VAT codes these lines actually use.
    d.totals = documents::documentTotals(lines, d.covers, d.coverPrice, Decimal(),
                                         documents::vatRates(db, documents::vatCodesOf(lines)));
    documents::Numbering numbering;
    // The numbering series is chosen from the document type, with an empty second argument. It is
    // then passed to post together with the document and its lines.
    numbering.series = documents::numberingSeries(db, type, QString());
    documents::post(db, d, lines, numbering);
}

// A day of service and the day before, for the board: bills open, waiting
// for their document after the pre-bill, and closed into receipts, invoices
// and a service note. Added once, while there is no bill.
void bills(Database& db, const QDate& today) {
    // Runs only while there are no bills, so running the demo again does not duplicate the service
    // days or their documents.
    if (db.selectValue(QStringLiteral("SELECT count(*) FROM risto_contitesta")) !=
        QLatin1String("0")) {
        return;
    }
    const struct {
        int daysAgo;
        const char* time;
        const char* hall;
        const char* table;
        const char* waiter; // the waiter's code
        int covers;
        const char* reference;
        const char* customer; // the code within the customers' master
        const char* document; // type, or "PRE" for a pre-bill, "" while open
        const char* payment;
        // Dish numbers are positions in kDishes counted from 1. Zeros in the four slots are
        // skipped.
        int dishes[4]; // dish numbers, 0 for none
    } list[] = {
        {1, "12:40", "1", "002", "1", 2, "", "", "R1", "CONT", {7, 34, 39, 42}},
        {1, "13:10", "2", "004", "2", 4, "", "", "R1", "POS1", {2, 9, 18, 45}},
        {1, "20:15", "1", "006", "3", 3, "", "0001", "F1", "RDVF", {5, 13, 21, 47}},
        {1, "21:00", "3", "001", "4", 6, "ASS. IL PONTE", "0004", "O1", "RDVF", {28, 30, 31, 46}},
        {0, "12:30", "1", "003", "1", 2, "", "", "R1", "CONT", {1, 8, 38, 42}},
        {0, "13:05", "1", "005", "2", 4, "FAM. BIANCHI", "", "R1", "POS2", {3, 10, 19, 45}},
        {0, "13:20", "2", "002", "3", 3, "", "0001", "F1", "RDVF", {4, 11, 24, 35}},
        {0, "20:00", "1", "007", "1", 4, "", "", "PRE", "", {2, 13, 21, 47}},
        {0, "20:30", "1", "010", "4", 2, "", "", "", "", {6, 16, 25, 0}},
        {0, "20:45", "3", "004", "2", 6, "FAM. ROSSI", "", "", "", {29, 30, 32, 39}},
        {0, "21:15", "2", "006", "3", 8, "CENA AZIENDALE", "0005", "", "", {5, 9, 18, 48}},
    };
    // The same cover price goes on every bill and into every bill's total.
    const Decimal coverPrice = Decimal::parse(QStringLiteral("2.50")).value();
    for (const auto& b : list) {
        // A daysAgo of 0 means today and 1 means the day before.
        const QDate day = today.addDays(-b.daysAgo);
        // Customer codes get the "0201" mastro prefix to match piacon's rifconto. "0001" becomes
        // "02010001"; a blank customer stays empty.
        const QString customer =
            *b.customer == '\0' ? QString() : QStringLiteral("0201") + QLatin1String(b.customer);
        // insertRecord returns the value of the named id column. That value then keys the bill's
        // lines and the totals update.
        const int id =
            db.insertRecord(QStringLiteral("risto_contitesta"),
                            {{QStringLiteral("data"), db.dialect().date(day)},
                             {QStringLiteral("orario"), QLatin1String(b.time)},
                             {QStringLiteral("tavolo"), QLatin1String(b.table)},
                             {QStringLiteral("sala"), QLatin1String(b.hall)},
                             {QStringLiteral("cameriere"), QLatin1String(b.waiter)},
                             {QStringLiteral("coperti"), b.covers},
                             {QStringLiteral("riferimento"), QLatin1String(b.reference)},
                             {QStringLiteral("codconto"), customer},
                             {QStringLiteral("flagtest"), false},
                             {QStringLiteral("prezzocoperti"), coverPrice.toVariant()},
                             {QStringLiteral("poc"), QLatin1String(b.time).left(2).toInt() > 17
                                                         ? QStringLiteral("C")
                                                         : QStringLiteral("P")},
                             {QStringLiteral("idprenotazione"), 0},
                             {QStringLiteral("idospite"), 0},
                             {QStringLiteral("rifdoc"), QString()},
                             {QStringLiteral("codpag"), QString()}},
                            QStringLiteral("id"))
                .toInt();
        // The total starts from covers times the cover price, and each line is added to it. The
        // first bill is 2 × 2.50 = 5.00, plus 22.00 (carbonara × 2), 12.00 (tiramisù × 2), 2.50
        // (water) and 1.50 (espresso), for 43.00.
        Decimal total = coverPrice * Decimal(b.covers);
        // Numbered only for lines that are actually written, so a skipped zero does not leave a
        // gap in portata.
        int course = 0;
        for (const int dish : b.dishes) {
            if (dish == 0) {
                continue;
            }
            const Dish& d = kDishes[dish - 1];
            const Decimal price = Decimal::parse(QLatin1String(d.whole)).value();
            const int quantity =
                qstrcmp(d.category, "BEV") == 0 || qstrcmp(d.category, "VIN") == 0 ? 1 : b.covers;
            const Decimal line = price * Decimal(quantity);
            total += line;
            db.insertRecord(QStringLiteral("risto_contiriga"),
                            {{QStringLiteral("idtesta"), id},
                             {QStringLiteral("codart"),
                              QStringLiteral("%1").arg(dish, 7, 10, QLatin1Char('0'))},
                             {QStringLiteral("desart"), QLatin1String(d.description)},
                             {QStringLiteral("portata"), ++course},
                             {QStringLiteral("prezzoun"), price.toVariant()},
                             {QStringLiteral("quantita"), quantity},
                             {QStringLiteral("totale"), line.toVariant()},
                             {QStringLiteral("flgMezzaporzione"), false}});
        }
        // An empty state leaves the bill open. "PRE" marks it pre-billed, and any other value is
        // the document type to issue.
        const QString state = QLatin1String(b.document);
        const bool preBilled = state == QLatin1String("PRE");
        // The totals are written after all lines are inserted, with no discount, so the amount due
        // equals the total. Only a pre-billed bill gets the stored PreBilled mark in rifdoc.
        db.updateRecords(QStringLiteral("risto_contitesta"), {{QStringLiteral("id"), id}},
                         {{QStringLiteral("totale"), total.toVariant()},
                          {QStringLiteral("totsconto"), 0},
                          {QStringLiteral("apagare"), total.toVariant()},
                          {QStringLiteral("rifdoc"),
                           preBilled ? billstate::toStored(BillState::PreBilled) : QString()},
                          {QStringLiteral("codpag"), QLatin1String(b.payment)}});
        // A document is issued only after the bill's lines exist, because issueDocument reads them
        // back through billLinesForDocument. It also reads the header fields saved by the insert
        // above.
        if (!state.isEmpty() && !preBilled) {
            issueDocument(db, id, state, day, QLatin1String(b.payment));
        }
    }
}

// Bookings around the current week, so that the planning shows a week in
// use: each room type, one to confirm, one not ready, guests arrived, a
// pre-bill, a test booking, and a few charges.
void bookings(Database& db, const QDate& today) {
    // Runs only while there are no bookings, for the same reason as the guard in bills().
    if (db.selectValue(QStringLiteral("SELECT count(*) FROM alb_prenotazioni")) !=
        QLatin1String("0")) {
        return;
    }
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so a Thursday (4) steps back three days. A
    // Monday stays where it is.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    const struct {
        const char* room;
        const char* guest;
        const char* reference;
        // Negative values start in the previous week. For example, -2 is the Saturday before this
        // Monday.
        int fromMonday; // the first night, in days from this week's Monday
        int nights;
        int posti;
        const char* price;
        bool toConfirm;
        bool arrived;
        bool notReady;
        bool test;
        const char* status;
        const char* note;
    } list[] = {
        {"101", "ROSSI MARIO", "", -2, 4, 2, "85.00", false, true, false, false, "", ""},
        {"102", "BIANCHI LAURA", "CONGRESSO MEDICO", 0, 3, 1, "57.00", false, true, false, false,
         "", "FATTURA ALLA DITTA"},
        {"103", "MÜLLER HANS", "FAMIGLIA MÜLLER", 3, 6, 4, "120.00", false, false, false, false, "",
         "CULLA IN CAMERA"},
        {"104", "ESPOSITO ANTONIO", "", 1, 2, 5, "130.00", false, false, true, false, "", ""},
        {"201", "D'ANGELO GIUSEPPE", "", -3, 4, 3, "100.00", false, true, false, false, "P", ""},
        {"202", "FERRARI CHIARA", "VIAGGIO DI NOZZE", 4, 3, 2, "100.00", true, false, false, false,
         "", "ARRIVO IN SERATA"},
        {"203", "", "AGENZIA SOLE E MARE", 3, 2, 6, "210.00", false, false, false, false, "", ""},
        {"204", "", "PROVA", 5, 1, 1, "0", false, false, false, true, "", ""},
        {"201", "BIANCHI LAURA", "", 8, 2, 2, "100.00", false, false, false, false, "", ""},
    };
    // The IDs are kept in list order because charges refer to bookings by index. Index 0 is room
    // 101 and index 1 is room 102.
    QList<int> ids;
    for (const auto& b : list) {
        // datafine is the last night, not the departure day. Four nights starting on Saturday end
        // on Tuesday. Each booking is dated 20 days before its first night.
        const QDate first = monday.addDays(b.fromMonday);
        // A blank guest stores 0. Otherwise the ID is looked up by the exact name that hotel()
        // saved, so the guest rows must already exist.
        const QVariant guest =
            *b.guest == '\0' ? QVariant(0)
                             : db.selectValue(QStringLiteral("SELECT id FROM albergo_clienti WHERE "
                                                             "nominativo = ?"),
                                              {QString::fromUtf8(b.guest)});
        ids << db.insertRecord(
                     QStringLiteral("alb_prenotazioni"),
                     {{QStringLiteral("data"), db.dialect().date(first.addDays(-20))},
                      {QStringLiteral("datainizio"), db.dialect().date(first)},
                      {QStringLiteral("datafine"), db.dialect().date(first.addDays(b.nights - 1))},
                      {QStringLiteral("camera"), QLatin1String(b.room)},
                      {QStringLiteral("Posti"), b.posti},
                      {QStringLiteral("riferimento"), QString::fromUtf8(b.reference)},
                      {QStringLiteral("Nota"), QLatin1String(b.note)},
                      {QStringLiteral("CodConto"), QString()},
                      {QStringLiteral("IdOspite"), guest.toInt()},
                      {QStringLiteral("PrezzoGiorno"), money(b.price)},
                      {QStringLiteral("Sconto"), 0},
                      {QStringLiteral("DaConfermare"), b.toConfirm},
                      {QStringLiteral("FlgTest"), b.test},
                      {QStringLiteral("ARRIVATO"), b.arrived},
                      {QStringLiteral("NONPRONTA"), b.notReady},
                      {QStringLiteral("IDPENSIONE"), 0},
                      {QStringLiteral("Status"), QLatin1String(b.status)}},
                     QStringLiteral("id"))
                   .toInt();
    }
    // Coffees and a limoncello for room 101, a dinner charged to room 102.
    const struct {
        int booking;
        int dayFromMonday;
        const char* code;
        const char* description;
        const char* quantity;
        const char* price;
    } charges[] = {{0, -1, "0000042", "CAFFE' ESPRESSO", "2", "1.50"},
                   {0, 0, "0000042", "CAFFE' ESPRESSO", "2", "1.50"},
                   {0, 0, "0000044", "LIMONCELLO", "1", "3.50"},
                   {1, 0, "PASTI", "PASTO 2 COPERTI", "1", "48.00"}};
    // Each charge total is quantity times unit price. Two espressos at 1.50 give 3.00.
    for (const auto& c : charges) {
        const Decimal quantity = Decimal::parse(QLatin1String(c.quantity)).value();
        const Decimal price = Decimal::parse(QLatin1String(c.price)).value();
        db.insertRecord(
            QStringLiteral("Alb_PrenotazioniADD"),
            {{QStringLiteral("IdPrenotazione"), ids.at(c.booking)},
             {QStringLiteral("Data"), db.dialect().date(monday.addDays(c.dayFromMonday))},
             {QStringLiteral("Codart"), QLatin1String(c.code)},
             {QStringLiteral("Desart"), QLatin1String(c.description)},
             {QStringLiteral("Quantita"), quantity.toVariant()},
             {QStringLiteral("Importo"), price.toVariant()},
             {QStringLiteral("Totale"), (quantity * price).toVariant()}});
    }
}

} // namespace

// Fills the town list only when it does not exist yet. Creating the list and inserting its rows
// happen in one transaction. Postcodes are kept as text so that leading zeros such as "09121" and
// "00118" survive.
void fillDemoTowns(Database& db) {
    if (hotel::hasTownList(db)) {
        return;
    }
    const struct {
        const char* town;
        const char* province;
        const char* postcode;
    } towns[] = {
        {"AGRIGENTO", "AG", "92100"}, {"ANCONA", "AN", "60121"},  {"AOSTA", "AO", "11100"},
        {"BARI", "BA", "70121"},      {"BERGAMO", "BG", "24121"}, {"BOLOGNA", "BO", "40121"},
        {"BOLZANO", "BZ", "39100"},   {"BRESCIA", "BS", "25121"}, {"CAGLIARI", "CA", "09121"},
        {"CATANIA", "CT", "95121"},   {"COMO", "CO", "22100"},    {"CREMONA", "CR", "26100"},
        {"FIRENZE", "FI", "50121"},   {"GENOVA", "GE", "16121"},  {"LECCE", "LE", "73100"},
        {"LUCCA", "LU", "55100"},     {"MANTOVA", "MN", "46100"}, {"MILANO", "MI", "20121"},
        {"MODENA", "MO", "41121"},    {"NAPOLI", "NA", "80121"},  {"NOVARA", "NO", "28100"},
        {"PADOVA", "PD", "35121"},    {"PALERMO", "PA", "90121"}, {"PARMA", "PR", "43121"},
        {"PAVIA", "PV", "27100"},     {"PERUGIA", "PG", "06121"}, {"PESCARA", "PE", "65121"},
        {"PISA", "PI", "56121"},      {"RAVENNA", "RA", "48121"}, {"ROMA", "RM", "00118"},
        {"SALERNO", "SA", "84121"},   {"SIENA", "SI", "53100"},   {"TORINO", "TO", "10121"},
        {"TRENTO", "TN", "38121"},    {"TREVISO", "TV", "31100"}, {"TRIESTE", "TS", "34121"},
        {"UDINE", "UD", "33100"},     {"VENEZIA", "VE", "30121"}, {"VERONA", "VR", "37121"},
        {"VICENZA", "VI", "36100"},
    };
    Transaction tx(db);
    hotel::createTownList(db);
    for (const auto& t : towns) {
        db.execute(QStringLiteral("INSERT INTO Comuni (Comune, Provincia, Cap) VALUES (?, ?, ?)"),
                   {QLatin1String(t.town), QLatin1String(t.province), QLatin1String(t.postcode)});
    }
    tx.commit();
}

// Everything is seeded in one transaction and committed at the end. The order matters: bills need
// dishes, payments, document types and customers already in place, bookings need the guests from
// hotel(), and bills, bookings and hotelDuties all take today's date.
void fillDemo(Database& db) {
    Transaction tx(db);
    settingsAndParameters(db);
    restaurant(db);
    hotel(db);
    customers(db);
    bills(db, QDate::currentDate());
    bookings(db, QDate::currentDate());
    hotelDuties(db, QDate::currentDate());
    tx.commit();
}

} // namespace velmora::admin
