/*
 * Saves the edited document and, when asked, sends it to the fiscal register. save reads the typed
 * discount, number and covers, then checksPass runs the business checks, each of which can set the
 * message and the field to focus. settleInFlight then resolves any receipt already sent to the
 * register before anything is stored. documents::post stores the document with its numbering, and
 * each refused outcome is reported while the screen stays open. After a post, the stored number,
 * reference and snapshot are kept, then the document is printed or handed to sendToRegister, which
 * asks for confirmation, sends the receipt and asks the screen to close.
 */
#include "documents/document_editor_fields.h"
#include "documents/document_editor_screen.h"
#include "documents/document_report.h"
#include "documents/document_store.h"
#include "documents/fiscal_printer.h"
#include "documents/fiscal_store.h"
#include "documents/work_lines_store.h"
#include "frame/database.h"
#include "frame/input_rules.h"
#include "frame/run_context.h"
#include "frame/schema.h"
#include "frame/settings_store.h"
#include "hotel/booking_store.h"
#include "restaurant/bill_store.h"
#include "restaurant/bill_totals.h"

#include <algorithm>
#include <functional>

// The document editor's saving: the checks, the document posted with its
// number, its print and the fiscal register.
namespace velmora {

using documents::WorkLine;
using editorfields::amountOf;
using editorfields::dateOf;

namespace {

// Title shared by most of the warnings below.
const QString kWarning = QStringLiteral("Attenzione!");

} // namespace

// Returns true only when no check failed. A failing check replaces any earlier outcome, so with
// both no payment and a bad date, only the date message shows and focus goes to Date. The last
// four checks run only while nothing has failed yet, and the single outcome runs once before
// returning false.
bool DocumentEditorScreen::checksPass(Decimal discount, bool toRegister) {
    // Every check runs in its order; the last one that fails decides.
    std::function<void()> outcome;
    const QString t = type();
    // paymentIndex is -1 when selectPayment found no match, so this covers both no choice and a
    // stale index.
    if (paymentIndex < 0 || paymentIndex >= payments_.size()) {
        outcome = [this] {
            tell(QStringLiteral("Pagamento non selezionato"), kWarning);
            focus_ = Field::Payment;
        };
    }
    const DocumentKind kind = documents::kindOf(t);
    // Service notes obey the same customer rules as invoices.
    const bool invoiceLike = kind == DocumentKind::Invoice || kind == DocumentKind::ServiceNote;
    // An empty customer code gets its own message; a code that is set but has no fiscal data, or
    // no record, is handled by the branch below.
    if (invoiceLike && head.customer.trimmed().isEmpty()) {
        outcome = [this] {
            tell(QStringLiteral("Per i documenti di tipo fattura/prestazione occorre indicare un "
                                "cliente. Assegnarlo al conto"),
                 kWarning);
            focus_ = Field::Customer;
        };
    } else if (invoiceLike && (!customer_ || (customer_->partitaIva.trimmed().isEmpty() &&
                                              customer_->codfisc.trimmed().isEmpty()))) {
        // An invoice names its customer by VAT number or tax code.
        const QString code = head.customer.trimmed();
        // customer_ is empty when fillCustomer found no account for the code, which chooses
        // between the two messages.
        const bool known = customer_.has_value();
        outcome = [this, code, known] {
            tell(known ? QStringLiteral("Il cliente ") + code +
                             QStringLiteral(" non ha né partita IVA né codice fiscale: "
                                            "completarne l'anagrafica prima di emettere il "
                                            "documento.")
                       : QStringLiteral("Il cliente ") + code +
                             QStringLiteral(" non esiste nel piano dei conti."),
                 kWarning);
            focus_ = Field::Customer;
        };
    }
    if (kind == DocumentKind::Receipt && !head.customer.trimmed().isEmpty()) {
        // The prompt is shown whenever a receipt has a customer, even if an earlier check already
        // failed. A cancelled prompt or a wrong answer refuses the save, and the answer is
        // compared trimmed and upper-cased, so case and spaces don't matter.
        const auto answer = run_.dialogs->prompt(
            QStringLiteral("Se indicata una ditta si può selezionare solo documento tipo "
                           "fattura/prestazione. Per forzare digitare la password VARLO"),
            QStringLiteral("Attenzione!"));
        if (!answer || answer->trimmed().toUpper() != QLatin1String("VARLO")) {
            outcome = [this] {
                tell(QStringLiteral("Se indicata una ditta si può selezionare solo documento "
                                    "tipo fattura/prestazione"),
                     kWarning);
                focus_ = Field::Customer;
            };
        }
    }
    // A total of exactly zero is refused as well as a negative one.
    if (totals_.lines <= Decimal(0)) {
        // Nothing to save; said, so that the operator knows why nothing happened.
        outcome = [this] {
            tell(QStringLiteral("Il totale delle righe è zero o negativo: il documento non si "
                                "registra."),
                 kWarning);
        };
    }
    // dateInYear lets short texts through, so the parse to dd/MM/yyyy is what rejects them. A date
    // outside the working year gets one extra message before the generic one.
    if (!dateInYear(head.date) || !dateOf(head.date).isValid()) {
        const bool otherYear = !dateInYear(head.date);
        outcome = [this, otherYear] {
            if (otherYear) {
                tell(QStringLiteral("Data non appartentente all'esercizio"), kWarning);
            }
            tell(QStringLiteral("Dato inserito mancante o non valido: Data"),
                 QStringLiteral("Impossibile registrare !"));
            focus_ = Field::Date;
        };
    }
    // The refusal text comes from documentTotals and is shown only when nothing else failed.
    if (!outcome && !totals_.refusal.isEmpty()) {
        outcome = [this] { tell(totals_.refusal, kWarning); };
    }
    // toRegister is true only when fiscal printing is on and the document is eligible, as save
    // computes it.
    if (!outcome && toRegister) {
        // The register sells no negative amount: refused now, before the
        // receipt is stored, not once it is on its way.
        const auto negative = std::find_if(lines_.cbegin(), lines_.cend(),
                                           [](const WorkLine& l) { return l.totale < Decimal(); });
        if (negative != lines_.cend()) {
            // The line is named by its description, or by its code when the description is blank.
            const QString name = negative->desart.trimmed().isEmpty() ? negative->codart.trimmed()
                                                                      : negative->desart.trimmed();
            outcome = [this, name] {
                tell(QStringLiteral("La riga ") + name +
                         QStringLiteral(" ha un importo negativo, che il registratore non "
                                        "accetta: indicare la riduzione nel campo Sconto. Il "
                                        "documento non è stato registrato."),
                     kWarning);
                focus_ = Field::Discount;
            };
        }
    }
    if (!outcome && discount > totals_.lines + totals_.covers) {
        outcome = [this] {
            tell(QStringLiteral("Lo sconto supera il totale del documento."), kWarning);
            focus_ = Field::Discount;
        };
    }
    if (outcome) {
        outcome();
        return false;
    }
    return true;
}

// Builds the record that documents::post stores from the screen's state. The checked discount
// replaces the one in the copied totals. Covers and cover price that don't parse become 0, and the
// number is the trimmed text as an int, already range-checked by save.
documents::DocumentToPost DocumentEditorScreen::toPost(Decimal discount) const {
    documents::DocumentToPost d;
    d.origin = origin_;
    d.type = type();
    d.year = run_.WorkingYear;
    d.number = head.number.trimmed().toInt();
    d.reference = reference_;
    d.date = dateOf(head.date);
    d.customer = head.customer.trimmed();
    // QList::value gives a default entry for an index out of range; checksPass has already ensured
    // the index is valid.
    d.payment = payments_.value(paymentIndex).code;
    d.time = head.time;
    d.sourceId = sourceId_;
    d.guestId = guestId_;
    d.totals = totals_;
    d.totals.discount = discount;
    d.covers = input::WholeNumber(head.covers, 0, 99999).value_or(0);
    d.coverPrice = amountOf(head.coverPrice).value_or(Decimal());
    d.riferimento = input::CleanTyped(head.reference);
    d.description = head.description;
    // Three heading lines, each cleaned of typed control input.
    for (int i = 0; i < 3; ++i) {
        d.heading[i] = input::CleanTyped(head.heading[i]);
    }
    d.defaultVat = defaultVat();
    d.currency = run_.parameters.currencyCode;
    d.fixedMenuCode = fixedMenuCode();
    return d;
}

// Returns true once the document is stored, whether or not printing then succeeds. Every false
// return leaves the document on screen with a message, and usually with a field to focus.
bool DocumentEditorScreen::save() {
    if (!canSave()) {
        return false;
    }
    // Cleared first, so a focus field set later is the one the failing step chose.
    focus_ = Field::None;
    // The date is read as it stands, also while its field is being typed in.
    fieldLeft(Field::Date);
    // Totals must reflect the fields just normalised before checksPass compares them.
    recompute();
    const auto discount = amountOf(head.discount);
    const auto number = input::WholeNumber(head.number, 1, 99999999);
    // An empty discount reads as 0, but empty covers are refused. Covers must be a whole number
    // from 0 to 99999, and the number from 1 to 99999999.
    if (!discount || !number || head.covers.trimmed().isEmpty() ||
        !input::WholeNumber(head.covers, 0, 99999)) {
        // The first bad field, in the order discount, number, covers, gets the focus and the name
        // in the message.
        focus_ = !discount ? Field::Discount : !number ? Field::Number : Field::Covers;
        const QString name = !discount ? QStringLiteral("Sconto")
                             : !number ? QStringLiteral("Numero")
                                       : coversCaption().remove(QLatin1Char(':'));
        tell(QStringLiteral("Dato non valido o non inserito: ") + name, kWarning);
        return false;
    }
    const bool toRegister = fiscalPrint && fiscalEligible();
    if (!checksPass(*discount, toRegister)) {
        return false;
    }
    // Checked before the register is asked about: a refused save leaves a
    // receipt in flight as it was.
    const auto inFlight = settleInFlight();
    // No value means the save stops: the register printed the receipt, which is now locked, or
    // settle gave another result.
    if (!inFlight) {
        return false;
    }
    // Fiscal printing was asked for but this document can't go to the register, so it is switched
    // off for this save.
    if (fiscalPrint && !toRegister) {
        fiscalPrint = false;
        fiscalEnabled_ = false;
    }
    documents::Numbering numbering;
    numbering.isNew = inserting;
    // A new document whose number still equals the proposed one is not typed by hand. With 15
    // proposed and 15 typed, post may still store it under another number.
    numbering.typedByHand = inserting && head.number.trimmed() != proposedNumber_;
    numbering.series =
        documents::numberingSeries(*run_.db, type(), run_.parameters.HANNOLASTESSANUMERAZIONE);
    documents::PostResult result;
    {
        // A save that fails (a database error) can be tried again.
        saving_ = true;
        // Resets saving_ on every way out of this block, including the return after a DbError and
        // any other exception.
        const struct Done {
            bool& flag;
            ~Done() { flag = false; }
        } done{saving_};
        try {
            // For an edit, the version read when the document was opened goes along, and the edit
            // outcomes below report what post found against it.
            result = documents::post(*run_.db, toPost(*discount), lines_, numbering,
                                     inserting ? nullptr : &asRead_);
        } catch (const DbError& error) {
            // Nothing was stored (the posting is one transaction): the
            // document stays on screen to be saved again.
            tell(QStringLiteral("Documento non generato. Risultato = ") +
                     QString::number(error.number()) + QStringLiteral(" - ") + error.description(),
                 kWarning);
            return false;
        }
    }
    switch (result.outcome) {
    case documents::PostOutcome::NumberTaken:
        tell(QStringLiteral("Documento già esistente"), kWarning);
        focus_ = Field::Number;
        // Only an automatic number is proposed again; a number the operator typed is left for them
        // to change.
        if (!numbering.typedByHand) {
            proposeNumber();
        }
        return false;
    case documents::PostOutcome::SourceGone:
        tell((isHotel() ? QStringLiteral("La prenotazione ") : QStringLiteral("Il conto ")) +
                 QString::number(sourceId_) +
                 QStringLiteral(" è stato eliminato da un'altra postazione: il documento non è "
                                "stato registrato."),
             kWarning);
        return false;
    case documents::PostOutcome::DocumentGone:
        tell(QStringLiteral("Il documento ") + reference_ +
                 QStringLiteral(" è stato eliminato da un'altra postazione: le modifiche non "
                                "sono state registrate."),
             kWarning);
        return false;
    case documents::PostOutcome::DocumentReplaced:
        tell(QStringLiteral("Il documento ") + reference_ +
                 QStringLiteral(" aperto qui è stato eliminato da un'altra postazione e il suo "
                                "numero è ora di un altro documento: le modifiche non sono state "
                                "registrate."),
             kWarning);
        return false;
    case documents::PostOutcome::DocumentChanged:
        tell(QStringLiteral("Il documento ") + reference_ +
                 QStringLiteral(" è stato modificato da un'altra postazione dopo che è stato "
                                "aperto qui: le modifiche non sono state registrate. Uscire e "
                                "riaprire il documento."),
             kWarning);
        return false;
    case documents::PostOutcome::BillHasDocument:
        // The message shows the returned reference from its fifth character on.
        tell(QStringLiteral("Per questo conto è già stato emesso il documento ") +
                 result.reference.mid(4) +
                 QStringLiteral(": questo documento non è stato registrato."),
             kWarning);
        return false;
    case documents::PostOutcome::BillChargedToRoom:
        tell(QStringLiteral("Questo conto è stato addebitato a una camera: il documento non è "
                            "stato registrato."),
             kWarning);
        return false;
    case documents::PostOutcome::Posted:
        break;
    }
    // Post used another number than the proposed one: with 15 proposed and 16 stored, the operator
    // is told that 15 was taken.
    if (inserting && !numbering.typedByHand && QString::number(result.number) != proposedNumber_) {
        tell(QStringLiteral("Il numero ") + proposedNumber_ +
                 QStringLiteral(" è stato preso da un'altra postazione: il documento è "
                                "registrato con il numero ") +
                 QString::number(result.number) + QLatin1Char('.'),
             QStringLiteral("Attenzione"));
    }
    head.number = QString::number(result.number);
    reference_ = result.reference;
    inserting = false;
    asRead_ = result.saved;
    // The snapshot lets exit leave without asking while nothing changes after this save.
    lastSaved_ = snapshot();
    // The document is stored: printing comes after, and a failed print loses nothing.
    if (!fiscalPrint) {
        // A document not sent to the register is printed as a report right away.
        document_report::print(run_, reference_, secondaryReport, run_.reportViewer);
        return true;
    }
    // Tells the register step whether the operator said an earlier send of this receipt was not
    // printed.
    sendToRegister(*inFlight == InFlightOutcome::SaidNotPrinted);
    return true;
}

// A receipt sent to the register whose answer is not stored yet must not
// change before its outcome is known: an answer that arrived is stored, or
// the operator says what the register did.
std::optional<DocumentEditorScreen::InFlightOutcome> DocumentEditorScreen::settleInFlight() {
    // Only a receipt already stored can have a send in flight; a new document, one with no
    // reference or another kind goes on with None.
    if (inserting || reference_.isEmpty() || documents::kindOf(type()) != DocumentKind::Receipt) {
        return InFlightOutcome::None;
    }
    FiscalPrinter printer(*run_.db, *run_.dialogs, run_.launcher);
    // No result from settle means nothing is pending, and the save goes on.
    const auto settled = printer.settle(reference_);
    if (!settled) {
        return InFlightOutcome::None;
    }
    // NotPrinted still continues the save; SaidNotPrinted is returned only while the store still
    // marks the receipt as in flight.
    if (*settled == FiscalPrinter::Result::NotPrinted) {
        // Still marked until it goes again, or until an answer is stored.
        return fiscal::inFlight(*run_.db, reference_) ? InFlightOutcome::SaidNotPrinted
                                                      : InFlightOutcome::None;
    }
    // A receipt the register printed becomes read-only here, and this, like any other result,
    // stops the save by returning no value.
    if (*settled == FiscalPrinter::Result::Printed) {
        fiscalReceipt_ = printer.lastNumber();
        locked_ = true;
        fiscalPrint = false;
    }
    return std::nullopt;
}

void DocumentEditorScreen::sendToRegister(bool saidNotPrinted) {
    // Invoices also get their paper report before the register is asked.
    if (documents::kindOf(type()) == DocumentKind::Invoice) {
        document_report::print(run_, reference_, secondaryReport, run_.reportViewer);
    }
    // Declining leaves the document saved and the screen open, with its work lines kept.
    if (!run_.dialogs->ask(QStringLiteral("Confermi stampa su registratore PRINT-F ? "),
                           QStringLiteral("Attenzione"), true)) {
        return;
    }
    FiscalPrinter printer(*run_.db, *run_.dialogs, run_.launcher);
    printer.setFixedMenuCode(fixedMenuCode());
    // The receipt number is kept and the screen locked only on Printed; any other result still
    // closes the screen below.
    if (printer.send(reference_, *fiscal_, saidNotPrinted) == FiscalPrinter::Result::Printed) {
        fiscalReceipt_ = printer.lastNumber();
        locked_ = true;
    }
    // The screen closes: its work lines go with it, as when it is left.
    worklines::clear(temp());
    closeRequested_ = true;
}

} // namespace velmora
