/*
 * Keeps one bill in memory for the "Gestione conto" screen: its header, its lines, a line editor
 * and the texts typed into the header. open checks the id and reads the header, the state and the
 * lines, and each command then works on that copy. modifyHeader reads the bill again and unlocks
 * the header. The leave handlers tidy what was typed; the service percentage and the discount are
 * written at once, and save checks everything before one write through bills::saveHeader. reload
 * reads the header and lines again and keeps the same line current. When another workstation
 * deletes the bill, billGone sets closeRequested_ for the host; when it closes the bill,
 * billClosedMeanwhile tells the operator and reads it again.
 */
#include "restaurant/bill_screen.h"

#include "frame/database.h"
#include "frame/dialogs.h"
#include "frame/document_types_store.h"
#include "frame/input_rules.h"
#include "frame/lookups.h"
#include "frame/run_context.h"
#include "hotel/hotel_store.h"
#include "restaurant/bill_split_screen.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace velmora {

namespace {

const QString kWarning = QStringLiteral("Attenzione!");

// Cleans the text, trims it, upper-cases it and cuts it to longest characters: " ab c " with 2
// gives "AB".
QString typedText(const QString& text, int longest) {
    return input::CleanTyped(text).trimmed().toUpper().left(longest);
}

// One or two digits as two ("7" is "07"); anything else stays for the check.
QString twoDigitText(const QString& text) {
    const auto value = input::WholeNumber(text, 0, 99);
    // Text that is not a whole number from 0 to 99, such as "123" or "x", comes back only trimmed,
    // so readTime in save can refuse it.
    return value ? QStringLiteral("%1").arg(*value, 2, 10, QLatin1Char('0')) : text.trimmed();
}

} // namespace

// printing_ works on the same run context as the screen.
BillScreen::BillScreen(RunContext& run) : run_(run), printing_(run) {}

QString BillScreen::title() const {
    return QStringLiteral("Gestione conto id: ") + QString::number(header_.id);
}

bool BillScreen::open(const QString& idText) {
    // Only ids from 1 up are accepted: "0", "-3" or "abc" are refused before any read.
    const auto id = input::WholeNumber(idText, 1, std::numeric_limits<int>::max());
    if (!id) {
        run_.dialogs->tell(QStringLiteral("Parametro Ricevuto non valido"),
                           QStringLiteral("Attenzione!"));
        return false;
    }
    const auto found = bills::header(*run_.db, *id);
    if (!found) {
        run_.dialogs->tell(QStringLiteral("Conto ") + QString::number(*id) +
                               QStringLiteral(" inesistente "),
                           QStringLiteral("Attenzione!"));
        return false;
    }
    // loaded_ gates every can... check, so nothing can be done on a screen whose open failed.
    header_ = *found;
    loaded_ = true;
    readState();
    // Captions must come before showHeaderTexts, which copies room_ into head.room.
    showHeaderCaptions();
    lines_.reset(bills::lines(*run_.db, header_.id));
    // Row -1 clears the editor when the bill has no lines.
    showLine(lines_.isEmpty() ? -1 : 0);
    showHeaderTexts();
    documentTypes_ = bills::documentTypes(*run_.db);
    documentTypeLabels_ = documents::typeLabels(*run_.db, documentTypes_);
    // min(1, size-1) preselects the second type when there are at least two, the only one with
    // one, and -1 with none: 3 types give 1, 1 type gives 0, 0 types give -1.
    documentType = std::min<int>(1, static_cast<int>(documentTypes_.size()) - 1);
    return true;
}

void BillScreen::readState() {
    // document_ receives the document reference along with the state.
    state_ = bills::billState(*run_.db, header_.id, &document_);
}

void BillScreen::showHeaderCaptions() {
    Lookups lookups(run_);
    customerName_ = lookups.companyName(header_.codconto.trimmed());
    // Guest fields are cleared first, so a bill with no guest, or a guest whose card is not found,
    // shows no guest.
    guestName_.clear();
    guestAddress_.clear();
    guestPhones_.clear();
    if (header_.idospite > 0) {
        if (const auto guest = hotel::guestCard(*run_.db, header_.idospite)) {
            guestName_ = guest->name;
            guestAddress_ = guest->addressLine();
            guestPhones_ = guest->phonesLine();
        }
    }
    // The bill's own room is shown unless a booking is tied and the booking yields a non-empty
    // room, which then wins.
    room_ = header_.camera;
    if (header_.idprenotazione > 0) {
        const QString bookingRoom = hotel::bookingRoom(*run_.db, header_.idprenotazione);
        if (!bookingRoom.isEmpty()) {
            room_ = bookingRoom;
        }
    }
}

