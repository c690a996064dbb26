#include "documents/fiscal_printer.h"
#include "frame/settings_store.h"
#include "frame/working_date_screens.h"
#include "support/schema_database.h"

#include <functional>
#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(WorkingDateScreen, ADateThenOkSetsTheDateAndYear) {
    test::SchemaDatabase data;
    data.run.setWorkingDate(QDate(2025, 6, 1));
    WorkingDateScreen screen(data.run);
    screen.setDateText(QStringLiteral("12/12/2026"));
    EXPECT_TRUE(screen.fieldLeft());
    EXPECT_TRUE(screen.ok());
    EXPECT_EQ(data.run.WorkingDate, QStringLiteral("12/12/2026"));
    EXPECT_EQ(data.run.WorkingYear, QStringLiteral("2026"));
    // The parameters are read again: here the currency is missing, and says so.
    EXPECT_EQ(data.dialogs.takeTexts().size(), 1);
}

TEST(WorkingDateScreen, AnInvalidDateKeepsTheOldOne) {
    test::SchemaDatabase data;
    WorkingDateScreen screen(data.run);
    screen.setDateText(QStringLiteral("3102"));
    EXPECT_FALSE(screen.fieldLeft());
    EXPECT_FALSE(screen.okEnabled());
    EXPECT_FALSE(screen.ok());
    EXPECT_EQ(data.run.WorkingDate, QStringLiteral("12/12/2026"));
    screen.setDateText(QStringLiteral("0103"));
    EXPECT_TRUE(screen.fieldLeft());
    EXPECT_EQ(screen.dateText(), QStringLiteral("01/03/2026"));
}

TEST(DayPicker, ClosingHandsBackNothing) {
    test::SchemaDatabase data;
    DayPickerScreen picker(data.run);
    EXPECT_EQ(picker.initialDate(), QDate(2026, 12, 12));
    picker.dayClicked(QDate(2026, 12, 24));
    EXPECT_EQ(data.run.PickedText, QStringLiteral("24/12/2026"));
    picker.close();
    EXPECT_EQ(data.run.PickedText, QString());
}

TEST(ReceiptParameters, AreStoredInTheShopSettings) {
    test::SchemaDatabase data;
    {
        ReceiptParametersScreen screen(data.run);
        EXPECT_EQ(screen.driver, QString());
        data.dialogs.answerFile(QStringLiteral("/opt/cassa/driver.exe"));
        screen.browse();
        screen.fromDate = QStringLiteral("0101");
        screen.dateFieldLeft();
        screen.confirm();
    }
    SettingsStore settings(data.db(), data.dialogs);
    EXPECT_EQ(settings.readShop(QStringLiteral("RISTO_DRIVER")),
              QStringLiteral("/opt/cassa/driver.exe"));
    EXPECT_EQ(settings.readShop(QStringLiteral("DATAIN_ECR")), QStringLiteral("01/01/2026"));
    ReceiptParametersScreen again(data.run);
    EXPECT_EQ(again.fromDate, QStringLiteral("01/01/2026"));
    again.driver.clear();
    again.confirm();
    EXPECT_EQ(settings.readShop(QStringLiteral("RISTO_DRIVER")), QString());
}

// Every setting of the register from the one window, stored where the
// receipts' exchange reads it; the driver file made for the register V1 the
// first time, changed after.
TEST(ReceiptParameters, TheRegisterSettingsReachTheFiscalExchange) {
    test::SchemaDatabase data;
    {
        ReceiptParametersScreen screen(data.run);
        EXPECT_EQ(screen.port, QString());
        EXPECT_EQ(screen.driverFile, QString());
        screen.driver = QStringLiteral("/opt/cassa/driver --porta 2");
        screen.fromDate = QStringLiteral("0101");
        screen.port = QStringLiteral(" 2 ");
        screen.line = QStringLiteral("9600,N,8,1");
        screen.third = QStringLiteral("EPSON");
        data.dialogs.answerFile(QStringLiteral("/opt/cassa/printf.drv"));
        screen.browseDriverFile();
        screen.wait = QStringLiteral("3600");
        ASSERT_TRUE(screen.confirm())
            << data.dialogs.takeTexts().join(QLatin1Char('|')).toStdString();
    }
    auto stored = FiscalPrinter::loadSettings(data.db(), data.dialogs);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->driverCommand, QStringLiteral("/opt/cassa/driver --porta 2"));
    EXPECT_EQ(stored->registerStart, QStringLiteral("01/01/2026"));
    EXPECT_EQ(stored->port, QStringLiteral("2"));
    EXPECT_EQ(stored->connection, QStringLiteral("9600,N,8,1"));
    EXPECT_EQ(stored->third, QStringLiteral("EPSON"));
    EXPECT_EQ(stored->driverFile, QStringLiteral("/opt/cassa/printf.drv"));
    EXPECT_EQ(stored->waitSeconds, 3600);

    ReceiptParametersScreen again(data.run);
    EXPECT_EQ(again.port, QStringLiteral("2"));
    EXPECT_EQ(again.wait, QStringLiteral("3600"));
    EXPECT_EQ(again.driverFile, QStringLiteral("/opt/cassa/printf.drv"));
    again.driverFile = QStringLiteral("/srv/printf2.drv");
    again.wait.clear();
    again.third.clear();
    ASSERT_TRUE(again.confirm());
    stored = FiscalPrinter::loadSettings(data.db(), data.dialogs);
    EXPECT_EQ(stored->driverFile, QStringLiteral("/srv/printf2.drv"));
    EXPECT_EQ(stored->waitSeconds, 0); // the default wait
    EXPECT_EQ(stored->third, QString());
    EXPECT_EQ(data.db().selectValue(QStringLiteral("SELECT count(*) FROM banchi")),
              QStringLiteral("1"));

    // No register at all: everything emptied.
    ReceiptParametersScreen none(data.run);
    none.driverFile.clear();
    none.port.clear();
    none.line.clear();
    ASSERT_TRUE(none.confirm());
    stored = FiscalPrinter::loadSettings(data.db(), data.dialogs);
    EXPECT_EQ(stored->driverFile, QString());
    EXPECT_EQ(stored->port, QString());
    EXPECT_FALSE(FiscalPrinter::driverFileExists(*stored));
}

