// The restaurant's tables: bill headers and lines, dish categories, and the
// work tables of its printing copies and summaries.
#include "restaurant/restaurant_schema.h"

namespace velmora::schema {

namespace {

// Bill headers. The indexes cover date with table, hall with date, rifdoc, and the booking id.
TableDef billHeaders() {
    // The column order matters: printing copies are filled with SELECT *.
    return TableBuilder(QStringLiteral("risto_contitesta"))
        .counter(QStringLiteral("id"))
        .date(QStringLiteral("data"))
        .text(QStringLiteral("orario"), 5)
        .text(QStringLiteral("tavolo"), 10)
        .text(QStringLiteral("sala"), 10)
        .text(QStringLiteral("cameriere"), 50)
        .int16(QStringLiteral("coperti"))
        .text(QStringLiteral("riferimento"), 50)
        .text(QStringLiteral("note"), 255)
        .text(QStringLiteral("codconto"), 8)
        .text(QStringLiteral("camera"), 10)
        .yesNo(QStringLiteral("flagtest"))
        .currency(QStringLiteral("prezzocoperti"))
        .text(QStringLiteral("rifdoc"), 14)
        .currency(QStringLiteral("totale"))
        .currency(QStringLiteral("totsconto"))
        .currency(QStringLiteral("apagare"))
        .number(QStringLiteral("percserv"))
        .currency(QStringLiteral("totservizio"))
        .int16(QStringLiteral("tipopagamento"))
        .int32(QStringLiteral("IdPrenotazione"))
        .text(QStringLiteral("CODPAG"), 5)
        .text(QStringLiteral("POC"), 1)
        .int32(QStringLiteral("IDOSPITE"))
        .index(QStringLiteral("risto_contitesta_data"),
               {QStringLiteral("data"), QStringLiteral("tavolo")})
        .index(QStringLiteral("risto_contitesta_sala"),
               {QStringLiteral("sala"), QStringLiteral("data")})
        .index(QStringLiteral("risto_contitesta_rifdoc"), {QStringLiteral("rifdoc")})
        .index(QStringLiteral("risto_contitesta_prenotazione"), {QStringLiteral("IdPrenotazione")});
}

// Lines point to their header through idtesta; the index pairs idtesta with portata.
TableDef billLines() {
    return TableBuilder(QStringLiteral("risto_contiriga"))
        .counter(QStringLiteral("id"))
        .int32(QStringLiteral("idtesta"))
        .text(QStringLiteral("codart"), 20)
        .text(QStringLiteral("desart"), 60)
        .int16(QStringLiteral("portata"))
        .text(QStringLiteral("note"), 255)
        .currency(QStringLiteral("prezzoun"))
        .number(QStringLiteral("quantita"))
        .number(QStringLiteral("sconto"))
        .currency(QStringLiteral("totale"))
        .yesNo(QStringLiteral("flgMezzaporzione"))
        .text(QStringLiteral("macrocateg"), 10)
        .int32(QStringLiteral("pesogr"))
        // The kitchen: when the line was last sent, what it said then, and
        // whether it went again because it had changed.
        .dateTime(QStringLiteral("InvioComanda"))
        .text(QStringLiteral("ImprontaComanda"), 40)
        .yesNo(QStringLiteral("VariataComanda"))
        .index(QStringLiteral("risto_contiriga_testa"),
               {QStringLiteral("idtesta"), QStringLiteral("portata")})
        .index(QStringLiteral("risto_contiriga_codart"), {QStringLiteral("codart")});
}

} // namespace

// The permanent tables: headers and lines.
QList<TableDef> restaurantTables() {
    return {
        billHeaders(),
        billLines(),
    };
}

// The temporary headers and lines reuse the same builders, so a SELECT * copy lines up column by
// column. The grouped-lines table and the takings summary follow; the summary is keyed on Codpag,
// one row per payment code.
QList<TableDef> restaurantTempTables() {
    return {
        billHeaders(),
        billLines(),
        TableBuilder(QStringLiteral("risto_raggrrigo"))
            .counter(QStringLiteral("id"))
            .int32(QStringLiteral("Idtesta"))
            .text(QStringLiteral("Codart"), 24)
            .number(QStringLiteral("Quantita"))
            .currency(QStringLiteral("PrezzoUn"))
            .currency(QStringLiteral("Totale"))
            .text(QStringLiteral("Desart"), 60)
            .yesNo(QStringLiteral("FlgMezzaPorzione"))
            .text(QStringLiteral("Macrocateg"), 10),
        TableBuilder(QStringLiteral("conti_riepTotali"))
            .text(QStringLiteral("Codpag"), 5)
            .text(QStringLiteral("DescrPag"), 40)
            .int32(QStringLiteral("CopPranzi"))
            .int32(QStringLiteral("CopCene"))
            .currency(QStringLiteral("TotPranzi"))
            .currency(QStringLiteral("TotCene"))
            .int32(QStringLiteral("TotGiorni"))
            .currency(QStringLiteral("TotAlbergo"))
            .key(QStringLiteral("Codpag")),
    };
}

namespace {

// Columns added to databases that already exist. The header and line columns listed here are also
// in the definitions above, while the Multicodici columns are defined only here.
QList<UpgradeField> restaurantUpgradeFields() {
    return {
        {QStringLiteral("risto_contitesta"), {QStringLiteral("IdPrenotazione"), ColumnType::Int32}},
        {QStringLiteral("risto_contitesta"), {QStringLiteral("CODPAG"), ColumnType::Text, 5}},
        {QStringLiteral("risto_contitesta"), {QStringLiteral("POC"), ColumnType::Text, 1}},
        {QStringLiteral("risto_contitesta"), {QStringLiteral("IDOSPITE"), ColumnType::Int32}},
        {QStringLiteral("risto_contiriga"), {QStringLiteral("InvioComanda"), ColumnType::DateTime}},
        {QStringLiteral("risto_contiriga"),
         {QStringLiteral("ImprontaComanda"), ColumnType::Text, 40}},
        {QStringLiteral("risto_contiriga"), {QStringLiteral("VariataComanda"), ColumnType::YesNo}},
        // The tables' places on the dining room's map.
        {QStringLiteral("Multicodici"), {QStringLiteral("TAVX"), ColumnType::Int16}},
        {QStringLiteral("Multicodici"), {QStringLiteral("TAVY"), ColumnType::Int16}},
        {QStringLiteral("Multicodici"), {QStringLiteral("TAVFORMA"), ColumnType::Text, 1}},
    };
}

} // namespace

// Registers the part's name with its table, temporary-table and added-column providers; the last
// two slots are left empty.
void registerRestaurantSchema() {
    registerPart({QStringLiteral("restaurant"),
                  restaurantTables,
                  restaurantTempTables,
                  restaurantUpgradeFields,
                  {},
                  {}});
}

} // namespace velmora::schema
