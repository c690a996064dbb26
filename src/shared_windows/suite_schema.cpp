// Tables shared with the business suite that the restaurant and hotel read:
// articles, accounts, payments and the small code tables.
#include "shared_windows/suite_schema.h"

namespace velmora::schema {

namespace {

// Declares a code column followed by a 60-character description, keyed by the code. size sets the
// code's length, 10 when omitted. Area, ASpBeni, BAncheAPP and caumov are built this way.
TableDef codeTable(const QString& name, int size = 10) {
    return TableBuilder(name)
        .text(QStringLiteral("codice"), size)
        .text(QStringLiteral("descrizione"), 60)
        .key(QStringLiteral("codice"));
}

// Declares the Articoli table keyed by CODART. The columns are declared in a chain on one builder,
// which three loops interrupt.
TableDef articles() {
    TableBuilder t(QStringLiteral("Articoli"));
    // Declares the columns in the order written. CODICEFOTO is declared without a length, and the
    // ten price columns come from one currencies call.
    t.text(QStringLiteral("CODART"), 20)
        .text(QStringLiteral("DESART"), 60)
        .text(QStringLiteral("CODEAN"), 20)
        .text(QStringLiteral("ALIVA"), 4)
        .text(QStringLiteral("UNMIS"), 2)
        .text(QStringLiteral("CATMERCE"), 10)
        .int16(QStringLiteral("TIPOART"))
        .currencies({"PREZZO1", "PREZZO2", "PREZZO3", "PREZZO4", "PREZZO5", "PREZZO6", "PREZZO7",
                     "PREZZO8", "PREZZO9", "PREZZO10"})
        .yesNo(QStringLiteral("CHKVENDITAAPESO"))
        .yesNo(QStringLiteral("FLG_ATTIVOWEB"))
        .text(QStringLiteral("NOTE"), 255)
        .text(QStringLiteral("RAGSTA"), 60)
        .text(QStringLiteral("CATINV"), 10)
        .text(QStringLiteral("GM"), 10)
        .text(QStringLiteral("GM2"), 10)
        .text(QStringLiteral("MARCA"), 30)
        .text(QStringLiteral("CODULTF"), 20)
        .text(QStringLiteral("CODICEFOTO"))
        .currency(QStringLiteral("OFFERTAPREZZO"))
        .text(QStringLiteral("OFFERTATIPO"), 1)
        .date(QStringLiteral("OFFERTAINIZIO"))
        .date(QStringLiteral("OFFERTAFINE"))
        .date(QStringLiteral("DATAINSVAR"))
        .number(QStringLiteral("SCONTO"))
        .number(QStringLiteral("SCONTO2"));
    // Declares SCONTOA1 to SCONTOA10. arg(i) gives names such as SCONTOA7, placed after SCONTO2.
    for (int i = 1; i <= 10; ++i) {
        t.number(QStringLiteral("SCONTOA%1").arg(i));
    }
    // Declares SCONTOB1 to SCONTOB10, following the SCONTOA columns.
    for (int i = 1; i <= 10; ++i) {
        t.number(QStringLiteral("SCONTOB%1").arg(i));
    }
    // Declares PERC1 to PERC10, the last numbered group before ULTIMOCOSTO.
    for (int i = 1; i <= 10; ++i) {
        t.number(QStringLiteral("PERC%1").arg(i));
    }
    // The chain restarts on the same builder t, because the loops broke it. The key is declared
    // after every column, followed by the indexes, and articoli_tipoart covers TIPOART first and
    // CODART second.
    t.currency(QStringLiteral("ULTIMOCOSTO"))
        .memo(QStringLiteral("MEMOART"))
        .text(QStringLiteral("TEMAPP"), 20)
        .text(QStringLiteral("UNMIS2"), 2)
        .number(QStringLiteral("UNMISRAPP"))
        .number(QStringLiteral("PESUNI"))
        .yesNo(QStringLiteral("VENDI"))
        .text(QStringLiteral("UBIART"), 20)
        .text(QStringLiteral("UBIART2"), 20)
        .number(QStringLiteral("PEZCON"))
        .text(QStringLiteral("TIPIMB"), 10)
        .text(QStringLiteral("RIFADR"), 20)
        .int16(QStringLiteral("GIORNISCADENZA"))
        .yesNo(QStringLiteral("GESTIONELOTTI"))
        .yesNo(QStringLiteral("GESTIONEMATRICOLE"))
        .real(QStringLiteral("BASE"))
        .real(QStringLiteral("ALTEZZA"))
        .real(QStringLiteral("PROFONDITA"))
        .real(QStringLiteral("VOLUME"))
        .text(QStringLiteral("ARTALTERN"), 20)
        .currency(QStringLiteral("COSTOTIPICO"))
        .date(QStringLiteral("DTULVC"))
        .date(QStringLiteral("ULDTVAR"))
        .yesNo(QStringLiteral("ESAURIMENTO"))
        .yesNo(QStringLiteral("ARTNONINV"))
        .text(QStringLiteral("STAGIONE"), 10)
        .text(QStringLiteral("SESSO"), 1)
        .key(QStringLiteral("CODART"))
        .index(QStringLiteral("articoli_desart"), {QStringLiteral("DESART")})
        .index(QStringLiteral("articoli_codean"), {QStringLiteral("CODEAN")})
        .index(QStringLiteral("articoli_catmerce"), {QStringLiteral("CATMERCE")})
        .index(QStringLiteral("articoli_tipoart"),
               {QStringLiteral("TIPOART"), QStringLiteral("CODART")});
    // Returned through the builder's conversion to TableDef.
    return t;
}

} // namespace

// Returns every table shared with the suite as a TableDef. Keyed tables call key(); DESTINAZIONI,
// movcon, artforn, GIACENZE and TACOL_CODART declare a counter "id" and no key(). Some names
// contain blanks ("Categorie merceologiche", "codice per fornitore"), which is why record_store
// quotes columns through Database::columnSql.
QList<TableDef> suiteTables() {
    // piacon is keyed by rifconto and also indexed by Mastro then Codice. Pagamenti is keyed by
    // its 5-character codice, and texts declares DESAGG1 to DESAGG3 at 40 characters each.
    // movcon's movcon_doc index covers annreg, tipdoc and Numdoc in that order.
    return {
        articles(),
        TableBuilder(QStringLiteral("piacon"))
            .text(QStringLiteral("Mastro"), 4)
            .text(QStringLiteral("Codice"), 4)
            .text(QStringLiteral("rifconto"), 8)
            .text(QStringLiteral("RagSoc"), 40)
            .text(QStringLiteral("Denominazione"), 40)
            .text(QStringLiteral("Indirizzo"), 60)
            .text(QStringLiteral("Cap"), 5)
            .text(QStringLiteral("Citta"), 30)
            .text(QStringLiteral("Provincia"), 2)
            .text(QStringLiteral("codfisc"), 16)
            .text(QStringLiteral("partitaIva"), 11)
            .text(QStringLiteral("Telefono"), 30)
            .text(QStringLiteral("Email"), 60)
            .yesNo(QStringLiteral("disattivato"))
            .text(QStringLiteral("CodiceDestinatario"), 7)
            .text(QStringLiteral("PEC"), 100)
            .key(QStringLiteral("rifconto"))
            .index(QStringLiteral("piacon_ragsoc"), {QStringLiteral("RagSoc")})
            .index(QStringLiteral("piacon_mastro"),
                   {QStringLiteral("Mastro"), QStringLiteral("Codice")}),
        TableBuilder(QStringLiteral("Pagamenti"))
            .text(QStringLiteral("codice"), 5)
            .text(QStringLiteral("descrizione"), 40)
            .text(QStringLiteral("TipoPagamento"), 1)
            .number(QStringLiteral("ScontoPraticato"))
            .currency(QStringLiteral("SpeseIncassi"))
            .int16(QStringLiteral("NumeroScadenza"))
            .text(QStringLiteral("Scadenza"), 1)
            .int16(QStringLiteral("NumGiorPrimScad"))
            .int16(QStringLiteral("NumGiorSecScad"))
            .int16(QStringLiteral("GiornoScadFisso"))
            .int16(QStringLiteral("PrimoEsluso"))
            .int16(QStringLiteral("Secondoescluso"))
            .texts({"DESAGG1", "DESAGG2", "DESAGG3"}, 40)
            .text(QStringLiteral("Banca"), 10)
            .text(QStringLiteral("codconto"), 8)
            .text(QStringLiteral("FatturaPACondizione"), 4)
            .text(QStringLiteral("FatturaPAModalita"), 4)
            .yesNo(QStringLiteral("ChkAttivoRistorante"))
            .key(QStringLiteral("codice")),
        TableBuilder(QStringLiteral("BANCHI"))
            .text(QStringLiteral("Codice"), 4)
            .text(QStringLiteral("Descrizione"), 40)
            .text(QStringLiteral("FileDriver"))
            .key(QStringLiteral("Codice")),
        codeTable(QStringLiteral("Area")),
        codeTable(QStringLiteral("ASpBeni")),
        codeTable(QStringLiteral("BAncheAPP")),
        codeTable(QStringLiteral("caumov")),
        TableBuilder(QStringLiteral("Categorie merceologiche"))
            .text(QStringLiteral("Codice"), 10)
            .text(QStringLiteral("Descrizione"), 60)
            .text(QStringLiteral("siGLASS"), 10)
            .key(QStringLiteral("Codice")),
        TableBuilder(QStringLiteral("DESTINAZIONI"))
            .counter(QStringLiteral("id"))
            .text(QStringLiteral("codice"), 10)
            .text(QStringLiteral("descrizione"), 60)
            .text(QStringLiteral("CONTO"), 8)
            .index(QStringLiteral("destinazioni_conto"), {QStringLiteral("CONTO")}),
        TableBuilder(QStringLiteral("movcon"))
            .counter(QStringLiteral("id"))
            .int32(QStringLiteral("Numreg"))
            .text(QStringLiteral("annreg"), 4)
            .text(QStringLiteral("tipdoc"), 2)
            .int32(QStringLiteral("Numdoc"))
            .text(QStringLiteral("TIPOPAG"), 5)
            .index(QStringLiteral("movcon_doc"),
                   {QStringLiteral("annreg"), QStringLiteral("tipdoc"), QStringLiteral("Numdoc")})
            .index(QStringLiteral("movcon_tipopag"), {QStringLiteral("TIPOPAG")}),
        TableBuilder(QStringLiteral("artforn"))
            .counter(QStringLiteral("id"))
            .text(QStringLiteral("codart"), 20)
            .text(QStringLiteral("codfor"), 8)
            .text(QStringLiteral("codice per fornitore"), 30)
            .index(QStringLiteral("artforn_codice"), {QStringLiteral("codice per fornitore")}),
        TableBuilder(QStringLiteral("GIACENZE"))
            .counter(QStringLiteral("id"))
            .text(QStringLiteral("CODART"), 20)
            .text(QStringLiteral("CODMAG"), 2)
            .text(QStringLiteral("ANNO"), 4)
            .number(QStringLiteral("QUANTITA"))
            .index(QStringLiteral("giacenze_codart"), {QStringLiteral("CODART")}),
        TableBuilder(QStringLiteral("TACOL_CODART"))
            .counter(QStringLiteral("id"))
            .text(QStringLiteral("CODART"), 20)
            .text(QStringLiteral("TAGLIA"), 10)
            .text(QStringLiteral("COLORE"), 10)
            .index(QStringLiteral("tacol_codart_codart"), {QStringLiteral("CODART")}),
    };
}

namespace {

// Pairs a table name with a column given by name, type and, for text, length, and hands the pairs
// to registerPart as the part's upgrade list.
QList<UpgradeField> suiteUpgradeFields() {
    // Each entry matches a column that suiteTables declares with the same type and length (GM2
    // text 10, CodiceDestinatario 7, PEC 100), so a change to either list has to be repeated in
    // the other.
    return {
        {QStringLiteral("Articoli"), {QStringLiteral("CHKVENDITAAPESO"), ColumnType::YesNo}},
        {QStringLiteral("Articoli"), {QStringLiteral("GM2"), ColumnType::Text, 10}},
        // Where the customer's electronic invoices are delivered.
        {QStringLiteral("piacon"), {QStringLiteral("CodiceDestinatario"), ColumnType::Text, 7}},
        {QStringLiteral("piacon"), {QStringLiteral("PEC"), ColumnType::Text, 100}},
    };
}

} // namespace

void registerSuiteSchema() {
    // Registers the part "suite". suiteTables and suiteUpgradeFields are passed as functions, not
    // called here, and the other slots are left empty.
    registerPart({QStringLiteral("suite"), suiteTables, {}, suiteUpgradeFields, {}, {}});
}

} // namespace velmora::schema
