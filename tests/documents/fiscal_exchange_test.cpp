/*
 * Tests the pure functions that turn a saved sales document into the text exchange file for the
 * fiscal register, and that read the register's reply. Each sale line, text line, discount and
 * payment becomes one record. build puts these in order after the port, connection and third
 * setting, and refuses receipts the register would total wrongly. fileBytes encodes the records
 * for the file, and readResponse sorts the reply into accepted, refused, unclear or incomplete.
 * The settings check stops at the first failing setting.
 */
#include "documents/fiscal_exchange.h"

#include <gtest/gtest.h>

namespace velmora::fiscal {
namespace {

Decimal money(const char* text) {
    return *Decimal::parse(QLatin1String(text));
}

// Every line gets the same number, code and VAT code 10. Department 1 and non-flat-rate are the
// defaults.
SaleLine line(const char* description, const char* quantity, const char* price,
              const char* department = "1", bool flatRate = false) {
    SaleLine l;
    l.number = 1;
    l.code = QStringLiteral("ART");
    l.description = QString::fromUtf8(description);
    l.quantity = money(quantity);
    l.price = money(price);
    l.vatCode = QStringLiteral("10");
    l.department = QLatin1String(department);
    l.flatRate = flatRate;
    return l;
}

Settings settings() {
    Settings s;
    s.port = QStringLiteral("1");
    s.connection = QStringLiteral("9600,N,8,1");
    s.driverFile = QStringLiteral("c:\\norva2000\\printf.drv");
    return s;
}

// Each record is "=R", then the trimmed department, "/$", the amount in cents, and in parentheses
// the quantity, " x " and the description.
TEST(FiscalExchange, SaleRecords) {
    const struct {
        SaleLine line;
        const char* record;
    } cases[] = {
        // The amount keeps at least three digits of cents.
        {line("COFFEE", "1", "0.90", "2"), "=R2/$090/(1 x COFFEE)"},
        {line("WATER", "2", "1.20"), "=R1/$240/(2 x WATER)"},
        // A flat-rate line sells once whatever its quantity says.
        {line("MENU", "3", "5.00", "1", true), "=R1/$500/(3 x MENU)"},
        // Cut to 30 characters after the quantity.
        {line("SPAGHETTI ALLA CARBONARA CON GUANCIALE", "12", "9.50"),
         "=R1/$11400/(12 x SPAGHETTI ALLA CARBONARA )"},
        {line("TAGLIATA", "1", "18.00", " 3 "), "=R3/$1800/(1 x TAGLIATA)"},
        // Whole cents, rounded: 3 × 9,6667 is 29,0001.
        {line("PRIMI PIATTI", "3", "9.6667"), "=R1/$2900/(3 x PRIMI PIATTI)"},
        {line("PESCE AL KG", "0.35", "40.00"), "=R1/$1400/( x PESCE AL KG)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(saleRecord(c.line), QLatin1String(c.record)) << c.record;
    }
}

// The register's quantity is its own form, unlike the screens': whole,
// rounded half away from zero, never grouped, nothing at all for zero.
TEST(FiscalExchange, RegisterQuantityText) {
    const struct {
        const char* quantity;
        const char* text;
    } cases[] = {
        {"0", ""},    {"0.4", ""},    {"0.5", "1"}, {"1", "1"},       {"2.5", "3"},
        {"12", "12"}, {"-1.5", "-2"}, {"-0.2", ""}, {"1234", "1234"}, {"1234.5", "1235"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(registerQuantityText(money(c.quantity)), QLatin1String(c.text)) << c.quantity;
    }
}

TEST(FiscalExchange, TextDiscountAndPaymentRecords) {
    // A text record is "=\"/?A/(" with the text as given, leading and double spaces kept, then
    // ")".
    EXPECT_EQ(textRecord(QStringLiteral(" Coperti:  4")), QStringLiteral("=\"/?A/( Coperti:  4)"));
    EXPECT_EQ(discountRecord(money("2.50")), QStringLiteral("=V/*250"));
    // A discount is written in cents without the sale records' three-digit padding, so 0.05 gives
    // 05.
    EXPECT_EQ(discountRecord(money("0.05")), QStringLiteral("=V/*05"));
    EXPECT_EQ(referenceText(QStringLiteral("R1"), 37), QStringLiteral("Ns riferim. R1 37"));
    const struct {
        const char* type;
        const char* key;
    } keys[] = {{"C", "T1"},  {"R", "T2"}, {"A", "T3"}, {"P", "T4"}, {"T", "T5"},
                {"O", "T12"}, {"B", ""},   {"", ""},    {"CC", ""}};
    for (const auto& k : keys) {
        EXPECT_EQ(paymentKey(QLatin1String(k.type)), QLatin1String(k.key)) << k.type;
    }
}

TEST(FiscalExchange, SettingsChecksFirstFailureWins) {
    const QString driverMissing = QStringLiteral(
        "Il file driver di stampa scontrino non è impostato in System Manager-> Personalizza "
        "vendita banchi");
    const QString badPort = QStringLiteral("Il Valore della porta com impostata  in System "
                                           "Manager-> Personalizza vendita banchi non è valida ");
    const QString badConnection =
        QStringLiteral("Il valore della stringa connessione impostato in System Manager-> "
                       "Personalizza vendita banchi non è valido");
    const QString badPayment =
        QStringLiteral("Il Tipo di pagamento impostato per il documento non è valido: ");
    const struct {
        const char* driverFile;
        const char* port;
        const char* connection;
        const char* key;
        QString message;
    } cases[] = {
        {"", "0", "", "", driverMissing},
        {"printf.drv", "0", "", "", badPort},
        {"printf.drv", "COM", "9600", "T1", badPort},
        {"printf.drv", "", "9600", "T1", badPort},
        {"printf.drv", "1", "96", "T1", badConnection},
        {"printf.drv", "1", "960", "", badPayment},
        {"printf.drv", "2", "960", "T1", QString()},
    };
    for (const auto& c : cases) {
        Settings s;
        s.driverFile = QLatin1String(c.driverFile);
        s.port = QLatin1String(c.port);
        s.connection = QLatin1String(c.connection);
        EXPECT_EQ(settingsRefusal(s, QLatin1String(c.key)), c.message)
            << c.driverFile << "/" << c.port << "/" << c.connection << "/" << c.key;
    }
}

// Worked total: 2 × 1.20 + 0.90 − 0.30 = 3.00. Heading 1 is left empty, and the line coded "."
// carries a description and sells nothing.
Receipt dinner() {
    Receipt r;
    r.reference = QStringLiteral("2026R100000037");
    r.type = QStringLiteral("R1");
    r.number = 37;
    r.covers = 4;
    r.headings[0] = QStringLiteral("ROSSI MARIO");
    r.headings[2] = QStringLiteral("TRENTO");
    SaleLine water = line("WATER", "2", "1.20");
    water.number = 1;
    SaleLine note; // a description line sells nothing
    note.number = 2;
    note.code = QStringLiteral(".");
    note.description = QStringLiteral("SERVIZIO AL TAVOLO");
    SaleLine coffee = line("COFFEE", "1", "0.90", "2");
    coffee.number = 3;
    r.lines = {water, note, coffee};
    r.discount = money("0.30");
    r.paymentType = QStringLiteral("C");
    r.total = money("3.00");
    return r;
}

TEST(FiscalExchange, TheWholeFileInOrder) {
    Settings s = settings();
    s.third = QStringLiteral("X1");
    const Exchange e = build(s, dinner());
    ASSERT_EQ(e.refusal, QString());
    // The order is the port, connection and third setting first. Then come =K and =C1, the
    // reference text, the covers text and the non-empty headings. Next are the selling lines, with
    // the note skipped, then =S, the discount and the payment key for cash. No record comes from
    // the empty heading 1.
    EXPECT_EQ(
        e.records,
        (QStringList{
            QStringLiteral("1"), QStringLiteral("9600,N,8,1"), QStringLiteral("X1"),
            QStringLiteral("=K"), QStringLiteral("=C1"),
            QStringLiteral("=\"/?A/(Ns riferim. R1 37)"), QStringLiteral("=\"/?A/( Coperti:  4)"),
            QStringLiteral("=\"/?A/(ROSSI MARIO)"), QStringLiteral("=\"/?A/(TRENTO)"),
            QStringLiteral("=R1/$240/(2 x WATER)"), QStringLiteral("=R2/$090/(1 x COFFEE)"),
            QStringLiteral("=S"), QStringLiteral("=V/*30"), QStringLiteral("=T1")}));
    // 2.40 + 0.90 − 0.30 = 3.00, counted as 300 cents.
    EXPECT_EQ(e.printedCents, 300);
}

TEST(FiscalExchange, HotelReceiptsCarryTheirReferenceAndCoversSell) {
    Receipt r = dinner();
    r.reference = QStringLiteral("2026R200000004");
    r.type = QStringLiteral("R2");
    r.riferimento = QStringLiteral("CAMERA 12 BIANCHI");
    r.discount = Decimal();
    r.total = money("3.30");
    const Exchange hotel = build(settings(), r);
    ASSERT_EQ(hotel.refusal, QString());
    // This R2 receipt prints its riferimento as a text line and prints no covers line, although
    // dinner sets 4 covers. With no discount, no =V record is written. The total is 2.40 + 0.90 =
    // 3.30.
    EXPECT_TRUE(hotel.records.contains(QStringLiteral("=\"/?A/(CAMERA 12 BIANCHI)")));
    EXPECT_FALSE(hotel.records.join(QLatin1Char('\n')).contains(QLatin1String("Coperti")));
    EXPECT_EQ(hotel.records.last(), QStringLiteral("=T1"));
    EXPECT_FALSE(hotel.records.contains(QStringLiteral("=V/*00")));

    // The cover charge is part of the document's total: it sells in the
    // department of the document's first VAT code.
    Receipt covered = dinner();
    covered.coverTotal = money("8.00");
    covered.coverVatCode = QStringLiteral("10");
    covered.coverDepartment = QStringLiteral("1");
    covered.total = money("11.00");
    const Exchange withCovers = build(settings(), covered);
    ASSERT_EQ(withCovers.refusal, QString());
    // The cover charge sells as a line of its own with the cover count as quantity: 8.00 is
    // written as 800 cents in department 1.
    EXPECT_TRUE(withCovers.records.contains(QStringLiteral("=R1/$800/(4 x COPERTO)")));
    // 3.00 from the dinner plus 8.00 of covers gives 11.00, that is 1100 cents.
    EXPECT_EQ(withCovers.printedCents, 1100);
}

TEST(FiscalExchange, ReceiptsTheRegisterWouldTotalWronglyAreRefused) {
    Receipt noDepartment = dinner();
    // With no department of its own, the line's VAT code 22 must give the department. The refusal
    // names the line's number, description and code.
    noDepartment.lines[2].department.clear();
    noDepartment.lines[2].vatCode = QStringLiteral("22");
    Exchange e = build(settings(), noDepartment);
    EXPECT_TRUE(e.refusal.contains(QLatin1String("La riga 3 (COFFEE) ha il codice IVA 22")))
        << e.refusal.toStdString();
    // A refused receipt produces no records at all, so nothing partial can be written.
    EXPECT_TRUE(e.records.isEmpty());

    Receipt coversWithoutDepartment = dinner();
    coversWithoutDepartment.coverTotal = money("8.00");
    coversWithoutDepartment.coverVatCode = QStringLiteral("05");
    coversWithoutDepartment.total = money("11.00");
    e = build(settings(), coversWithoutDepartment);
    EXPECT_TRUE(e.refusal.startsWith(QLatin1String("Il codice IVA 05 dei coperti")))
        << e.refusal.toStdString();

    Receipt differs = dinner();
    differs.total = money("3.10");
    e = build(settings(), differs);
    // The printed sum is 3.00 and the document's total is 3.10. Both appear in the refusal with a
    // decimal comma.
    EXPECT_EQ(e.refusal, QStringLiteral("Il totale dello scontrino (3,00) non corrisponde a quello "
                                        "del documento (3,10). Scontrino non inviato."));

    Receipt negative = dinner();
    negative.lines[0].price = money("-1.20");
    e = build(settings(), negative);
    EXPECT_TRUE(e.refusal.contains(QLatin1String("importo negativo"))) << e.refusal.toStdString();

    Receipt unknownPayment = dinner();
    unknownPayment.paymentType = QStringLiteral("B");
    e = build(settings(), unknownPayment);
    EXPECT_EQ(e.refusal,
              QStringLiteral("Il Tipo di pagamento impostato per il documento non è valido: "));

    Receipt empty = dinner();
    // Only the "." note is left, and it sells nothing, so there is nothing for the register to
    // print.
    empty.lines = {empty.lines[1]};
    empty.discount = Decimal();
    e = build(settings(), empty);
    EXPECT_EQ(e.refusal, QStringLiteral("Il documento non ha righe da stampare sul registratore."));
}

TEST(FiscalExchange, FileBytesAreWindowsLinesInTheWesternCodePage) {
    // Each record ends in CR LF. È becomes the single byte C8, and the euro sign is written as a
    // question mark.
    EXPECT_EQ(fileBytes({QStringLiteral("=K"), QString::fromUtf8("=\"/?A/(CAFFÈ €)")}),
              QByteArray("=K\r\n=\"/?A/(CAFF\xC8 ?)\r\n"));
}

TEST(FiscalExchange, Responses) {
    // Accepted: OK and a number of 1 or more. Refused: a plain other word.
    // Anything else is unclear: whether the register printed is not known.
    enum Verdict { Incomplete, Accepted, Refused, Unclear };
    const struct {
        QByteArray bytes;
        Verdict verdict;
        const char* number;
    } cases[] = {
        {"12\r\nOK\r\n", Accepted, "12"},
        {"12\nOK", Accepted, "12"},
        {"\xEF\xBB\xBF\r\n12\r\n\r\nOK\r\n\r\n", Accepted, "12"}, // a mark and blank lines
        {"  7 \r\n OK \r\n", Accepted, "7"},
        {"12\r\nOK\r\nOK\r\n", Accepted, "12"}, // a third line changes nothing
        {"12\r\nOK\r\nFINE\r\n", Accepted, "12"},
        {"00012\r\nOK\r\n", Accepted, "00012"},
        {"12345678901234567890\r\nOK\r\n", Accepted, "12345678901234567890"},
        {"00012345678901234567890\r\nOK\r\n", Accepted, "12345678901234567890"},
        {"12\r\nKO\r\n", Refused, "12"},
        {"0\r\nKO\r\n", Refused, "0"},
        {"0\r\nERRORE CARTA\r\n", Refused, "0"},
        {"OK\r\n12\r\n", Unclear, "OK"}, // the lines swapped
        {"0\r\nOK\r\n", Unclear, "0"},
        {"abc\r\nOK\r\n", Unclear, "abc"},
        {"-3\r\nOK\r\n", Unclear, "-3"},
        {"12\r\nok\r\n", Unclear, "12"},
        {"12\r\n34\r\n", Unclear, "12"},
        {"123456789012345678901\r\nOK\r\n", Unclear, "123456789012345678901"},
        {"12\r\n", Incomplete, ""}, // half written
        {"", Incomplete, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        const Response r = readResponse(c.bytes);
        EXPECT_EQ(r.complete, c.verdict != Incomplete);
        EXPECT_EQ(r.accepted, c.verdict == Accepted);
        EXPECT_EQ(r.refused, c.verdict == Refused);
        EXPECT_EQ(r.unclear(), c.verdict == Unclear);
        EXPECT_EQ(r.number, QLatin1String(c.number));
    }
}

} // namespace
} // namespace velmora::fiscal
