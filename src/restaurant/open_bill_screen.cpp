/*
 * Holds the typed text of a new bill's header in public strings and tidies each one through
 * leave() when its field is left. save() runs those steps again, checks what is required, and
 * writes the header row. The constructor fills the date from the working date and the time from
 * `now`. It also loads the "ADD" codes and names into two parallel lists, which waiterIndex and
 * waiterEntry index together. A refused check tells the operator and leaves one focus request,
 * which takeFocusRequest hands out only once.
 */
#include "restaurant/open_bill_screen.h"

#include "dishes/article_store.h"
#include "frame/dialogs.h"
#include "frame/input_rules.h"
#include "frame/lookups.h"
#include "frame/run_context.h"
#include "frame/settings_store.h"
#include "hotel/guest_search_screen.h"
#include "hotel/hotel_store.h"
#include "restaurant/bill_store.h"
#include "restaurant/bill_totals.h"
#include "restaurant/restaurant_setup_store.h"

#include <optional>
#include <utility>

namespace velmora {

namespace {

const QString kRequired = QStringLiteral("DATO OBBLIGATORIO NON INSERITO O NON VALIDO");
const QString kRefusedTitle = QStringLiteral("ATTENZIONE!");

// Runs the text through input::CleanTyped, then trims and upper-cases it. The table, waiter,
// reference, notes and customer fields all go through this.
QString typed(const QString& text) {
    return input::CleanTyped(text).trimmed().toUpper();
}

} // namespace

OpenBillScreen::OpenBillScreen(RunContext& run, QString hall, QTime now)
    : run_(run), boardHall_(hall.trimmed()), hall_(boardHall_) {
    // "&Aggiungi": the screen opens on a new bill with its defaults.
    date = run_.WorkingDate;
    // Pads to two digits, so a time of 9:05 gives "09" and "05".
    hours = QStringLiteral("%1").arg(now.hour(), 2, 10, QLatin1Char('0'));
    minutes = QStringLiteral("%1").arg(now.minute(), 2, 10, QLatin1Char('0'));
    // Codes and names are appended in step, so index i names the same waiter in both lists. Codes
    // are trimmed so that waiterEntry can compare them.
    for (const auto& [code, name] : Lookups(run_).CodeDescriptions(QStringLiteral("ADD"))) {
        waiterCodes_ << code.trimmed();
        waiters_ << name;
    }
}

// Goes through the same table handling as leaving the field, so hall_ is set, or an unknown table
// is reported and cleared.
void OpenBillScreen::presetTable(const QString& code) {
    table = code;
    leave(Field::Table);
}

// Codes are searched before names, both ignoring case. A text that is one waiter's code and
// another waiter's name resolves to the code. Empty text gives -1.
int OpenBillScreen::waiterEntry(const QString& typedText) const {
    const QString wanted = typedText.trimmed();
    if (wanted.isEmpty()) {
        return -1;
    }
    for (qsizetype i = 0; i < waiterCodes_.size(); ++i) {
        if (waiterCodes_.at(i).compare(wanted, Qt::CaseInsensitive) == 0) {
            return static_cast<int>(i);
        }
    }
    for (qsizetype i = 0; i < waiters_.size(); ++i) {
        if (waiters_.at(i).trimmed().compare(wanted, Qt::CaseInsensitive) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// A non-numeric hour, or one outside 0..99, shows "PRANZO"; otherwise bills::isDinner decides.
QString OpenBillScreen::mealCaption() const {
    const auto hour = input::WholeNumber(hours, 0, 99);
    return hour && bills::isDinner(*hour) ? QStringLiteral("CENA") : QStringLiteral("PRANZO");
}

// Hands back the pending field and resets it to None, so each request is read once.
OpenBillScreen::Field OpenBillScreen::takeFocusRequest() {
    return std::exchange(focus_, Field::None);
}

void OpenBillScreen::leave(Field field) {
    switch (field) {
    case Field::Date:
        // The working year is passed to input::NormalizeDate; save() later accepts only the
        // dd/MM/yyyy form.
        date = input::NormalizeDate(date.trimmed(), run_.WorkingYear);
        break;
    case Field::Hours:
    case Field::Minutes: {
        QString& text = field == Field::Hours ? hours : minutes;
        // Only a number in 0..99 is padded, so "7" becomes "07". Other text stays as typed, and
        // hours 24..99 are left for bills::readTime to refuse on save.
        if (const auto value = input::WholeNumber(text, 0, 99)) {
            text = QStringLiteral("%1").arg(*value, 2, 10, QLatin1Char('0'));
        }
        break;
    }
    case Field::Table:
        tableLeft();
        break;
    case Field::Covers:
        covers = covers.trimmed();
        break;
    case Field::WaiterList:
        // Guarded against the list bounds; waiterIndex -1 (no choice) leaves waiter as it was.
        if (waiterIndex >= 0 && waiterIndex < waiterCodes_.size()) {
            waiter = waiterCodes_.at(waiterIndex);
        }
        break;
    case Field::Waiter: {
        // A code or a name typed: the list follows; anything else is told on saving.
        waiter = typed(waiter);
        const int entry = waiterEntry(waiter);
        if (entry >= 0) {
            waiter = waiterCodes_.at(entry);
            waiterIndex = entry;
        }
        break;
    }
    case Field::Reference:
        reference = typed(reference);
        break;
    case Field::Notes:
        notes = typed(notes);
        break;
    case Field::Guest:
        guestLeft();
        break;
    case Field::Customer:
        customer = typed(customer);
        // The company name is looked up again on every leave, including for an empty code.
        customerName_ = Lookups(run_).companyName(customer);
        break;
    case Field::None:
        break;
    }
}

void OpenBillScreen::tableLeft() {
    // An empty table code also empties the shown hall.
    table = bills::tableCode(typed(table));
    if (table.isEmpty()) {
        hall_.clear();
        return;
    }
    // A code that exists in several halls resolves to the hall chosen on the board.
    const auto hall = restaurant_setup::tableHall(*run_.db, table, boardHall_);
    if (!hall) {
        run_.dialogs->tell(QStringLiteral("Tavolo ") + table + QStringLiteral(" inesistente"),
                           QStringLiteral("Attenzione!"), MessageIcon::Information);
        table.clear();
        // The focus goes back to the table field once the view calls takeFocusRequest.
        focus_ = Field::Table;
        return;
    }
    hall_ = *hall;
}

void OpenBillScreen::guestLeft() {
    guestId = guestId.trimmed();
    // Non-numeric text is cleared. "0" stays as typed, but no guest is shown. A positive id loads
    // the guest card.
    const auto id = input::WholeNumber(guestId, 0, 999999999);
    if (!id || *id == 0) {
        if (!guestId.isEmpty() && !id) {
            guestId.clear();
        }
        clearGuest();
        return;
    }
    showGuest(*id);
}

void OpenBillScreen::clearGuest() {
    guestName_.clear();
    guestAddress_.clear();
    guestPhones_.clear();
}

void OpenBillScreen::showGuest(int id) {
    // An unknown id clears both the typed id and the shown guest.
    const auto guest = hotel::guestCard(*run_.db, id);
    if (!guest) {
        guestId.clear();
        clearGuest();
        return;
    }
    guestName_ = guest->name;
    guestAddress_ = guest->addressLine();
    guestPhones_ = guest->phonesLine();
    // A guest with an account code replaces whatever customer was typed.
    if (!guest->accountCode.isEmpty()) {
        customer = guest->accountCode;
        customerName_ = Lookups(run_).companyName(customer);
    }
}

void OpenBillScreen::pickGuest() {
    const ScreenResult chosen = run_.dialogs->openScreen(GuestSearchRequest{});
    const int id = chosen.values.value(QStringLiteral("id")).toInt();
    // A missing "id" value gives 0 from toInt, so a cancelled or empty search changes nothing.
    if (chosen.accepted && id > 0) {
        guestId = QString::number(id);
        guestLeft();
    }
}

void OpenBillScreen::pickCustomer() {
    const PickResult picked =
        run_.dialogs->pick(PickRequest(AccountSearchKind::Customers, customer));
    // An empty pick leaves the customer and its name unchanged.
    if (!picked.value.isEmpty()) {
        customer = picked.value;
        customerName_ = Lookups(run_).companyName(customer);
    }
}

// Returns false so that save() can return the refusal directly.
bool OpenBillScreen::refuse(const QString& message, Field focus) {
    run_.dialogs->tell(message, kRefusedTitle, MessageIcon::Information);
    focus_ = focus;
    return false;
}

bool OpenBillScreen::save() {
    // A waiter chosen in the list and not copied yet counts as chosen.
    if (waiter.trimmed().isEmpty()) {
        // Copies the list choice into waiter when nothing was typed.
        leave(Field::WaiterList);
    }
    // Tidies each field as if it had been left. Table, covers and guest are checked below, where a
    // failure refuses the save.
    for (Field f : {Field::Date, Field::Hours, Field::Minutes, Field::Waiter, Field::Reference,
                    Field::Notes, Field::Customer}) {
        leave(f);
    }
    table = bills::tableCode(typed(table));
    // Covers must be 1..999, so "0" or empty refuses. When both covers and table fail, the focus
    // goes to covers.
    const auto coverCount = input::WholeNumber(covers, 1, 999);
    if (!coverCount || table.isEmpty()) {
        return refuse(kRequired, !coverCount ? Field::Covers : Field::Table);
    }
    // The hall is read again, because the table may have been typed without its field being left.
    const auto hall = restaurant_setup::tableHall(*run_.db, table, boardHall_);
    if (!hall) {
        return refuse(QStringLiteral("Tavolo ") + table + QStringLiteral(" inesistente"),
                      Field::Table);
    }
    hall_ = *hall;
    const QDate day = QDate::fromString(date, QStringLiteral("dd/MM/yyyy"));
    if (!day.isValid()) {
        return refuse(QStringLiteral("Data non valida"), Field::Date);
    }
    const auto time = bills::readTime(hours, minutes);
    if (!time) {
        return refuse(QStringLiteral("Ora non valida: ore da 0 a 23, minuti da 0 a 59"),
                      Field::Hours);
    }
    // An empty waiter is allowed. A matched text was already turned into its code by
    // leave(Field::Waiter).
    if (!waiter.isEmpty() && waiterEntry(waiter) < 0) {
        return refuse(QStringLiteral("Cameriere ") + waiter +
                          QStringLiteral(" inesistente: sceglierlo dall'elenco"),
                      Field::WaiterList);
    }
    int guest = 0;
    if (!guestId.trimmed().isEmpty()) {
        const auto id = input::WholeNumber(guestId, 0, 999999999);
        // Id 0 means no guest; a positive id must have a guest card.
        if (!id || (*id > 0 && !hotel::guestCard(*run_.db, *id))) {
            guestId.clear();
            clearGuest();
            return refuse(QStringLiteral("Ospite inesistente"), Field::Guest);
        }
        guest = *id;
    }

    // A table whose bill of the day is still open: told, and the bill opens.
    if (bills::tableHasOpenBill(*run_.db, day, table, hall_)) {
        // Only a warning: the save goes on and writes another header for the same table.
        run_.dialogs->tell(QStringLiteral("Tavolo occupato"), QStringLiteral("Attenzione!"),
                           MessageIcon::Information);
    }

    BillHeader h;
    h.data = day;
    h.orario = time->text();
    h.tavolo = table;
    h.sala = hall_;
    h.cameriere = waiter;
    h.coperti = *coverCount;
    h.riferimento = reference;
    h.note = notes;
    h.codconto = customer;
    h.idospite = guest;
    // The cover's price, when the setting names a cover article.
    const QString coverArticle =
        SettingsStore(*run_.db, *run_.dialogs)
            .readWithCode(QStringLiteral("RISTO"), QStringLiteral("CODCOPERTO"))
            .trimmed();
    // An empty setting leaves prezzocoperti unset; otherwise the first entry of the article's
    // price array is used.
    if (!coverArticle.isEmpty()) {
        if (const auto article = articles::lookup(*run_.db, coverArticle)) {
            h.prezzocoperti = article->prezzo[0];
        }
    }
    // The new id is kept in newId_ and, as text, in PickedText for the board.
    newId_ = bills::writeHeader(*run_.db, h);
    run_.PickedText = QString::number(newId_);
    return true;
}

} // namespace velmora
