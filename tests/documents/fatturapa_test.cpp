/*
 * Checks the FatturaPA electronic invoice writer against the schema file kept with the tests. It
 * also checks the exact amounts the writer prints, the reasons a customer is refused, when the
 * stamp is due and the file name. The helpers build one standard sender, one company customer and
 * one two-line hotel stay. Each table case starts from fresh copies of these and changes only what
 * it needs. The schema validator is built once, on first use, and every test shares it.
 */
#include "documents/einvoice/fatturapa.h"
#include "documents/einvoice/schema_validator.h"

#include <QXmlStreamReader>
#include <functional>
#include <gtest/gtest.h>

namespace velmora::fatturapa {
namespace {

// Meant only for literals that parse: the optional result of parse is dereferenced without a
// check.
Decimal money(const char* text) {
    return *Decimal::parse(QLatin1String(text));
}

const SchemaValidator& schema() {
    // The function-local static loads the schema file once for the whole test run, however many
    // tests call this.
    static const SchemaValidator validator(QStringLiteral(
        VELMORA_SOURCE_DIR "/tests/data/fatturapa/Schema_del_file_xml_FatturaPA_v1.2.2.xsd"));
    return validator;
}

Sender sender() {
    Sender s;
    s.vatNumber = QStringLiteral("01234567890");
    s.taxCode = QStringLiteral("01234567890");
    s.name = QStringLiteral("Ristorante Albergo Velmora s.r.l.");
    s.address = {QStringLiteral("Via Roma 1"), QStringLiteral("52100"), QStringLiteral("Arezzo"),
                 QStringLiteral("AR")};
    return s;
}

Customer company() {
    Customer c;
    c.vatNumber = QStringLiteral("09876543210");
    c.name = QStringLiteral("Viaggi & Turismo s.p.a.");
    c.address = {QStringLiteral("Corso Italia 20"), QStringLiteral("50123"),
                 QStringLiteral("Firenze"), QStringLiteral("FI")};
    c.deliveryCode = QStringLiteral("ABC1234");
    return c;
}

// Two nights at 10% and the tourist tax outside VAT.
Invoice stay() {
    Invoice inv;
    inv.progressive = QStringLiteral("00001");
    inv.date = QDate(2026, 12, 12);
    inv.number = QStringLiteral("F1/12");
    inv.lines = {{QStringLiteral("Pernottamento camera 101"),
                  money("2"),
                  money("90.00"),
                  money("180.00"),
                  money("10"),
                  {}},
                 {QStringLiteral("Imposta di soggiorno"), money("4"), money("2.50"), money("10.00"),
                  Decimal(), QStringLiteral("N1")}};
    inv.summaries = {{money("10"), {}, money("163.64"), money("16.36")},
                     {Decimal(), QStringLiteral("N1"), money("10.00"), Decimal()}};
    inv.total = money("190.00");
    inv.paymentAmount = inv.total;
    inv.paymentMethod = QStringLiteral("MP08");
    return inv;
}

QString firstErrorText(const QByteArray& xml) {
    const auto error = schema().firstError(xml);
    // Joins the failing element's name and the schema's message, so a failed check shows where the
    // error is. It gives an empty string when the document validates.
    return error ? error->element + QStringLiteral(": ") + error->message : QString();
}

// The invoices the program writes validate against the official schema.
TEST(FatturaPA, WhatIsWrittenValidatesAgainstTheOfficialSchema) {
    // Checked first, so a schema that fails to load is reported as its own failure.
    ASSERT_EQ(schema().loadError(), QString());
    const struct {
        const char* name;
        // Changes the fresh customer and invoice of a case into the shape that case describes.
        std::function<void(Customer&, Invoice&)> shape;
    } cases[] = {
        {"a stay with the tourist tax", [](Customer&, Invoice&) {}},
        {"a person with a PEC address only",
         [](Customer& c, Invoice&) {
             // Turns the company into a private person with no VAT number or business name. The
             // person has a 16-character tax code, a first name and a surname, and is reached by
             // PEC instead of a delivery code.
             c.vatNumber.clear();
             c.name.clear();
             c.taxCode = QStringLiteral("RSSMRA80A01A390X");
             c.firstName = QStringLiteral("Mario");
             c.surname = QStringLiteral("Rossi");
             c.deliveryCode.clear();
             c.pec = QStringLiteral("mario.rossi@pec.it");
         }},
        {"a deferred invoice of three service notes with the stamp",
         [](Customer&, Invoice& inv) {
             inv.documentType = QStringLiteral("TD24");
             inv.gathered = {{QStringLiteral("O1/3"), QDate(2026, 12, 1)},
                             {QStringLiteral("O1/4"), QDate(2026, 12, 5)},
                             {QStringLiteral("O1/7"), QDate(2026, 12, 9)}};
             inv.stamp = true;
         }},
        {"a credit note",
         [](Customer&, Invoice& inv) { inv.documentType = QStringLiteral("TD04"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Customer customer = company();
        Invoice invoice = stay();
        // Each case must pass twice: the customer must not be refused, and the written XML must
        // validate.
        c.shape(customer, invoice);
        EXPECT_EQ(customerRefusal(customer), QString());
        EXPECT_EQ(firstErrorText(write(sender(), customer, invoice)), QString());
    }
}

// The amounts are written exactly as the document holds them, with a dot and
// two decimals; a wrong postcode is caught by the schema on its element.
TEST(FatturaPA, AmountsAreExactAndTheSchemaNamesTheFieldInError) {
    const QByteArray xml = write(sender(), company(), stay());
    QXmlStreamReader reader(xml);
    QStringList totals;
    // Walks the whole document and collects the three amount elements in the order they are
    // written. That order puts the document total first, then each summary's taxable amount and
    // tax.
    while (reader.readNextStartElement() || !reader.atEnd()) {
        if (reader.isStartElement() && (reader.name() == QLatin1String("ImponibileImporto") ||
                                        reader.name() == QLatin1String("Imposta") ||
                                        reader.name() == QLatin1String("ImportoTotaleDocumento"))) {
            totals << reader.name().toString() + QLatin1Char('=') + reader.readElementText();
        } else {
            reader.readNext();
        }
    }
    // The N1 summary holds an empty Decimal for its tax, yet the writer prints it as 0.00.
    EXPECT_EQ(totals, (QStringList{"ImportoTotaleDocumento=190.00", "ImponibileImporto=163.64",
                                   "Imposta=16.36", "ImponibileImporto=10.00", "Imposta=0.00"}));
    Customer wrong = company();
    // A four-digit postcode breaks the schema's pattern for CAP, and the validator must name that
    // element.
    wrong.address.postcode = QStringLiteral("5012");
    const auto error = schema().firstError(write(sender(), wrong, stay()));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->element, QStringLiteral("CAP"));
}

TEST(FatturaPA, RefusalsStampAndFileName) {
    const struct {
        const char* name;
        std::function<void(Customer&)> spoil;
        const char* refusal;
    } cases[] = {
        {"no VAT number nor tax code", [](Customer& c) { c.vatNumber.clear(); },
         "Il cliente non ha né partita IVA né codice fiscale"},
        {"no delivery code nor PEC", [](Customer& c) { c.deliveryCode.clear(); },
         "Il cliente non ha né il codice destinatario né l'indirizzo PEC"},
        {"no address", [](Customer& c) { c.address.street.clear(); },
         "Il cliente non ha l'indirizzo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Customer customer = company();
        c.spoil(customer);
        EXPECT_EQ(customerRefusal(customer), QString::fromUtf8(c.refusal));
    }
    // The boundary lies between 77.47 and 77.48, summed over the summaries that have a nature
    // code: 40.00 + 37.48 = 77.48 is enough for the stamp. A taxed summary of 500.00 does not make
    // the stamp due.
    EXPECT_FALSE(stampDue({{Decimal(), QStringLiteral("N1"), money("77.47"), Decimal()}}));
    EXPECT_TRUE(stampDue({{Decimal(), QStringLiteral("N1"), money("40.00"), Decimal()},
                          {Decimal(), QStringLiteral("N4"), money("37.48"), Decimal()}}));
    EXPECT_FALSE(stampDue({{money("10"), {}, money("500.00"), money("50.00")}}));
    // The name is built as "IT", then the sender's VAT number, an underscore, the invoice
    // progressive and ".xml".
    EXPECT_EQ(fileName(sender(), stay()), QStringLiteral("IT01234567890_00001.xml"));
}

} // namespace
} // namespace velmora::fatturapa
