/*
 * Closes a restaurant bill in one of two ways: through the document editor, after which a document
 * found for the bill marks it documented, or by charging it to the room of its hotel booking.
 * Tying a booking and the payment buttons lead into those same two paths, and untying goes through
 * roomcharge::release. newState writes the stored reference before mirroring it in state_,
 * document_ and header_.rifdoc, while the charge, release and reload outcomes update the screen
 * through their own calls. The public commands return at once when their can-predicate is false.
 */
#include "frame/database.h"
#include "frame/dialogs.h"
#include "frame/input_rules.h"
#include "frame/run_context.h"
#include "frame/schema.h"
#include "frame/settings_store.h"
#include "hotel/hotel_store.h"
#include "hotel/printing_copies_store.h"
#include "hotel/room_charge_store.h"
#include "restaurant/bill_room_charge_store.h"
#include "restaurant/bill_screen.h"
#include "restaurant/booking_picker_screen.h"
#include "shared_windows/document_editor_request.h"

// The bill screen's closing: its document, its room charge and the booking
// it is tied to, the payment buttons.
namespace velmora {

namespace {

const QString kWarning = QStringLiteral("Attenzione!");

// The printing copies are emptied before a bill goes to its document or room.
void emptyPrintingCopies(const RunContext& run) {
    printcopies::empty(*schema::openTemp(run.TempDatabasePath));
}

} // namespace

// True only for a loaded, idle bill whose header is not being edited, whose flagtest is off, whose
// level allows changes and which has at least one line.
bool BillScreen::canIssueDocument() const {
    return loaded_ && mode_ == Mode::Idle && !headerEditing_ && !header_.flagtest &&
           levelAllowsChanges() && !lines_.isEmpty();
}

// The database write comes first, so the screen's state, document and stored reference change only
// once bills::setReference has returned.
void BillScreen::newState(BillState state, const QString& document) {
    const QString stored = billstate::toStored(state, document);
    bills::setReference(*run_.db, header_.id, stored);
    state_ = state;
    document_ = document;
    header_.rifdoc = stored;
}

// Order of the checks: fresh reload, booking already charged or to be charged, document already
// issued, discount above the total, operator's confirmation, and only then the editor.
void BillScreen::issueDocument() {
    if (!canIssueDocument()) {
        return;
    }
    // The bill as it is now: its lines, its booking, its document.
    reload(current_ >= 0 ? lines_.at(current_).id : 0);
    if (closeRequested_ || lines_.isEmpty()) {
        return;
    }
    if (header_.idprenotazione > 0) {
        if (roomcharge::hasCharge(*run_.db, header_.id)) {
            // Charged already: the bill stays charged to the room, as its charge row says.
            run_.dialogs->tell(QStringLiteral("Questo conto è assegnato ad una camera "), kWarning);
            newState(BillState::ChargedToRoom);
            return;
        }
        if (run_.dialogs->ask(QStringLiteral("Vuoi proprio addebitare il conto alla camera ?"),
                              QStringLiteral("Attenzione"), false)) {
            chargeToRoom();
            return;
        }
    }
    if (const QString document = tellIssuedDocument(); !document.isEmpty()) {
        newState(BillState::Documented, document);
        return;
    }
    const bills::BillTotals t = totals();
    // A negative amount to pay stops the closing; the message sets the discount against dishes
    // plus covers, so a discount of 40 on 25 of dishes and 5 of covers quotes 30.
    if (t.toPay < Decimal(0)) {
        run_.dialogs->tell(
            QStringLiteral("Lo sconto di ") + input::formatAmount(header_.totsconto) +
                QStringLiteral(" supera il totale del conto (") +
                input::formatAmount(t.dishes + t.covers) +
                QStringLiteral("): correggere lo sconto prima di chiudere il conto."),
            kWarning);
        return;
    }
    if (!run_.dialogs->ask(QStringLiteral("Vuoi proprio chiudere questo conto ?"),
                           QStringLiteral("Attenzione"), false)) {
        return;
    }
    openDocumentEditor();
}

// Reads the document from the database rather than from document_, tells the operator when there
// is one and returns it; an empty string means no document.
QString BillScreen::tellIssuedDocument() {
    const QString document = bills::documentFor(*run_.db, header_.id);
    if (!document.isEmpty()) {
        run_.dialogs->tell(QStringLiteral("Per questo conto è stato già emesso il documento ") +
                               document,
                           kWarning);
    }
    return document;
}

// Empties the printing copies, then charges with the trimmed ALB_CODPASTI setting as meal code;
// the document filled in is what the BillHasDocument case reports.
void BillScreen::chargeToRoom() {
    emptyPrintingCopies(run_);
    const QString meal =
        SettingsStore(*run_.db, *run_.dialogs).read(QStringLiteral("ALB_CODPASTI")).trimmed();
    QString document;
    switch (roomcharge::charge(*run_.db, header_.id, meal, &document)) {
    case roomcharge::Charge::BillHasDocument:
        run_.dialogs->tell(QStringLiteral("Per questo conto è stato già emesso il documento ") +
                               document,
                           kWarning);
        newState(BillState::Documented, document);
        return;
    case roomcharge::Charge::Charged:
        // Kept on screen only, with no setReference call unlike newState; the stored reference is
        // rebuilt from the state alone.
        state_ = BillState::ChargedToRoom;
        document_.clear();
        header_.rifdoc = billstate::toStored(state_);
        return;
    case roomcharge::Charge::AlreadyCharged:
        // Another workstation charged it a moment ago: one row, as the database keeps it.
        run_.dialogs->tell(QStringLiteral("Questo conto è assegnato ad una camera "), kWarning);
        readState();
        return;
    case roomcharge::Charge::NoBooking:
        run_.dialogs->tell(QStringLiteral("La prenotazione del conto non esiste più: il conto "
                                          "resta com'è."),
                           kWarning);
        return;
    case roomcharge::Charge::BillMissing:
        billGone();
        return;
    }
}

QString BillScreen::bookingCaption() const {
    return header_.idprenotazione > 0 ? QString::number(header_.idprenotazione) : QString();
}

// Seeds the run's picked text with the bill's day as dd/MM/yyyy and its picked value with 0, then
// returns the chosen id only if the picker was accepted with an id above 0, else 0.
int BillScreen::pickBooking() {
    const QString day = header_.data.toString(QStringLiteral("dd/MM/yyyy"));
    run_.PickedText = day;
    run_.PickedValue = 0;
    const ScreenResult result = run_.dialogs->openScreen(BookingPickerRequest{day});
    const int booking = result.values.value(QStringLiteral("id")).toInt();
    return result.accepted && booking > 0 ? booking : 0;
}

bool BillScreen::canChargeRoom() const {
    return canIssueDocument() && (state_ == BillState::Open || state_ == BillState::PreBilled);
}

void BillScreen::chargeRoom() {
    if (!canChargeRoom()) {
        return;
    }
    // A bill without a booking gets one first: picked, tied in the database with the booking's
    // room, reloaded and redrawn before the charge is asked for; a cancelled pick or a failed tie
    // ends the command here.
    if (header_.idprenotazione <= 0) {
        const int booking = pickBooking();
        if (booking <= 0) {
            return;
        }
        const QString room = hotel::bookingRoom(*run_.db, booking);
        switch (bills::tieToBooking(*run_.db, header_.id, booking, room)) {
        case bills::HeaderWrite::BillMissing:
            billGone();
            return;
        case bills::HeaderWrite::BillClosed:
            billClosedMeanwhile(QStringLiteral("non è stato addebitato alla camera."));
            return;
        case bills::HeaderWrite::Saved:
            break;
        }
        reload(current_ >= 0 ? lines_.at(current_).id : 0);
        showHeaderCaptions();
        showHeaderTexts();
    }
    if (run_.dialogs->ask(QStringLiteral("Vuoi proprio addebitare il conto alla camera ?"),
                          QStringLiteral("Attenzione"), false)) {
        chargeToRoom();
    }
}

void BillScreen::chooseBooking() {
    if (!canChooseBooking()) {
        return;
    }
    const int booking = pickBooking();
    if (booking <= 0) {
        return;
    }
    const QString room = hotel::bookingRoom(*run_.db, booking);
    header_.idprenotazione = booking;
    room_ = room;
    head.room = room;
}

// While the header is edited any booking or room can be cleared. Otherwise a PreBilled bill with a
// booking gives false because of its state, and so does a Documented one.
bool BillScreen::canDetachRoom() const {
    if (!loaded_ || mode_ != Mode::Idle || !levelAllowsChanges()) {
        return false;
    }
    if (headerEditing_) {
        return header_.idprenotazione > 0 || !head.room.isEmpty();
    }
    // Untied at once: a bill tied to a booking, or charged to one; not a bill
    // that has its own document.
    return (header_.idprenotazione > 0 || state_ == BillState::ChargedToRoom) &&
           (state_ == BillState::Open || state_ == BillState::ChargedToRoom);
}

// During header editing the booking and room are cleared on screen only; otherwise
// roomcharge::release works on the database, and a booking that already has its own document keeps
// the charge.
void BillScreen::detachRoom() {
    if (!canDetachRoom() || !run_.dialogs->ask(QStringLiteral("Disassocia il conto dalla camera ?"),
                                               QStringLiteral("Attenzione"), false)) {
        return;
    }
    if (headerEditing_) {
        header_.idprenotazione = 0;
        head.room.clear();
        room_.clear();
        return;
    }
    QString document;
    switch (roomcharge::release(*run_.db, header_.id, &document)) {
    case roomcharge::Release::BookingHasDocument:
        run_.dialogs->tell(QStringLiteral("Il conto è addebitato a una prenotazione per la quale "
                                          "è già stato emesso il documento ") +
                               document + QStringLiteral(": l'addebito non si può togliere."),
                           kWarning);
        return;
    case roomcharge::Release::BillMissing:
        billGone();
        return;
    case roomcharge::Release::Released:
        break;
    }
    reload(current_ >= 0 ? lines_.at(current_).id : 0);
    readState();
    showHeaderCaptions();
    showHeaderTexts();
}

void BillScreen::openDocumentEditor() {
    // NF marks a fixed-menu bill and N any other; the same mode goes to the run's picked text and
    // to the editor request.
    const QString mode = fixedMenu ? QStringLiteral("NF") : QStringLiteral("N");
    // The customer's copy of a closed bill is the grouped bill.
    printing_.option = BillPrinting::Option::GroupedBill;
    // A fixed-menu document is made from the bill's stored totals.
    if (fixedMenu && !bills::storeTotals(*run_.db, header_.id)) {
        billGone();
        return;
    }
    emptyPrintingCopies(run_);
    run_.PickedText = mode;
    run_.dialogs->openScreen(DocumentEditorRequest{.mode = mode,
                                                   .id = header_.id,
                                                   .type = documentTypes_.value(documentType),
                                                   .payment = payment_});
    // Only a document really issued closes the bill.
    const QString document = bills::documentFor(*run_.db, header_.id);
    if (!document.isEmpty()) {
        newState(BillState::Documented, document);
    }
}

// Each entry is a code and a label around a bar; payWith keeps the trimmed part before the bar, so
// "ASS  | ASSEGNO" pays with ASS.
QStringList BillScreen::paymentButtons() {
    return {QStringLiteral("CONT | CONTANTI"), QStringLiteral("POS1 | POS1"),
            QStringLiteral("POS2 | POS2"), QStringLiteral("ASS  | ASSEGNO"),
            QStringLiteral("RDVF | RIMESSA DIRETTA ")};
}

// A bill already documented is only told about; payment_ is set just for the issueDocument call
// and cleared after it, so a later document command opens the editor without this payment.
void BillScreen::payWith(const QString& button) {
    if (!loaded_) {
        return;
    }
    if (!tellIssuedDocument().isEmpty()) {
        return;
    }
    if (!canIssueDocument()) {
        return;
    }
    // The bill is closed as by the document command, its payment chosen.
    payment_ = button.section(QLatin1Char('|'), 0, 0).trimmed();
    issueDocument();
    payment_.clear();
}

} // namespace velmora