QString BillScreen::mealCaption() const {
    // While the header is open the hour being typed decides.
    const int hour = headerEditing_ ? input::WholeNumber(head.hours, 0, 99).value_or(-1)
                                    : bills::hourOf(header_.orario);
    return bills::isDinner(hour) ? QStringLiteral("Cena") : QStringLiteral("Pranzo");
}

bills::BillTotals BillScreen::totals() const {
    // A typed cover count or price that does not parse falls back to the stored value; the
    // discount and service always come from the stored header.
    const int covers = headerEditing_ ? typedCovers().value_or(header_.coperti) : header_.coperti;
    const Decimal coverPrice =
        headerEditing_ ? typedCoverPrice().value_or(header_.prezzocoperti) : header_.prezzocoperti;
    return bills::billTotals(lines_.dishesTotal(), covers, coverPrice, header_.totsconto,
                             header_.percserv, header_.totservizio);
}

QString BillScreen::discountText() const {
    // A zero discount shows as an empty field.
    return header_.totsconto.isZero() ? QString() : input::formatAmount(header_.totsconto);
}

QString BillScreen::servicePercentText() const {
    return input::formatQuantity(header_.percserv);
}

std::optional<int> BillScreen::typedCovers() const {
    return bills::readCovers(head.covers);
}

std::optional<Decimal> BillScreen::typedCoverPrice() const {
    return bills::readCoverPrice(head.coverPrice).value;
}

void BillScreen::showHeaderTexts() {
    // Overwrites every typed header text with the stored values, so anything the operator typed
    // and did not save is lost.
    head.covers = QString::number(header_.coperti);
    head.hours = hours();
    head.minutes = minutes();
    head.reference = header_.riferimento;
    head.notes = header_.note;
    head.customer = header_.codconto;
    head.room = room_;
    head.coverPrice = input::formatAmount(header_.prezzocoperti);
    head.servicePercent = servicePercentText();
    head.discount = discountText();
}

bool BillScreen::canModifyHeader() const {
    return loaded_ && mode_ == Mode::Idle && !headerEditing_ && !readOnly() && levelAllowsChanges();
}

void BillScreen::modifyHeader() {
    if (!canModifyHeader()) {
        return;
    }
    // The header as it is now: another workstation may have closed the bill.
    reload(current_ >= 0 ? lines_.at(current_).id : 0);
    if (closeRequested_) {
        return;
    }
    readState();
    showHeaderCaptions();
    showHeaderTexts();
    // Fresh state not open, for example closed elsewhere meanwhile: the header stays locked.
    if (readOnly()) {
        return;
    }
    headerEditing_ = true;
    focus_ = Field::Covers;
}

void BillScreen::cancelHeader() {
    if (!headerEditing_) {
        return;
    }
    // Editing is ended before reload so that reload rewrites the typed texts and takes the booking
    // and test box from the database again.
    headerEditing_ = false;
    reload(current_ >= 0 ? lines_.at(current_).id : 0);
    showHeaderCaptions();
    showHeaderTexts();
}

bool BillScreen::headerRefused(const QString& message, Field field) {
    // Always false, so callers can return its result directly.
    run_.dialogs->tell(message, kWarning);
    focus_ = field;
    return false;
}

void BillScreen::fieldLeft(Field field) {
    // Line editor fields go to their own handlers; any other field goes to headerFieldLeft, which
    // ignores it unless the header is being edited.
    switch (field) {
    case Field::Code:
        codeLeft();
        break;
    case Field::Quantity:
        quantityLeft();
        break;
    case Field::Weight:
        weightLeft();
        break;
    case Field::Price:
        priceLeft();
        break;
    case Field::Description:
        descriptionLeft();
        break;
    case Field::Notes:
        notesLeft();
        break;
    default:
        headerFieldLeft(field);
        break;
    }
}

