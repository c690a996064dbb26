/*
 * Exercises Lookups against a database built from the schema: each test inserts rows with
 * insertRecord, calls one lookup, then reads what it left in the shared run context (parameters,
 * currency, operator values, VAT) or what it returned. Lookups is built over data.run, so the
 * assertions read results from data.run rather than from lookups. The cases cover defaults kept
 * for null fields, values cut or trimmed to their width, a failed lookup clearing the previous
 * result, and a missing currency reported once through the dialogs.
 */
#include "frame/database.h"
#include "frame/lookups.h"
#include "support/schema_database.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmora {
namespace {

// data is declared before lookups, so the database and its run context already exist when Lookups
// is constructed from data.run.
class LookupsTest : public ::testing::Test {
protected:
    test::SchemaDatabase data;
    Lookups lookups{data.run};
    Database& db() { return data.db(); }
};

TEST_F(LookupsTest, ParametersKeepTheirDefaultsForNullFields) {
    // Currency "1" has 3 price decimals and 0 amount decimals, which gives the formats expected
    // below: three zeros after the point for prices, none for amounts.
    db().insertRecord(QStringLiteral("VALUTE"), {{QStringLiteral("Codice"), QStringLiteral("1")},
                                                 {QStringLiteral("DecimaliPrezzi"), 3},
                                                 {QStringLiteral("DecimaliImporti"), 0}});
    // mastrocli is null and comes back as "0201", so its default stays. mastrofor "0399XX" comes
    // back as "0399" and PARDescrizione1 "10   IVA" as "10  ", each cut to four characters with
    // the spaces kept.
    db().insertRecord(QStringLiteral("PARAMETRI"),
                      {{QStringLiteral("mastrocli"), QVariant()},
                       {QStringLiteral("mastrofor"), QStringLiteral("0399XX")},
                       {QStringLiteral("PARDescrizione1"), QStringLiteral("10   IVA")},
                       {QStringLiteral("PARintero5"), 7},
                       {QStringLiteral("PARBoolean3"), true}});
    // ParametersLoad also loads currency "1": the price and amount formats are checked after this
    // single call.
    lookups.ParametersLoad();
    const Parameters& p = data.run.parameters;
    EXPECT_EQ(p.mastrocli, QStringLiteral("0201"));
    EXPECT_EQ(p.mastrofor, QStringLiteral("0399"));
    EXPECT_EQ(p.PARDescrizione1, QStringLiteral("10  "));
    EXPECT_EQ(p.PARintero5, 7);
    // PARBoolean3 lands at index 2 of a zero-based array, and flags that were not set read false.
    EXPECT_TRUE(p.PARBoolean[2]);
    EXPECT_FALSE(p.PARBoolean[0]);
    EXPECT_EQ(data.run.currency.priceFormat, QStringLiteral("###,##0.000"));
    EXPECT_EQ(data.run.currency.amountFormat, QStringLiteral("###,###,##0"));

    // A currency that is not there leaves nothing of the one before.
    EXPECT_FALSE(lookups.CurrencyLookup(QStringLiteral("9")));
    // After the failed lookup every currency field is empty or zero, not the values loaded for
    // currency "1".
    const CurrencyValues& c = data.run.currency;
    EXPECT_EQ(c.code, QString());
    EXPECT_EQ(c.priceDecimals, 0);
    EXPECT_EQ(c.amountDecimals, 0);
    EXPECT_EQ(c.priceFormat, QString());
    EXPECT_EQ(c.amountFormat, QString());
}

// No VALUTE row exists, so the currency lookup inside ParametersLoad fails, yet the parameters
// read before it are still kept.
TEST_F(LookupsTest, AMissingCurrencyIsToldOnceAndLoadingGoesOn) {
    db().insertRecord(QStringLiteral("PARAMETRI"),
                      {{QStringLiteral("mastrofor"), QStringLiteral("0302")}});
    lookups.ParametersLoad();
    const auto messages = data.dialogs.takeMessages();
    // Exactly one message: the missing currency is reported once, not once per field or format.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text,
              QStringLiteral("La valuta 1 non esiste. Inseritela immediatamente !!!"));
    EXPECT_EQ(messages[0].title, QStringLiteral("Attenzione !"));
    EXPECT_EQ(data.run.parameters.mastrofor, QStringLiteral("0302"));
}

