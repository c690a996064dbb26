#include "restaurant/bill_screen.h"

#include "documents/document_sources_store.h"
#include "frame/database.h"
#include "frame/dialogs.h"
#include "frame/input_rules.h"
#include "frame/lookups.h"
#include "frame/run_context.h"
#include "frame/schema.h"
#include "frame/settings_store.h"
#include "hotel/hotel_store.h"
#include "restaurant/room_charge_store.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace velmora {

namespace {

const QString kRoomCharge = QStringLiteral("ALBERGO");
const QString kWarning = QStringLiteral("Attenzione!");

QString typedText(const QString& text, int longest) {
    return input::CleanTyped(text).trimmed().toUpper().left(longest);
}

// One or two digits as two ("7" is "07"); anything else stays for the check.
QString twoDigitText(const QString& text) {
    const auto value = input::WholeNumber(text, 0, 99);
    return value ? QStringLiteral("%1").arg(*value, 2, 10, QLatin1Char('0')) : text.trimmed();
}

// The printing copies are emptied before a bill goes to its document or room.
void emptyPrintingCopies(const RunContext& run) {
    bills::emptyPrintingCopies(*schema::openTemp(run.TempDatabasePath));
}

// A typed quantity: an Italian number above 0 and within reason.
std::optional<Decimal> quantityOf(const QString& text) {
    Decimal value;
    if (input::ReadAmount(text, &value) != input::AmountText::Valid || value <= Decimal(0) ||
        value > Decimal(BillScreen::kMaxQuantity)) {
        return std::nullopt;
    }
    return value;
}

} // namespace

BillScreen::BillScreen(RunContext& run) : run_(run), printing_(run) {}

QString BillScreen::title() const {
    return QStringLiteral("Gestione conto id: ") + QString::number(header_.id);
}

bool BillScreen::load(const QString& idText) {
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
    header_ = *found;
    loaded_ = true;
    state_ = stateFromDatabase(header_);
    showHeaderCaptions();
    lines_.reset(bills::lines(*run_.db, header_.id));
    showLine(lines_.isEmpty() ? -1 : 0);
    showHeaderTexts();
    documentTypes_ = bills::documentTypes(*run_.db);
    documentTypeLabels_ = documents::typeLabels(*run_.db, documentTypes_);
    documentType = std::min<int>(1, static_cast<int>(documentTypes_.size()) - 1);
    return true;
}

QString BillScreen::stateFromDatabase(const BillHeader& fresh) {
    return bills::billState(*run_.db, fresh.id);
}

void BillScreen::showHeaderCaptions() {
    Lookups lookups(run_);
    customerName_ = lookups.companyName(header_.codconto.trimmed());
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
    const int covers = headerEditing_ ? typedCovers().value_or(header_.coperti) : header_.coperti;
    const Decimal coverPrice =
        headerEditing_ ? typedCoverPrice().value_or(header_.prezzocoperti) : header_.prezzocoperti;
    return bills::billTotals(lines_.dishesTotal(), covers, coverPrice, header_.totsconto,
                             header_.percserv, header_.totservizio);
}

QString BillScreen::discountText() const {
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
    state_ = stateFromDatabase(header_);
    showHeaderCaptions();
    showHeaderTexts();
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
    headerEditing_ = false;
    reload(current_ >= 0 ? lines_.at(current_).id : 0);
    showHeaderCaptions();
    showHeaderTexts();
}

bool BillScreen::headerRefused(const QString& message, Field field) {
    run_.dialogs->tell(message, kWarning);
    focus_ = field;
    return false;
}

