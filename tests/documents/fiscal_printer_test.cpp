/*
 * Tests FiscalPrinter::send and tellInFlight end to end against the FiscalData fixture. The
 * fixture supplies a database holding receipts, a driver run in a chosen mode, and a dialog
 * recorder whose texts, questions, prompts and waits each test takes and checks. A send ends one
 * of three ways: Printed, with the number stored and the exchange file removed; NotPrinted, with
 * nothing left behind; or InFlight, with a record naming the workstation and the exchange file's
 * digest. An in-flight receipt is settled later in one of three ways: by reading a late answer, by
 * asking the cashier, or at start-up through tellInFlight. While one receipt from this workstation
 * is in flight, a second one is refused.
 */
#include "documents/fiscal_fixture.h"

#include <stdexcept>

namespace velmora {
namespace {

using Result = FiscalPrinter::Result;

class FiscalPrinting : public ::testing::Test {
protected:
    // Builds the expected message for a receipt whose answer never came. It holds the receipt's
    // name, then how the wait ended (a time or a cancellation, passed with its own leading space),
    // then a hint that names the receipt again. For example, noAnswer("R1 num. 1", " dopo 2
    // secondi.") gives the whole text that one unanswered send shows.
    QString noAnswer(const char* name, const char* how) {
        return QStringLiteral("Nessuna risposta dal registratore per lo scontrino ") +
               QLatin1String(name) + QLatin1String(how) +
               QStringLiteral("\nVerificare sul registratore se lo scontrino ") +
               QLatin1String(name) +
               QStringLiteral(" è stato emesso: prima di inviarlo di nuovo il programma ne "
                              "chiederà l'esito.");
    }

