#pragma once

#include "documents/fiscal_exchange.h"
#include "documents/fiscal_store.h"

#include <QString>
#include <functional>
#include <optional>

namespace velmora {

class Database;
class Dialogs;
class ProcessLauncher;

// Sends a stored receipt to the fiscal register through its driver program:
// the exchange file, the driver started apart, a bounded wait for its answer
// and the fiscal number stored. A receipt handed to the driver is recorded as
// in flight until its answer is stored or refused, so that it is never sent
// again before its outcome is known; the exchange files are fixed, so one
// workstation sends one receipt at a time.
class FiscalPrinter {
public:
    enum class Result {
        Printed,    // the fiscal number is stored
        NotPrinted, // refused before the driver, or the register said no
        InFlight,   // no answer: the operator checks the register before it goes again
    };
    struct Timing {
        int answerTimeoutMs = 60000;
        int pollMs = 250;
    };

    FiscalPrinter(Database& db, Dialogs& dialogs, ProcessLauncher* launcher,
                  QString workstation = thisWorkstation());

    // This machine and its exchange folder: whose files an in-flight receipt has.
    static QString thisWorkstation();
    // The register's settings; nothing when the shop keeps no device settings.
    static std::optional<fiscal::Settings> loadSettings(Database& db, Dialogs& dialogs);
    // Whether the register is offered at all: its driver file is on disk.
    static bool driverFileExists(const fiscal::Settings& settings);

    void setTiming(Timing timing) { timing_ = timing; }
    // The fiscal menu's article: its line sells as one amount.
    void setFixedMenuCode(const QString& code) { fixedMenuCode_ = code; }
    // Called once the answer was read and before it is stored (the stress
    // program makes the program "crash" there).
    std::function<void()> beforeStoring;

    // Sends the saved receipt. First settles receipts left in flight: an
    // answer that arrived is stored; this receipt, still unanswered, is sent
    // again only after the operator checked the register (`saidNotPrinted`:
    // the operator has just said, through settle(), that it was not printed).
    Result send(const QString& reference, const fiscal::Settings& settings,
                bool saidNotPrinted = false);

    // The answers arrived for this workstation's receipts in flight are
    // stored (the operator is told); the receipts still in flight are returned.
    QList<fiscal::InFlight> settleArrived();
    // Before a receipt in flight is changed or sent: its answer when it
    // arrived, otherwise the operator says whether the register printed it
    // (and its number). InFlight when it is still unknown. NotPrinted by the
    // operator's word leaves the receipt in flight until it is sent again.
    std::optional<Result> settle(const QString& reference);
    // At start-up: settles what it can and tells about the rest.
    void tellInFlight();

    const QString& lastNumber() const { return lastNumber_; }

private:
    enum class Answer { None, Stored, Refused, Unclear };
    Answer applyAnswer(const fiscal::InFlight& record, bool fromWait);
    Result run(const QString& reference, const fiscal::Settings& settings);
    QString describe(const fiscal::InFlight& record) const;
    void tellStored(const fiscal::InFlight& record);
    void refuse(const QString& message);
    void forgetExchangeFile();

    Database& db_;
    Dialogs& dialogs_;
    ProcessLauncher* launcher_;
    QString workstation_;
    QString fixedMenuCode_;
    Timing timing_;
    QString lastNumber_;
    QString unclearAnswer_; // the last answer that was neither yes nor no
};

} // namespace velmora
