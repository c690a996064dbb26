/*
 * Holds the state of the booking window and the operations the window calls on field exit and on
 * each command. The public text fields are what the operator types; the private members hold
 * derived values such as the last night, departure, totals, guest details and the price notice.
 * open and openNew reset everything through clearFields before filling it. fieldLeft normalizes
 * each field and keeps the derived values current through datesChanged, recomputePrice and
 * computeTotals; datesChanged must run before computeTotals, which reads lastNight_. Commands
 * check their can gates and talk through run_.dialogs. They report back through focus_,
 * closeRequested_, resultId_ and run_.PickedText, which the caller reads afterwards.
 */
#include "hotel/booking_screen.h"

#include "dishes/article_store.h"
#include "frame/database.h"
#include "frame/dialogs.h"
#include "frame/input_rules.h"
#include "frame/lookups.h"
#include "frame/report/print_report.h"
#include "frame/run_context.h"
#include "frame/schema.h"
#include "frame/settings_store.h"
#include "hotel/booking_charges_screen.h"
#include "hotel/booking_guests_screen.h"
#include "hotel/duties/tourist_tax_store.h"
#include "hotel/guest_registry_screen.h"
#include "hotel/guest_search_screen.h"
#include "hotel/guest_types.h"
#include "hotel/hotel_store.h"
#include "hotel/printing_copies_store.h"
#include "shared_windows/document_editor_request.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace velmora {

namespace {

const QString kDateFormat = QStringLiteral("dd/MM/yyyy");
const QString kRequired = QStringLiteral("DATO OBBLIGATORIO NON INSERITO O NON VALIDO");
// Every message of the window carries the same title.
const QString kWarning = QStringLiteral("Attenzione!");
const QString kOccupied = QStringLiteral("La camera è occupata nel periodo richiesto");
const QString kTestBooking = QStringLiteral("E' un documento di test: impossibile proseguire");
// The longest stay a booking takes: ten years of nights.
constexpr int kMaxNights = 3660;
constexpr int kMaxId = std::numeric_limits<int>::max();

// Cleans, trims and upper-cases the operator's text, as every free-text field stores it.
QString typed(const QString& text) {
    return input::CleanTyped(text).trimmed().toUpper();
}

QString dateText(const QDate& day) {
    return day.isValid() ? day.toString(kDateFormat) : QString();
}

// Texts other than exactly ten characters give an invalid date without parsing.
QDate dateOf(const QString& text) {
    return text.size() == 10 ? QDate::fromString(text, kDateFormat) : QDate();
}

// A typed amount; empty is 0, anything else that is no amount is nothing.
std::optional<Decimal> amountOf(const QString& text) {
    // For example, "" gives 0, "12,50" gives its value when ReadAmount accepts it, and "abc" gives
    // nullopt.
    if (text.trimmed().isEmpty()) {
        return Decimal();
    }
    Decimal value;
    if (input::ReadAmount(text.trimmed(), &value) != input::AmountText::Valid) {
        return std::nullopt;
    }
    return value;
}

} // namespace

BookingScreen::BookingScreen(RunContext& run) : run_(run) {}

QStringList BookingScreen::boardList() {
    return hotel::boards();
}

QString BookingScreen::chargesText() const {
    return input::formatAmount(charges_);
}

QString BookingScreen::totalText() const {
    return input::formatAmount(total_);
}

QString BookingScreen::touristTaxText() const {
    return input::formatAmount(touristTax_);
}

QString BookingScreen::deleteCaption() const {
    return mode_ == Mode::View ? QStringLiteral("&Cancella") : QStringLiteral("&Annulla");
}

// A one-shot request: it returns the pending field and resets it to None, so each focus change is
// handed over once.
BookingScreen::Field BookingScreen::takeFocusRequest() {
    return std::exchange(focus_, Field::None);
}

