/*
 * Sends a stored receipt to the fiscal register through an external driver and records the fiscal
 * number it returns. run writes the exchange input file atomically and marks the receipt as in
 * flight in the database, together with a digest of those bytes and this workstation. It then
 * launches the driver detached and polls for its output file. applyAnswer reads that output and
 * stores the number, clears the mark on a refusal, or leaves the receipt in flight. Later calls to
 * send, settle or tellInFlight resolve receipts left in flight, by reading an answer that arrived
 * late or by asking the operator. lastNumber_ and unclearAnswer_ carry applyAnswer's outcome to
 * the messages built afterwards.
 */
#include "documents/fiscal_printer.h"

#include "frame/database.h"
#include "frame/dialogs.h"
#include "frame/paths.h"
#include "frame/process_launcher.h"
#include "frame/settings_store.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QSysInfo>
#include <algorithm>

namespace velmora {

using fiscal::InFlight;

namespace {

const QString kCannotPrint = QStringLiteral("Attenzione ! Impossibile stampare scontrino!");
const QString kWarning = QStringLiteral("Attenzione!");

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The SHA-256 hex digest of the file's bytes ties an answer to the exact file that was sent.
QString digestOf(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// The number must be 1 to 20 digits and above zero, so "000" is refused.
bool digitsOnly(const QString& text) {
    return !text.isEmpty() && text.size() <= 20 &&
           std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); }) &&
           text.toLongLong() >= 1;
}

// Removes a file that may be there; false when it stays.
bool removeIfThere(const QString& path) {
    return !QFileInfo::exists(path) || QFile::remove(path);
}

} // namespace

FiscalPrinter::FiscalPrinter(Database& db, Dialogs& dialogs, ProcessLauncher* launcher,
                             QString workstation)
    : db_(db), dialogs_(dialogs), launcher_(launcher), workstation_(std::move(workstation)) {}

// The host name and the shared directory are joined by '|'. Messages show only the part before '|'
// as the workstation's name.
QString FiscalPrinter::thisWorkstation() {
    return QSysInfo::machineHostName() + QLatin1Char('|') + paths::sharedDir();
}

// When the shop has no register settings at all, the result is nullopt. Every value read is
// trimmed, and the wait goes through waitSecondsOf, so it is already limited to 0..3600.
std::optional<fiscal::Settings> FiscalPrinter::loadSettings(Database& db, Dialogs& dialogs) {
    if (!fiscal::hasShopSettings(db)) {
        return std::nullopt;
    }
    SettingsStore settings(db, dialogs);
    fiscal::Settings s;
    s.port = settings.readShop(QStringLiteral("PRINTF_COM_V1")).trimmed();
    s.connection = settings.readShop(QStringLiteral("PRINTF_STR_V1")).trimmed();
    s.third = settings.readShop(QStringLiteral("PRINTF_NUM_V1")).trimmed();
    s.driverFile = fiscal::driverFile(db);
    s.driverCommand = settings.readShop(QStringLiteral("RISTO_DRIVER")).trimmed();
    s.registerStart = settings.readShop(QStringLiteral("DATAIN_ECR")).trimmed();
    s.waitSeconds = fiscal::waitSecondsOf(settings.readShop(QStringLiteral("RISTO_DRIVER_ATTESA")));
    return s;
}

bool FiscalPrinter::driverFileExists(const fiscal::Settings& settings) {
    return !settings.driverFile.isEmpty() && QFileInfo(paths::map(settings.driverFile)).isFile();
}

// A receipt with a number is named by its type and number, for example "F num. 12". Otherwise it
// falls back to its reference.
QString FiscalPrinter::describe(const InFlight& record) const {
    return record.number > 0
               ? record.type + QStringLiteral(" num. ") + QString::number(record.number)
               : record.reference;
}

void FiscalPrinter::refuse(const QString& message) {
    dialogs_.tell(message, kCannotPrint, MessageIcon::Warning);
}