    // Built anew for each test, so receipts, in-flight records and recorded dialogs never carry
    // over from one test to the next.
    test::FiscalData data;
};

TEST_F(FiscalPrinting, AReceiptGoesToTheRegisterAndComesBackWithItsNumber) {
    const QString ref = data.receipt(1);
    // Kept in a variable so the later check can read lastNumber from the same printer that sent
    // the receipt.
    auto printer = data.printer();
    // The copy lets the test check what the exchange file held, because the file itself is removed
    // once the answer is stored.
    const QString copy = data.homeDir.path() + QStringLiteral("/read.inp");
    // The driver writes its answer in two goes: it counts once complete.
    EXPECT_EQ(printer->send(ref, data.settings(QStringLiteral("ok"),
                                               QStringLiteral(" --pause=300 --copy=") + copy)),
              Result::Printed);
    EXPECT_EQ(printer->lastNumber(), QStringLiteral("1"));
    EXPECT_EQ(data.receiptNumber(ref), QStringLiteral("1"));
    // Storing the number also sets the document date to the day of printing, which here is today.
    EXPECT_EQ(
        SqlDialect::toDate(
            data.db()
                .selectRow(QStringLiteral("SELECT datdoc FROM tabfat01 WHERE rifdoc = ?"), {ref})
                ->value(0)),
        QDate::currentDate());
    EXPECT_FALSE(data.inFlight(ref));
    // The driver's log holds one line per receipt it printed; a second send must not add another
    // line.
    EXPECT_EQ(data.printed(), QStringList{QStringLiteral("STAMPATO|1|R1 1|4300")});
    EXPECT_EQ(data.malformed(), QStringList());
    // The exchange file, with the guests' names, is gone once the answer is stored.
    EXPECT_FALSE(QFileInfo::exists(paths::exchangeInput()));
    EXPECT_EQ(test::FiscalData::fileText(copy),
              QByteArray("1\r\n9600,N,8,1\r\n=K\r\n=C1\r\n=\"/?A/(Ns riferim. R1 1)\r\n"
                         "=\"/?A/( Coperti:  2)\r\n=R1/$1900/(2 x CARB)\r\n=R2/$2400/(1 x CHIA)\r\n"
                         "=S\r\n=T1\r\n"));
    // A clean print shows exactly one wait and no message.
    EXPECT_EQ(data.dialogs.takeWaits().size(), 1);
    EXPECT_EQ(data.dialogs.takeTexts(), QStringList());

    // Printed once: asked again, nothing goes to the register.
    EXPECT_EQ(printer->send(ref, data.settings(QStringLiteral("ok"))), Result::Printed);
    EXPECT_EQ(data.printed().size(), 1);
}

// A KO answer is a clear refusal: the receipt is settled as not printed, is not left in flight,
// and its exchange file is still removed.
TEST_F(FiscalPrinting, ARegisterThatSaysNoLeavesTheReceiptWithoutNumber) {
    const QString ref = data.receipt(1);
    EXPECT_EQ(data.printer()->send(ref, data.settings(QStringLiteral("ko"))), Result::NotPrinted);
    EXPECT_EQ(data.receiptNumber(ref), QString());
    EXPECT_FALSE(data.inFlight(ref));
    EXPECT_FALSE(QFileInfo::exists(paths::exchangeInput()));
    EXPECT_EQ(data.printed(), QStringList());
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList{QStringLiteral("Il registratore non ha emesso lo scontrino R1 num. 1 "
                                         "(risposta: KO 0). Il documento resta senza numero "
                                         "fiscale.")});
    // Takes the recorded waits, which this test does not check.
    data.dialogs.takeWaits();
}

// Only a plain no means not printed: an answer that says neither yes nor no
// leaves the receipt in flight and the cashier is asked before it goes again;
// a line after the status changes nothing.
TEST_F(FiscalPrinting, AnAnswerNeitherYesNorNoLeavesTheReceiptInFlight) {
    const QString ref = data.receipt(1);
    // In mode zero the driver answers "0 OK", which the printer reads as neither yes nor no.
    EXPECT_EQ(data.printer()->send(ref, data.settings(QStringLiteral("zero"))), Result::InFlight);
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList{QStringLiteral(
                  "La risposta del registratore per lo scontrino R1 num. 1 non è chiara "
                  "(risposta: 0 OK).\nVerificare sul registratore se lo scontrino R1 num. 1 è "
                  "stato emesso: prima di inviarlo di nuovo il programma ne chiederà l'esito.")});
    EXPECT_TRUE(data.inFlight(ref));
    EXPECT_EQ(data.receiptNumber(ref), QString());

    // Sent again only once the cashier says it was not printed.
    data.dialogs.answerAsk(false);
    EXPECT_EQ(data.printer()->send(ref, data.settings(QStringLiteral("extra"))), Result::Printed);
    // answerAsk(false) is the cashier saying the receipt was not printed, so the send goes ahead.
    // The single question quotes the unclear answer kept from the first send.
    const QStringList asked = data.dialogs.takeQuestions();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains(QStringLiteral("la sua risposta non è chiara (risposta: 0 OK).")))
        << asked[0].toStdString();
    EXPECT_EQ(data.receiptNumber(ref), QStringLiteral("1"));
    EXPECT_FALSE(data.inFlight(ref));
    EXPECT_EQ(data.printed().size(), 1);
    data.dialogs.takeWaits();
}