void BookingScreen::clearFields() {
    arrival.clear();
    nights.clear();
    room.clear();
    posti = 0;
    guestId.clear();
    company.clear();
    reference.clear();
    note.clear();
    note2.clear();
    price.clear();
    discount.clear();
    board = 0;
    guestType = 0;
    exemption = 0;
    // The list of reasons is read afresh on each reset, and show may append a removed reason to
    // it.
    exemptions_ = hotel::tax::exemptionEntries(*run_.db);
    toConfirm = test = arrived = notReady = false;
    lastNight_.clear();
    departure_.clear();
    companyName_.clear();
    documentLabel_.clear();
    notice_.clear();
    status_ = BookingStatus::Open;
    documented_ = false;
    shownGuest_ = 0;
    clearGuest();
    charges_ = Decimal();
    total_ = Decimal();
    touristTax_ = Decimal();
}

void BookingScreen::openNew(const QString& proposedRoom, const QString& proposedArrival) {
    clearFields();
    id_ = 0;
    mode_ = Mode::New;
    // A proposed arrival is normalized against the working year like a typed one.
    arrival = input::NormalizeDate(proposedArrival.trimmed(), run_.WorkingYear);
    room = proposedRoom;
    if (!room.trimmed().isEmpty()) {
        roomLeft();
    }
    // Set after roomLeft has normalized the proposed room; a locked room is not retyped by save.
    roomLocked_ = !room.isEmpty();
    datesChanged();
    computeTotals();
    focus_ = Field::Arrival;
}

bool BookingScreen::open(int id, bool tellDocument) {
    clearFields();
    roomLocked_ = false;
    mode_ = Mode::View;
    // An id of zero or less opens nothing and tells nothing. Only a positive id that no longer
    // exists is reported.
    const auto found = id > 0 ? bookings::read(*run_.db, id) : std::nullopt;
    id_ = found ? found->id : 0;
    // Set from id_, so a caller sees 0 when the booking has gone.
    resultId_ = id_;
    if (!found) {
        if (id > 0) {
            run_.dialogs->tell(QStringLiteral("La prenotazione %1 non esiste più: è stata "
                                              "cancellata da un'altra postazione.")
                                   .arg(id),
                               kWarning, MessageIcon::Warning);
        }
        return false;
    }
    show(*found);
    checkDocument(tellDocument);
    computeTotals();
    return true;
}

void BookingScreen::show(const Booking& b) {
    arrival = dateText(b.datainizio);
    lastNight_ = dateText(b.datafine);
    // datafine is the last night; departure is the day after it.
    departure_ = dateText(b.datafine.isValid() ? b.departure() : QDate());
    nights =
        b.datainizio.isValid() && b.datafine.isValid() ? QString::number(b.nights()) : QString();
    room = b.camera;
    // A stored room type outside 0..6 is shown as 0, which save then refuses.
    posti = b.posti >= 0 && b.posti <= 6 ? b.posti : 0;
    guestId = b.idOspite > 0 ? QString::number(b.idOspite) : QString();
    company = b.codConto;
    reference = b.riferimento;
    note = b.nota;
    note2 = b.nota2;
    price = input::formatAmount(b.prezzoGiorno);
    discount = input::formatAmount(b.sconto);
    // A board outside 0..2 is shown as the first one.
    board = b.idPensione >= 0 && b.idPensione <= 2 ? b.idPensione : 0;
    guestType =
        hotel::headTypes().indexOf(hotel::guestTypeEntry(hotel::headTypes(), b.tipoAlloggiato));
    const QString exemptionShown = hotel::tax::exemptionEntry(exemptions_, b.esenzione);
    if (!exemptions_.contains(exemptionShown)) {
        exemptions_ << exemptionShown; // a reason since removed stays as it was chosen
    }
    // std::max guards against indexOf returning -1.
    exemption = std::max(0, int(exemptions_.indexOf(exemptionShown)));
    toConfirm = b.daConfermare;
    test = b.flgTest;
    arrived = b.arrivato;
    notReady = b.nonPronta;
    status_ = b.status;
    // The booking's own company stays: the guest's is only a default for new choices.
    if (b.idOspite > 0) {
        if (const auto guest = hotel::bandedGuest(*run_.db, b.idOspite)) {
            shownGuest_ = b.idOspite;
            guestName_ = guest->card.name;
            guestAddress_ = guest->card.addressLine();
            guestPhones_ = guest->card.phonesLine();
            guestBand_ = hotel::bandLetter(guest->band);
        } else {
            // A guest deleted meanwhile is dropped from the field, so it is not saved again.
            guestId.clear();
        }
    }
    companyName_ = Lookups(run_).companyName(company);
    if (status_ == BookingStatus::PreBilled) {
        documentLabel_ = bookingstatus::preBillWord();
    }
}