void BillScreen::headerFieldLeft(Field field) {
    if (!headerEditing_) {
        return;
    }
    switch (field) {
    case Field::Covers:
        head.covers = head.covers.trimmed();
        // An empty covers field passes on leaving; save checks the covers again.
        if (!head.covers.isEmpty() && !typedCovers()) {
            headerRefused(QStringLiteral("Numero di coperti non valido: da 1 a 999"),
                          Field::Covers);
        }
        break;
    case Field::Hours:
        head.hours = twoDigitText(head.hours);
        break;
    case Field::Minutes:
        head.minutes = twoDigitText(head.minutes);
        break;
    case Field::Reference:
        head.reference = typedText(head.reference, 50);
        break;
    case Field::BillNotes:
        head.notes = typedText(head.notes, 255);
        break;
    case Field::Customer:
        head.customer = typedText(head.customer, 8);
        // The company name follows the typed code at once.
        customerName_ = Lookups(run_).companyName(head.customer);
        break;
    case Field::Room:
        roomLeft();
        break;
    case Field::CoverPrice: {
        // A valid price is shown reformatted; an invalid one stays as typed, with the focus sent
        // back.
        const bills::TypedValue coverPrice = bills::readCoverPrice(head.coverPrice);
        if (!coverPrice.value) {
            headerRefused(coverPrice.refusal, Field::CoverPrice);
        } else {
            head.coverPrice = input::formatAmount(*coverPrice.value);
        }
        break;
    }
    case Field::ServicePercent:
        servicePercentLeft();
        break;
    case Field::Discount:
        discountLeft();
        break;
    default:
        break;
    }
}

bool BillScreen::roomLeft() {
    // An empty room is accepted as no room; any other room must exist. Returns false so save can
    // stop.
    head.room = typedText(head.room, 10);
    if (!head.room.isEmpty() && !bills::roomExists(*run_.db, head.room)) {
        return headerRefused(QStringLiteral("Camera inesistente"), Field::Room);
    }
    return true;
}

void BillScreen::servicePercentLeft() {
    const bills::TypedValue percent = bills::readServicePercent(head.servicePercent);
    if (!percent.value) {
        headerRefused(percent.refusal, Field::ServicePercent);
        return;
    }
    // Stored at once, with the service it gives.
    if (*percent.value != header_.percserv) {
        // Written only when it differs from the stored value. A failed write means the bill is
        // gone.
        if (!bills::storeServicePercent(*run_.db, header_.id, *percent.value)) {
            billGone();
            return;
        }
        // reload keeps the other typed header texts here, because editing is still on and reload
        // then skips showHeaderTexts.
        reload(current_ >= 0 ? lines_.at(current_).id : 0);
    }
    head.servicePercent = servicePercentText();
}

void BillScreen::discountLeft() {
    const bills::BillTotals now = totals();
    // The discount is checked against dishes plus covers of the live totals, so typed but unsaved
    // covers count: dishes 40,00 plus 2 covers at 2,50 gives a base of 45,00.
    const bills::TypedValue discount = bills::readDiscount(head.discount, now.dishes + now.covers);
    if (!discount.value) {
        headerRefused(discount.refusal, Field::Discount);
        return;
    }
    // Stored at once, with the amount to pay it leaves.
    if (*discount.value != header_.totsconto) {
        if (!bills::storeDiscount(*run_.db, header_.id, *discount.value)) {
            billGone();
            return;
        }
        reload(current_ >= 0 ? lines_.at(current_).id : 0);
    }
    head.discount = discountText();
}

void BillScreen::pickCustomer() {
    if (!headerEditing_) {
        return;
    }
    const PickResult picked =
        run_.dialogs->pick(PickRequest(AccountSearchKind::Customers, head.customer.trimmed()));
    if (!picked.value.isEmpty()) {
        head.customer = typedText(picked.value, 8);
        customerName_ = Lookups(run_).companyName(head.customer);
    }
}

