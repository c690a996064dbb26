/*
 * Drives the restaurant bill board: the typed filter fields become a BoardFilter, the store lists
 * the matching bills, and the commands act on the one selected bill. The selection is kept as a
 * bill id, not a row, so each reload finds the same bill again after another screen has changed
 * the list. The id is also written to RunContext's PickedText, which the opened screens read and
 * write. Commands first check that the bill still exists and end with reload. boardTotals groups
 * the listed rows into takings by payment for the summary screen.
 */
#include "restaurant/board_screen.h"

#include "frame/database.h"
#include "frame/dialogs.h"
#include "frame/input_rules.h"
#include "frame/lookups.h"
#include "frame/paths.h"
#include "frame/process_launcher.h"
#include "frame/report/print_report.h"
#include "frame/run_context.h"
#include "frame/schema.h"
#include "hotel/archive_transfer.h"
#include "hotel/room_charge_store.h"
#include "hotel/summary_store.h"
#include "restaurant/bill_room_charge_store.h"
#include "restaurant/bill_screen.h"
#include "restaurant/bill_state.h"
#include "restaurant/bill_store.h"
#include "restaurant/dining_map_screen.h"
#include "restaurant/open_bill_screen.h"

#include <QFile>
#include <QFileInfo>

namespace velmora {

namespace {

const QString kWarning = QStringLiteral("Attenzione!");

// The number the text begins with, as the hour of a time is read ("9:" is 9).
int leadingNumber(const QString& text) {
    // Stops at the first non-digit and has no limit; the only caller passes at most two
    // characters.
    const QString trimmed = text.trimmed();
    int value = 0;
    for (const QChar c : trimmed) {
        if (!c.isDigit()) {
            break;
        }
        value = value * 10 + c.digitValue();
    }
    return value;
}

} // namespace

QList<TotalsRow> boardTotals(const QList<BoardRow>& rows,
                             const QMap<QString, QString>& descriptions) {
    QMap<QString, TotalsRow> byCode;
    for (const BoardRow& row : rows) {
        // Empty payments group as "XXX". A room charge, a pre-bill or a deferred state then
        // replaces the payment's code, whatever it was.
        QString key = row.payment.trimmed();
        if (key.isEmpty()) {
            key = QStringLiteral("XXX");
        }
        const QString& state = row.state;
        const BillState kind = billstate::fromStored(state);
        if (kind == BillState::ChargedToRoom) {
            key = QStringLiteral("ALB");
        } else if (kind == BillState::PreBilled) {
            key = QStringLiteral("PRE");
        } else if (state.size() >= 5 && state[0] == QLatin1Char('2') &&
                   state[4].toUpper() == QLatin1Char('O')) {
            key = QStringLiteral("DIFF");
        }
        // Rows are grouped by the upper-case code, but each total row keeps the spelling of the
        // first bill met with that code.
        const QString upper = key.toUpper();
        auto it = byCode.find(upper);
        if (it == byCode.end()) {
            TotalsRow fresh;
            fresh.code = key;
            if (upper == QLatin1String("XXX")) {
                fresh.description = QStringLiteral("SOSPESI");
            } else if (upper == QLatin1String("ALB")) {
                fresh.description = billstate::toStored(BillState::ChargedToRoom);
            } else if (upper == QLatin1String("PRE")) {
                fresh.description = billstate::toStored(BillState::PreBilled);
            } else if (upper == QLatin1String("DIFF")) {
                fresh.description = QStringLiteral("DIFFERITI");
            } else {
                // Any other code takes its description from the map, and it is empty when the
                // payment type is not there.
                fresh.description = descriptions.value(upper);
            }
            it = byCode.insert(upper, fresh);
        }
        // A bill without a time counts as lunch. "9:15" reads as 9 from "9:", while "17:30" reads
        // as 17 and so counts as dinner.
        const QString time = row.time.isEmpty() ? QStringLiteral("00:00") : row.time;
        // The bill's own lunch or dinner mark starts after 17; the takings
        // count dinner from 17 o'clock.
        if (leadingNumber(time.left(2)) >= 17) {
            it->dinnerCovers += row.covers;
            it->dinner += row.toPay;
        } else {
            it->lunchCovers += row.covers;
            it->lunch += row.toPay;
        }
    }
    // QMap keeps its keys sorted, so the rows come out in order of upper-case code.
    return byCode.values();
}

BoardScreen::BoardScreen(RunContext& run, ProcessLauncher& launcher)
    : fromDate(run.WorkingDate), toDate(run.WorkingDate), run_(run), launcher_(launcher) {}

QStringList BoardScreen::stateChoices() {
    return {QStringLiteral("Qualsiasi "),  QStringLiteral("Aperti "), QStringLiteral("Preconto"),
            QStringLiteral("Ricev/Fatt."), QStringLiteral("Albergo"), QStringLiteral("Differiti")};
}

QStringList BoardScreen::testChoices() {
    return {QStringLiteral("No test"), QStringLiteral("Si Test"), QStringLiteral(" Tutti ")};
}

void BoardScreen::loadHalls() {
    halls_ = board::halls(*run_.db);
}

bool BoardScreen::toggleTestFilter() {
    // Only the operator code "01" may toggle; for anyone else the visibility stays as it is and
    // the result is false.
    if (run_.OperatorCode != QLatin1String("01")) {
        return false;
    }
    testFilterVisible_ = !testFilterVisible_;
    return true;
}

bool BoardScreen::reopenAvailable() const {
    // Each check is for exactly one level: a level 3 operator does not reopen, and a level 2
    // operator does not transfer.
    return run_.AccessLevel == 2;
}

bool BoardScreen::transferAvailable() const {
    return run_.AccessLevel == 3;
}

void BoardScreen::tableLeft() {
    // Only a code made wholly of digits and shorter than three characters is padded: "7" becomes
    // "007", while "7A" stays "7A".
    table = input::CleanTyped(table).trimmed().toUpper();
    bool digits = !table.isEmpty();
    for (const QChar c : table) {
        digits = digits && c.isDigit();
    }
    if (digits && table.size() < 3) {
        table = QStringLiteral("%1").arg(table.toInt(), 3, 10, QLatin1Char('0'));
    }
}

bool BoardScreen::dateLeft(QString& field) {
    return input::LeaveDateFilter(field, run_.WorkingYear, *run_.dialogs);
}

void BoardScreen::customerLeft() {
    customer = input::CleanTyped(customer).trimmed().toUpper();
    // An empty customer clears the name without a lookup.
    customerName_ = customer.isEmpty() ? QString() : Lookups(run_).companyName(customer);
}

void BoardScreen::searchCustomer() {
    const PickResult picked =
        run_.dialogs->pick(PickRequest(AccountSearchKind::Customers, customer.trimmed()));
    // An empty pick, as from a cancelled search, keeps the typed text; the name is looked up again
    // in either case.
    if (!picked.value.isEmpty()) {
        customer = picked.value;
    }
    customerLeft();
}

std::optional<BoardFilter> BoardScreen::filter() {
    // The dates come first because leaving them may tell the operator. When the from date fails,
    // the to date is not looked at.
    if (!fromDateLeft() || !toDateLeft()) {
        return std::nullopt;
    }
    tableLeft();
    BoardFilter f;
    f.hall = hall.trimmed();
    f.from = QDate::fromString(fromDate, QStringLiteral("dd/MM/yyyy"));
    f.to = QDate::fromString(toDate, QStringLiteral("dd/MM/yyyy"));
    f.reference = input::CleanTyped(reference).trimmed();
    // Out-of-range combo indices are clamped into the six states and the three test choices.
    f.state = static_cast<BoardState>(qBound(0, stateIndex, 5));
    f.test = static_cast<BoardTest>(qBound(0, testIndex, 2));
    f.table = table;
    f.customer = input::CleanTyped(customer).trimmed();
    if (run_.AccessLevel == 1) {
        // At level 1 the filter also carries the working date as onlyDayOrIssued.
        f.onlyDayOrIssued = run_.workingDate();
    }
    return f;
}

bool BoardScreen::extract() {
    const auto f = filter();
    if (!f) {
        return false;
    }
    // synchroniseAndList updates the states before listing, unlike the board::list that totals
    // uses.
    rows_ = board::synchroniseAndList(*run_.db, *f);
    // The selection survives when its bill is still listed. Otherwise the first row is taken, or
    // none when the list is empty.
    if (currentRow() < 0) {
        if (rows_.isEmpty()) {
            selectedId_ = 0;
        } else {
            select(0);
        }
    }
    return true;
}

void BoardScreen::select(int row) {
    // Out-of-range rows, such as -1 from an empty grid, change nothing.
    if (row < 0 || row >= rows_.size()) {
        return;
    }
    selectedId_ = rows_.at(row).id;
    run_.PickedText = QString::number(selectedId_);
}

int BoardScreen::currentRow() const {
    for (int i = 0; i < rows_.size(); ++i) {
        if (rows_.at(i).id == selectedId_) {
            return i;
        }
    }
    return -1;
}

void BoardScreen::reload(int positionOn) {
    // A value of 0 or less keeps the current selection, and extract then moves to the first row if
    // that bill is gone.
    if (positionOn > 0) {
        selectedId_ = positionOn;
        run_.PickedText = QString::number(positionOn);
    }
    extract();
}

bool BoardScreen::billStillThere(int id) {
    if (board::exists(*run_.db, id)) {
        return true;
    }
    run_.dialogs->tell(QStringLiteral("Il conto n. %1 non esiste più: è stato eliminato da "
                                      "un'altra postazione.")
                           .arg(id),
                       kWarning, MessageIcon::Information);
    // The deleted bill may be the selected one, so reloading with 0 lets extract pick another.
    reload(0);
    return false;
}

void BoardScreen::serve(int id) {
    // PickedText carries the id into the bill screen, and the reload afterwards keeps the board on
    // the same bill.
    run_.PickedText = QString::number(id);
    run_.dialogs->openScreen(BillRequest{id});
    reload(id);
}

void BoardScreen::newBill() {
    const QString chosen = hall.trimmed();
    // A new bill needs a hall, unlike F2, which passes the hall even when it is empty.
    if (chosen.isEmpty()) {
        run_.dialogs->tell(QStringLiteral("Selezionare prima la sala"), kWarning,
                           MessageIcon::Information);
        return;
    }
    // The hall goes in PickedText for the opening screen. When the result carries no "id", the id
    // is read from PickedText as the screen left it.
    run_.PickedText = chosen;
    const ScreenResult opened = run_.dialogs->openScreen(OpenBillRequest{chosen});
    const int id =
        opened.accepted ? opened.values.value(QStringLiteral("id"), run_.PickedText).toInt() : 0;
    // A cancelled opening leaves the bill the board was on.
    run_.PickedText = QString::number(id > 0 ? id : selectedId_);
    // reload(0) keeps the selection when no bill was opened; a new id moves the board onto it.
    reload(id);
}

void BoardScreen::openMap() {
    run_.dialogs->openScreen(DiningMapRequest{hall.trimmed()});
    // The list is read again after the map closes, staying on the same bill.
    reload(selectedId_);
}

void BoardScreen::newBillAndService() {
    run_.PickedText = hall.trimmed();
    const ScreenResult opened = run_.dialogs->openScreen(OpenBillRequest{hall.trimmed()});
    // Only a bill just opened is served: what PickedText held before is no new bill.
    const int id =
        opened.accepted ? opened.values.value(QStringLiteral("id"), run_.PickedText).toInt() : 0;
    if (id > 0) {
        serve(id);
        return;
    }
    // Nothing was opened, so PickedText goes back to the board's bill before the list is read
    // again.
    run_.PickedText = QString::number(selectedId_);
    reload(0);
}

void BoardScreen::manage() {
    const int id = selectedId_;
    // For a missing bill, billStillThere tells the operator and reloads the list.
    if (id <= 0 || !billStillThere(id)) {
        return;
    }
    serve(id);
}

void BoardScreen::remove() {
    const int id = selectedId_;
    if (id <= 0 || !billStillThere(id)) {
        return;
    }
    const QString document = bills::documentFor(*run_.db, id);
    // A bill with an issued document cannot be removed: the operator is told and nothing else
    // happens.
    if (!document.isEmpty()) {
        run_.dialogs->tell(QStringLiteral("Per questo conto è stato già emesso il documento ") +
                               document,
                           QStringLiteral("Conto: ") + QString::number(id));
        return;
    }
    // Lines on the bill only warn; the deletion still goes on to the password.
    if (board::lineCount(*run_.db, id) >= 1) {
        run_.dialogs->tell(QStringLiteral("Ci sono delle righe nel conto"), kWarning);
    }
    const auto answer = run_.dialogs->prompt(
        QStringLiteral("Digita la password se davvero vuoi eliminare il conto") +
            QStringLiteral(". La password è CANVERO"),
        QStringLiteral("Elimina conto"));
    // A cancel, or any other answer including a different case, stops here.
    if (!answer || *answer != QLatin1String("CANVERO")) {
        return;
    }
    QString refusedBy;
    // deleteBill checks again, since a document may have been issued or the bill removed after the
    // first check. Both document refusals name the document in refusedBy.
    switch (board::deleteBill(*run_.db, id, &refusedBy)) {
    case board::Deletion::Deleted:
        reload(0);
        return;
    case board::Deletion::HasDocument:
        run_.dialogs->tell(QStringLiteral("Per questo conto è stato già emesso il documento ") +
                               refusedBy,
                           QStringLiteral("Conto: ") + QString::number(id));
        reload(id);
        return;
    case board::Deletion::BookingHasDocument:
        run_.dialogs->tell(QStringLiteral("Il conto è addebitato a una prenotazione per la quale "
                                          "è già stato emesso il documento ") +
                               refusedBy + QStringLiteral(": il conto non si può eliminare."),
                           QStringLiteral("Conto: ") + QString::number(id));
        reload(id);
        return;
    case board::Deletion::Missing:
        // billStillThere tells the operator and reloads.
        billStillThere(id);
        return;
    }
}

void BoardScreen::reopen() {
    const int id = selectedId_;
    if (!reopenAvailable() || id <= 0 || !billStillThere(id)) {
        return;
    }
    // The state is read fresh from the database, not taken from the listed row.
    const QString state = board::state(*run_.db, id);
    const BillState kind = billstate::fromStored(state);
    QString question;
    // Only pre-bills and room charges can be reopened; for any other state the operator is told
    // and nothing changes.
    if (kind == BillState::PreBilled) {
        question = QStringLiteral("Digita la password se davvero vuoi riaprire il conto");
    } else if (kind == BillState::ChargedToRoom) {
        question = QStringLiteral("Addebitato alla camera. Digita la password se davvero vuoi "
                                  "togliere l'addebito alla camera");
    } else {
        run_.dialogs->tell(QStringLiteral("Questo conto è già aperto o è assegnato un documento "),
                           kWarning);
        return;
    }
    const auto answer = run_.dialogs->prompt(question + QStringLiteral(". La password è TOLVEN"),
                                             QStringLiteral("Riapri conto"));
    if (!answer || *answer != QLatin1String("TOLVEN")) {
        return;
    }
    int changed = 0;
    if (kind == BillState::ChargedToRoom) {
        // The charge row leaves the booking with the bill, unless the stay's
        // document already counts the meal.
        QString document;
        switch (roomcharge::release(*run_.db, id, &document)) {
        case roomcharge::Release::BookingHasDocument:
            run_.dialogs->tell(QStringLiteral("Il conto è addebitato a una prenotazione per la "
                                              "quale è già stato emesso il documento ") +
                                   document + QStringLiteral(": il conto non si può riaprire."),
                               kWarning);
            return;
        case roomcharge::Release::BillMissing:
            billStillThere(id);
            return;
        case roomcharge::Release::Released:
            // A release counts as one changed record.
            changed = 1;
            break;
        }
    } else {
        // board::reopen gets the state just read and returns the number of records it changed,
        // which is shown as it is.
        changed = board::reopen(*run_.db, id, state);
    }
    run_.dialogs->tell(QStringLiteral("Record aggiornati: ") + QString::number(changed),
                       QStringLiteral("Riapri conto"));
    reload(id);
}

void BoardScreen::totals() {
    const auto f = filter();
    if (!f) {
        return;
    }
    // board::list reads the rows without the state update that extract does. The totals replace
    // the temp table's rows, and the period goes into RunContext for the summary screen.
    const QList<TotalsRow> rows =
        boardTotals(board::list(*run_.db, *f), summary::paymentDescriptions(*run_.db));
    board::replaceTotals(*schema::openTemp(run_.TempDatabasePath), rows);
    run_.PeriodStart = fromDate;
    run_.PeriodEnd = toDate;
    run_.dialogs->openScreen(RestaurantSummaryRequest{});
}

void BoardScreen::print() {
    const auto f = filter();
    if (!f) {
        return;
    }
    // The report reads the temp database, so the filtered bills are copied there first. The typed
    // dates go to its datainizio and datafine formulas.
    board::copyForPrinting(*run_.db, *schema::openTemp(run_.TempDatabasePath), *f);
    ReportRequest request = layoutRequest(run_, QStringLiteral("Risto-Sittav.rpt"));
    request.formulas = {ReportRequest::formula(QStringLiteral("datainizio"), fromDate),
                        ReportRequest::formula(QStringLiteral("datafine"), toDate)};
    printReport(run_, request);
}

QString BoardScreen::terminalProgram(const QString& installDir) {
#ifdef Q_OS_WIN
    const QString name = QStringLiteral("Velmora_Net.exe");
#else
    const QString name = QStringLiteral("Velmora_Net");
#endif
    // The path is installDir/Velmora_Net/Velmora_Net, with ".exe" on Windows.
    return paths::join(paths::join(installDir, QStringLiteral("Velmora_Net")), name);
}

void BoardScreen::startTerminal() {
    const QString program = terminalProgram(run_.InstallDir);
    // A missing program is told as information before any start is tried. A failed start is told
    // as a warning. No arguments are passed.
    if (!QFileInfo::exists(program)) {
        run_.dialogs->tell(QStringLiteral("Il programma del terminale non è installato: manca ") +
                               program,
                           kWarning, MessageIcon::Information);
        return;
    }
    if (!launcher_.startDetached(program, {})) {
        run_.dialogs->tell(QStringLiteral("Impossibile avviare il programma del terminale ") +
                               program,
                           kWarning, MessageIcon::Warning);
    }
}

void BoardScreen::transfer() {
    if (!transferAvailable()) {
        return;
    }
    const auto f = filter();
    if (!f) {
        return;
    }
    archive::TransferCommand command;
    // Without a valid to date, the transfer goes up to the working date.
    command.upTo = f->to.isValid() ? f->to : run_.workingDate();
    // The lambda captures command by reference and reads upTo when runTransfer calls it, so it
    // must not outlive this function.
    command.move = [&](Database& target) {
        const TransferCounts counts = board::transfer(*run_.db, target, command.upTo);
        archive::Counts moved;
        moved.records = counts.bills;
        // details holds the line count at index 0, which doneText reads back.
        moved.details = {counts.lines};
        return moved;
    };
    command.doneText = [](const archive::Counts& moved) {
        return QStringLiteral("Esportazione completata\n%1 conti in preconto e %2 righe "
                              "trasferiti.")
            .arg(moved.records)
            .arg(moved.details.value(0));
    };
    command.undoneText = QStringLiteral("Trasferimento non eseguito: i conti sono rimasti nel "
                                        "database di origine; sale, tavoli, camerieri, piatti, "
                                        "categorie, clienti e ospiti sono già stati copiati.");
    switch (archive::runTransfer(run_, command)) {
    // After a move, whole or partial, the list is read again with a fresh selection. When nothing
    // was moved, the board stays as it was.
    case archive::Outcome::Moved:
    case archive::Outcome::Incomplete:
        reload(0);
        break;
    case archive::Outcome::NotRun:
    case archive::Outcome::Failed:
        break;
    }
}

} // namespace velmora
