/*
 * Extends the documents' test data with a fiscal register. The constructor writes the register's
 * shop settings and a BANCHI row that points at a driver file in a private home. It also maps VAT
 * codes 10 and 22 to departments and plugs in the real process launcher, so the fake driver
 * program actually runs. Tests pick the driver's behaviour through a mode string, save a two-line
 * receipt and build a FiscalPrinter. They then read the driver's journal, the exchange output and
 * the database to see what happened. Because the driver runs as a separate process, eventually
 * polls for effects that arrive after the program stopped waiting.
 */
#pragma once

#include "documents/document_fixture.h"
#include "documents/fiscal_printer.h"
#include "frame/paths.h"
#include "frame/process_launcher.h"
#include "frame/settings_store.h"
#include "support/test_database.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <functional>

namespace velmora::test {

// The documents' data with a fiscal register: its settings, departments for
// the VAT codes 10 and 22, and the fake driver (a program of the tests that
// keeps a journal of what it printed) in the exchange folder of a private home.
class FiscalData : public DocumentData {
public:
    // Passed as-is to every FiscalPrinter this fixture creates.
    static constexpr const char* kWorkstation = "CASSA1|test";

    FiscalData() {
        driverFile = homeDir.write(QStringLiteral("printf.drv"), "driver");
        journal = homeDir.path() + QStringLiteral("/journal.txt");
        // Created up front, so the exchange files under the shared directory have a folder to go
        // in.
        QDir().mkpath(paths::sharedDir());
        SettingsStore shop(db(), dialogs);
        // The V1 suffix of these settings matches the code of the BANCHI row inserted below.
        shop.WriteShopSetting(QStringLiteral("PRINTF_COM_V1"), QStringLiteral("1"), {});
        shop.WriteShopSetting(QStringLiteral("PRINTF_STR_V1"), QStringLiteral("9600,N,8,1"), {});
        shop.WriteShopSetting(QStringLiteral("DATAIN_ECR"), QStringLiteral("01/01/2026"), {});
        // Starts every test with the driver in mode "ok". A test that wants other behaviour calls
        // driverMode again.
        driverMode(QStringLiteral("ok"));
        db().insertRecord(QStringLiteral("BANCHI"),
                          {{QStringLiteral("Codice"), QStringLiteral("V1")},
                           {QStringLiteral("FileDriver"), driverFile}});
        department("10", "1");
        department("22", "2");
        run.launcher = &launcher;
    }

    void department(const char* vat, const char* department) {
        db().updateRecords(QStringLiteral("Codiva"),
                           {{QStringLiteral("Codice"), QLatin1String(vat)}},
                           {{QStringLiteral("RIFECR"), QLatin1String(department)}});
    }
    QString command(const QString& mode, const QString& extra = {}) const {
        // The extra text is appended with no separator, so it must begin with its own space.
        return QStringLiteral(FAKE_FISCAL_DRIVER) + QStringLiteral(" --mode=") + mode +
               QStringLiteral(" --journal=") + journal + extra;
    }
    // RISTO_DRIVER as the editor reads it.
    void driverMode(const QString& mode, const QString& extra = {}) {
        SettingsStore(db(), dialogs)
            .WriteShopSetting(QStringLiteral("RISTO_DRIVER"), command(mode, extra), {});
    }
    fiscal::Settings settings(const QString& mode, const QString& extra = {}) {
        // Loads the settings as the program would, then swaps in a driver command with the chosen
        // mode. Loading is expected to succeed, since the optional is dereferenced directly.
        fiscal::Settings s = *FiscalPrinter::loadSettings(db(), dialogs);
        s.driverCommand = command(mode, extra);
        return s;
    }
    std::unique_ptr<FiscalPrinter> printer(int timeoutMs = 15000) {
        auto p =
            std::make_unique<FiscalPrinter>(db(), dialogs, &launcher, QLatin1String(kWorkstation));
        p->setTiming({timeoutMs, 20});
        return p;
    }

