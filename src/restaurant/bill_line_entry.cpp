/*
 * Drives the entry of one bill line: add and modify switch the screen to Adding or Editing, the
 * handlers run on leaving each field tidy and reprice it, and saveLine checks every field before
 * writing. lookedUp_ and weighed_ remember the code and weight last priced, so unchanged fields
 * are not redone. While editing, asRead_ holds the line as read and goes with the write, so a
 * change made elsewhere is caught. deleteOrCancel drops an edit in progress or, when idle, deletes
 * the current line.
 */
#include "frame/database.h"
#include "frame/dialogs.h"
#include "frame/input_rules.h"
#include "frame/run_context.h"
#include "restaurant/bill_screen.h"

#include <algorithm>

// The bill screen's line entry: adding, changing and deleting a line, the
// dish looked up and the price that follows from it.
namespace velmora {

namespace {

const QString kWarning = QStringLiteral("Attenzione!");

// A typed quantity: an Italian number above 0 and within reason.
std::optional<Decimal> quantityOf(const QString& text) {
    // Gives nothing for text that does not read as a valid amount, for 0 or below and for anything
    // above kMaxQuantity.
    Decimal value;
    if (input::ReadAmount(text, &value) != input::AmountText::Valid || value <= Decimal(0) ||
        value > Decimal(BillScreen::kMaxQuantity)) {
        return std::nullopt;
    }
    return value;
}

} // namespace

// Starts from an empty editor with no line as read, no dish and the weight off, so a save writes a
// new line.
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

// A line deleted meanwhile, or now under another bill, is told and the list reread with no line
// chosen; otherwise the fresh copy is what a later save compares against, and a dish no longer
// found falls back on the line's stored grams to decide the weight field.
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

// Clears the weight and description and zeroes the price before looking up. An unknown code is
// told only when typed, then cleared together with lookedUp_ so it is looked up again; a known one
// takes the half-portion price, prezzo[1], or the full one, prezzo[0], and a dish sold by weight
// is priced for 0 grams until weighed.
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
    // Typed " abc " becomes "ABC", at most 20 characters; the dish is looked up only when this
    // differs from the code looked up last.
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
    // An unchanged weight is not repriced; an empty one prices 0 grams, and a number outside 0 to
    // kMaxGrams keeps the focus.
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
    // The search starts from the typed code; an empty pick keeps the focus on the code, and the
    // focus moves to the quantity only when the picked dish is found.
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

// Moves the focus to the field to fix and returns false, so every refusal in saveLine ends with
// one return.
bool BillScreen::refuse(Field field) {
    focus_ = field;
    return false;
}

bool BillScreen::saveLine() {
    if (!canSaveLine()) {
        return false;
    }
    // Noted before codeLeft, because an unknown code is cleared by the lookup: a typed code now
    // empty means the dish was refused.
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
    // With code and quantity both missing, the focus goes to the quantity, the last one checked.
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
        // An empty weight gives 0 grams and is refused without a message; a weight changed since
        // it was priced is priced again before the price is read.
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
    // The course is kept within 1 to 9: 0 becomes 1 and 12 becomes 9.
    l.portata = std::clamp(course, 1, 9);
    l.note = notes;
    l.prezzoun = unitPrice;
    l.quantita = *count;
    l.flgMezzaporzione = halfPortion;
    l.pesogr = grams;
    // The total takes the unit price, quantity, grams and whether the dish's unit of measure is a
    // lump sum.
    l.totale = bills::lineTotal(unitPrice, *count, bills::isLumpSum(dish->Unmis), grams);

    const bills::LineWriteResult written =
        bills::saveLine(*run_.db, l, mode_ == Mode::Editing ? asRead_ : std::nullopt);
    switch (written.outcome) {
    case bills::LineWrite::BillMissing:
        billGone();
        return false;
    case bills::LineWrite::LineMissing:
    // The edit is given up and the list reread on that line, so the operator sees the other change
    // before repeating theirs.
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
    // A saved line missing from the reread list is reported by its id, but the save still counts
    // as done.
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
    // A line already gone is told and the list reread like a deleted one; the outcomes not named
    // here also end in the reread.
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

} // namespace velmora
