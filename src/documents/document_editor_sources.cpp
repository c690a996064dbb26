/*
 * Opens the document editor on its source and fills the header and the work lines from it. open
 * reads the restaurant payments and empties the work table, then dispatches on the request's mode
 * to openSaved, openManual, openBill or openBooking. Each of these sets origin_, the offered types
 * through setTypes, the header texts and the lines through composeLines, or tells the operator and
 * returns false. For a document not yet saved, open then preselects a payment and proposes a
 * number. Every successful opening ends by reloading the lines and deciding whether the fiscal
 * printer box is offered.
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
#include "hotel/duties/tourist_tax_store.h"
#include "hotel/hotel_store.h"
#include "restaurant/bill_store.h"
#include "restaurant/bill_totals.h"

#include <algorithm>

// The document editor's sources: the bill, the booking, a saved document or
// none, each filling the header and the work lines it is opened on.
namespace velmora {

using documents::Origin;
using documents::WorkLine;
using editorfields::amountText;
using editorfields::dateOf;
using editorfields::dateText;

namespace {

// The title of almost every refusal below.
const QString kWarning = QStringLiteral("Attenzione!");
// The types a manual document may take; openManual offers all seven whatever the origin.
const QString kManualTypes[] = {QStringLiteral("R1"), QStringLiteral("F1"), QStringLiteral("O1"),
                                QStringLiteral("R2"), QStringLiteral("F2"), QStringLiteral("O2"),
                                QStringLiteral("FD")};

// The article of the stay: by board type, then the occupant class.
QString stayArticle(int board, int persons) {
    // Board 1 and 2 pick the two PENS stems, any other value picks PERN0; the persons follow with
    // no padding, so board 2 with 3 persons gives "PENS-C3".
    const QString stem = board == 1   ? QStringLiteral("PENS-M")
                         : board == 2 ? QStringLiteral("PENS-C")
                                      : QStringLiteral("PERN0");
    return stem + QString::number(persons);
}

} // namespace

// Returns true only when a source branch succeeded; the caller closes the screen otherwise.
bool DocumentEditorScreen::open(const DocumentEditorRequest& request) {
    // Trimmed and upper-cased, so " n " counts as "N".
    const QString mode = request.mode.trimmed().toUpper();
    const int id = request.id;
    const QString presetType = request.type.trimmed();
    // Read before any branch, since openSaved selects its payment from this list.
    payments_ = documents::restaurantPayments(*run_.db);
    // Lines left over from an earlier opening would otherwise stay in the work table.
    worklines::clear(temp());
    // The working date is only a default; a bill or saved document puts its own date over it.
    head.date = run_.WorkingDate;
    bool shown = false;
    if (mode == QLatin1String("LOAD") || mode == QLatin1String("LOA2")) {
        shown = openSaved(request.reference.trimmed());
    } else if (mode == QLatin1String("N") && request.manual) {
        openManual(presetType);
        shown = true;
    } else if (mode == QLatin1String("N") || mode == QLatin1String("NF")) {
        shown = openBill(id, mode == QLatin1String("NF"), presetType);
    } else if (mode == QLatin1String("NA")) {
        shown = openBooking(id);
    } else {
        // An unknown mode leaves shown false, so open returns false after the warning.
        tell(QStringLiteral("Modo di apertura del documento sconosciuto: ") + mode, kWarning);
    }
    if (!shown) {
        return false;
    }
    // inserting starts true and only openSaved clears it, so bills, bookings and manual documents
    // all get a preselected payment and a proposed number.
    if (inserting) {
        // The payment chosen on the bill, when it is one of the list; else cash.
        const QString chosen = request.payment.trimmed();
        // Matches the trimmed code case-insensitively; an empty choice matches no entry.
        const auto given = std::find_if(payments_.cbegin(), payments_.cend(), [&](const auto& p) {
            return !chosen.isEmpty() && p.code.trimmed().compare(chosen, Qt::CaseInsensitive) == 0;
        });
        // The code comes first in the joined text, so only a code starting with "CONT" matches;
        // the first such entry wins.
        const auto cash = std::find_if(payments_.cbegin(), payments_.cend(), [](const auto& p) {
            return (p.code + QLatin1Char('|') + p.description)
                .startsWith(QLatin1String("CONT"), Qt::CaseInsensitive);
        });
        const auto preselected = given != payments_.cend() ? given : cash;
        // With neither a match nor a cash entry the index is -1 and no payment is selected.
        paymentIndex = preselected == payments_.cend() ? -1 : int(preselected - payments_.cbegin());
        proposeNumber();
    }
    reloadLines();
    // Last, because it depends on the type chosen and on locked_, which openSaved may set.
    offerFiscalPrinter();
    return true;
}

// Both flags are reset on every call, so a type that is not a receipt leaves the box hidden and
// unticked.
void DocumentEditorScreen::offerFiscalPrinter() {
    fiscalOffered_ = false;
    fiscalPrint = false;
    if (documents::kindOf(type()) != DocumentKind::Receipt) {
        return;
    }
    // Loaded once; if loading gives nothing, the next call tries again.
    if (!fiscal_) {
        fiscal_ = FiscalPrinter::loadSettings(*run_.db, *run_.dialogs);
    }
    if (fiscal_ && FiscalPrinter::driverFileExists(*fiscal_)) {
        fiscalOffered_ = true;
        // A locked receipt shows the box without ticking it.
        fiscalPrint = !locked_;
    }
}

bool DocumentEditorScreen::fiscalEligible() const {
    // Receipts dated up to the register's start, and all of them when the
    // start is not set, stay off the register.
    const QDate start = dateOf(fiscal_ ? fiscal_->registerStart : QString());
    const QDate day = dateOf(head.date);
    // Strictly after the start: with the start on the 1st of a month, a receipt of the 1st stays
    // off the register and one of the 2nd goes on; an unparsable date on either side gives false.
    return start.isValid() && day.isValid() && day > start;
}

bool DocumentEditorScreen::alreadyIssued(bool booking, int id) {
    const QString issued =
        booking ? hotel::bookingDocument(*run_.db, id) : bills::documentFor(*run_.db, id);
    // The stored text's first four characters are read as a number; empty or non-numeric text
    // reads as 0 and passes, and for a value above 2000 the rest of the text is shown to the
    // operator.
    if (issued.left(4).toInt() > 2000) {
        tell(QStringLiteral("Per questo conto è già stato emesso il documento ") + issued.mid(4),
             kWarning);
        return true;
    }
    return false;
}

void DocumentEditorScreen::setTypes(const QStringList& types, const QString& preset) {
    types_ = types;
    typeChoices_ = documents::typeLabels(*run_.db, types_);
    // A preset missing from the list gives indexOf -1, so the first type is chosen.
    typeIndex = std::max(0, int(types_.indexOf(preset)));
}

bool DocumentEditorScreen::openBill(int billId, bool fixedMenu, const QString& presetType) {
    origin_ = Origin::Restaurant;
    if (alreadyIssued(false, billId)) {
        return false;
    }
    const auto bill = bills::header(*run_.db, billId);
    if (!bill) {
        tell(QStringLiteral("Errore nel caricamento del conto ") + QString::number(billId),
             kWarning);
        return false;
    }
    // A trimmed account code of exactly eight characters makes the bill a company's; any other
    // length offers only R1.
    const bool company = bill->codconto.trimmed().size() == 8;
    // Checked against the requested type, before setTypes could fall back to R1.
    if (!company && (documents::kindOf(presetType) == DocumentKind::Invoice ||
                     documents::kindOf(presetType) == DocumentKind::ServiceNote)) {
        // An invoice or a service note names its customer: the bill has none,
        // and a receipt in its place is not what was asked for.
        tell(QStringLiteral("Per i documenti di tipo fattura/prestazione occorre indicare un "
                            "cliente. Assegnarlo al conto, oppure scegliere la ricevuta R1."),
             kWarning);
        return false;
    }
    sourceId_ = billId;
    hall_ = bill->sala;
    table_ = bill->tavolo;
    head.time = bill->orario;
    head.reference = bill->riferimento;
    head.covers = QString::number(bill->coperti);
    head.date = dateText(bill->data);
    head.customer = bill->codconto.trimmed();
    head.coverPrice = input::formatAmount(bill->prezzocoperti);
    head.discount = amountText(bill->totsconto);
    head.servicePercent = bill->percserv.isZero() ? QString() : input::formatAmount(bill->percserv);
    // The loaded discount and service are kept beside the editable texts.
    storedDiscount_ = head.discount;
    storedService_ = head.servicePercent;
    setTypes(company ? QStringList{QStringLiteral("F1"), QStringLiteral("O1"), QStringLiteral("R1")}
                     : QStringList{QStringLiteral("R1")},
             presetType);
    fillCustomer();
    // A fixed menu becomes a single line in place of the bill's own lines.
    if (fixedMenu) {
        const QString code = fixedMenuCode();
        if (code.isEmpty()) {
            tell(QStringLiteral("Il codice articolo per il menù fisso non è definito"), kWarning);
            return false;
        }
        const auto article = documents::articleForLine(*run_.db, code);
        if (!article) {
            tell(QStringLiteral("Il codice menu fisso ") + code + QStringLiteral(" non esiste "),
                 QStringLiteral("Attenzione!!!"));
            return false;
        }
        WorkLine line;
        line.idtesta = billId;
        line.codart = article->codart;
        line.desart = article->desart;
        line.macrocateg = article->catmerce;
        // An article without its own VAT rate takes the default one.
        line.codiva = article->aliva.isEmpty() ? defaultVat() : article->aliva;
        line.quantita = Decimal(bill->coperti);
        // The line's amount is its price, not quantity times price: a bill of 120 with 20 discount
        // and 4 covers gives one line of quantity 4, price 100, total 100.
        line.prezzoUn = bill->totale - bill->totsconto;
        line.totale = line.prezzoUn;
        line.unmis = article->unmis;
        // The bill's discount is in the line's price: the document's own
        // discount comes on top of it.
        billDiscountAside_ = bill->totsconto;
        head.discount.clear();
        storedDiscount_ = head.discount;
        // The bill's total already holds its covers.
        head.coverPrice = input::formatAmount(Decimal());
        composeLines({line});
    } else {
        // The bill's lines summed by category, each carrying the default VAT code where its own is
        // missing.
        QList<WorkLine> grouped = documents::groupedByCategory(
            documents::billLinesForDocument(*run_.db, billId), defaultVat());
        for (WorkLine& line : grouped) {
            line.idtesta = billId;
        }
        // The category sums go into the work table before the lines are composed from them.
        worklines::replaceCategorySums(temp(), grouped);
        composeLines(grouped);
    }
    return true;
}

bool DocumentEditorScreen::openBooking(int bookingId) {
    origin_ = Origin::Hotel;
    if (alreadyIssued(true, bookingId)) {
        return false;
    }
    const auto booking = bookings::read(*run_.db, bookingId);
    if (!booking) {
        tell(QStringLiteral("Errore nel caricamento della prenotazione ") +
                 QString::number(bookingId),
             kWarning);
        return false;
    }
    sourceId_ = bookingId;
    room_ = booking->camera;
    arrival_ = booking->datainizio;
    lastNight_ = booking->datafine;
    guestId_ = booking->idOspite;
    head.reference = booking->riferimento;
    // For a booking the covers field holds the nights, and there is no cover price.
    head.covers = QString::number(booking->nights());
    head.coverPrice.clear();
    head.discount = amountText(booking->sconto);
    head.customer = booking->codConto.trimmed();
    // The same eight-character rule as for bills, but the preset is always F2 or R2; the requested
    // type plays no part here.
    const bool company = head.customer.size() == 8;
    setTypes(company ? QStringList{QStringLiteral("F2"), QStringLiteral("O2"), QStringLiteral("R2")}
                     : QStringList{QStringLiteral("R2")},
             company ? QStringLiteral("F2") : QStringLiteral("R2"));
    fillCustomer();
    if (const auto guest = documents::guestForDocument(*run_.db, guestId_)) {
        head.heading[0] = guest->nominativo;
        head.heading[1] = guest->indirizzo;
        // A VAT number wins over a tax code; with neither, the third heading line is the town
        // alone, e.g. "Roma P.IVA 123" or just "Roma".
        const QString fiscal = !guest->partitaIva.trimmed().isEmpty()
                                   ? QStringLiteral("P.IVA ") + guest->partitaIva.trimmed()
                               : !guest->codiceFiscale.trimmed().isEmpty()
                                   ? QStringLiteral("C.F. ") + guest->codiceFiscale.trimmed()
                                   : QString();
        head.heading[2] = (guest->citta.trimmed() + QLatin1Char(' ') + fiscal).trimmed();
    }
    WorkLine stay;
    stay.idtesta = bookingId;
    stay.codart = stayArticle(booking->idPensione, booking->posti);
    // Without the article, description, VAT and unit stay empty; the loop below still gives the
    // stay the default VAT because its code is set.
    if (const auto article = documents::articleForLine(*run_.db, stay.codart)) {
        stay.desart = article->desart;
        stay.codiva = article->aliva;
        stay.unmis = article->unmis;
    }
    stay.quantita = Decimal(booking->nights());
    stay.prezzoUn = booking->prezzoGiorno;
    stay.totale = documents::lineAmount(stay.quantita, stay.prezzoUn, false);
    QList<WorkLine> lines{stay};
    lines += documents::bookingChargeLines(*run_.db, bookingId);
    // Every line counts in the breakdown with the VAT code it is posted with.
    for (WorkLine& line : lines) {
        // Lines with no article code keep an empty VAT code.
        if (line.codiva.isEmpty() && !line.codart.isEmpty()) {
            line.codiva = defaultVat();
        }
    }
    // The tourist tax is collected with the stay, outside VAT.
    SettingsStore settings(*run_.db, *run_.dialogs);
    // The tax line has no article code and is appended after the VAT loop, so it keeps exactly the
    // VAT code the tax store gives it.
    if (const auto tax = hotel::tax::stayTaxLine(*run_.db, settings, bookingId)) {
        WorkLine line;
        line.idtesta = bookingId;
        line.desart = tax->description;
        line.quantita = Decimal(1);
        line.prezzoUn = tax->amount;
        line.totale = tax->amount;
        line.codiva = tax->vatCode;
        lines.append(line);
    }
    composeLines(lines);
    return true;
}

bool DocumentEditorScreen::openSaved(const QString& reference) {
    const auto saved = documents::savedDocument(*run_.db, reference, fixedMenuCode());
    if (!saved) {
        tell(QStringLiteral("Impossibile leggere documento ") + reference, kWarning);
        return false;
    }
    inserting = false;
    // A type ending in '2' is a hotel document; any other is a restaurant one.
    origin_ = saved->type.endsWith(QLatin1Char('2')) ? Origin::Hotel : Origin::Restaurant;
    reference_ = saved->reference;
    // A saved document keeps its type: only that one is offered.
    setTypes({saved->type}, saved->type);
    head.number = QString::number(saved->number);
    head.date = dateText(saved->datdoc);
    head.customer = saved->codcf.trimmed();
    head.discount = amountText(saved->discount);
    sourceId_ = saved->sourceId;
    head.covers = QString::number(saved->colli);
    head.time = saved->ora;
    head.coverPrice = input::formatAmount(saved->coverPrice);
    head.reference = saved->vsRifer;
    fiscalReceipt_ = saved->vsOrd;
    guestId_ = saved->guestId;
    head.description = saved->description;
    for (int i = 0; i < 3; ++i) {
        head.heading[i] = saved->heading[i];
    }
    storedDiscount_ = head.discount;
    // Only a restaurant document tied to a bill reads the bill back; otherwise billDiscountAside_
    // and the service stay as they were.
    if (origin_ == Origin::Restaurant && sourceId_ > 0) {
        // The bill's discount beyond the document's (a fixed menu's, in its
        // line) and its service, for the changes that go back to it.
        if (const auto bill = bills::header(*run_.db, sourceId_)) {
            // Never negative: a bill discount of 30 against the document's 10 leaves 20 aside,
            // against 40 leaves 0.
            billDiscountAside_ = std::max(Decimal(), bill->totsconto - saved->discount);
            head.servicePercent =
                bill->percserv.isZero() ? QString() : input::formatAmount(bill->percserv);
            storedService_ = head.servicePercent;
        }
    }
    // Kept so a save can be held against the document as it was read.
    asRead_ = *saved;
    customer_ = documents::customer(*run_.db, head.customer);
    selectPayment(saved->codpag);
    composeLines(saved->lines);
    // Whatever fiscal number is stored, the register printed the receipt.
    if (documents::kindOf(saved->type) == DocumentKind::Receipt && !saved->vsOrd.isEmpty()) {
        tell(QStringLiteral("Emesso scontrino fiscale per questo documento"), kWarning);
        locked_ = true;
    }
    return true;
}

void DocumentEditorScreen::openManual(const QString& type) {
    manual = true;
    // inserting stays true, so open still preselects a payment and proposes a number for a manual
    // document.
    origin_ = type.endsWith(QLatin1Char('2')) ? Origin::Hotel : Origin::Restaurant;
    QStringList all;
    for (const QString& t : kManualTypes) {
        all.append(t);
    }
    // A type outside the seven falls back to the first, R1.
    setTypes(all, type);
    head.covers = QStringLiteral("0");
}

} // namespace velmora