// The exchange file names the guests: it is its owner's alone.
TEST_F(FiscalPrinting, TheExchangeFileIsReadableByItsOwnerOnly) {
    const QString ref = data.receipt(1);
    // In mode never no answer comes, so the exchange file stays on disk and its permissions can be
    // read.
    EXPECT_EQ(data.printer(300)->send(ref, data.settings(QStringLiteral("never"))),
              Result::InFlight);
    const QFileInfo input(paths::exchangeInput());
    ASSERT_TRUE(input.exists());
    // None of the group or other read and write bits may be set.
    EXPECT_EQ(input.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                     QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    EXPECT_TRUE(input.permissions() & QFileDevice::ReadOwner);
    data.dialogs.takeTexts();
    data.dialogs.takeWaits();
}

TEST_F(FiscalPrinting, TheWaitForTheAnswerIsCappedAtAnHour) {
    // Each setting maps to seconds as follows: blank, zero, negative or non-numeric text gives 0;
    // surrounding spaces are trimmed, so " 120 " gives 120; anything above 3600 gives 3600, even a
    // value past the range of an int.
    const struct {
        const char* setting;
        int seconds;
    } cases[] = {{"", 0},
                 {"90", 90},
                 {" 120 ", 120},
                 {"0", 0},
                 {"-5", 0},
                 {"abc", 0},
                 {"3600", 3600},
                 {"3601", 3600},
                 {"2147483", 3600},
                 {"99999999999", 3600},
                 {"123456789012345678901234", 3600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        // A new SettingsStore per case overwrites the setting before loadSettings reads it back.
        SettingsStore(data.db(), data.dialogs)
            .WriteShopSetting(QStringLiteral("RISTO_DRIVER_ATTESA"), QLatin1String(c.setting), {});
        EXPECT_EQ(FiscalPrinter::loadSettings(data.db(), data.dialogs)->waitSeconds, c.seconds);
    }
}

TEST_F(FiscalPrinting, AnUnansweredReceiptStaysInFlight) {
    // Each mode makes the driver fail in its own way. printed counts the log lines it wrote before
    // failing: 1 for half and crash-after, where the register printed even though no answer
    // arrived.
    const struct {
        const char* mode;
        int printed;
    } cases[] = {{"never", 0}, {"half", 1}, {"crash-before", 0}, {"crash-after", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // A fresh fixture per case, since a receipt left in flight by the previous mode would
        // block the next send.
        test::FiscalData fresh;
        const QString ref = fresh.receipt(1);
        EXPECT_EQ(fresh.printer(1500)->send(ref, fresh.settings(QLatin1String(c.mode))),
                  Result::InFlight);
        EXPECT_EQ(fresh.dialogs.takeTexts(),
                  QStringList{noAnswer("R1 num. 1", " dopo 2 secondi.")});
        EXPECT_EQ(fresh.receiptNumber(ref), QString());
        // The in-flight record ties the receipt to this workstation and to the digest of the
        // exchange file, which stays in place.
        const auto record = fiscal::inFlight(fresh.db(), ref);
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ(record->workstation, QLatin1String(test::FiscalData::kWorkstation));
        EXPECT_EQ(record->digest, test::FiscalData::digest(paths::exchangeInput()));
        EXPECT_EQ(fresh.printed().size(), c.printed);
        fresh.dialogs.takeWaits();
    }
}

TEST_F(FiscalPrinting, AfterACrashThatPrintedTheOperatorIsAskedAndNothingPrintsTwice) {
    const QString ref = data.receipt(1);
    EXPECT_EQ(data.printer(1500)->send(ref, data.settings(QStringLiteral("crash-after"))),
              Result::InFlight);
    data.dialogs.takeTexts();
    ASSERT_EQ(data.printed().size(), 1);

    // The operator reads the number off the register's receipt.
    data.dialogs.answerAsk(true);
    data.dialogs.answerPrompt(QStringLiteral("1"));
    EXPECT_EQ(data.printer()->send(ref, data.settings(QStringLiteral("ok"))), Result::Printed);
    const QStringList asked = data.dialogs.takeQuestions();
    // One question is the ask whether it was printed; the other is the prompt for the number.
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[0].contains(
        QStringLiteral("Verificare sul registratore se lo scontrino R1 num. 1 è stato emesso.")))
        << asked[0].toStdString();
    EXPECT_EQ(data.receiptNumber(ref), QStringLiteral("1"));
    EXPECT_FALSE(data.inFlight(ref));
    // The number comes from the operator's answer, so the driver is not run again and the log
    // keeps its single line.
    EXPECT_EQ(data.printed().size(), 1);
    data.dialogs.takeWaits();
}

TEST_F(FiscalPrinting, WhatTheOperatorSaysAboutAReceiptInFlight) {
    // Not printed: it goes again. A number that is no number, or no answer:
    // it stays in flight and nothing is sent.
    const QString ref = data.receipt(1);
    EXPECT_EQ(data.printer(1500)->send(ref, data.settings(QStringLiteral("crash-before"))),
              Result::InFlight);
    data.dialogs.takeTexts();

    // A yes followed by a number that is not a number leaves the receipt in flight and says why.
    data.dialogs.answerAsk(true);
    data.dialogs.answerPrompt(QStringLiteral("abc"));
    EXPECT_EQ(data.printer()->send(ref, data.settings(QStringLiteral("ok"))), Result::InFlight);
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList{QStringLiteral("Numero di scontrino non valido: abc. Lo scontrino resta "
                                         "in attesa di verifica.")});
    data.dialogs.answerAsk(true);
    // A yes whose number prompt is cancelled leaves the receipt in flight, with nothing sent and
    // no message checked.
    data.dialogs.answerPrompt(std::nullopt);
    EXPECT_EQ(data.printer()->send(ref, data.settings(QStringLiteral("ok"))), Result::InFlight);
    EXPECT_TRUE(data.inFlight(ref));
    EXPECT_EQ(data.printed(), QStringList());

    // Only a no lets the send go ahead.
    data.dialogs.answerAsk(false);
    EXPECT_EQ(data.printer()->send(ref, data.settings(QStringLiteral("ok"))), Result::Printed);
    EXPECT_EQ(data.printed().size(), 1);
    EXPECT_EQ(data.receiptNumber(ref), QStringLiteral("1"));
    // Five questions in all: an ask and a prompt in each of the first two rounds and one ask in
    // the last, 2 + 2 + 1.
    EXPECT_EQ(data.dialogs.takeQuestions().size(), 5);
    data.dialogs.takeWaits();
}

TEST_F(FiscalPrinting, ALateAnswerIsReadBeforeAnyoneIsAsked) {
    const QString ref = data.receipt(1);
    // The driver's delay outlasts the printer's wait, so send returns InFlight before the answer
    // arrives.
    EXPECT_EQ(data.printer(500)->send(
                  ref, data.settings(QStringLiteral("late"), QStringLiteral(" --delay=2500"))),
              Result::InFlight);
    data.dialogs.takeTexts();
    // Polls until the fixture sees the driver's answer, so the next send can find it.
    ASSERT_TRUE(test::FiscalData::eventually([&] { return data.answered(); }));

    // The late answer is read first: the number is registered and reported, and the driver prints
    // nothing more.
    EXPECT_EQ(data.printer()->send(ref, data.settings(QStringLiteral("ok"))), Result::Printed);
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList{QStringLiteral("Il registratore ha emesso lo scontrino R1 num. 1 con il "
                                         "numero 1: il numero è stato registrato.")});
    EXPECT_EQ(data.receiptNumber(ref), QStringLiteral("1"));
    EXPECT_EQ(data.printed().size(), 1);
    data.dialogs.takeWaits();
}

