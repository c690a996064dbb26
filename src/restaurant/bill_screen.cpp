#include "restaurant/bill_screen.h"

#include "frame/dialogs.h"
#include "frame/input_rules.h"
#include "frame/lookups.h"
#include "frame/run_context.h"
#include "hotel/hotel_store.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace velmora {

namespace {

const QString kPreBill = QStringLiteral("PRE-CONTO");
const QString kRoomCharge = QStringLiteral("ALBERGO");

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
    return true;
}

QString BillScreen::stateFromDatabase(const BillHeader& fresh) {
    const QString document = bills::documentFor(*run_.db, bills::Owner::Bill, fresh.id);
    if (!document.isEmpty()) {
        return document;
    }
    if (bills::hasRoomCharge(*run_.db, fresh.id)) {
        return kRoomCharge;
    }
    // A pre-billed bill stays closed for service until the board reopens it.
    if (fresh.rifdoc.trimmed().compare(kPreBill, Qt::CaseInsensitive) == 0) {
        return kPreBill;
    }
    return {};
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
    return bills::isDinner(bills::hourOf(header_.orario)) ? QStringLiteral("Cena")
                                                          : QStringLiteral("Pranzo");
}

bills::BillTotals BillScreen::totals() const {
    return bills::billTotals(lines_.dishesTotal(), header_.coperti, header_.prezzocoperti,
                             header_.totsconto, header_.percserv, header_.totservizio);
}

QString BillScreen::discountText() const {
    return header_.totsconto.isZero() ? QString() : input::formatAmount(header_.totsconto);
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
    return loaded_ && mode_ == Mode::Idle && !readOnly() && levelAllowsChanges();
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
    quantity = BillLines::quantityText(l.quantita);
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
    header_ = *fresh;
    lines_.reset(bills::lines(*run_.db, header_.id));
    const int row = lines_.rowOf(currentLineId);
    showLine(row >= 0 ? row : (lines_.isEmpty() ? -1 : std::min(current_, lines_.count() - 1)));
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
                           QStringLiteral("Attenzione"));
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
        run_.dialogs->tell(input::AmountMessage(reading), QStringLiteral("Attenzione"),
                           MessageIcon::Information);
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
        run_.dialogs->tell(input::AmountMessage(reading), QStringLiteral("Attenzione"),
                           MessageIcon::Information);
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
                           QStringLiteral("Attenzione"));
        mode_ = Mode::Idle;
        reload(written.id);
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
        run_.dialogs->tell(QStringLiteral("Non riesco a leggere record ") +
                               QString::number(written.id),
                           QStringLiteral("Attenzione"));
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
                           QStringLiteral("Attenzione"));
        break;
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