void BillScreen::headerFieldLeft(Field field) {
    if (!headerEditing_) {
        return;
    }
    switch (field) {
    case Field::Covers:
        head.covers = head.covers.trimmed();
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
        customerName_ = Lookups(run_).companyName(head.customer);
        break;
    case Field::Room:
        roomLeft();
        break;
    case Field::CoverPrice: {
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
        if (!bills::storeServicePercent(*run_.db, header_.id, *percent.value)) {
            billGone();
            return;
        }
        reload(current_ >= 0 ? lines_.at(current_).id : 0);
    }
    head.servicePercent = servicePercentText();
}

void BillScreen::discountLeft() {
    const bills::BillTotals now = totals();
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

bool BillScreen::saveHeader() {
    if (!headerEditing_) {
        return false;
    }
    head.hours = twoDigitText(head.hours);
    head.minutes = twoDigitText(head.minutes);
    head.reference = typedText(head.reference, 50);
    head.notes = typedText(head.notes, 255);
    head.customer = typedText(head.customer, 8);
    customerName_ = Lookups(run_).companyName(head.customer);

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
    edit.idprenotazione = header_.idprenotazione;
    edit.percserv = *percent.value;
    edit.totsconto = *discount.value;
    const int currentLine = current_ >= 0 ? lines_.at(current_).id : 0;
    switch (bills::saveHeader(*run_.db, header_.id, edit)) {
    case bills::HeaderWrite::BillMissing:
        headerEditing_ = false;
        billGone();
        return false;
    case bills::HeaderWrite::BillClosed:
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
    focus_ = Field::AddCommand;
    return true;
}

bool BillScreen::canIssueDocument() const {
    return loaded_ && mode_ == Mode::Idle && !headerEditing_ && !header_.flagtest &&
           levelAllowsChanges() && !lines_.isEmpty();
}

void BillScreen::newState(const QString& state) {
    bills::setReference(*run_.db, bills::Owner::Bill, header_.id, state);
    state_ = state;
    header_.rifdoc = state;
}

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
        if (bills::hasRoomCharge(*run_.db, header_.id)) {
            // Charged already: the bill stays "ALBERGO", as its charge row says.
            run_.dialogs->tell(QStringLiteral("Questo conto è assegnato ad una camera "), kWarning);
            newState(kRoomCharge);
            return;
        }
        if (run_.dialogs->ask(QStringLiteral("Vuoi proprio addebitare il conto alla camera ?"),
                              QStringLiteral("Attenzione"), false)) {
            chargeToRoom();
            return;
        }
    }
    if (const QString document = tellIssuedDocument(); !document.isEmpty()) {
        newState(document);
        return;
    }
    const bills::BillTotals t = totals();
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

QString BillScreen::tellIssuedDocument() {
    const QString document = bills::documentFor(*run_.db, bills::Owner::Bill, header_.id);
    if (!document.isEmpty()) {
        run_.dialogs->tell(QStringLiteral("Per questo conto è stato già emesso il documento ") +
                               document,
                           kWarning);
    }
    return document;
}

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
        newState(document);
        return;
    case roomcharge::Charge::Charged:
        state_ = kRoomCharge;
        header_.rifdoc = kRoomCharge;
        return;
    case roomcharge::Charge::AlreadyCharged:
        // Another workstation charged it a moment ago: one row, as the database keeps it.
        run_.dialogs->tell(QStringLiteral("Questo conto è assegnato ad una camera "), kWarning);
        state_ = stateFromDatabase(header_);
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

int BillScreen::pickBooking() {
    const QString day = header_.data.toString(QStringLiteral("dd/MM/yyyy"));
    run_.PickedText = day;
    run_.PickedValue = 0;
    const ScreenResult result = run_.dialogs->openScreen(
        ScreenRequest{ScreenKind::BookingPicker, {{QStringLiteral("date"), day}}});
    const int booking = result.values.value(QStringLiteral("id")).toInt();
    return result.accepted && booking > 0 ? booking : 0;
}

bool BillScreen::canChargeRoom() const {
    return canIssueDocument() && (state_.isEmpty() || state_ == QLatin1String("PRE-CONTO"));
}

void BillScreen::chargeRoom() {
    if (!canChargeRoom()) {
        return;
    }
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

bool BillScreen::canDetachRoom() const {
    if (!loaded_ || mode_ != Mode::Idle || !levelAllowsChanges()) {
        return false;
    }
    if (headerEditing_) {
        return header_.idprenotazione > 0 || !head.room.isEmpty();
    }
    // Untied at once: a bill tied to a booking, or charged to one; not a bill
    // that has its own document.
    return (header_.idprenotazione > 0 || state_ == kRoomCharge) &&
           (state_.isEmpty() || state_ == kRoomCharge);
}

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
    state_ = stateFromDatabase(header_);
    showHeaderCaptions();
    showHeaderTexts();
}

void BillScreen::openDocumentEditor() {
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
    QVariantMap params{{QStringLiteral("mode"), mode},
                       {QStringLiteral("id"), header_.id},
                       {QStringLiteral("type"), documentTypes_.value(documentType)}};
    if (!payment_.isEmpty()) {
        params.insert(QStringLiteral("payment"), payment_);
    }
    run_.dialogs->openScreen(ScreenRequest{ScreenKind::DocumentEditor, params});
    // Only a document really issued closes the bill.
    const QString document = bills::documentFor(*run_.db, bills::Owner::Bill, header_.id);
    if (!document.isEmpty()) {
        newState(document);
    }
}

QStringList BillScreen::paymentButtons() {
    return {QStringLiteral("CONT | CONTANTI"), QStringLiteral("POS1 | POS1"),
            QStringLiteral("POS2 | POS2"), QStringLiteral("ASS  | ASSEGNO"),
            QStringLiteral("RDVF | RIMESSA DIRETTA ")};
}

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

bool BillScreen::setTestFlag(bool on) {
    if (on) {
        const QString document = bills::documentFor(*run_.db, bills::Owner::Bill, header_.id);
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
    return run_.AccessLevel != 3;
}

bool BillScreen::canAdd() const {
    return loaded_ && mode_ == Mode::Idle && !headerEditing_ && !readOnly() && levelAllowsChanges();
}

bool BillScreen::canModify() const {
    return canAdd() && current_ >= 0;
}

bool BillScreen::canDelete() const {
    return mode_ != Mode::Idle || canAdd();
}

QString BillScreen::deleteCaption() const {
    return mode_ == Mode::Idle ? QStringLiteral("&Elimina") : QStringLiteral("&Annulla");
}

BillScreen::Field BillScreen::takeFocusRequest() {
    return std::exchange(focus_, Field::None);
}

void BillScreen::moveTo(int row) {
    if (mode_ != Mode::Idle || row < 0 || row >= lines_.count()) {
        return;
    }
    showLine(row);
}

void BillScreen::showLine(int row) {
    current_ = row;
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
    weight = l.pesogr > 0 ? QString::number(l.pesogr) : QString();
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
    header_ = *fresh;
    if (headerEditing_) {
        header_.idprenotazione = chosenBooking;
        header_.flagtest = testTicked;
    } else {
        showHeaderTexts();
    }
    lines_.reset(bills::lines(*run_.db, header_.id));
    const int row = lines_.rowOf(currentLineId);
    showLine(row >= 0 ? row : (lines_.isEmpty() ? -1 : std::min(current_, lines_.count() - 1)));
}

void BillScreen::billClosedMeanwhile(const QString& whatWasNotDone) {
    run_.dialogs->tell(QStringLiteral("Il conto è stato chiuso da un'altra postazione: ") +
                           whatWasNotDone,
                       kWarning);
    reload(current_ >= 0 && current_ < lines_.count() ? lines_.at(current_).id : 0);
    if (!closeRequested_) {
        state_ = stateFromDatabase(header_);
    }
}

void BillScreen::billGone() {
    run_.dialogs->tell(QStringLiteral("Conto ") + QString::number(header_.id) +
                           QStringLiteral(" inesistente "),
                       QStringLiteral("Attenzione!"));
    mode_ = Mode::Idle;
    closeRequested_ = true;
}

void BillScreen::add() {
    if (!canAdd()) {
        return;
    }
    mode_ = Mode::Adding;
    asRead_.reset();
    dish_.reset();
    weightEnabled_ = false;
    clearEditor();
    // The course the waiter is at: the highest one on the bill, read now
    // since another workstation may have moved on.
    course = bills::courseForNewLine(bills::highestCourse(*run_.db, header_.id));
    focus_ = Field::Code;
}

void BillScreen::modify() {
    if (!canModify()) {
        return;
    }
    // The line as it is now, not as it was listed.
    const int lineId = lines_.at(current_).id;
    const auto fresh = bills::line(*run_.db, lineId);
    if (!fresh || fresh->idtesta != header_.id) {
        run_.dialogs->tell(QStringLiteral("La riga ") + QString::number(lineId) +
                               QStringLiteral(" non esiste più: l'elenco è stato riletto."),
                           kWarning);
        reload(0);
        return;
    }
    reload(lineId);
    if (closeRequested_) {
        return;
    }
    asRead_ = fresh;
    mode_ = Mode::Editing;
    dish_ = articles::lookup(*run_.db, code);
    weightEnabled_ = dish_ ? dish_->soldByWeight : fresh->pesogr > 0;
    focus_ = Field::Quantity;
}

void BillScreen::lookUpDish() {
    weightEnabled_ = false;
    weight.clear();
    weighed_.clear();
    description.clear();
    price = input::formatAmount(Decimal(0));
    dish_ = articles::lookup(*run_.db, code);
    if (!dish_) {
        if (!code.isEmpty()) {
            run_.dialogs->tell(QStringLiteral("Piatto ") + code + QStringLiteral(" inesistente"),
                               QStringLiteral("Attenzione!"));
        }
        code.clear();
        lookedUp_.clear();
        focus_ = Field::Code;
        return;
    }
    lookedUp_ = code;
    description = dish_->Desart;
    price = input::formatAmount(halfPortion ? dish_->prezzo[1] : dish_->prezzo[0]);
    if (dish_->soldByWeight) {
        // Priced when weighed: nothing until a weight is entered.
        weightEnabled_ = true;
        price = input::formatAmount(bills::weightPrice(dish_->prezzo[0], 0));
    }
}

void BillScreen::codeLeft() {
    if (mode_ == Mode::Idle) {
        return;
    }
    code = input::CleanTyped(code).trimmed().toUpper().left(20);
    if (code.isEmpty()) {
        focus_ = Field::Code;
        return;
    }
    if (code != lookedUp_) {
        lookUpDish();
    }
}

void BillScreen::halfPortionChanged(bool on) {
    if (mode_ == Mode::Idle || halfPortion == on) {
        return;
    }
    halfPortion = on;
    if (!code.isEmpty()) {
        lookUpDish();
    }
}

void BillScreen::quantityLeft() {
    if (mode_ == Mode::Idle) {
        return;
    }
    quantity = quantity.trimmed();
    Decimal value;
    if (input::ReadAmount(quantity, &value) == input::AmountText::Valid && value.isZero()) {
        quantity.clear();
    }
    if (quantity.isEmpty()) {
        focus_ = Field::Quantity;
        return;
    }
    if (dish_ && dish_->soldByWeight) {
        weightEnabled_ = true;
        focus_ = Field::Weight;
    }
}

void BillScreen::weightLeft() {
    if (mode_ == Mode::Idle || !weightEnabled_) {
        return;
    }
    weight = weight.trimmed();
    if (weight == weighed_) {
        return;
    }
    int grams = 0;
    if (!weight.isEmpty()) {
        const auto value = input::WholeNumber(weight, 0, kMaxGrams);
        if (!value) {
            run_.dialogs->tell(QStringLiteral("Peso non valido: da 1 a 9.999 grammi"),
                               QStringLiteral("Attenzione!"));
            focus_ = Field::Weight;
            return;
        }
        grams = *value;
    }
    // The price of a kilogram as the dish has it now.
    const auto now = articles::lookup(*run_.db, code);
    price = input::formatAmount(bills::weightPrice(now ? now->prezzo[0] : Decimal(0), grams));
    weighed_ = weight;
}

void BillScreen::priceLeft() {
    if (mode_ == Mode::Idle || price.trimmed().isEmpty()) {
        return;
    }
    Decimal value;
    const input::AmountText reading = input::ReadAmount(price, &value);
    if (reading != input::AmountText::Valid) {
        run_.dialogs->tell(input::AmountMessage(reading), kWarning, MessageIcon::Information);
        focus_ = Field::Price;
        return;
    }
    price = input::formatAmount(value);
}

void BillScreen::descriptionLeft() {
    description = input::CleanTyped(description).trimmed().left(60);
}

void BillScreen::notesLeft() {
    notes = input::CleanTyped(notes).trimmed().left(255);
}

void BillScreen::pickDish() {
    if (mode_ == Mode::Idle) {
        return;
    }
    const PickResult picked =
        run_.dialogs->pick(PickRequest(PickerKind::DishSearch, code.trimmed()));
    if (picked.value.isEmpty()) {
        focus_ = Field::Code;
        return;
    }
    code = picked.value.trimmed().toUpper();
    lookUpDish();
    if (dish_) {
        focus_ = Field::Quantity;
    }
}

bool BillScreen::refuse(Field field) {
    focus_ = field;
    return false;
}

bool BillScreen::save() {
    if (!canSave()) {
        return false;
    }
    const bool codeTyped = !code.trimmed().isEmpty();
    codeLeft();
    if (codeTyped && code.isEmpty()) {
        return refuse(Field::Code); // an unknown dish: the lookup told the operator
    }
    descriptionLeft();
    notesLeft();
    focus_ = Field::None;

    // Code, description and quantity: the last one missing takes the focus.
    Field missing = Field::None;
    if (code.isEmpty()) {
        missing = Field::Code;
    }
    if (description.isEmpty()) {
        missing = Field::Description;
    }
    const auto count = quantityOf(quantity);
    if (!count) {
        missing = Field::Quantity;
    }
    if (missing != Field::None) {
        run_.dialogs->tell(QStringLiteral("Dato non valido o non inserito"),
                           QStringLiteral("Attenzione!"));
        return refuse(missing);
    }
    // The dish as it is now: another workstation may have deleted it.
    const auto dish = articles::lookup(*run_.db, code);
    if (!dish) {
        lookUpDish();
        return false;
    }
    // A weighed dish needs its weight; asking about its price before is pointless.
    int grams = 0;
    if (weightEnabled_) {
        const auto value = input::WholeNumber(weight, 0, kMaxGrams);
        if (!weight.trimmed().isEmpty() && !value) {
            run_.dialogs->tell(QStringLiteral("Peso non valido: da 1 a 9.999 grammi"),
                               QStringLiteral("Attenzione!"));
            return refuse(Field::Weight);
        }
        grams = value.value_or(0);
        if (grams == 0) {
            return refuse(Field::Weight);
        }
        if (weight.trimmed() != weighed_) {
            weightLeft();
        }
    }
    Decimal unitPrice;
    const input::AmountText reading = input::ReadAmount(price, &unitPrice);
    if (!price.trimmed().isEmpty() && reading != input::AmountText::Valid) {
        run_.dialogs->tell(input::AmountMessage(reading), kWarning, MessageIcon::Information);
        return refuse(Field::Price);
    }
    if (unitPrice <= Decimal(0) &&
        !run_.dialogs->ask(QStringLiteral("Prezzo non indicato. Confermi ugualmente ?"),
                           QStringLiteral("Attenzione"), false)) {
        return refuse(Field::Price);
    }

    BillLine l;
    l.id = mode_ == Mode::Editing && asRead_ ? asRead_->id : 0;
    l.idtesta = header_.id;
    l.codart = code;
    l.desart = description;
    l.portata = std::clamp(course, 1, 9);
    l.note = notes;
    l.prezzoun = unitPrice;
    l.quantita = *count;
    l.flgMezzaporzione = halfPortion;
    l.pesogr = grams;
    l.totale = bills::lineTotal(unitPrice, *count, bills::isLumpSum(dish->Unmis), grams);

    const bills::LineWriteResult written =
        bills::saveLine(*run_.db, l, mode_ == Mode::Editing ? asRead_ : std::nullopt);
    switch (written.outcome) {
    case bills::LineWrite::BillMissing:
        billGone();
        return false;
    case bills::LineWrite::LineMissing:
    case bills::LineWrite::LineChanged:
        run_.dialogs->tell(QStringLiteral("La riga è stata modificata o cancellata da un'altra "
                                          "postazione dopo la lettura: è stata riletta. "
                                          "Ripetere la modifica."),
                           kWarning);
        mode_ = Mode::Idle;
        reload(written.id);
        return false;
    case bills::LineWrite::BillClosed:
        mode_ = Mode::Idle;
        asRead_.reset();
        billClosedMeanwhile(QStringLiteral("la riga non è stata salvata."));
        return false;
    case bills::LineWrite::Saved:
        break;
    }
    mode_ = Mode::Idle;
    asRead_.reset();
    reload(written.id);
    if (closeRequested_) {
        return false;
    }
    if (lines_.rowOf(written.id) < 0) {
        run_.dialogs->tell(
            QStringLiteral("Non riesco a leggere record ") + QString::number(written.id), kWarning);
    }
    focus_ = Field::AddCommand;
    return true;
}

void BillScreen::deleteOrCancel() {
    if (mode_ != Mode::Idle) {
        // The change is dropped; the current line shows again.
        mode_ = Mode::Idle;
        asRead_.reset();
        showLine(current_ < lines_.count() ? current_ : -1);
        return;
    }
    if (!canDelete()) {
        return;
    }
    if (current_ < 0) {
        run_.dialogs->tell(QStringLiteral("Tabella vuota.Aggiungete un record o uscire"),
                           QStringLiteral("Attenzione!"));
        return;
    }
    if (!run_.dialogs->ask(QStringLiteral("Vuoi proprio cancellare questo record ?"),
                           QStringLiteral("Attenzione"), false)) {
        return;
    }
    const int lineId = lines_.at(current_).id;
    switch (bills::deleteLine(*run_.db, header_.id, lineId)) {
    case bills::LineWrite::BillMissing:
        billGone();
        return;
    case bills::LineWrite::LineMissing:
        run_.dialogs->tell(QStringLiteral("La riga ") + QString::number(lineId) +
                               QStringLiteral(" non esiste più: l'elenco è stato riletto."),
                           kWarning);
        break;
    case bills::LineWrite::BillClosed:
        billClosedMeanwhile(QStringLiteral("la riga non è stata cancellata."));
        return;
    default:
        break;
    }
    reload(0);
}

bool BillScreen::canPreBill() const {
    return canPrint() && !readOnly() && levelAllowsChanges();
}

void BillScreen::print() {
    if (canPrint()) {
        printing_.print(header_.id);
    }
}

void BillScreen::preBill() {
    if (!canPreBill()) {
        return;
    }
    if (const auto state = printing_.preBill(header_.id)) {
        state_ = *state;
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
    if (!fresh) {
        return;
    }
    state_ = stateFromDatabase(*fresh);
    bills::leave(*run_.db, header_.id, state_);
}

} // namespace velmora