// Returns None when the answer is incomplete. It also returns None when an input file is still
// there with a different digest, because that answer belongs to another send. When the input file
// is gone, the answer is taken for this record.
FiscalPrinter::Answer FiscalPrinter::applyAnswer(const InFlight& record, bool fromWait) {
    const QByteArray bytes = readAll(paths::exchangeOutput());
    const fiscal::Response response = fiscal::readResponse(bytes);
    if (!response.complete) {
        return Answer::None;
    }
    // The answer belongs to the exchange file that is there, if it still is.
    const QString input = paths::exchangeInput();
    if (QFileInfo::exists(input) && digestOf(readAll(input)) != record.digest) {
        return Answer::None;
    }
    if (response.unclear()) {
        // Neither yes nor no: the receipt stays in flight and the operator says.
        unclearAnswer_ = response.number + QLatin1Char(' ') + response.status;
        return Answer::Unclear;
    }
    // beforeStoring runs only for a definite answer, refused or stored, just before the database
    // is changed.
    if (beforeStoring) {
        beforeStoring();
    }
    if (response.refused) {
        fiscal::clearInFlight(db_, record.reference);
        forgetExchangeFile();
        // A refusal found while waiting is reported here. One found later, through settleArrived
        // or settle, only clears the mark.
        if (fromWait) {
            dialogs_.tell(QStringLiteral("Il registratore non ha emesso lo scontrino ") +
                              describe(record) + QStringLiteral(" (risposta: ") + response.status +
                              QStringLiteral(" ") + response.number +
                              QStringLiteral("). Il documento resta senza numero fiscale."),
                          kWarning, MessageIcon::Warning);
        }
        return Answer::Refused;
    }
    const fiscal::Stored stored =
        fiscal::storeNumber(db_, record.reference, response.number, QDate::currentDate());
    // When the receipt was already numbered, lastNumber_ takes the number held in the database and
    // not the new answer, so messages show what is actually stored.
    lastNumber_ = stored == fiscal::Stored::AlreadyNumbered
                      ? fiscal::receiptNumber(db_, record.reference)
                      : response.number;
    forgetExchangeFile();
    return Answer::Stored;
}

// Only this workstation's receipts are read, since the exchange files are local to it. Stored
// answers are announced, refusals drop silently, and everything else is returned as still pending.
QList<InFlight> FiscalPrinter::settleArrived() {
    QList<InFlight> left;
    for (const InFlight& record : fiscal::inFlightAt(db_, workstation_)) {
        switch (applyAnswer(record, false)) {
        case Answer::Stored:
            tellStored(record);
            break;
        case Answer::Refused:
            break;
        case Answer::None:
        case Answer::Unclear:
            left.append(record);
            break;
        }
    }
    return left;
}

void FiscalPrinter::tellStored(const InFlight& record) {
    dialogs_.tell(QStringLiteral("Il registratore ha emesso lo scontrino ") + describe(record) +
                      QStringLiteral(" con il numero ") + lastNumber_ +
                      QStringLiteral(": il numero è stato registrato."),
                  kWarning, MessageIcon::Information);
}