TEST_F(FiscalPrinting, TheOperatorMayStopWaiting) {
    const QString ref = data.receipt(1);
    // The next wait reports a cancel, so send stops waiting before the driver answers.
    data.dialogs.cancelNextWait();
    EXPECT_EQ(data.printer()->send(
                  ref, data.settings(QStringLiteral("late"), QStringLiteral(" --delay=1000"))),
              Result::InFlight);
    EXPECT_EQ(data.dialogs.takeTexts(), QStringList{noAnswer("R1 num. 1", " (attesa annullata).")});
    EXPECT_TRUE(data.inFlight(ref));
    // The driver still answers afterwards; the receipt stays in flight until a later send or
    // start-up reads that answer.
    EXPECT_TRUE(test::FiscalData::eventually([&] { return data.answered(); }));
    data.dialogs.takeWaits();
}

TEST_F(FiscalPrinting, ACrashBeforeTheNumberIsStoredIsMendedAtStartUp) {
    const QString ref = data.receipt(1);
    auto printer = data.printer();
    // The hook runs after the answer arrives and before the number is stored, so throwing here
    // leaves the answer unstored.
    printer->beforeStoring = [] { throw std::runtime_error("the program stops here"); };
    // The exception passes out of send, and the in-flight record stays behind.
    EXPECT_THROW(printer->send(ref, data.settings(QStringLiteral("ok"))), std::runtime_error);
    EXPECT_EQ(data.receiptNumber(ref), QString());
    EXPECT_TRUE(data.inFlight(ref));

    // tellInFlight finds the answer the driver left, stores its number and reports it.
    data.printer()->tellInFlight();
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList{QStringLiteral("Il registratore ha emesso lo scontrino R1 num. 1 con il "
                                         "numero 1: il numero è stato registrato.")});
    EXPECT_EQ(data.receiptNumber(ref), QStringLiteral("1"));
    EXPECT_FALSE(data.inFlight(ref));
    EXPECT_EQ(data.printed().size(), 1);
    data.dialogs.takeWaits();
}