    // A saved receipt: 2 CARB at 9,50 (VAT 10) and a CHIA at 24,00 (VAT 22),
    // paid in cash: 43,00.
    QString receipt(int number) {
        const QString ref =
            documents::reference(QStringLiteral("2026"), QStringLiteral("R1"), number);
        db().insertRecord(QStringLiteral("TABFAT01"),
                          {{QStringLiteral("tipdoc"), QStringLiteral("R1")},
                           {QStringLiteral("anndoc"), QStringLiteral("2026")},
                           {QStringLiteral("numdoc"), number},
                           {QStringLiteral("datdoc"), db().dialect().date(QDate(2026, 12, 12))},
                           {QStringLiteral("rifdoc"), ref},
                           {QStringLiteral("codpag"), QStringLiteral("CONT")},
                           {QStringLiteral("colli"), 2},
                           {QStringLiteral("codiva1"), QStringLiteral("10")},
                           {QStringLiteral("totaledoc"), money("43.00").toVariant()}});
        int row = 0;
        for (const auto& [code, quantity, price, vat] :
             {std::tuple{"CARB", "2", "9.50", "10"}, std::tuple{"CHIA", "1", "24.00", "22"}}) {
            db().insertRecord(QStringLiteral("TABFAT02"),
                              {{QStringLiteral("tipdoc"), QStringLiteral("R1")},
                               {QStringLiteral("anndoc"), QStringLiteral("2026")},
                               {QStringLiteral("numdoc"), number},
                               {QStringLiteral("numrig"), ++row},
                               {QStringLiteral("codart"), QLatin1String(code)},
                               {QStringLiteral("desart"), QLatin1String(code)},
                               {QStringLiteral("quanti"), money(quantity).toVariant()},
                               {QStringLiteral("vnetto"), money(price).toVariant()},
                               {QStringLiteral("aliva"), QLatin1String(vat)},
                               {QStringLiteral("rifdoc"), ref}});
        }
        return ref;
    }

    QStringList journalLines(const char* kind) const {
        QFile file(journal);
        QStringList out;
        if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            // Keeps only the journal lines that start with the given prefix. A journal the driver
            // never wrote gives an empty list.
            for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
                if (line.startsWith(QLatin1String(kind))) {
                    out << line;
                }
            }
        }
        return out;
    }
    QStringList printed() const { return journalLines("STAMPATO|"); }
    QStringList malformed() const { return journalLines("ERRORE|"); }
    QString receiptNumber(const QString& ref) {
        // The register's receipt number stored on the document header, trimmed of padding.
        return value(QStringLiteral("SELECT vsord FROM tabfat01 WHERE rifdoc = ?"), {ref})
            .trimmed();
    }
    bool inFlight(const QString& ref) { return fiscal::inFlight(db(), ref).has_value(); }
    static QByteArray fileText(const QString& path) {
        QFile file(path);
        // A missing or unreadable file reads as empty, so digest then hashes the empty content.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static QString digest(const QString& path) {
        return QString::fromLatin1(
            QCryptographicHash::hash(fileText(path), QCryptographicHash::Sha256).toHex());
    }
    // Waits (at most 20 seconds) for what the driver does after the program stopped waiting.
    static bool eventually(const std::function<bool()>& condition) {
        // Polls every 20 ms and gives up after 20 seconds, returning false when the condition
        // never held.
        QDeadlineTimer deadline(20000);
        while (!condition()) {
            if (deadline.hasExpired()) {
                return false;
            }
            QThread::msleep(20);
        }
        return true;
    }
    bool answered() const {
        // True once the exchange output holds both reply lines, whatever the verdict.
        return fiscal::readResponse(fileText(paths::exchangeOutput())).complete;
    }

    TestHome homeDir;
    SystemProcessLauncher launcher;
    QString driverFile;
    QString journal;
};

} // namespace velmora::test