// Returns nullopt when the receipt is not in flight. A receipt sent from another workstation is
// never settled here; it stays InFlight.
std::optional<FiscalPrinter::Result> FiscalPrinter::settle(const QString& reference) {
    const auto record = fiscal::inFlight(db_, reference);
    if (!record) {
        return std::nullopt;
    }
    const QString name = describe(*record);
    if (record->workstation != workstation_) {
        dialogs_.tell(QStringLiteral("Lo scontrino ") + name +
                          QStringLiteral(" è stato inviato al registratore da un'altra "
                                         "postazione (") +
                          record->workstation.section(QLatin1Char('|'), 0, 0) +
                          QStringLiteral(") e la risposta non è ancora registrata: verificarlo "
                                         "da quella postazione."),
                      kWarning, MessageIcon::Warning);
        return Result::InFlight;
    }
    bool unclear = false;
    switch (applyAnswer(*record, false)) {
    case Answer::Stored:
        tellStored(*record);
        return Result::Printed;
    case Answer::Refused:
        return Result::NotPrinted;
    case Answer::Unclear:
        unclear = true;
        break;
    case Answer::None:
        break;
    }
    const QString sent =
        record->sentAt.isValid()
            ? QStringLiteral(" il ") + record->sentAt.toString(QStringLiteral("dd/MM/yyyy")) +
                  QStringLiteral(" alle ") + record->sentAt.toString(QStringLiteral("hh:mm"))
            : QString();
    const bool printed = dialogs_.ask(
        QStringLiteral("Lo scontrino ") + name +
            QStringLiteral(" è stato inviato al registratore") + sent +
            (unclear ? QStringLiteral(", ma la sua risposta non è chiara (risposta: ") +
                           unclearAnswer_ + QStringLiteral(").")
                     : QStringLiteral(", ma la sua risposta non è arrivata.")) +
            QStringLiteral("\nVerificare sul registratore se lo scontrino ") + name +
            QStringLiteral(" è stato emesso.\n\nÈ stato emesso? (Sì: se ne indica il numero; "
                           "No: lo scontrino si invia di nuovo)"),
        kWarning, true);
    // Answering No keeps the in-flight mark, and the caller goes on to resend. run then replaces
    // the mark, so the receipt always keeps one.
    if (!printed) {
        // It stays in flight until it is sent again: a send that does not
        // happen still has its outcome asked.
        return Result::NotPrinted;
    }
    // A cancelled prompt or an invalid number leaves the receipt in flight, to be asked about
    // again on the next save.
    const auto number = dialogs_.prompt(QStringLiteral("Numero dello scontrino fiscale ") + name +
                                            QStringLiteral(" stampato dal registratore:"),
                                        kWarning);
    if (!number) {
        return Result::InFlight;
    }
    if (!digitsOnly(number->trimmed())) {
        dialogs_.tell(QStringLiteral("Numero di scontrino non valido: ") + *number +
                          QStringLiteral(". Lo scontrino resta in attesa di verifica."),
                      kWarning, MessageIcon::Warning);
        return Result::InFlight;
    }
    // The storeNumber result is not checked. lastNumber_ is read back from the database, so it
    // holds whatever number ended up stored.
    fiscal::storeNumber(db_, reference, number->trimmed(), QDate::currentDate());
    lastNumber_ = fiscal::receiptNumber(db_, reference);
    return Result::Printed;
}

// The order matters here. Answers that arrived late are stored first, and any other receipt still
// pending from this workstation blocks the send. A receipt that already has a fiscal number is
// reported as printed and never sent twice.
FiscalPrinter::Result FiscalPrinter::send(const QString& reference,
                                          const fiscal::Settings& settings, bool saidNotPrinted) {
    lastNumber_.clear();
    for (const InFlight& other : settleArrived()) {
        if (other.reference != reference) {
            refuse(QStringLiteral("Lo scontrino ") + describe(other) +
                   QStringLiteral(" inviato al registratore da questa postazione attende ancora "
                                  "la risposta. Verificare sul registratore se è stato emesso e "
                                  "registrarne l'esito (aprendo quel documento e salvandolo) "
                                  "prima di inviarne un altro."));
            return Result::NotPrinted;
        }
    }
    const QString stored = fiscal::receiptNumber(db_, reference);
    if (!stored.isEmpty()) {
        lastNumber_ = stored;
        return Result::Printed;
    }
    // When the operator has already said the receipt was not printed, the question is not asked
    // again. Otherwise a NotPrinted or nullopt outcome of settle falls through to a new send.
    if (!saidNotPrinted) {
        if (const auto settled = settle(reference)) {
            if (*settled != Result::NotPrinted) {
                return *settled;
            }
        }
    }
    return run(reference, settings);
}