TEST_F(FiscalPrinting, StartUpNamesTheReceiptsStillInFlight) {
    const QString first = data.receipt(1);
    const QString second = data.receipt(2);
    EXPECT_EQ(data.printer(300)->send(first, data.settings(QStringLiteral("never"))),
              Result::InFlight);
    data.dialogs.takeTexts();
    // A second receipt is marked in flight by hand, as sent from another workstation. Only the
    // part of its workstation before the bar shows in the message.
    fiscal::InFlight other;
    other.reference = second;
    other.workstation = QStringLiteral("CASSA2|c:\\norva2000\\");
    other.sentAt = QDateTime(QDate(2026, 12, 12), QTime(21, 5));
    ASSERT_TRUE(fiscal::markInFlight(data.db(), other));

    data.printer()->tellInFlight();
    const QStringList told = data.dialogs.takeTexts();
    ASSERT_EQ(told.size(), 1);
    // The message is checked only up to the start of the first receipt's line, and then in parts,
    // because that line carries the current date and time.
    EXPECT_TRUE(told[0].startsWith(
        QLatin1String("Scontrini inviati al registratore ancora senza risposta:\n- R1 num. 2, "
                      "inviato il 12/12/2026 alle 21:05 dalla postazione CASSA2\n- R1 num. 1, "
                      "inviato il ")))
        << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(QLatin1String(" da questa postazione\n")));
    data.dialogs.takeWaits();
}

TEST_F(FiscalPrinting, OneReceiptAtATime) {
    const QString first = data.receipt(1);
    const QString second = data.receipt(2);
    EXPECT_EQ(data.printer(300)->send(first, data.settings(QStringLiteral("never"))),
              Result::InFlight);
    data.dialogs.takeTexts();

    // While the first receipt is in flight from this workstation, the second is refused outright
    // and never marked in flight.
    EXPECT_EQ(data.printer()->send(second, data.settings(QStringLiteral("ok"))),
              Result::NotPrinted);
    const QStringList told = data.dialogs.takeTexts();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(QLatin1String(
        "Lo scontrino R1 num. 1 inviato al registratore da questa postazione attende ancora")));
    EXPECT_FALSE(data.inFlight(second));
    EXPECT_EQ(data.printed(), QStringList());
    // The first one's exchange file is left as it was.
    EXPECT_TRUE(test::FiscalData::fileText(paths::exchangeInput()).contains("Ns riferim. R1 1)"));

    // A receipt another workstation sent is settled there.
    fiscal::clearInFlight(data.db(), first);
    fiscal::InFlight other;
    other.reference = second;
    other.workstation = QStringLiteral("CASSA2|c:\\norva2000\\");
    other.sentAt = QDateTime::currentDateTime();
    ASSERT_TRUE(fiscal::markInFlight(data.db(), other));
    // A receipt in flight from another workstation is neither asked about nor sent here; it stays
    // InFlight.
    EXPECT_EQ(data.printer()->send(second, data.settings(QStringLiteral("ok"))), Result::InFlight);
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList{QStringLiteral("Lo scontrino R1 num. 2 è stato inviato al registratore "
                                         "da un'altra postazione (CASSA2) e la risposta non è "
                                         "ancora registrata: verificarlo da quella postazione.")});
    EXPECT_EQ(data.printed(), QStringList());
    data.dialogs.takeWaits();
}