// OperatorLookup returns 1 when the code is found and 0 when it is not. Each call replaces the
// name and values left by the previous one.
TEST_F(LookupsTest, OperatorAndVatLookups) {
    db().insertRecord(QStringLiteral("operatori"),
                      {{QStringLiteral("codice"), QStringLiteral("01")},
                       {QStringLiteral("NOME"), QStringLiteral("MARIA D'ALESSIO E FIGLI SRL")},
                       {QStringLiteral("NONVEDIVARIAPREZZI"), true},
                       {QStringLiteral("DATINSPASSW"), db().dialect().date(QDate(2026, 1, 5))}});
    db().insertRecord(QStringLiteral("operatori"),
                      {{QStringLiteral("codice"), QStringLiteral("02")},
                       {QStringLiteral("NOME"), QStringLiteral("B")}});
    EXPECT_EQ(lookups.OperatorLookup(QStringLiteral("01")), 1);
    // The stored name is longer than 20 characters and comes back cut to its first 20.
    EXPECT_EQ(data.run.OperatorName, QStringLiteral("MARIA D'ALESSIO E FI"));
    EXPECT_TRUE(data.run.operatorValues.NONVEDIVARIAPREZZI);
    EXPECT_EQ(data.run.operatorValues.DATINSPASSW, QStringLiteral("05/01/2026"));
    EXPECT_EQ(lookups.OperatorLookup(QStringLiteral("02")), 1);
    // Operator 02 has no DATINSPASSW, so the field is empty rather than still holding 01's date.
    EXPECT_EQ(data.run.operatorValues.DATINSPASSW, QString());
    EXPECT_EQ(lookups.OperatorLookup(QStringLiteral("99")), 0);
    EXPECT_EQ(data.run.OperatorName, QString());
    EXPECT_FALSE(data.run.operatorValues.NONVEDIVARIAPREZZI);

    // The description is padded with spaces and comes back trimmed. The rate is stored as text
    // "10" and read as Decimal(10).
    db().insertRecord(QStringLiteral("Codiva"),
                      {{QStringLiteral("Codice"), QStringLiteral("10")},
                       {QStringLiteral("Descrizione"), QStringLiteral("  IVA 10%  ")},
                       {QStringLiteral("Aliquota"), QStringLiteral("10")},
                       {QStringLiteral("RIFECR"), QStringLiteral("2")}});
    EXPECT_TRUE(lookups.VatLookup(QStringLiteral("10")));
    EXPECT_EQ(data.run.vat.description, QStringLiteral("IVA 10%"));
    EXPECT_EQ(data.run.vat.rate, Decimal(10));
    EXPECT_EQ(data.run.vat.fiscalReference, QStringLiteral("2"));
    EXPECT_FALSE(lookups.VatLookup(QStringLiteral("99")));
    EXPECT_EQ(data.run.vat.description, QString());
    // An empty code returns false as well.
    EXPECT_FALSE(lookups.VatLookup(QString()));
}

TEST_F(LookupsTest, CodesCompanyNamesAndRoomTypes) {
    for (const char* code : {"2", "1"}) {
        db().insertRecord(
            QStringLiteral("multicodici"),
            {{QStringLiteral("GRUPPO"), QStringLiteral("SAL")},
             {QStringLiteral("CODICE"), QLatin1String(code)},
             {QStringLiteral("DESCRIZIONE"), QStringLiteral("SALA ") + QLatin1String(code)}});
    }
    // The codes were inserted as "2" then "1" under group "SAL". Asking for "sal" finds both, and
    // "1" comes first.
    const auto halls = lookups.CodeDescriptions(QStringLiteral("sal"));
    ASSERT_EQ(halls.size(), 2);
    EXPECT_EQ(halls[0], qMakePair(QStringLiteral("1"), QStringLiteral("SALA 1")));

    db().insertRecord(QStringLiteral("piacon"),
                      {{QStringLiteral("rifconto"), QStringLiteral("02010001")},
                       {QStringLiteral("RagSoc"), QStringLiteral("L'OSTERIA")}});
    db().insertRecord(QStringLiteral("piacon"),
                      {{QStringLiteral("rifconto"), QStringLiteral("02010002")},
                       {QStringLiteral("RagSoc"), QString()}});
    // The field and its caption after the routine, from a caption that showed another name.
    const struct {
        const char* code;
        const char* field;
        const char* caption;
    } accounts[] = {{"02010001", "02010001", "L'OSTERIA"},
                    {"0201000", "", ""},   // not 8 characters
                    {"02019999", "", ""},  // no such account
                    {"02010002", "", ""}}; // an account without a name
    // Only an 8-character code of an existing account with a name keeps field and caption. Every
    // other case clears both, whatever the caption held before. The returning form of companyName
    // gives the same caption.
    for (const auto& a : accounts) {
        QString field = QLatin1String(a.code);
        QString caption = QStringLiteral("NOME DI PRIMA");
        lookups.companyName(field, caption);
        EXPECT_EQ(field, QLatin1String(a.field)) << a.code;
        EXPECT_EQ(caption, QLatin1String(a.caption)) << a.code;
        EXPECT_EQ(lookups.companyName(QLatin1String(a.code)), QLatin1String(a.caption)) << a.code;
    }
}

} // namespace
} // namespace velmora
