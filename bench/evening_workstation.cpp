// The workstations of the evening: waiters, cashiers and the receptionist,
// each on its own connection, working through the screen models the windows
// use and answering their questions as an operator would.
#include "documents/document_editor_screen.h"
#include "evening_load.h"
#include "frame/database.h"
#include "frame/dialogs.h"
#include "frame/process_launcher.h"
#include "frame/run_context.h"
#include "hotel/booking_screen.h"
#include "restaurant/bill_screen.h"
#include "restaurant/board_store.h"
#include "restaurant/booking_picker_screen.h"
#include "restaurant/open_bill_screen.h"
#include "shared_windows/document_editor_request.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <csignal>
#include <functional>
#include <memory>

namespace velmora::evening {

// Runs one simulated workstation of a busy evening on its own database connection. A Workstation
// built for a waiter, a cashier or the receptionist loops until the shared Evening's stop flag is
// set, driving the screen models while an Operator, a Dialogs subclass, answers every question and
// screen they raise. Waiters pass finished bills through Evening's mutex-guarded queues to the
// cash desk or to a room, where cashiers and the receptionist take them up. Evening's printer and
// register mutexes make workstations take turns on the shared devices. Each operation is timed and
// its messages sorted into refusals and errors in a Measures, and merge appends another Measures'
// timings and adds up its counts per operation and kind.
void Measures::merge(const Measures& other) {
    for (const auto& [op, times] : other.millis) {
        auto& mine = millis[op];
        mine.insert(mine.end(), times.begin(), times.end());
    }
    for (const auto& [op, kinds] : other.refusals) {
        for (const auto& [kind, n] : kinds) {
            refusals[op][kind] += n;
        }
    }
    for (const auto& [op, kinds] : other.errors) {
        for (const auto& [kind, n] : kinds) {
            errors[op][kind] += n;
        }
    }
}

// Pops the oldest bill id under handOver, so two workstations sharing the queue never take the
// same bill. An empty queue gives nullopt instead of blocking, and callers go on to other work.
std::optional<int> Evening::take(std::deque<int>& queue) {
    std::lock_guard lock(handOver);
    if (queue.empty()) {
        return std::nullopt;
    }
    const int id = queue.front();
    queue.pop_front();
    return id;
}

// Appends at the back, so a bill handed back after a failed attempt waits behind those already
// queued.
void Evening::give(std::deque<int>& queue, int billId) {
    std::lock_guard lock(handOver);
    queue.push_back(billId);
}

// Splits each journal line on '|' and keeps only STAMPATO lines, mapping field 2, the receipt's
// reference such as "R1 37", to every field-1 number printed for it, in journal order. A journal
// that cannot be opened gives an empty map, and short lines yield empty fields through
// QStringList::value.
std::map<QString, QStringList> printedReceipts(const QString& journal) {
    std::map<QString, QStringList> out;
    QFile file(journal);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return out;
    }
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QStringList f = line.split(QLatin1Char('|'));
        if (f.value(0) == QLatin1String("STAMPATO")) {
            out[f.value(2)].append(f.value(1));
        }
    }
    return out;
}

namespace {

// Starts the register's driver and remembers it, so that the operator looks
// at the register only once it has stopped.
class WatchedLauncher : public ProcessLauncher {
public:
    // Keeps the pid of the last driver started, replacing the previous one, so waitUntilIdle
    // watches only the most recent run.
    bool startDetached(const QString& program, const QStringList& arguments) override {
        return QProcess::startDetached(program, arguments, QString(), &pid_);
    }
    void waitUntilIdle() const {
        // Signal 0 only checks that the process exists. This polls every 10 ms for at most 1000
        // rounds, about ten seconds. Before any driver has started pid_ is 0 and the wait returns
        // at once.
        for (int i = 0; i < 1000 && pid_ > 0 && ::kill(static_cast<pid_t>(pid_), 0) == 0; ++i) {
            QThread::msleep(10);
        }
    }

private:
    qint64 pid_ = 0;
};

// The operator at one workstation: remembers what it was told, says yes to
// the questions of the work it does, and answers the screens the work opens.
class Operator : public Dialogs {
public:
    // Holds the launcher by reference. The Workstation declares launcher_ before operator_, so the
    // launcher is built first and outlives the Operator.
    Operator(const QString& journal, const WatchedLauncher& launcher)
        : journal_(journal), launcher_(launcher) {}