void BookingScreen::checkDocument(bool tell) {
    if (id_ <= 0) {
        return;
    }
    const QString issued = hotel::bookingDocument(*run_.db, id_).trimmed();
    // A positive number in the first four characters marks a document as issued; the rest is what
    // the message tells.
    if (issued.left(4).toInt() <= 0) {
        return;
    }
    documented_ = true;
    documentLabel_ = issued;
    if (tell) {
        run_.dialogs->tell(QStringLiteral("Per questo conto è già stato emesso il documento ") +
                               issued.mid(4),
                           kWarning);
    }
}

// --- Fields

void BookingScreen::fieldLeft(Field field) {
    switch (field) {
    case Field::Arrival:
        arrival = input::NormalizeDate(arrival.trimmed(), run_.WorkingYear);
        datesChanged();
        computeTotals();
        break;
    case Field::Nights:
        nights = nights.trimmed();
        datesChanged();
        computeTotals();
        break;
    case Field::Room:
        roomLeft();
        break;
    case Field::RoomType: // the list's choice is roomTypeChosen()
        break;
    case Field::Guest:
        guestLeft(true);
        break;
    case Field::Company: {
        company = typed(company);
        if (company.isEmpty()) {
            companyName_.clear();
        } else {
            Lookups(run_).companyName(company, companyName_);
        }
        break;
    }
    case Field::Reference:
        reference = typed(reference);
        break;
    case Field::Note:
        note = typed(note);
        break;
    case Field::Note2:
        note2 = typed(note2);
        break;
    case Field::Price:
    case Field::Discount: {
        QString& text = field == Field::Price ? price : discount;
        const auto value = amountOf(text);
        // An invalid amount is reported with the reason ReadAmount gives and keeps the focus on
        // the field. It returns without reformatting the text or recomputing the totals.
        if (!value) {
            Decimal ignored;
            run_.dialogs->tell(input::AmountMessage(input::ReadAmount(text.trimmed(), &ignored)),
                               kWarning, MessageIcon::Information);
            focus_ = field;
            return;
        }
        text = input::formatAmount(*value);
        if (field == Field::Price) {
            notice_.clear(); // the operator has been on the price
        }
        computeTotals();
        break;
    }
    case Field::None:
        break;
    }
}

void BookingScreen::datesChanged() {
    const QDate first = dateOf(arrival);
    // An empty nights field counts as one night; non-numbers and counts above kMaxNights clear
    // both derived days.
    const auto count =
        nights.isEmpty() ? std::optional<int>(1) : input::WholeNumber(nights, 0, kMaxNights);
    if (!first.isValid() || !count) {
        lastNight_.clear();
        departure_.clear();
        return;
    }
    // For example, arrival 10/06/2024 with 3 nights gives last night 12/06 and departure 13/06.
    // Zero nights makes the last night the day before arrival, which save refuses.
    const QDate last = first.addDays(*count - 1);
    lastNight_ = dateText(last);
    departure_ = dateText(last.addDays(1));
}

void BookingScreen::roomLeft() {
    QString code = typed(room);
    bool digits = !code.isEmpty();
    // Only codes made entirely of digits are padded to three, so "7" becomes "007" and "7A" stays
    // as it is.
    for (const QChar c : code) {
        digits = digits && c.isDigit();
    }
    if (digits) {
        code = code.rightJustified(3, QLatin1Char('0'));
    }
    // Another room keeps the price: it follows the guest and the room type only.
    room = code.isEmpty() ? QString() : hotel::existingRoom(*run_.db, code);
}

