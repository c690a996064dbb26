// The shared sales-document tables and the editor's work tables.
#include "documents/document_schema.h"

namespace velmora::schema {

namespace {

// The document header table. It holds customer and shipping data, totals, five VAT groups, and the
// reference and numbering columns used to find a document.
TableDef headers() {
    TableBuilder t(QStringLiteral("TABFAT01"));
    // Builder calls chain, so the columns are added in the order written.
    t.counter(QStringLiteral("id"))
        .text(QStringLiteral("TIPDOC"), 2)
        .text(QStringLiteral("Anndoc"), 4)
        .int32(QStringLiteral("Numdoc"))
        .date(QStringLiteral("datdoc"))
        .texts({"RAgbol", "codmag", "caumag", "codspe", "codage", "codvet", "Trasp"}, 20)
        .text(QStringLiteral("Codcf"), 8)
        .text(QStringLiteral("Ragsoc"), 40)
        .text(QStringLiteral("Ragsoc1"), 40)
        .text(QStringLiteral("Indir"), 60)
        .text(QStringLiteral("CAP"), 5)
        .text(QStringLiteral("LOcal"), 30)
        .text(QStringLiteral("Prov"), 2)
        .text(QStringLiteral("PartitaIVA"), 11)
        .text(QStringLiteral("CodFisc"), 16)
        .int16(QStringLiteral("Flag"))
        .text(QStringLiteral("Annmag"), 4)
        .text(QStringLiteral("Descrtipodoc"), 40)
        .text(QStringLiteral("SUFNUM"), 10)
        .text(QStringLiteral("Codpag"), 5)
        .text(QStringLiteral("DescrTipopag"), 40)
        .text(QStringLiteral("Annotazione1"), 60)
        .text(QStringLiteral("Annotazione2"), 60)
        .text(QStringLiteral("CodBan"), 10)
        .text(QStringLiteral("DescrBanca"), 60)
        .text(QStringLiteral("Trasportoacura"), 20)
        .text(QStringLiteral("VSRifer"), 30)
        .text(QStringLiteral("Aspetto"), 10)
        .text(QStringLiteral("DescrAspettoBeni"), 60)
        .text(QStringLiteral("DescrCausaleTrasporto"), 60)
        .date(QStringLiteral("DataInizioTrasporto"))
        .text(QStringLiteral("OraInizioTrasporto"), 5)
        .text(QStringLiteral("Rifdoc"), 14)
        .int32(QStringLiteral("WebId"))
        .int32(QStringLiteral("NumBol"))
        .text(QStringLiteral("Coddes"), 10)
        .currencies({"TotaleMerce", "NettoMerce", "SpeseTrasporto", "Totaledoc", "TotImp", "TotIva",
                     "Tot001", "Tot004"})
        .int16(QStringLiteral("Colli"))
        .currency(QStringLiteral("Peso"));
    // Five VAT groups, each adding a code, a taxable amount, a rate, a tax amount and a heading,
    // with the slot number as suffix: CodIVA1…CodIVA5 and so on, 25 columns in all.
    for (int slot = 1; slot <= 5; ++slot) {
        t.text(QStringLiteral("CodIVA%1").arg(slot), 4)
            .currency(QStringLiteral("ImponibileIVA%1").arg(slot))
            .number(QStringLiteral("AliquotaIva%1").arg(slot))
            .currency(QStringLiteral("ImpostaIva%1").arg(slot))
            .text(QStringLiteral("Intestazione%1").arg(slot), 40);
    }
    // The chain goes on after the loop on the same builder, so these columns and the indexes come
    // after the fifth VAT group.
    t.text(QStringLiteral("CodIvaSpTrasporto"), 4)
        .memo(QStringLiteral("desdoc"))
        .texts({"Destinatario", "DestinaTARIO2", "DestinaTARIO3"}, 80)
        .text(QStringLiteral("VSORD"), 20)
        .int32(QStringLiteral("idsdi"))
        // Two workstations can never issue the same number of one type and year.
        .unique(QStringLiteral("tabfat01_idx1"),
                {QStringLiteral("Anndoc"), QStringLiteral("TIPDOC"), QStringLiteral("Numdoc")})
        .index(QStringLiteral("tabfat01_rifdoc"), {QStringLiteral("Rifdoc")})
        .index(QStringLiteral("tabfat01_webid"), {QStringLiteral("WebId")})
        .index(QStringLiteral("tabfat01_numbol"), {QStringLiteral("NumBol")})
        .index(QStringLiteral("tabfat01_datdoc"), {QStringLiteral("datdoc")});
    // The builder is returned through its conversion to TableDef.
    return t;
}

// The document line table. It carries both the year/type/number triple and Rifdoc, and an index on
// each way of finding a document's lines. The Rifdoc index has Numrig as its second key.
TableDef lines() {
    return TableBuilder(QStringLiteral("TABFAT02"))
        .counter(QStringLiteral("id"))
        .text(QStringLiteral("Tipdoc"), 2)
        .text(QStringLiteral("Anndoc"), 4)
        .int32(QStringLiteral("Numdoc"))
        .int32(QStringLiteral("Numrig"))
        .text(QStringLiteral("Lisart"), 4)
        .text(QStringLiteral("Codmag"), 2)
        .text(QStringLiteral("CODDIV"), 3)
        .text(QStringLiteral("Codart"), 20)
        .text(QStringLiteral("Desart"), 60)
        .number(QStringLiteral("Quanti"))
        .currency(QStringLiteral("Prezzo"))
        .currency(QStringLiteral("Vnetto"))
        .text(QStringLiteral("OmaSco"), 1)
        .text(QStringLiteral("Aliva"), 4)
        .text(QStringLiteral("unmis"), 2)
        .text(QStringLiteral("CodMer"), 10)
        .text(QStringLiteral("CODCF"), 8)
        .text(QStringLiteral("Rifdoc"), 14)
        .date(QStringLiteral("datdoc"))
        .index(QStringLiteral("tabfat02_rifdoc"),
               {QStringLiteral("Rifdoc"), QStringLiteral("Numrig")})
        .index(QStringLiteral("tabfat02_doc"),
               {QStringLiteral("Anndoc"), QStringLiteral("Tipdoc"), QStringLiteral("Numdoc")});
}

// Builds the editor's two work-line tables from one column set. keyedByCategory picks between a
// list of lines tied to a head row and a table with one row per article.
TableDef workLines(const QString& name, bool keyedByCategory) {
    TableBuilder t(name);
    // Only the unkeyed variant has its own counter and the Idtesta link to a head row, so the
    // keyed one is identified by Codart alone.
    if (!keyedByCategory) {
        t.counter(QStringLiteral("Id")).int32(QStringLiteral("Idtesta"));
    }
    t.text(QStringLiteral("Codart"), 20)
        .text(QStringLiteral("Desart"), 60)
        .number(QStringLiteral("Quantita"))
        .currency(QStringLiteral("PrezzoUn"))
        .currency(QStringLiteral("Totale"))
        .yesNo(QStringLiteral("FlgMezzaPorzione"))
        .text(QStringLiteral("Macrocateg"), 10)
        .text(QStringLiteral("Codiva"), 4);
    // With Codart as key, each article has at most one row. Unit and note are kept only on the
    // unkeyed lines.
    if (keyedByCategory) {
        t.key(QStringLiteral("Codart"));
    } else {
        t.text(QStringLiteral("Unmis"), 2).text(QStringLiteral("Note"), 255);
    }
    return t;
}

// The last number given in each numbering series and year: saving a new
// document takes the next one under this row's lock, so two workstations
// never take the same number.
TableDef numberCounters() {
    // The key spans both columns, so each series has one row per year and a new year starts its
    // own count.
    return TableBuilder(QStringLiteral("doc_numeratori"))
        .text(QStringLiteral("serie"), 2)
        .text(QStringLiteral("anno"), 4)
        .int32(QStringLiteral("ultimo"))
        .key(QStringLiteral("serie, anno"));
}

// The receipts handed to the register's driver whose answer is not stored
// yet: such a receipt is never sent again before its outcome is known.
TableDef receiptsInFlight() {
    // Rifdoc is the key, so a document has at most one receipt in flight. The Postazione index
    // serves lookups of one workstation's pending receipts.
    return TableBuilder(QStringLiteral("risto_scontrini_in_corso"))
        .text(QStringLiteral("Rifdoc"), 14)
        .text(QStringLiteral("Postazione"), 255)
        .dateTime(QStringLiteral("Inviato"))
        .text(QStringLiteral("Impronta"), 64)
        .key(QStringLiteral("Rifdoc"))
        .index(QStringLiteral("risto_scontrini_postazione"), {QStringLiteral("Postazione")});
}

// The electronic invoices' files: the last progressive given per sender, and
// each document's file (one per document, its progressive never given again).
TableDef invoiceFileCounters() {
    // One row per Trasmittente, holding the last progressive given to that sender.
    return TableBuilder(QStringLiteral("FatturaPA_Numeratore"))
        .text(QStringLiteral("Trasmittente"), 28)
        .int32(QStringLiteral("Ultimo"))
        .key(QStringLiteral("Trasmittente"));
}

TableDef invoiceFiles() {
    // The two unique indexes keep one file per document and stop two documents from sharing a file
    // name.
    return TableBuilder(QStringLiteral("FatturaPA_File"))
        .counter(QStringLiteral("id"))
        .text(QStringLiteral("Rifdoc"), 14)
        .text(QStringLiteral("Progressivo"), 5)
        .text(QStringLiteral("NomeFile"), 60)
        .dateTime(QStringLiteral("Scritto"))
        .text(QStringLiteral("Impronta"), 64)
        .unique(QStringLiteral("fatturapa_file_rifdoc"), {QStringLiteral("Rifdoc")})
        .unique(QStringLiteral("fatturapa_file_nome"), {QStringLiteral("NomeFile")});
}

// The courtesy copy of an electronic invoice: its data as the file holds them.
QList<TableDef> courtesyCopy() {
    // The head of the copy, with one column per datum read from the invoice file; parties' names
    // and addresses are 80 characters long, tax codes 16.
    TableBuilder head(QStringLiteral("fatturapa_copia"));
    head.text(QStringLiteral("NomeFile"), 60)
        .text(QStringLiteral("TipoDocumento"), 4)
        .text(QStringLiteral("Numero"), 20)
        .date(QStringLiteral("Data"))
        .texts({"Cedente", "CedenteIndirizzo", "CedenteComune", "Cliente", "ClienteIndirizzo",
                "ClienteComune"},
               80)
        .texts({"CedentePIVA", "CedenteCF", "ClientePIVA", "ClienteCF"}, 16)
        .text(QStringLiteral("Regime"), 4)
        .text(QStringLiteral("CodiceDestinatario"), 7)
        .text(QStringLiteral("PEC"), 100)
        .text(QStringLiteral("Pagamento"), 4)
        .currency(QStringLiteral("Totale"))
        .yesNo(QStringLiteral("Bollo"));
    // The copy's lines, numbered by Numero; Descrizione is a memo so long descriptions are not
    // cut.
    TableBuilder lines(QStringLiteral("fatturapa_copia_righe"));
    lines.int32(QStringLiteral("Numero"))
        .memo(QStringLiteral("Descrizione"))
        .number(QStringLiteral("Quantita"))
        .number(QStringLiteral("Prezzo"))
        .currency(QStringLiteral("Totale"))
        .number(QStringLiteral("Aliquota"))
        .text(QStringLiteral("Natura"), 4);
    // The VAT summary of the copy, one row per rate or Natura with its rounding, taxable amount
    // and tax.
    TableBuilder summary(QStringLiteral("fatturapa_copia_riepilogo"));
    summary.int32(QStringLiteral("Numero"))
        .number(QStringLiteral("Aliquota"))
        .text(QStringLiteral("Natura"), 4)
        .currency(QStringLiteral("Arrotondamento"))
        .currency(QStringLiteral("Imponibile"))
        .currency(QStringLiteral("Imposta"));
    // Head, lines and summary are returned in that order, each converted from its builder.
    return {head, lines, summary};
}

} // namespace

// The permanent tables: headers, lines, number counters, receipts in flight, and the electronic
// invoice counters and files.
QList<TableDef> documentTables() {
    return {headers(),     lines(), numberCounters(), receiptsInFlight(), invoiceFileCounters(),
            invoiceFiles()};
}

// The work tables. They reuse headers() and lines(), so the copies of one document have the same
// names and columns as TABFAT01 and TABFAT02.
QList<TableDef> documentTempTables() {
    QList<TableDef> tables{
        workLines(QStringLiteral("risto_docrighe"), false),
        workLines(QStringLiteral("tabfat02_ragg"), true),
        // Copies of one document for the booking account.
        headers(),
        lines(),
    };
    // The three courtesy-copy tables are appended after the work lines and the document copies.
    return tables + courtesyCopy();
}

void registerDocumentSchema() {
    // The part is registered under "documents" with its permanent and work table lists; the three
    // remaining entries are left empty.
    registerPart({QStringLiteral("documents"), documentTables, documentTempTables, {}, {}, {}});
}

} // namespace velmora::schema
