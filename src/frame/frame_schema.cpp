// Tables of the frame: settings, operators, currencies, VAT codes, document
// types and the shared code table.
#include "frame/schema.h"

namespace velmora::schema {

// Name of the unique index over Configurazione.COMANDO, which allows at most one settings row per
// command. frameTables builds the index under this name, so anything that refers to it takes the
// name from here.
QString settingKeyIndex() {
    return QStringLiteral("configurazione_comando");
}

// Name of the unique index over KESHOP.Chiave, so each key holds a single Valore; frameTables uses
// this same function for it.
QString shopKeyIndex() {
    return QStringLiteral("keshop_idx1");
}

// Definitions of the frame's tables, each one a TableBuilder chain of columns with their text
// lengths and indexes. Configurazione and KESHOP get a counter id plus the unique indexes named
// above. operatori, VALUTE, Codiva and Tipodoc are keyed by their code, and the column lengths
// bound those codes: two characters for operators and document types ('F1'), three for currencies,
// four for VAT codes. Tipodoc's Descrizione and suffisso are the columns documentType reads.
// multicodici holds many code groups in one table, indexed by group then code and by room then
// code.
QList<TableDef> frameTables() {
    return {
        TableBuilder(QStringLiteral("Configurazione"))
            .counter(QStringLiteral("id"))
            .text(QStringLiteral("COMANDO"), 40)
            .text(QStringLiteral("CODICE"), 40)
            .text(QStringLiteral("PARAMETRO"), 40)
            .unique(settingKeyIndex(), {QStringLiteral("COMANDO")})
            .index(QStringLiteral("configurazione_parametro"), {QStringLiteral("PARAMETRO")}),
        TableBuilder(QStringLiteral("KESHOP"))
            .counter(QStringLiteral("id"))
            .text(QStringLiteral("Chiave"), 40)
            .text(QStringLiteral("Valore"))
            .text(QStringLiteral("Numerazione"))
            .unique(shopKeyIndex(), {QStringLiteral("Chiave")}),
        TableBuilder(QStringLiteral("PARAMETRI"))
            .counter(QStringLiteral("id"))
            .int32(QStringLiteral("PARintero1"))
            .int32(QStringLiteral("PARintero5"))
            .text(QStringLiteral("PARDescrizione1"), 50)
            .text(QStringLiteral("PARDescrizione2"), 50)
            .text(QStringLiteral("IVAVUOTI"), 4)
            .yesNos({"PARBoolean1", "PARBoolean2", "PARBoolean3", "PARBoolean4", "PARBoolean5",
                     "PARBoolean6", "PARBoolean7", "PARBoolean8"})
            .texts({"Contoricavi", "Contospese1", "Contospese2", "Contocassa"}, 8)
            .yesNos({"Catmerceobbl", "Autonumclifor", "Sconticatcli", "Colli", "ORTOFRUTTA",
                     "PESOUN", "PEZZICONF", "TIPOVUOTI"})
            .texts({"OPERATORE1", "DIMENSIONE1", "DIMENSIONE2", "ASPETTO"}, 30)
            .text(QStringLiteral("HANNOLASTESSANUMERAZIONE"), 20)
            .text(QStringLiteral("mastrocli"), 4)
            .text(QStringLiteral("mastrofor"), 4)
            .yesNos({"GESTIONEINEURO", "LISTINIINEURO", "descrizioneaggiuntiva"})
            .int32(QStringLiteral("MDIBACKCOLOR"))
            .int16(QStringLiteral("NUMDECIMALIINQTA"))
            .yesNos({"vediprezzinonautomatico", "DisattivacontrolloOP", "calcolacolli",
                     "GestioneConai"})
            .int16(QStringLiteral("PARCifreCodart"))
            .text(QStringLiteral("ValutaImporti"), 3),
        TableBuilder(QStringLiteral("operatori"))
            .text(QStringLiteral("codice"), 2)
            .text(QStringLiteral("NOME"), 20)
            .text(QStringLiteral("PASSWORD2005"), 128)
            .date(QStringLiteral("DATINSPASSW"))
            .yesNos({"NONVEDIVARIAPREZZI", "NONVEDIPREZZIACQ", "ARTSOLOCONSULTAZIONE",
                     "Fogliassegnaart", "noscadpassword"})
            .key(QStringLiteral("codice")),
        TableBuilder(QStringLiteral("VALUTE"))
            .text(QStringLiteral("Codice"), 3)
            .text(QStringLiteral("Descrizione"), 40)
            .int16(QStringLiteral("DecimaliPrezzi"))
            .int16(QStringLiteral("DecimaliImporti"))
            .key(QStringLiteral("Codice")),
        TableBuilder(QStringLiteral("Codiva"))
            .text(QStringLiteral("Codice"), 4)
            .text(QStringLiteral("Descrizione"), 40)
            .number(QStringLiteral("Aliquota"))
            .text(QStringLiteral("RIFECR"), 2)
            .text(QStringLiteral("Natura"), 4)
            .key(QStringLiteral("Codice")),
        TableBuilder(QStringLiteral("Tipodoc"))
            .text(QStringLiteral("Codice"), 2)
            .text(QStringLiteral("Descrizione"), 40)
            .text(QStringLiteral("Nomereport"))
            .yesNo(QStringLiteral("StampaDiretta"))
            .text(QStringLiteral("FINCato2"))
            .text(QStringLiteral("suffisso"), 10)
            .key(QStringLiteral("Codice")),
        TableBuilder(QStringLiteral("multicodici"))
            .counter(QStringLiteral("id"))
            .text(QStringLiteral("GRUPPO"), 5)
            .text(QStringLiteral("CODICE"), 10)
            .text(QStringLiteral("DESCRIZIONE"), 50)
            .text(QStringLiteral("SALA"), 10)
            .text(QStringLiteral("CATEGMERCE"), 10)
            .int16(QStringLiteral("TAVPOSTI"))
            .text(QStringLiteral("TAVTIPO"), 1)
            .text(QStringLiteral("TAVMISURA"), 40)
            .int16(QStringLiteral("RISTOLIVELLO"))
            // Where a table stands on the dining room's map, and its shape.
            .int16(QStringLiteral("TAVX"))
            .int16(QStringLiteral("TAVY"))
            .text(QStringLiteral("TAVFORMA"), 1)
            .index(QStringLiteral("multicodici_gruppo"),
                   {QStringLiteral("GRUPPO"), QStringLiteral("CODICE")})
            .index(QStringLiteral("multicodici_sala"),
                   {QStringLiteral("SALA"), QStringLiteral("CODICE")}),
        TableBuilder(QStringLiteral("Variazioni"))
            .counter(QStringLiteral("id"))
            .text(QStringLiteral("VARIAZIONETIPO"), 1)
            .text(QStringLiteral("VARIAZIONETABELLA"), 50)
            .text(QStringLiteral("IDVARIAZIONE"), 50),
    };
}

} // namespace velmora::schema