void BookingScreen::roomTypeChosen(int position) {
    // A position outside 0..6 counts as 0; the price is recomputed only when the type really
    // changes.
    const int chosen = position >= 0 && position <= 6 ? position : 0;
    const bool changed = chosen != posti;
    posti = chosen;
    if (changed) {
        recomputePrice();
    }
}

void BookingScreen::guestLeft(bool recompute) {
    guestId = guestId.trimmed();
    // Empty, unreadable or "0" clears the guest and its shown details.
    const auto id = input::WholeNumber(guestId, 0, kMaxId);
    if (!id || *id == 0) {
        guestId.clear();
        shownGuest_ = 0;
        clearGuest();
        return;
    }
    showGuest(*id, recompute);
}

void BookingScreen::clearGuest() {
    guestName_.clear();
    guestAddress_.clear();
    guestPhones_.clear();
    guestBand_.clear();
}

void BookingScreen::showGuest(int id, bool recompute) {
    const auto guest = hotel::bandedGuest(*run_.db, id);
    if (!guest) {
        guestId.clear();
        shownGuest_ = 0;
        clearGuest();
        return;
    }
    guestId = QString::number(id);
    guestName_ = guest->card.name;
    guestAddress_ = guest->card.addressLine();
    guestPhones_ = guest->card.phonesLine();
    guestBand_ = hotel::bandLetter(guest->band);
    // The guest's account code replaces the company only when the guest has one.
    if (!guest->card.accountCode.isEmpty()) {
        company = guest->card.accountCode;
        companyName_ = Lookups(run_).companyName(company);
    }
    // The price is recomputed only for a guest different from the one shown, so leaving the field
    // again keeps a price typed by hand.
    const bool changed = id != shownGuest_;
    shownGuest_ = id;
    if (changed && recompute) {
        recomputePrice();
    }
}

void BookingScreen::recomputePrice() {
    // Without a room, a room type, a price list or a positive computed price, the typed price
    // stays untouched.
    if (room.isEmpty() || posti == 0) {
        return;
    }
    const auto prices = hotel::roomPrices(*run_.db, room);
    if (!prices) {
        return;
    }
    const auto computed = bookings::dailyPrice(*prices, guestBand_, posti);
    if (!computed || *computed <= Decimal(0)) {
        return;
    }
    const auto shown = amountOf(price);
    // Told beside the price, not in a box that would take the next keys typed.
    if (!shown || *shown != *computed) {
        notice_ = QStringLiteral("Attenzione! Prezzo camera calcolato");
    }
    price = input::formatAmount(*computed);
    computeTotals();
}

void BookingScreen::computeTotals() {
    // Charges exist only for a saved booking, so a new one counts none.
    charges_ = id_ > 0 ? bookings::chargesTotal(*run_.db, id_) : Decimal();
    const QDate first = dateOf(arrival);
    const QDate last = dateOf(lastNight_);
    // Nights are counted inclusively: arrival 10/06 to last night 12/06 gives 3. Invalid price or
    // discount text counts as zero.
    const int count = first.isValid() && last.isValid() ? int(first.daysTo(last)) + 1 : 0;
    total_ = bookings::stayTotal(count, amountOf(price).value_or(Decimal()), charges_,
                                 amountOf(discount).value_or(Decimal()));
    SettingsStore settings(*run_.db, *run_.dialogs);
    const hotel::tax::Stay stay{id_, guestId.trimmed().toInt(),
                                hotel::tax::exemptionCode(exemptions_.value(exemption)), first,
                                last.isValid() ? last.addDays(1) : QDate()};
    // Without a valid night count the tax is zero, without calling stayTax.
    touristTax_ = count > 0 ? hotel::tax::stayTax(*run_.db, settings, stay).total : Decimal();
}

void BookingScreen::exemptionChosen(int entry) {
    exemption = entry >= 0 && entry < exemptions_.size() ? entry : 0;
    computeTotals();
}

// --- Commands

void BookingScreen::add() {
    if (!canAdd()) {
        return;
    }
    openNew();
}

void BookingScreen::modify() {
    if (!canModify()) {
        return;
    }
    // The change starts from the booking as it is now.
    open(id_);
    if (!canModify()) {
        return;
    }
    mode_ = Mode::Editing;
    focus_ = Field::Arrival;
}

