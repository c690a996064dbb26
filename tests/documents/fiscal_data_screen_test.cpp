/*
 * Tests the window that edits the business's fiscal data for electronic invoices. Each test works
 * on a schema database seeded with the business data that the documents already print. The window
 * opens on that data, validates each field when confirmed and stores FATTPA settings only for the
 * values that differ. A refused value is shown as one message, and that field takes the focus.
 */
#include "documents/einvoice/fiscal_data_screen.h"
#include "frame/database.h"
#include "support/schema_database.h"

#include <functional>
#include <gtest/gtest.h>

namespace velmora {
namespace {

using Field = FiscalDataScreen::Field;

class FiscalData : public ::testing::Test {
protected:
    // Seeds the business name, street, town line and VAT number as Configurazione rows. The
    // screen's opening values are derived from these rows.
    FiscalData() {
        for (const auto& [key, value] : {std::pair{"DITTA_RAGSOC", "LOCANDA DEL BORGO S.R.L."},
                                         std::pair{"DITTA_INDIRIZZO", "VIA ROMA 12"},
                                         std::pair{"DITTA_CITTA", "53100 SIENA (SI)"},
                                         std::pair{"DITTA_PIVA", "01234567890"}}) {
            data.db().insertRecord(QStringLiteral("Configurazione"),
                                   {{QStringLiteral("COMANDO"), QLatin1String(key)},
                                    {QStringLiteral("PARAMETRO"), QLatin1String(value)}});
        }
    }
    // The fiscal settings stored, "KEY=value" by key.
    QStringList stored() {
        QStringList out;
        // Ordering by key keeps the expected lists independent of the order in which confirm
        // writes its rows.
        for (const auto& row : data.db().selectRows(
                 QStringLiteral("SELECT comando, parametro FROM configurazione WHERE comando LIKE "
                                "'FATTPA%' ORDER BY comando"))) {
            out << row.value(0).toString() + QLatin1Char('=') + row.value(1).toString();
        }
        return out;
    }

    test::SchemaDatabase data;
};

// The window opens on what the documents already print; what is confirmed
// equal to it stays there, and only the data of its own are stored.
TEST_F(FiscalData, OpensOnTheBusinessDataAndStoresOnlyWhatDiffers) {
    FiscalDataScreen screen(data.run);
    // The town line "53100 SIENA (SI)" is split into the postcode 53100, the town SIENA and the
    // province SI. The regime opens as RF01.
    EXPECT_EQ(QStringList({screen.vatNumber, screen.name, screen.street, screen.postcode,
                           screen.town, screen.province, screen.regime}),
              (QStringList{"01234567890", "LOCANDA DEL BORGO S.R.L.", "VIA ROMA 12", "53100",
                           "SIENA", "SI", "RF01"}));
    screen.taxCode = QStringLiteral("01234567890");
    // Typed in lowercase on purpose: the stored value and the reopened value both come back as
    // RF19.
    screen.regime = QStringLiteral("rf19");
    screen.street = QStringLiteral("PIAZZA DEL CAMPO 1");
    data.dialogs.answerFolder(QStringLiteral("/srv/fatture"));
    screen.chooseFolder();
    ASSERT_TRUE(screen.confirm());
    // The VAT number, name, postcode, town and province keep their opening values, so none of them
    // is stored. The changed street, the typed tax code, the regime and the chosen folder are
    // stored.
    EXPECT_EQ(stored(),
              (QStringList{"FATTPA_CARTELLA=/srv/fatture", "FATTPA_CODICEFISCALE=01234567890",
                           "FATTPA_INDIRIZZO=PIAZZA DEL CAMPO 1", "FATTPA_REGIME=RF19"}));
    // A second screen opened on the same database must show the stored values in place of the
    // business data.
    FiscalDataScreen again(data.run);
    EXPECT_EQ(again.street, QStringLiteral("PIAZZA DEL CAMPO 1"));
    EXPECT_EQ(again.regime, QStringLiteral("RF19"));
}

// A value out of its shape is named, its field takes the focus and nothing is stored.
TEST_F(FiscalData, BadInputIsNamedAndNothingIsStored) {
    const struct {
        std::function<void(FiscalDataScreen&)> type;
        Field field;
        const char* message;
    } cases[] = {
        {[](FiscalDataScreen& s) { s.vatNumber = QStringLiteral("0123456789"); }, Field::VatNumber,
         "La partita IVA deve avere 11 cifre."},
        {[](FiscalDataScreen& s) { s.taxCode = QStringLiteral("RSSMRA80"); }, Field::TaxCode,
         "Il codice fiscale deve avere 11 cifre oppure 16 caratteri."},
        {[](FiscalDataScreen& s) { s.regime = QStringLiteral("RF20"); }, Field::Regime,
         "Regime fiscale non valido: da RF01 a RF19."},
        {[](FiscalDataScreen& s) { s.postcode = QStringLiteral("5310"); }, Field::Postcode,
         "Il CAP deve avere 5 cifre."},
        {[](FiscalDataScreen& s) { s.province = QStringLiteral("S1"); }, Field::Province,
         "La provincia deve avere 2 lettere (per esempio SI)."},
        {[](FiscalDataScreen& s) { s.name = QString(41, QLatin1Char('A')); }, Field::Name,
         "Il valore non può superare 40 caratteri."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        FiscalDataScreen screen(data.run);
        // A tax code in a valid shape is set, so each refusal comes from the field the case
        // changes.
        screen.taxCode = QStringLiteral("01234567890");
        c.type(screen);
        EXPECT_FALSE(screen.confirm());
        // takeTexts also empties the dialog log, so each case sees only its own single message.
        EXPECT_EQ(data.dialogs.takeTexts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(screen.focus(), c.field);
        // A refused confirm must leave no FATTPA row behind at all.
        EXPECT_EQ(stored(), QStringList());
    }
}

} // namespace
} // namespace velmora