TEST_F(FiscalPrinting, NothingStartsWhenTheReceiptCannotGo) {
    const QString cannot = QStringLiteral("Attenzione ! Impossibile stampare scontrino!");
    // Each case breaks one thing the send checks before starting. Each must end NotPrinted with a
    // single message whose title matches and whose text starts as given.
    const struct {
        const char* name;
        std::function<void(test::FiscalData&, fiscal::Settings&)> fault;
        QString title;
        QString message; // the start of it
    } cases[] = {
        {"no driver program",
         [](test::FiscalData&, fiscal::Settings& s) {
             s.driverCommand = QStringLiteral("/nowhere/driver.exe --mode=ok");
         },
         QStringLiteral(" Attenzione !"),
         QStringLiteral(" Il driver per stampa scontrino /nowhere/driver.exe --mode=ok")},
        {"no driver command",
         [](test::FiscalData&, fiscal::Settings& s) { s.driverCommand.clear(); },
         QStringLiteral(" Attenzione !"), QStringLiteral(" Il driver per stampa scontrino ")},
        {"port of letters",
         [](test::FiscalData&, fiscal::Settings& s) { s.port = QStringLiteral("COM"); }, cannot,
         QStringLiteral("Il Valore della porta com impostata")},
        {"short connection",
         [](test::FiscalData&, fiscal::Settings& s) { s.connection = QStringLiteral("96"); },
         cannot, QStringLiteral("Il valore della stringa connessione")},
        {"payment outside the table",
         [](test::FiscalData& d, fiscal::Settings&) {
             d.db().updateRecords(QStringLiteral("Pagamenti"),
                                  {{QStringLiteral("codice"), QStringLiteral("CONT")}},
                                  {{QStringLiteral("TipoPagamento"), QStringLiteral("B")}});
         },
         cannot, QStringLiteral("Il Tipo di pagamento impostato per il documento non è valido: ")},
        {"VAT code without department",
         [](test::FiscalData& d, fiscal::Settings&) { d.department("22", ""); }, cannot,
         QStringLiteral("La riga 2 (CHIA) ha il codice IVA 22, che non ha un reparto")},
        {"exchange folder that cannot be written",
         [](test::FiscalData&, fiscal::Settings&) {
             QDir(paths::sharedDir()).removeRecursively();
             // A plain file at the folder's path, without the trailing separator, keeps the folder
             // from being created.
             QFile blocker(paths::sharedDir().chopped(1));
             ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
         },
         cannot, QStringLiteral("Impossibile scrivere il file di scambio ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FiscalData fresh;
        const QString ref = fresh.receipt(1);
        fiscal::Settings s = fresh.settings(QStringLiteral("ok"));
        c.fault(fresh, s);
        EXPECT_EQ(fresh.printer()->send(ref, s), Result::NotPrinted);
        const auto told = fresh.dialogs.takeMessages();
        ASSERT_EQ(told.size(), 1);
        EXPECT_EQ(told[0].title, c.title);
        EXPECT_TRUE(told[0].text.startsWith(c.message)) << told[0].text.toStdString();
        EXPECT_FALSE(fresh.inFlight(ref));
        EXPECT_FALSE(QFileInfo::exists(paths::exchangeInput()));
        // No wait is shown, so the send stopped before waiting on any driver.
        EXPECT_EQ(fresh.dialogs.takeWaits(), QStringList());
        EXPECT_EQ(fresh.receiptNumber(ref), QString());
    }
}

} // namespace
} // namespace velmora