// Always returns false, so callers can return its result directly.
bool BookingScreen::refuse(const QString& message, const QString& title, Field focus) {
    run_.dialogs->tell(message, title, MessageIcon::Information);
    focus_ = focus;
    return false;
}

std::optional<Booking> BookingScreen::fromFields() {
    const auto dailyPrice = amountOf(price);
    // Re-running the field exit tells why the amount is invalid and sets the focus on it.
    if (!dailyPrice) {
        fieldLeft(Field::Price);
        return std::nullopt;
    }
    const auto off = amountOf(discount);
    if (!off) {
        fieldLeft(Field::Discount);
        return std::nullopt;
    }
    Booking b;
    b.id = id_;
    b.data = run_.workingDate();
    b.datainizio = dateOf(arrival);
    b.datafine = dateOf(lastNight_);
    b.camera = room;
    b.posti = posti;
    b.riferimento = reference;
    b.nota = note;
    b.nota2 = note2;
    b.codConto = company;
    b.idOspite = guestId.isEmpty() ? 0 : guestId.toInt();
    b.prezzoGiorno = *dailyPrice;
    b.sconto = *off;
    b.daConfermare = toConfirm;
    b.flgTest = test;
    b.arrivato = arrived;
    b.nonPronta = notReady;
    b.idPensione = board;
    b.tipoAlloggiato = hotel::guestTypeCode(hotel::headTypes().value(guestType));
    b.esenzione = hotel::tax::exemptionCode(exemptions_.value(exemption));
    return b;
}

bool BookingScreen::save() {
    if (!canSave()) {
        return false;
    }
    // The same normalization as the field exits, since the operator may save without leaving a
    // field.
    arrival = input::NormalizeDate(arrival.trimmed(), run_.WorkingYear);
    nights = nights.trimmed();
    datesChanged();
    if (!roomLocked_ || room.isEmpty()) {
        roomLeft();
    }
    for (Field f : {Field::Reference, Field::Note, Field::Note2}) {
        fieldLeft(f);
    }

    // Each failing check takes the focus from the one before.
    Field failed = Field::None;
    if (room.isEmpty()) {
        failed = Field::Room;
    }
    if (posti <= 0 || posti > 6) {
        failed = Field::RoomType;
    }
    if (lastNight_.size() != 10) {
        failed = Field::Nights;
    }
    if (arrival.size() != 10) {
        failed = Field::Arrival;
    }
    // A last night before arrival (zero nights) is refused on the arrival field.
    if (arrival.size() == 10 && lastNight_.size() == 10 && dateOf(lastNight_) < dateOf(arrival)) {
        failed = Field::Arrival;
    }
    if (failed != Field::None) {
        return refuse(kRequired, kWarning, failed);
    }
    // The guest is read again: it may have been deleted from another workstation since it was
    // shown.
    if (!guestId.isEmpty() &&
        !hotel::bandedGuest(*run_.db, input::WholeNumber(guestId, 0, kMaxId).value_or(0))) {
        guestId.clear();
        shownGuest_ = 0;
        clearGuest();
        return refuse(QStringLiteral("L'ospite non esiste più nell'anagrafica: è stato "
                                     "cancellato da un'altra postazione"),
                      kWarning, Field::Guest);
    }
    if (!company.isEmpty()) {
        fieldLeft(Field::Company);
    }
    const auto booking = fromFields();
    if (!booking) {
        return false;
    }

    const bookings::SaveResult result = bookings::save(*run_.db, *booking);
    switch (result.outcome) {
    case bookings::SaveOutcome::Occupied:
        return refuse(kOccupied, kWarning, Field::Arrival);
    case bookings::SaveOutcome::Gone:
        run_.dialogs->tell(QStringLiteral("La prenotazione è stata cancellata da un'altra "
                                          "postazione: non è stata registrata"),
                           kWarning, MessageIcon::Information);
        closeRequested_ = true;
        resultId_ = 0;
        return false;
    case bookings::SaveOutcome::Saved:
        break;
    }
    resultId_ = result.id;
    // A new booking closes with PickedText cleared and its id in resultId_. An edited one puts its
    // id in PickedText and reopens, so the screen shows what was stored.
    if (mode_ == Mode::New) {
        // A new booking closes the screen; its id goes back to the caller.
        run_.PickedText.clear();
        closeRequested_ = true;
        return true;
    }
    run_.PickedText = QString::number(result.id);
    open(result.id);
    return true;
}