// A value that is not valid is told, its field is to be corrected, and
// nothing at all is written.
TEST(ReceiptParameters, BadInputWritesNothing) {
    using Field = ReceiptParametersScreen::Field;
    const struct {
        const char* name;
        std::function<void(ReceiptParametersScreen&)> type;
        QString message;
        Field focus;
    } cases[] = {
        {"port not a number", [](auto& s) { s.port = QStringLiteral("COM1"); },
         QStringLiteral("Porta del registratore non valida: indicare il numero della porta COM, "
                        "da 1 a 255."),
         Field::Port},
        {"port zero", [](auto& s) { s.port = QStringLiteral("0"); },
         QStringLiteral("Porta del registratore non valida: indicare il numero della porta COM, "
                        "da 1 a 255."),
         Field::Port},
        {"line parameters too short", [](auto& s) { s.line = QStringLiteral("96"); },
         QStringLiteral("Parametri di linea del registratore non validi: almeno 3 caratteri (per "
                        "esempio 9600,N,8,1)."),
         Field::Line},
        {"driver file without line parameters", [](auto& s) { s.line.clear(); },
         QStringLiteral("Con il file driver del registratore occorre indicare anche la porta e i "
                        "parametri di linea."),
         Field::Line},
        {"driver file without port", [](auto& s) { s.port.clear(); },
         QStringLiteral("Con il file driver del registratore occorre indicare anche la porta e i "
                        "parametri di linea."),
         Field::Port},
        {"wait over an hour", [](auto& s) { s.wait = QStringLiteral("3601"); },
         QStringLiteral("Attesa della risposta del registratore non valida: indicare i secondi, "
                        "da 1 a 3600 (vuoto: 60)."),
         Field::Wait},
        {"wait zero", [](auto& s) { s.wait = QStringLiteral("0"); },
         QStringLiteral("Attesa della risposta del registratore non valida: indicare i secondi, "
                        "da 1 a 3600 (vuoto: 60)."),
         Field::Wait},
        {"wait not a number", [](auto& s) { s.wait = QStringLiteral("un minuto"); },
         QStringLiteral("Attesa della risposta del registratore non valida: indicare i secondi, "
                        "da 1 a 3600 (vuoto: 60)."),
         Field::Wait},
        {"first day not a date", [](auto& s) { s.fromDate = QStringLiteral("31/02"); },
         QStringLiteral("Data di attivazione della stampa sul registratore non valida: 31/02"),
         Field::FromDate},
        {"a line break in the third parameter", [](auto& s) { s.third = QStringLiteral("A\n=K"); },
         QStringLiteral("Il valore contiene caratteri non ammessi (a capo, tabulazioni): "
                        "correggerlo."),
         Field::Third},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::SchemaDatabase data;
        {
            ReceiptParametersScreen start(data.run);
            start.driver = QStringLiteral("driver.exe");
            start.fromDate = QStringLiteral("01/01/2026");
            start.port = QStringLiteral("1");
            start.line = QStringLiteral("9600,N,8,1");
            start.driverFile = QStringLiteral("printf.drv");
            start.wait = QStringLiteral("60");
            ASSERT_TRUE(start.confirm());
        }
        const auto before = FiscalPrinter::loadSettings(data.db(), data.dialogs);
        ReceiptParametersScreen screen(data.run);
        // Good values everywhere else: none of them may be written either.
        screen.driver = QStringLiteral("altro.exe");
        screen.driverFile = QStringLiteral("altro.drv");
        c.type(screen);
        EXPECT_FALSE(screen.confirm());
        const auto messages = data.dialogs.takeMessages();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].text, c.message);
        EXPECT_EQ(messages[0].title, QStringLiteral("Attenzione!"));
        EXPECT_EQ(screen.focus(), c.focus);
        const auto after = FiscalPrinter::loadSettings(data.db(), data.dialogs);
        EXPECT_EQ(after->driverCommand, before->driverCommand);
        EXPECT_EQ(after->driverFile, before->driverFile);
        EXPECT_EQ(after->port, before->port);
        EXPECT_EQ(after->connection, before->connection);
        EXPECT_EQ(after->third, before->third);
        EXPECT_EQ(after->registerStart, before->registerStart);
        EXPECT_EQ(after->waitSeconds, before->waitSeconds);
    }
}

} // namespace
} // namespace velmora