FiscalPrinter::Result FiscalPrinter::run(const QString& reference,
                                         const fiscal::Settings& settings) {
    // The receipt is read with fixedMenuCode_ and built before any file is touched, so a refused
    // receipt leaves the previous exchange files as they were.
    const auto receipt = fiscal::receipt(db_, reference, fixedMenuCode_);
    if (!receipt) {
        refuse(QStringLiteral("Impossibile leggere documento ") + reference);
        return Result::NotPrinted;
    }
    const fiscal::Exchange exchange = fiscal::build(settings, *receipt);
    if (!exchange.refusal.isEmpty()) {
        refuse(exchange.refusal);
        return Result::NotPrinted;
    }
    // The first word of the command is the program and is mapped through paths::map. The remaining
    // words are its arguments.
    QStringList command = QProcess::splitCommand(settings.driverCommand);
    const QString program = command.isEmpty() ? QString() : paths::map(command.takeFirst());
    if (program.isEmpty() || !QFileInfo(program).isFile() || launcher_ == nullptr) {
        dialogs_.tell(QStringLiteral(" Il driver per stampa scontrino ") + settings.driverCommand,
                      QStringLiteral(" Attenzione !"), MessageIcon::Critical);
        return Result::NotPrinted;
    }
    // The answer of an earlier exchange must not be taken for this one's.
    const QString input = paths::exchangeInput();
    const QString output = paths::exchangeOutput();
    // The old output file is removed before the input file. If either removal fails, nothing is
    // sent.
    for (const QString& path : {output, input}) {
        if (!removeIfThere(path)) {
            refuse(QStringLiteral("Impossibile cancellare il file ") + path +
                   QStringLiteral(": scontrino non inviato."));
            return Result::NotPrinted;
        }
    }
    // Written aside and renamed: the driver never reads half a receipt.
    const QByteArray bytes = fiscal::fileBytes(exchange.records);
    QDir().mkpath(QFileInfo(input).absolutePath());
    // It names the guests: for this user's eyes only.
    QSaveFile file(input);
    // Any failure while opening, restricting, writing or committing leaves no new input file
    // behind. The error text comes from the save file.
    if (!file.open(QIODevice::WriteOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(bytes) != bytes.size() || !file.commit()) {
        refuse(QStringLiteral("Impossibile scrivere il file di scambio ") + input +
               QStringLiteral(" (") + file.errorString() +
               QStringLiteral("): scontrino non inviato."));
        return Result::NotPrinted;
    }
    InFlight record;
    record.reference = reference;
    record.workstation = workstation_;
    record.sentAt = QDateTime::currentDateTime();
    record.digest = digestOf(bytes);
    record.type = receipt->type;
    record.number = receipt->number;
    const QString name = describe(record);
    // A receipt the operator said was not printed takes a new mark in place of
    // the old one, so that it is never left without one.
    if (!fiscal::markInFlight(db_, record, true)) {
        // The receipt is marked as in flight only after the file exists. A refused mark removes
        // the file, so no driver can read it.
        QFile::remove(input);
        refuse(QStringLiteral("Lo scontrino ") + name +
               QStringLiteral(" è già in corso di invio al registratore."));
        return Result::NotPrinted;
    }
    // When the launch fails, the mark and the file are undone, so the receipt is not left waiting
    // for an answer that cannot come.
    if (!launcher_->startDetached(program, command)) {
        fiscal::clearInFlight(db_, reference);
        QFile::remove(input);
        refuse(QStringLiteral("Impossibile avviare il driver per stampa scontrino ") +
               settings.driverCommand + QStringLiteral(": scontrino non inviato."));
        return Result::NotPrinted;
    }
    // The answer counts once it holds its two lines and stops growing.
    qint64 lastSize = -1;
    // The output must show the same size on two polls in a row and read as complete. For example,
    // 12 bytes seen at the first poll and again at the next satisfies it. A file that disappears
    // resets the count.
    const auto answered = [&output, &lastSize] {
        const QFileInfo info(output);
        if (!info.exists()) {
            lastSize = -1;
            return false;
        }
        const qint64 size = info.size();
        const bool steady = size == lastSize;
        lastSize = size;
        return steady && fiscal::readResponse(readAll(output)).complete;
    };
    // A configured wait in seconds overrides timing_.answerTimeoutMs. The timeout message rounds
    // up, so 1500 ms reads as 2 seconds.
    const int timeoutMs =
        settings.waitSeconds > 0 ? settings.waitSeconds * 1000 : timing_.answerTimeoutMs;
    const WaitEnd end = dialogs_.waitUntil(
        QStringLiteral("Stampa dello scontrino ") + name +
            QStringLiteral(" sul registratore: attendere la risposta del driver."),
        QStringLiteral("Stampa scontrino"), answered, timeoutMs, timing_.pollMs);
    if (end == WaitEnd::Done) {
        switch (applyAnswer(record, true)) {
        case Answer::Stored:
            return Result::Printed;
        case Answer::Refused:
            return Result::NotPrinted;
        case Answer::Unclear:
            dialogs_.tell(QStringLiteral("La risposta del registratore per lo scontrino ") + name +
                              QStringLiteral(" non è chiara (risposta: ") + unclearAnswer_ +
                              QStringLiteral(").\nVerificare sul registratore se lo scontrino ") +
                              name +
                              QStringLiteral(" è stato emesso: prima di inviarlo di nuovo il "
                                             "programma ne chiederà l'esito."),
                          kWarning, MessageIcon::Warning);
            return Result::InFlight;
        // A finished wait whose answer does not match this file, or reads as incomplete, is
        // reported below in the same way as no answer.
        case Answer::None:
            break;
        }
    }
    dialogs_.tell(
        QStringLiteral("Nessuna risposta dal registratore per lo scontrino ") + name +
            (end == WaitEnd::Cancelled
                 ? QStringLiteral(" (attesa annullata).")
                 : QStringLiteral(" dopo %1 secondi.").arg((timeoutMs + 999) / 1000)) +
            QStringLiteral("\nVerificare sul registratore se lo scontrino ") + name +
            QStringLiteral(" è stato emesso: prima di inviarlo di nuovo il programma ne chiederà "
                           "l'esito."),
        kWarning, MessageIcon::Warning);
    return Result::InFlight;
}

void FiscalPrinter::forgetExchangeFile() {
    // The receipt's file names its guests: gone once its answer is stored.
    QFile::remove(paths::exchangeInput());
}

// After storing late answers, this lists every workstation's receipts still in flight, each with
// its send time and the workstation that sent it.
void FiscalPrinter::tellInFlight() {
    // Answers that arrived after the program stopped are stored first.
    settleArrived();
    const QList<InFlight> left = fiscal::allInFlight(db_);
    if (left.isEmpty()) {
        return;
    }
    QStringList lines;
    for (const InFlight& record : left) {
        lines << QStringLiteral("- ") + describe(record) + QStringLiteral(", inviato il ") +
                     record.sentAt.toString(QStringLiteral("dd/MM/yyyy 'alle' hh:mm")) +
                     (record.workstation == workstation_
                          ? QStringLiteral(" da questa postazione")
                          : QStringLiteral(" dalla postazione ") +
                                record.workstation.section(QLatin1Char('|'), 0, 0));
    }
    dialogs_.tell(QStringLiteral("Scontrini inviati al registratore ancora senza risposta:\n") +
                      lines.join(QLatin1Char('\n')) +
                      QStringLiteral("\nVerificare sul registratore se sono stati emessi: "
                                     "salvando il documento il programma ne chiede l'esito "
                                     "prima di inviarlo di nuovo."),
                  kWarning, MessageIcon::Warning);
}

} // namespace velmora