void BookingScreen::deleteOrCancel() {
    // Outside View mode the button cancels: a new booking closes with no result, and an edited one
    // is reopened, dropping the changes.
    if (mode_ != Mode::View) {
        if (id_ <= 0) {
            closeRequested_ = true;
            resultId_ = 0;
        } else {
            open(id_);
        }
        return;
    }
    // A booking without id or with an issued document is left alone without a message.
    if (id_ <= 0 || documented_) {
        return;
    }
    if (bookings::chargeCount(*run_.db, id_) > 0) {
        run_.dialogs->tell(QStringLiteral("Ci sono addebiti per questa prenotazione!!!"), kWarning);
        return;
    }
    if (test) {
        run_.dialogs->tell(kTestBooking, kWarning);
        return;
    }
    const auto word = run_.dialogs->prompt(
        QStringLiteral("Per eliminare l'intera prenotazione digita la password che è CANVERO"),
        kWarning);
    // The typed word must match exactly, with no trimming or case folding.
    if (!word || *word != QLatin1String("CANVERO")) {
        return;
    }
    // Counted again as it is deleted: a bill may have been charged to it
    // from another workstation while the word was typed.
    switch (bookings::remove(*run_.db, id_)) {
    case bookings::Removal::HasCharges:
        run_.dialogs->tell(QStringLiteral("Ci sono addebiti per questa prenotazione!!!"), kWarning);
        open(id_, false);
        return;
    case bookings::Removal::Gone:
    case bookings::Removal::Removed:
        break;
    }
    run_.PickedText.clear();
    resultId_ = 0;
    closeRequested_ = true;
}

bool BookingScreen::datesComplete() {
    // Both texts are ten characters only when valid, and departure_ is empty when the dates do not
    // read.
    if ((arrival + departure_).size() != 20) {
        run_.dialogs->tell(QStringLiteral("Date arrivo / partenza non congrue"), kWarning);
        return false;
    }
    return true;
}

QString BookingScreen::heading() const {
    // A guest name shorter than two characters falls back to the reference.
    return QStringLiteral("Camera: ") + room + QLatin1Char(' ') +
           (guestName_.size() < 2 ? reference : guestName_);
}

void BookingScreen::charges() {
    if (!canCharges() || !datesComplete()) {
        return;
    }
    run_.PickedText = QString::number(id_);
    run_.dialogs->openScreen(BookingChargesRequest{
        .booking = id_, .heading = heading(), .arrival = arrival, .departure = departure_});
    // Totals are recomputed after the charges screen closes, since its charges may have changed.
    computeTotals();
}

void BookingScreen::guests() {
    if (!canGuests() || !datesComplete()) {
        return;
    }
    run_.PickedText = QString::number(id_);
    run_.dialogs->openScreen(BookingGuestsRequest{.booking = id_, .heading = heading()});
}

bool BookingScreen::priceGiven() {
    const auto dailyPrice = amountOf(price);
    if (dailyPrice && !dailyPrice->isZero()) {
        return true;
    }
    const auto answer = run_.dialogs->prompt(
        QStringLiteral("Il prezzo della camera non è indicato. Digitare TRASVIONE per procedere"),
        kWarning);
    // Unlike the deletion word, this answer is trimmed and compared without regard to case.
    if (answer && answer->trimmed().toUpper() == QLatin1String("TRASVIONE")) {
        return true;
    }
    return refuse(QStringLiteral("Occorre indicare prima il prezzo giornaliero"), kWarning,
                  Field::Price);
}