bool BillScreen::save() {
    if (!headerEditing_) {
        return false;
    }
    // Tidies every text as leaving its field would, so fields the operator never left are still
    // cleaned before the checks.
    head.hours = twoDigitText(head.hours);
    head.minutes = twoDigitText(head.minutes);
    head.reference = typedText(head.reference, 50);
    head.notes = typedText(head.notes, 255);
    head.customer = typedText(head.customer, 8);
    customerName_ = Lookups(run_).companyName(head.customer);

    // The checks run in field order and the first one that fails takes the focus, so only one
    // refusal is told per save.
    const auto covers = typedCovers();
    if (!covers) {
        return headerRefused(QStringLiteral("Numero di coperti non valido: da 1 a 999"),
                             Field::Covers);
    }
    const bills::TypedValue coverPrice = bills::readCoverPrice(head.coverPrice);
    if (!coverPrice.value) {
        return headerRefused(coverPrice.refusal, Field::CoverPrice);
    }
    const auto time = bills::readTime(head.hours, head.minutes);
    if (!time) {
        return headerRefused(QStringLiteral("Ora non valida: ore da 0 a 23, minuti da 0 a 59"),
                             Field::Hours);
    }
    const bills::TypedValue percent = bills::readServicePercent(head.servicePercent);
    if (!percent.value) {
        return headerRefused(percent.refusal, Field::ServicePercent);
    }
    // The covers may have changed the total the discount is taken from.
    const bills::TypedValue discount = bills::readDiscount(
        head.discount, lines_.dishesTotal() + Decimal(*covers) * *coverPrice.value);
    if (!discount.value) {
        return headerRefused(discount.refusal, Field::Discount);
    }
    if (!roomLeft()) {
        return false;
    }
    // A test bill is kept out of the documents, so it must say whose it is.
    if (header_.flagtest && head.reference.isEmpty() && head.customer.isEmpty()) {
        return headerRefused(QStringLiteral("Indicare riferimento o cliente"), Field::Customer);
    }

    bills::HeaderEdit edit;
    edit.coperti = *covers;
    edit.orario = time->text();
    edit.riferimento = head.reference;
    edit.note = head.notes;
    edit.codconto = head.customer;
    edit.camera = head.room;
    edit.flagtest = header_.flagtest;
    edit.prezzocoperti = *coverPrice.value;
    // The booking and the test box come from header_, which reload kept as the operator chose
    // while editing.
    edit.idprenotazione = header_.idprenotazione;
    edit.percserv = *percent.value;
    edit.totsconto = *discount.value;
    // Taken before the write so that the same line stays current after the reload.
    const int currentLine = current_ >= 0 ? lines_.at(current_).id : 0;
    switch (bills::saveHeader(*run_.db, header_.id, edit)) {
    case bills::HeaderWrite::BillMissing:
        headerEditing_ = false;
        billGone();
        return false;
    case bills::HeaderWrite::BillClosed:
        // Editing ends before billClosedMeanwhile so its reload overwrites the typed texts with
        // the stored header.
        headerEditing_ = false;
        billClosedMeanwhile(QStringLiteral("la testata non è stata salvata."));
        showHeaderCaptions();
        showHeaderTexts();
        return false;
    case bills::HeaderWrite::Saved:
        break;
    }
    headerEditing_ = false;
    reload(currentLine);
    showHeaderCaptions();
    showHeaderTexts();
    // After a save, the focus moves to the add command.
    focus_ = Field::AddCommand;
    return true;
}

bool BillScreen::setTestFlag(bool on) {
    if (on) {
        // Only ticking is checked: a bill with a document has the box forced off, and false is
        // returned. Unticking is always accepted. Either way only header_ changes, and save stores
        // it.
        const QString document = bills::documentFor(*run_.db, header_.id);
        if (!document.isEmpty()) {
            run_.dialogs->tell(QStringLiteral("Documento gia emesso ") + document,
                               QStringLiteral("Attenzione!"));
            header_.flagtest = false;
            return false;
        }
    }
    header_.flagtest = on;
    return true;
}

bool BillScreen::levelAllowsChanges() const {
    // Access level 3 allows no changes; any other level does.
    return run_.AccessLevel != 3;
}

bool BillScreen::canAdd() const {
    return loaded_ && mode_ == Mode::Idle && !headerEditing_ && !readOnly() && levelAllowsChanges();
}

bool BillScreen::canModify() const {
    // Modify also needs a current line.
    return canAdd() && current_ >= 0;
}

bool BillScreen::canDelete() const {
    // While adding or editing, the same button cancels and is always enabled.
    return mode_ != Mode::Idle || canAdd();
}

QString BillScreen::deleteCaption() const {
    return mode_ == Mode::Idle ? QStringLiteral("&Elimina") : QStringLiteral("&Annulla");
}

BillScreen::Field BillScreen::takeFocusRequest() {
    // Reading the request resets it to None, so each focus request is acted on once.
    return std::exchange(focus_, Field::None);
}

void BillScreen::moveTo(int row) {
    // Browsing is ignored while a line is being added or edited, and for rows outside the list.
    if (mode_ != Mode::Idle || row < 0 || row >= lines_.count()) {
        return;
    }
    showLine(row);
}

void BillScreen::showLine(int row) {
    current_ = row;
    // The dish looked up and the weight enabling belong to the line shown before, so they are
    // reset.
    dish_.reset();
    weightEnabled_ = false;
    if (row < 0) {
        clearEditor();
        course = 1;
        return;
    }
    const BillLine& l = lines_.at(row);
    code = l.codart;
    description = l.desart;
    course = l.portata;
    quantity = input::formatQuantity(l.quantita);
    halfPortion = l.flgMezzaporzione;
    price = input::formatAmount(l.prezzoun);
    notes = l.note;
    // A weight of zero or less is shown as an empty field.
    weight = l.pesogr > 0 ? QString::number(l.pesogr) : QString();
    // These record the code and the weight that the shown line's dish and price match.
    lookedUp_ = code;
    weighed_ = weight;
}