    // Every message passed to tell. timed clears it before each operation and drains it afterwards
    // to sort the messages.
    QStringList told;
    // Booking id returned to the booking picker. At zero or below, the picker answers as
    // cancelled.
    int bookingToPick = 0;
    // Set only for cashiers and the receptionist. For waiters, document screens get an empty
    // ScreenResult.
    std::function<ScreenResult(const DocumentEditorRequest&)> onDocument;
    // Asked to send a receipt to the register: the document is stored.
    std::function<void()> onRegister;

    void tell(const QString& message, const QString&, MessageIcon) override { told << message; }
    bool ask(const QString& question, const QString&, bool) override {
        // Calls onRegister first, so document() can take its timings and the register's turn, and
        // then always confirms.
        if (question.startsWith(QLatin1String("Confermi stampa su registratore"))) {
            if (onRegister) {
                onRegister();
            }
            return true;
        }
        // This reprint question is always declined.
        if (question.contains(QLatin1String("Ristampare l'ultima comanda"))) {
            return false;
        }
        // A receipt whose answer did not come: the register is looked at.
        static const QRegularExpression sent(
            QStringLiteral("^Lo scontrino (\\S+) num\\. (\\d+) è stato inviato"));
        // The journal is read only after the driver has stopped, or the wait cap has run out. The
        // captures "R1" and "37" look up "R1 37", and the first number printed for it is kept for
        // prompt. If nothing was printed, the answer is no.
        if (const auto m = sent.match(question); m.hasMatch()) {
            // Added to told so that timed sorts it through expectedKind as an expected refusal,
            // not as an error.
            told << QStringLiteral("domanda sullo scontrino inviato");
            launcher_.waitUntilIdle();
            const auto printed = printedReceipts(journal_);
            const auto it = printed.find(m.captured(1) + QLatin1Char(' ') + m.captured(2));
            number_ = it == printed.end() ? QString() : it->second.value(0);
            return !number_.isEmpty();
        }
        // Every other question is confirmed.
        return true;
    }
    std::optional<QString> prompt(const QString& question, const QString&,
                                  const QString&) override {
        // Gives back the number found by the last sent-receipt question, which may be empty. Every
        // other prompt is cancelled with nullopt.
        if (question.startsWith(QLatin1String("Numero dello scontrino fiscale"))) {
            return number_;
        }
        return std::nullopt;
    }
    QString chooseFile(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    PickResult pick(const PickRequest&) override { return {}; }
    ScreenResult openScreen(const ScreenRequest& request) override {
        // Accepted only when bookingToPick is positive, and the id is passed under the key "id".
        if (request.is<BookingPickerRequest>()) {
            return {bookingToPick > 0, {{QStringLiteral("id"), bookingToPick}}};
        }
        if (const auto* document = request.as<DocumentEditorRequest>()) {
            return onDocument ? onDocument(*document) : ScreenResult{};
        }
        return {};
    }

private:
    QString journal_;
    const WatchedLauncher& launcher_;
    QString number_;
};

bool connectionLostText(const QString& text) {
    static const char* const kSigns[] = {
        "closed the connection", "no connection to the server", "terminating connection",
        "could not connect",     "Connection refused",          "server closed",
        "connection to server",  "the database system is",      "connessione",
    };
    // A case-insensitive substring match on any one phrase is enough for a message to count as a
    // lost connection.
    for (const char* sign : kSigns) {
        if (text.contains(QLatin1String(sign), Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

// The refusals and notices a busy evening expects, by their kind.
QString expectedKind(const QString& message) {
    const struct {
        const char* start;
        const char* kind;
    } expected[] = {
        {"Tavolo occupato", "tavolo occupato"},
        {"La camera è occupata", "camera occupata"},
        {"Il numero ", "numero preso da un'altra postazione"},
        {"domanda sullo scontrino inviato", "scontrino senza risposta, verificato"},
        {"Lo scontrino ", "scontrino registrato alla verifica"},
        {"Il registratore ha emesso lo scontrino",
         "scontrino in sospeso registrato all'invio dopo"},
    };
    // The first prefix that matches wins. An unmatched message gives an empty string, which timed
    // counts as an error.
    for (const auto& e : expected) {
        if (message.startsWith(QString::fromUtf8(e.start))) {
            return QString::fromUtf8(e.kind);
        }
    }
    return {};
}

// One role's loop and state. It owns its own connection, random stream, measures and open tables
// or stays, and shares only the Evening with the other workstations.
class Workstation {
public:
    // Seeding from the index gives each workstation a different but repeatable sequence of tables,
    // dishes and choices.
    Workstation(Evening& evening, Role role, int index)
        : evening_(evening), role_(role), operator_(evening.journal, launcher_),
          random_(static_cast<quint32>(20261214 + index)) {
        // run_ keeps raw pointers to db_, operator_ and launcher_, so it is only valid while this
        // Workstation lives.
        db_ = Database::open(evening.location);
        run_.db = db_.get();
        run_.dialogs = &operator_;
        run_.launcher = &launcher_;
        run_.DatabasePath = evening.location;
        run_.setWorkingDate(evening.day);
        // The operator code is the index padded to two digits, so index 3 gives "03".
        run_.OperatorCode = QStringLiteral("%1").arg(index, 2, 10, QLatin1Char('0'));
        run_.InstallDir = evening.installDir;
        // A folder per index keeps each workstation's temporary database apart, for example
        // home/postazione3/temp_risto.db.
        const QString temp = evening.home + QStringLiteral("/postazione%1").arg(index);
        QDir().mkpath(temp);
        run_.TempDatabasePath = temp + QStringLiteral("/temp_risto.db");
        // The lambda captures this, and only cashiers and the receptionist get a document handler.
        if (role == Role::Cashier || role == Role::Receptionist) {
            operator_.onDocument = [this](const DocumentEditorRequest& r) { return document(r); };
        }
    }

    Measures run() {
        // Before its loop, the receptionist books a three-night stay from the day before for every
        // room, so there are stays to charge.
        if (role_ == Role::Receptionist) {
            bookCurrentStays();
        }
        // stop is checked only between steps, so a step under way finishes before run returns the
        // measures.
        while (!evening_.stop.load()) {
            switch (role_) {
            case Role::Waiter:
                waiterStep();
                break;
            case Role::Cashier:
                cashierStep();
                break;
            case Role::Receptionist:
                receptionStep();
                break;
            }
        }
        return measures_;
    }

private:
    // One operation: timed, its messages and errors sorted by kind; then
    // the operator thinks a moment. True when it ran to its end and did.
    bool timed(const QString& op, const std::function<bool()>& work) {
        // Cleared so that only this operation's messages are sorted.
        operator_.told.clear();
        QElapsedTimer clock;
        clock.start();
        bool done = false;
        QString failure;
        try {
            done = work();
        } catch (const DbError& error) {
            // A DbError counts as a lost connection when its text matches or its native code
            // starts with 08 or 57P0. Otherwise the error kind is built from its code and the
            // first 80 characters of its description.
            failure = connectionLostText(error.description()) ||
                              error.nativeCode().startsWith(QLatin1String("08")) ||
                              error.nativeCode().startsWith(QLatin1String("57P0"))
                          ? kConnectionLost
                          : QStringLiteral("errore del database ") + error.nativeCode() +
                                QStringLiteral(": ") + error.description().left(80);
        } catch (const std::exception& error) {
            failure = QStringLiteral("eccezione: ") + QString::fromUtf8(error.what()).left(80);
        }
        // Measured in all cases but recorded only when nothing was thrown, so aborted operations
        // stay out of the timings.
        const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        bool lost = failure == kConnectionLost;
        if (!failure.isEmpty()) {
            ++measures_.errors[op][failure];
        }
        // Messages are moved out of told. Expected ones count as refusals and leave done alone.
        // Lost-connection messages mark the operation lost, and any other message counts as an
        // error and makes the result false.
        for (const QString& message : std::exchange(operator_.told, {})) {
            const QString kind = expectedKind(message);
            if (!kind.isEmpty()) {
                ++measures_.refusals[op][kind];
            } else if (connectionLostText(message)) {
                ++measures_.errors[op][kConnectionLost];
                lost = true;
                done = false;
            } else {
                // Whitespace is collapsed and the text cut at 100 characters, so repeats of one
                // message fall under one kind.
                ++measures_.errors[op][message.simplified().left(100)];
                done = false;
            }
        }
        if (failure.isEmpty()) {
            measures_.millis[op].push_back(ms);
        }
        // lostAtMs records the first operation that saw the connection lost. backAtMs records the
        // first clean operation after that. Each is written only while it is still negative.
        if (lost && measures_.lostAtMs < 0) {
            measures_.lostAtMs = evening_.nowMs();
        } else if (!lost && failure.isEmpty() && measures_.lostAtMs >= 0 &&
                   measures_.backAtMs < 0) {
            measures_.backAtMs = evening_.nowMs();
        }
        // The pause comes even after a failure, so a broken connection does not turn the loop into
        // a busy retry.
        think();
        return done && failure.isEmpty();
    }
    void think() {
        const int base = evening_.thinkMs;
        if (base > 0) {
            // Pauses between half and one and a half times thinkMs. For thinkMs 400, that is 200
            // plus a draw from 0 to 400, so 200 to 600 ms. Zero or less means no pause.
            QThread::msleep(static_cast<unsigned long>(base / 2 + random_.bounded(base + 1)));
        }
    }
    // Uniform draw from 0 to bound - 1.
    int draw(int bound) { return static_cast<int>(random_.bounded(bound)); }

    // ---- The waiters: a bill opened at a table, three courses of two to
    // four lines, each course sent to the kitchen; the bill then goes to the
    // cash desk, or one in six to the reception to be charged to a room.
    struct Table {
        // bill is the id from OpenBillScreen, and courses is how many courses have already gone to
        // the kitchen.
        int bill = 0;
        int courses = 0;
    };
    void waiterStep() {
        // A new table is opened when there is none, or one time in three while fewer than three
        // are open. Otherwise an open table gets its next course.
        if (tables_.size() < 3 && (tables_.empty() || draw(3) == 0)) {
            int id = 0;
            timed(QStringLiteral("apri conto"), [&] {
                const QString hall = QString::number(1 + draw(3));
                OpenBillScreen open(run_, hall);
                // Tables run from 001 to 006 in halls 1 to 3, so several waiters can draw the same
                // one. The occupied-table message is among the kinds expectedKind treats as
                // expected.
                open.table = QStringLiteral("%1").arg(1 + draw(6), 3, 10, QLatin1Char('0'));
                open.covers = QString::number(1 + draw(6));
                open.waiter = QString::number(1 + draw(4));
                open.hours = QStringLiteral("20");
                open.minutes = QString::number(draw(60));
                if (!open.save()) {
                    return false;
                }
                id = open.newId();
                return id > 0;
            });
            // The bill is tracked only when the save returned a positive id.
            if (id > 0) {
                tables_.push_back({id, 0});
            }
            return;
        }
        const size_t at = static_cast<size_t>(draw(static_cast<int>(tables_.size())));
        Table& table = tables_[at];
        courseOf(table);
        // After the third course the bill leaves this waiter. One draw in six sends it to the room
        // queue, and the rest go to the cash desk.
        if (table.courses >= 3) {
            evening_.give(draw(6) == 0 ? evening_.toRoom : evening_.toCashDesk, table.bill);
            tables_.erase(tables_.begin() + static_cast<std::ptrdiff_t>(at));
        }
    }
    void courseOf(Table& table) {
        BillScreen screen(run_);
        // If the bill does not open, the course is not counted, so the table is tried again on a
        // later step.
        if (!timed(QStringLiteral("conto aperto"),
                   [&] { return screen.open(QString::number(table.bill)); })) {
            return;
        }
        const int course = table.courses + 1;
        // Two to four lines, all tagged with this course's number: 1, 2 or 3.
        const int lines = 2 + draw(3);
        for (int i = 0; i < lines; ++i) {
            timed(QStringLiteral("riga conto"), [&] {
                screen.add();
                screen.code = evening_.dishes.value(draw(static_cast<int>(evening_.dishes.size())));
                screen.fieldLeft(BillScreen::Field::Code);
                screen.quantity = QString::number(1 + draw(2));
                screen.fieldLeft(BillScreen::Field::Quantity);
                screen.course = course;
                return screen.saveLine();
            });
            // A line left open after a failed save is discarded, so the next add starts from an
            // idle screen.
            if (screen.mode() != BillScreen::Mode::Idle) {
                screen.deleteOrCancel();
            }
        }
        timed(QStringLiteral("comanda"), [&] {
            screen.printing().option = BillPrinting::Option::Ticket;
            screen.printing().newLinesOnly = true;
            // newLinesOnly prints only the lines not yet sent, so each ticket holds one course.
            // The kitchen printer mutex serialises tickets across waiters.
            std::lock_guard printer(evening_.kitchenPrinter);
            return screen.printing().print(table.bill);
        });
        timed(QStringLiteral("uscita conto"), [&] {
            screen.exit();
            return true;
        });
        // Once the bill has opened, the course counts even if lines or the ticket failed, so the
        // table moves on toward three courses.
        table.courses = course;
    }

    // ---- The cashiers: the board, then a bill handed over: the pre-bill,
    // and the receipt through the register (one in eight an invoice).
    void cashierStep() {
        // Every cashier step refreshes the board for the evening's day, whether or not a bill is
        // waiting.
        timed(QStringLiteral("tabellone"), [&] {
            BoardFilter filter;
            filter.from = evening_.day;
            filter.to = evening_.day;
            board::synchroniseAndList(*db_, filter);
            return true;
        });
        // With no bill waiting, the step ends after the board and its pause.
        const auto bill = evening_.take(evening_.toCashDesk);
        if (!bill) {
            return;
        }
        BillScreen screen(run_);
        if (!timed(QStringLiteral("conto aperto"),
                   [&] { return screen.open(QString::number(*bill)); })) {
            // A bill that would not open goes back to the end of the queue.
            evening_.give(evening_.toCashDesk, *bill);
            return;
        }
        // Closed by an attempt whose end was not seen (the connection was
        // lost, or the register's answer was stored later): nothing to do.
        if (screen.stateLabel().size() > 5) {
            // The bill is not queued again. It is counted as a refusal under the closing
            // operation.
            ++measures_.refusals[QStringLiteral("chiusura conto")]
                                [QStringLiteral("conto già chiuso al nuovo tentativo")];
            return;
        }
        // One bill in eight is closed with an invoice. document() reads invoice_ while the editor
        // is open during this close.
        invoice_ = draw(8) == 0;
        // The header is edited only when the screen allows it. Otherwise the invoice relies on a
        // customer already on the bill.
        if (invoice_ && screen.canModifyHeader()) {
            // The invoice's customer goes on the bill first.
            timed(QStringLiteral("cliente sul conto"), [&] {
                screen.modifyHeader();
                screen.head.customer = evening_.customer;
                screen.fieldLeft(BillScreen::Field::Customer);
                return screen.save();
            });
        }
        // With no customer account on the header, the bill falls back to a receipt.
        invoice_ = invoice_ && !screen.header().codconto.trimmed().isEmpty();
        // The pre-bill is printed only while the bill has no state. Success means the state label
        // is no longer empty.
        if (screen.stateLabel().isEmpty()) {
            timed(QStringLiteral("preconto"), [&] {
                screen.printing().option = BillPrinting::Option::Bill;
                std::lock_guard printer(evening_.cashDeskPrinter);
                screen.preBill();
                return !screen.stateLabel().isEmpty();
            });
        }
        const QString type = invoice_ ? QStringLiteral("F1") : QStringLiteral("R1");
        // documentType is the position of F1 or R1 in the screen's list of types.
        screen.documentType = static_cast<int>(screen.documentTypes().indexOf(type));
        const bool closed = timed(QStringLiteral("chiusura conto"), [&] {
            // An invoice is printed on paper, a receipt by the register.
            std::unique_lock printer(evening_.cashDeskPrinter, std::defer_lock);
            if (invoice_) {
                printer.lock();
            }
            // Paying can open the document editor through the Operator, so document() runs inside
            // this timed operation.
            screen.payWith(QStringLiteral("CONT | CONTANTI"));
            // Closed when the state label is longer than five characters.
            return screen.stateLabel().size() > 5;
        });
        if (!closed) {
            // Tried again later, as the cashier would.
            evening_.give(evening_.toCashDesk, *bill);
        }
    }

    // The document editor opened by the bill or the booking: the receipt
    // goes to the register; the time to the register's question is the
    // save, the rest the register's.
    ScreenResult document(const DocumentEditorRequest& request) {
        // Runs inside the caller's timed operation. An editor that will not open gives an unsaved
        // ScreenResult.
        DocumentEditorScreen editor(run_);
        if (!editor.open(request)) {
            return {};
        }
        // With mode NA, the customer on the document is left as it is.
        if (invoice_ && request.mode != QLatin1String("NA")) {
            editor.head.customer = evening_.customer;
            editor.fieldLeft(DocumentEditorScreen::Field::Customer);
        }
        // Fiscal printing only when it is both offered and enabled. receipt keeps this choice for
        // the timings below.
        editor.fiscalPrint = editor.fiscalOffered() && editor.fiscalEnabled();
        const bool receipt = editor.fiscalPrint;
        QElapsedTimer clock;
        clock.start();
        qint64 stored = -1;
        qint64 turn = -1;
        // Deferred, so registerTurn is locked only if the register question comes, and a document
        // without a receipt never waits for it.
        std::unique_lock<std::mutex> registerHeld(evening_.registerTurn, std::defer_lock);
        // The register question splits the save into three parts. stored is the time up to the
        // question, and turn is the time once this workstation holds the register. The rest of the
        // save is the register's own work.
        operator_.onRegister = [&] {
            stored = clock.nsecsElapsed();
            registerHeld.lock();
            turn = clock.nsecsElapsed();
        };
        // registerTurn stays held from the question to the end of save, so workstations print on
        // the register one at a time.
        const bool saved = editor.save();
        const qint64 end = clock.nsecsElapsed();
        // onRegister captures locals by reference, so it is cleared before they go out of scope.
        operator_.onRegister = nullptr;
        // Unlocks only if the question was asked.
        if (registerHeld.owns_lock()) {
            registerHeld.unlock();
        }
        const QString kind =
            request.mode == QLatin1String("NA") ? QStringLiteral("soggiorno ") : QString();
        // With the question at 40 ms, the register held at 140 ms and the save ending at 900 ms,
        // the three timings are 40, 100 and 760 ms.
        if (receipt && stored >= 0) {
            measures_.millis[kind + QStringLiteral("ricevuta salvata")].push_back(
                static_cast<double>(stored) / 1e6);
            measures_.millis[QStringLiteral("attesa del registratore")].push_back(
                static_cast<double>(turn - stored) / 1e6);
            measures_.millis[QStringLiteral("scontrino stampato")].push_back(
                static_cast<double>(end - turn) / 1e6);
        } else if (saved) {
            measures_
                .millis[kind + QStringLiteral("documento salvato (") + editor.type() +
                        QLatin1Char(')')]
                .push_back(static_cast<double>(end) / 1e6);
        }
        // Hands back the saved flag and the editor's reference to the screen that opened it.
        return {saved, {{QStringLiteral("reference"), editor.reference()}}};
    }

    // ---- The receptionist: a stay in every room over the evening, charged
    // with dinners; bookings for the coming months; stays closed into their
    // documents.
    struct Stay {
        // booking is the booking id, and charges counts the bills charged to it. A stay becomes
        // closable at two charges.
        int booking = 0;
        int charges = 0;
    };
    // Books room from arrival, written as dd/MM/yyyy, for the given number of nights. It writes id
    // only after a successful save, and returns true only for a positive id with no error message.
    bool book(const QString& room, const QDate& arrival, int nights, int* id) {
        return timed(QStringLiteral("prenotazione"), [&] {
            BookingScreen screen(run_);
            screen.openNew(room, arrival.toString(QStringLiteral("dd/MM/yyyy")));
            screen.nights = QString::number(nights);
            screen.fieldLeft(BookingScreen::Field::Nights);
            screen.roomTypeChosen(1 + draw(2));
            // The guest reference carries a random number from 0 to 999.
            screen.reference = QStringLiteral("OSPITE %1").arg(draw(1000));
            if (!screen.save()) {
                return false;
            }
            *id = screen.resultId();
            return *id > 0;
        });
    }
    void bookCurrentStays() {
        for (const QString& room : evening_.rooms) {
            int id = 0;
            // Arriving the day before for three nights covers the evening's day. A failed booking
            // just leaves that room without a stay.
            if (book(room, evening_.day.addDays(-1), 3, &id)) {
                stays_.push_back({id, 0});
            }
        }
    }
    void receptionStep() {
        // A draw of 0 books a future stay, and 1 may close a stay. Anything else, or a 1 with
        // nothing to close, charges a waiting bill to a room.
        const int choice = draw(6);
        if (choice == 0) {
            int id = 0;
            // A booking 7 to 66 days ahead, for 1 to 4 nights, in a random room. Its id is not
            // kept.
            book(evening_.rooms.value(draw(static_cast<int>(evening_.rooms.size()))),
                 evening_.day.addDays(7 + draw(60)), 1 + draw(4), &id);
            return;
        }
        // Closing needs more than two stays, so some are left to charge. The first stay with at
        // least two charges is closed.
        if (choice == 1 && stays_.size() > 2) {
            const auto ready = std::find_if(stays_.begin(), stays_.end(),
                                            [](const Stay& s) { return s.charges >= 2; });
            if (ready != stays_.end()) {
                closeStay(ready->booking);
                stays_.erase(ready);
                return;
            }
        }
        const auto bill = evening_.take(evening_.toRoom);
        if (!bill) {
            // No timed operation ran, so the pause is taken here to avoid a busy loop.
            think();
            return;
        }
        if (stays_.empty()) {
            // With no stay to charge, the bill goes to the cash desk instead.
            evening_.give(evening_.toCashDesk, *bill);
            return;
        }
        Stay& stay = stays_[static_cast<size_t>(draw(static_cast<int>(stays_.size())))];
        const bool charged = timed(QStringLiteral("addebito in camera"), [&] {
            BillScreen screen(run_);
            if (!screen.open(QString::number(*bill))) {
                return false;
            }
            // When chargeRoom asks for a booking, the picker answers with this stay's booking.
            operator_.bookingToPick = stay.booking;
            screen.chargeRoom();
            // Charged when the bill's state reads ALBERGO.
            return screen.stateLabel() == QLatin1String("ALBERGO");
        });
        if (charged) {
            ++stay.charges;
        } else {
            // A failed charge sends the bill to the cash desk, not back to the room queue.
            evening_.give(evening_.toCashDesk, *bill);
        }
    }
    void closeStay(int booking) {
        // Cleared so that document() leaves the customer alone on a stay's documents.
        invoice_ = false;
        timed(QStringLiteral("chiusura soggiorno"), [&] {
            BookingScreen screen(run_);
            if (!screen.open(booking)) {
                return false;
            }
            screen.document();
            // Succeeds when the booking then shows a document label.
            return !screen.documentLabel().isEmpty();
        });
    }

    Evening& evening_;
    Role role_;
    // Declared before operator_, which keeps a reference to it, so it is built first and destroyed
    // last.
    WatchedLauncher launcher_;
    Operator operator_;
    QRandomGenerator random_;
    std::unique_ptr<Database> db_;
    RunContext run_;
    Measures measures_;
    std::vector<Table> tables_;
    std::vector<Stay> stays_;
    // Set by the cashier for each bill and read by document() during the same close.
    bool invoice_ = false;
};

} // namespace

// Builds one workstation and runs it until the evening stops. The Measures it returns cover that
// workstation only.
Measures runWorkstation(Evening& evening, Role role, int index) {
    Workstation workstation(evening, role, index);
    return workstation.run();
}

} // namespace velmora::evening