void BookingScreen::bill() {
    if (!canBill() || !priceGiven()) {
        return;
    }
    const QString issued = hotel::bookingDocument(*run_.db, id_).trimmed();
    // Any non-empty document found here marks the booking Documented, without the numeric test of
    // checkDocument.
    if (!issued.isEmpty()) {
        run_.dialogs->tell(
            QStringLiteral("Per questo conto è stato già emesso il documento ") + issued, kWarning);
        bookings::setStatus(*run_.db, id_, BookingStatus::Documented, issued);
        status_ = BookingStatus::Documented;
        return;
    }
    if (!run_.dialogs->ask(QStringLiteral("Vuoi proprio chiudere questa prenotazione?"), kWarning,
                           false)) {
        return;
    }
    // Recomputed so the pre-bill total includes the latest charges.
    computeTotals();
    PreBill preBill;
    preBill.year = run_.WorkingYear;
    preBill.departure = dateOf(departure_);
    preBill.room = room;
    preBill.posti = posti;
    preBill.nights = nights.toInt();
    preBill.dailyPrice = amountOf(price).value_or(Decimal());
    preBill.discount = amountOf(discount).value_or(Decimal());
    preBill.total = total_;
    SettingsStore settings(*run_.db, *run_.dialogs);
    preBill.touristTax = hotel::tax::stayTaxLine(*run_.db, settings, id_);

    // The temporary database is emptied, the status is set, and the category summary and pre-bill
    // rows are copied. It is then released before the report is printed from it.
    auto temp = schema::openTemp(run_.TempDatabasePath);
    printcopies::empty(*temp);
    bookings::setStatus(*run_.db, id_, BookingStatus::PreBilled);
    status_ = BookingStatus::PreBilled;
    documentLabel_ = bookingstatus::preBillWord();
    articles::refillCategorySummary(*run_.db, *temp);
    bookings::copyPreBill(*run_.db, *temp, id_, preBill);
    temp.reset();
    printReport(run_, layoutRequest(run_, QStringLiteral("alb-conto.rpt")));
}

void BookingScreen::document() {
    if (!canDocument()) {
        return;
    }
    if (test) {
        run_.dialogs->tell(kTestBooking, kWarning);
        return;
    }
    const QString issued = hotel::bookingDocument(*run_.db, id_).trimmed();
    if (issued.left(4).toInt() > 0) {
        run_.dialogs->tell(QStringLiteral("Per questo conto è già stato emesso il documento: ") +
                               issued.mid(4),
                           kWarning);
        documentLabel_ = issued;
        documented_ = true;
        return;
    }
    if (!priceGiven()) {
        return;
    }
    run_.PickedValue = id_;
    run_.PickedText = QStringLiteral("NA");
    // Both the run context and the request carry the "NA" mode and the booking id.
    run_.dialogs->openScreen(DocumentEditorRequest{.mode = QStringLiteral("NA"), .id = id_});
    // The document just issued shows in its label; no need to say it again.
    open(id_, false);
}

void BookingScreen::pickGuest() {
    if (!fieldsEnabled()) {
        return;
    }
    const ScreenResult chosen = run_.dialogs->openScreen(GuestSearchRequest{});
    const int id = chosen.values.value(QStringLiteral("id")).toInt();
    // A cancelled search or an id not above zero leaves the guest as it was.
    if (chosen.accepted && id > 0) {
        guestId = QString::number(id);
        guestLeft(true);
    }
}

void BookingScreen::newGuest() {
    if (!fieldsEnabled()) {
        return;
    }
    const ScreenResult made = run_.dialogs->openScreen(GuestRegistryRequest{});
    const int id = made.values.value(QStringLiteral("id")).toInt();
    // Only an accepted registry screen with a positive id sets the guest; its details and price
    // follow as on field exit.
    if (made.accepted && id > 0) {
        guestId = QString::number(id);
        guestLeft(true);
    }
}

void BookingScreen::pickCompany() {
    if (!fieldsEnabled()) {
        return;
    }
    const PickResult picked =
        run_.dialogs->pick(PickRequest(AccountSearchKind::Customers, company));
    // An empty pick leaves the company unchanged; a chosen one goes through the same exit as
    // typing.
    if (!picked.value.isEmpty()) {
        company = picked.value;
        fieldLeft(Field::Company);
    }
}

} // namespace velmora