void BillScreen::clearEditor() {
    code.clear();
    description.clear();
    quantity.clear();
    price.clear();
    notes.clear();
    weight.clear();
    halfPortion = false;
    lookedUp_.clear();
    weighed_.clear();
}

void BillScreen::reload(int currentLineId) {
    const auto fresh = bills::header(*run_.db, header_.id);
    if (!fresh) {
        billGone();
        return;
    }
    // While the header is open its booking and test box are the operator's
    // choices not saved yet: a field stored at once must not drop them.
    const int chosenBooking = header_.idprenotazione;
    const bool testTicked = header_.flagtest;
    // With editing on, only the booking and test box are put back, and head is left as typed;
    // otherwise head shows the fresh header.
    header_ = *fresh;
    if (headerEditing_) {
        header_.idprenotazione = chosenBooking;
        header_.flagtest = testTicked;
    } else {
        showHeaderTexts();
    }
    lines_.reset(bills::lines(*run_.db, header_.id));
    const int row = lines_.rowOf(currentLineId);
    // When the line is gone, the old row index stays, clamped to the last row: row 5 with 3 lines
    // left gives 2. With no lines, or no row current before, no line is current.
    showLine(row >= 0 ? row : (lines_.isEmpty() ? -1 : std::min(current_, lines_.count() - 1)));
}

void BillScreen::billClosedMeanwhile(const QString& whatWasNotDone) {
    run_.dialogs->tell(QStringLiteral("Il conto è stato chiuso da un'altra postazione: ") +
                           whatWasNotDone,
                       kWarning);
    // The bounds check guards against current_ pointing past a list that changed.
    reload(current_ >= 0 && current_ < lines_.count() ? lines_.at(current_).id : 0);
    if (!closeRequested_) {
        // When reload found the bill gone, there is no state to read.
        readState();
    }
}

void BillScreen::billGone() {
    run_.dialogs->tell(QStringLiteral("Conto ") + QString::number(header_.id) +
                           QStringLiteral(" inesistente "),
                       QStringLiteral("Attenzione!"));
    // Back to idle, so canExit and the other checks do not hold the screen open once the host is
    // asked to close it.
    mode_ = Mode::Idle;
    closeRequested_ = true;
}

bool BillScreen::canPreBill() const {
    return canPrint() && !readOnly() && levelAllowsChanges();
}

void BillScreen::print() {
    // Printing is allowed in any state, read-only included.
    if (canPrint()) {
        printing_.print(header_.id);
    }
}

void BillScreen::preBill() {
    if (!canPreBill()) {
        return;
    }
    // State and lines are read again only when the pre-bill reports success, since it changes the
    // bill's state.
    if (printing_.preBill(header_.id)) {
        readState();
        reload(current_ >= 0 ? lines_.at(current_).id : 0);
    }
}

void BillScreen::exit() {
    if (!canExit() || !loaded_) {
        return;
    }
    // The state as the other workstations left it: a document issued, a
    // room charge or a pre-bill made meanwhile is kept.
    const auto fresh = bills::header(*run_.db, header_.id);
    // A bill deleted meanwhile is left without storing anything.
    if (!fresh) {
        return;
    }
    readState();
    // The state is read just before leave, so a change made by another workstation is stored
    // instead of this screen's older copy.
    bills::leave(*run_.db, header_.id, state_, document_);
}

void BillScreen::moveToTable() {
    if (!canMoveOrSplit()) {
        return;
    }
    // The returned table is not needed here; afterMoveOrSplit finds out whether the bill still
    // exists.
    billmoves::moveAsked(run_, header_.id, header_.sala);
    afterMoveOrSplit();
}

void BillScreen::split() {
    if (!canMoveOrSplit()) {
        return;
    }
    run_.dialogs->openScreen(BillSplitRequest{header_.id});
    afterMoveOrSplit();
}

void BillScreen::afterMoveOrSplit() {
    // Joined to the bill of the other table, this one is no more.
    if (!bills::header(*run_.db, header_.id)) {
        closeRequested_ = true;
        return;
    }
    // State first, then header and lines, since a move or split can change both.
    readState();
    reload(current_ >= 0 && current_ < lines_.count() ? lines_.at(current_).id : 0);
}

} // namespace velmora
