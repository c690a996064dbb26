/*
 * Holds the state of the document editor screen. The header fields are kept as typed text, the
 * lines sit in a temporary work-lines database, and customer, fixed-menu code and type
 * descriptions are looked up once and kept. fieldLeft runs when a field is left: it normalises
 * dates, fills the customer, proposes a number, recomputes totals and writes discount or service
 * back to the restaurant bill. Lines are edited through the Idle, Adding and Editing modes. add
 * and modify start an edit or cancel it, saveLine writes the line to the temporary database, and
 * reloadLines rereads it and refreshes VAT rates and totals. generateFromServiceNotes builds a
 * deferred invoice's lines, and exit clears the work lines.
 */
#include "documents/document_editor_screen.h"

#include "documents/document_editor_fields.h"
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

namespace velmora {

using documents::Origin;
using documents::WorkLine;
using editorfields::amountOf;
using editorfields::dateOf;
using editorfields::dateText;

namespace {

// Title shared by most warnings on this screen.
const QString kWarning = QStringLiteral("Attenzione!");

// A unit of FO in any case marks a line whose amount is taken as a whole.
bool isLumpSum(const QString& unit) {
    return unit.trimmed().compare(QLatin1String("FO"), Qt::CaseInsensitive) == 0;
}

} // namespace

DocumentEditorScreen::DocumentEditorScreen(RunContext& run) : run_(run) {}

DocumentEditorScreen::~DocumentEditorScreen() = default;

// Opened on first use and kept for the screen's life.
Database& DocumentEditorScreen::temp() {
    if (!temp_) {
        temp_ = schema::openTemp(run_.TempDatabasePath);
    }
    return *temp_;
}

// The first four characters of the parameter, trimmed.
QString DocumentEditorScreen::defaultVat() const {
    return run_.parameters.PARDescrizione1.left(4).trimmed();
}

// Read from settings once and cached, an empty value included.
QString DocumentEditorScreen::fixedMenuCode() const {
    if (!fixedMenu_) {
        fixedMenu_ = SettingsStore(*run_.db, *run_.dialogs)
                         .read(QStringLiteral("RISTO_CODMENUFISSO"))
                         .trimmed();
    }
    return *fixedMenu_;
}

// Caches one description per type code; an unknown type caches an empty text, so the database is
// asked only once.
QString DocumentEditorScreen::typeDescription() const {
    const QString code = type();
    auto found = typeDescriptions_.constFind(code);
    if (found == typeDescriptions_.cend()) {
        const auto described = documents::documentType(*run_.db, code);
        found = typeDescriptions_.insert(code, described ? described->description : QString());
    }
    return *found;
}

// An empty code never counts as the fixed menu, so an empty setting doesn't mark every uncoded
// line.
bool DocumentEditorScreen::wholeAmount(const QString& code, const QString& unit) const {
    return (!code.isEmpty() && code == fixedMenuCode()) || isLumpSum(unit);
}

void DocumentEditorScreen::tell(const QString& message, const QString& title) {
    run_.dialogs->tell(message, title);
}

// Codes match on their first five characters and the first match wins; an empty code leaves -1,
// which the save check refuses.
void DocumentEditorScreen::selectPayment(const QString& code) {
    paymentIndex = -1;
    for (int i = 0; i < payments_.size(); ++i) {
        if (payments_[i].code.left(5) == code.left(5) && !code.isEmpty()) {
            paymentIndex = i;
            return;
        }
    }
}

// Each entry is the code and the description joined by '|'.
QStringList DocumentEditorScreen::paymentEntries() const {
    QStringList out;
    for (const auto& p : payments_) {
        out.append(p.code + QLatin1Char('|') + p.description);
    }
    return out;
}

QString DocumentEditorScreen::title() const {
    const QString description = typeDescription();
    // Falls back to the type code when the type has no description.
    return QStringLiteral("Gestione documenti - ") + (description.isEmpty() ? type() : description);
}

QString DocumentEditorScreen::typeCaption() const {
    if (!inserting) {
        return QStringLiteral("Variazione ");
    }
    return QStringLiteral("Inserimento - ") + typeDescription();
}

QString DocumentEditorScreen::coversCaption() const {
    return isHotel() ? QStringLiteral("Giorni") : QStringLiteral("Coperti:");
}

// The end shown is the last night plus one day, the departure day.
QString DocumentEditorScreen::stayText() const {
    if (!arrival_.isValid()) {
        return {};
    }
    return QStringLiteral("dal ") + dateText(arrival_) + QStringLiteral(" al ") +
           dateText(lastNight_.addDays(1));
}

QString DocumentEditorScreen::customerText() const {
    if (!customer_) {
        return {};
    }
    // The city line is trimmed as a whole, so an empty postcode and city leave an empty part for
    // removeAll to drop.
    QStringList parts{customer_->ragsoc.trimmed(), customer_->indirizzo.trimmed(),
                      (customer_->cap + QLatin1Char(' ') + customer_->citta.trimmed() +
                       QLatin1Char(' ') + customer_->provincia)
                          .trimmed()};
    if (!customer_->partitaIva.trimmed().isEmpty()) {
        parts.append(QStringLiteral("P.IVA ") + customer_->partitaIva.trimmed());
    }
    if (!customer_->codfisc.trimmed().isEmpty()) {
        parts.append(QStringLiteral("C.F. ") + customer_->codfisc.trimmed());
    }
    parts.removeAll(QString());
    return parts.join(QStringLiteral(" - "));
}

// The proposal is kept in proposedNumber_ so save can tell whether the operator typed another
// number.
void DocumentEditorScreen::proposeNumber() {
    if (!inserting || type().isEmpty()) {
        return;
    }
    const auto series =
        documents::numberingSeries(*run_.db, type(), run_.parameters.HANNOLASTESSANUMERAZIONE);
    proposedNumber_ =
        QString::number(documents::proposedNumber(*run_.db, series, run_.WorkingYear));
    head.number = proposedNumber_;
}

void DocumentEditorScreen::fillCustomer() {
    // The code is cut to eight characters; an unknown code leaves customer_ empty, which
    // checksPass reports.
    head.customer = input::CleanTyped(head.customer).trimmed().left(8);
    customer_ = documents::customer(*run_.db, head.customer);
    if (customer_ && origin_ == Origin::Restaurant) {
        head.heading[0] = customer_->ragsoc.trimmed();
        head.heading[1] = customer_->indirizzo.trimmed();
        // The VAT number is used when present, otherwise the tax code, and simplified collapses
        // the spaces left by blank parts.
        const QString fiscal = !customer_->partitaIva.trimmed().isEmpty()
                                   ? QStringLiteral("P.IVA ") + customer_->partitaIva.trimmed()
                                   : QStringLiteral("C.F. ") + customer_->codfisc.trimmed();
        head.heading[2] = (customer_->cap + QLatin1Char(' ') + customer_->citta.trimmed() +
                           QLatin1Char(' ') + customer_->provincia + QLatin1Char(' ') + fiscal)
                              .simplified();
    }
}

void DocumentEditorScreen::pickCustomer() {
    const PickResult picked =
        run_.dialogs->pick(PickRequest(AccountSearchKind::Customers, head.customer.trimmed()));
    // An empty pick means the picker was left, and the customer stays as it was.
    if (!picked.value.isEmpty()) {
        head.customer = picked.value;
        fillCustomer();
    }
}

void DocumentEditorScreen::fieldLeft(Field field) {
    switch (field) {
    case Field::Type:
        proposeNumber();
        offerFiscalPrinter();
        break;
    case Field::Customer:
        fillCustomer();
        break;
    case Field::Date: {
        // An empty result keeps the text as typed, and save then refuses it if it doesn't parse.
        const QString normal = input::NormalizeDate(head.date, run_.WorkingYear);
        if (!normal.isEmpty()) {
            head.date = normal;
        }
        break;
    }
    case Field::FromDate:
    case Field::ToDate: {
        QString& text = field == Field::FromDate ? head.fromDate : head.toDate;
        const QString normal = input::NormalizeDate(text, run_.WorkingYear);
        if (!normal.isEmpty()) {
            text = normal;
        }
        break;
    }
    case Field::Covers:
    case Field::CoverPrice:
        recompute();
        break;
    case Field::LineCode:
        lookUpLineArticle();
        break;
    // Totals are recomputed first; the value then goes back to the bill only if it changed.
    case Field::Discount:
    case Field::ServicePercent:
        recompute();
        writeBackToBill(field);
        break;
    default:
        break;
    }
}

void DocumentEditorScreen::writeBackToBill(Field field) {
    // Only a change goes back: a field passed through leaves the bill as it is.
    if (origin_ != Origin::Restaurant || sourceId_ <= 0 || locked_) {
        return;
    }
    if (field == Field::Discount && head.discount != storedDiscount_) {
        const auto discount = amountOf(head.discount);
        if (!discount) {
            tell(QStringLiteral("Sconto non valido: ") + head.discount, kWarning);
            focus_ = Field::Discount;
            return;
        }
        // The bill stores the typed discount plus the part of its discount kept aside.
        bills::storeDiscount(*run_.db, sourceId_, billDiscountAside_ + *discount);
        // Updated only after a store, so leaving the field again with the same text writes
        // nothing.
        storedDiscount_ = head.discount;
    }
    if (field == Field::ServicePercent && head.servicePercent != storedService_) {
        const bills::TypedValue percent = bills::readServicePercent(head.servicePercent);
        if (!percent.value) {
            tell(percent.refusal, kWarning);
            focus_ = Field::ServicePercent;
            return;
        }
        bills::storeServicePercent(*run_.db, sourceId_, *percent.value);
        storedService_ = head.servicePercent;
    }
}

void DocumentEditorScreen::composeLines(const QList<WorkLine>& lines) {
    // Replaces all work lines; reloadLines must follow to refresh the list and totals.
    worklines::replace(temp(), lines);
}

void DocumentEditorScreen::reloadLines() {
    lines_ = worklines::all(temp());
    // The current row is clamped: with 3 lines and row 5 it becomes 2, with no lines -1, and with
    // lines but row -1 it becomes 0.
    if (current_ >= lines_.size()) {
        current_ = int(lines_.size()) - 1;
    }
    if (current_ < 0 && !lines_.isEmpty()) {
        current_ = 0;
    }
    // VAT rates are looked up for the codes the lines use, before the totals need them.
    rates_ = documents::vatRates(*run_.db, documents::vatCodesOf(lines_));
    recompute();
    // A line being added or edited isn't overwritten by the reload.
    if (mode_ == Mode::Idle) {
        showLine(current_);
    }
}

void DocumentEditorScreen::recompute() {
    // Values that don't parse count as 0 here; save refuses them on its own.
    const int covers = input::WholeNumber(head.covers, 0, 99999).value_or(0);
    totals_ =
        documents::documentTotals(lines_, covers, amountOf(head.coverPrice).value_or(Decimal()),
                                  amountOf(head.discount).value_or(Decimal()), rates_);
}

// --- Lines

void DocumentEditorScreen::moveTo(int row) {
    // Ignored while a line is being added or edited.
    if (mode_ != Mode::Idle || row < 0 || row >= lines_.size()) {
        return;
    }
    current_ = row;
    showLine(row);
}

void DocumentEditorScreen::showLine(int row) {
    if (row < 0 || row >= lines_.size()) {
        clearLineEditor();
        return;
    }
    const WorkLine& l = lines_[row];
    lineUnit_ = l.unmis;
    lineCode = l.codart;
    lineDescription = l.desart;
    lineQuantity = input::formatDocumentQuantity(l.quantita);
    linePrice = input::formatAmount(l.prezzoUn);
    lineHalfPortion = l.mezzaPorzione;
    // The texts shown are kept so saveLine can tell which values the operator changed.
    shownQuantity_ = lineQuantity;
    shownPrice_ = linePrice;
}

void DocumentEditorScreen::clearLineEditor() {
    lineUnit_.clear();
    lineCode.clear();
    lineDescription.clear();
    lineQuantity.clear();
    linePrice.clear();
    lineHalfPortion = false;
    shownQuantity_.clear();
    shownPrice_.clear();
}

void DocumentEditorScreen::lookUpLineArticle() {
    // Only while a line is being added or edited.
    if (mode_ == Mode::Idle) {
        return;
    }
    lineCode = input::CleanTyped(lineCode).trimmed().toUpper();
    const auto article = documents::articleForLine(*run_.db, lineCode);
    // The unit is cleared when no article matches, so the line total is then not taken as a whole
    // amount.
    lineUnit_ = article ? article->unmis : QString();
    if (!article) {
        return;
    }
    lineDescription = article->desart;
    // The half portion has its own price; a whole one starts from the list price.
    if (lineHalfPortion) {
        linePrice = input::formatAmount(article->prezzo2);
    } else if (linePrice.trimmed().isEmpty() || amountOf(linePrice) == Decimal()) {
        linePrice = input::formatAmount(article->prezzo1);
    }
}

QString DocumentEditorScreen::lineTotalText() const {
    const auto quantity = amountOf(lineQuantity);
    const auto price = amountOf(linePrice);
    // Empty while either field isn't a number.
    if (!quantity || !price) {
        return {};
    }
    // The unit is the one of the article last looked up for the line.
    return input::formatAmount(
        documents::lineAmount(*quantity, *price, wholeAmount(lineCode.trimmed(), lineUnit_)));
}

QString DocumentEditorScreen::addCaption() const {
    return mode_ == Mode::Adding ? QStringLiteral("&Annulla") : QStringLiteral("&Aggiungi");
}

QString DocumentEditorScreen::modifyCaption() const {
    return mode_ == Mode::Editing ? QStringLiteral("&Annulla") : QStringLiteral("&Modifica");
}

void DocumentEditorScreen::add() {
    // Acting as cancel, which restores the current line's values.
    if (mode_ != Mode::Idle) { // "&Annulla"
        mode_ = Mode::Idle;
        showLine(current_);
        return;
    }
    if (!canAdd()) {
        return;
    }
    mode_ = Mode::Adding;
    clearLineEditor();
    // A new line starts with quantity 1.
    lineQuantity = QStringLiteral("1");
    focus_ = Field::LineCode;
}

void DocumentEditorScreen::modify() {
    // Acting as cancel, which restores the current line's values.
    if (mode_ != Mode::Idle) {
        mode_ = Mode::Idle;
        showLine(current_);
        return;
    }
    if (!canModify()) {
        return;
    }
    mode_ = Mode::Editing;
    showLine(current_);
    focus_ = Field::LineQuantity;
}

bool DocumentEditorScreen::dateInYear(const QString& text) const {
    // Texts of up to four characters pass because the parse checks them; longer ones must end with
    // the working year.
    return text.trimmed().size() <= 4 || text.trimmed().right(4) == run_.WorkingYear;
}

bool DocumentEditorScreen::saveLine() {
    if (mode_ == Mode::Idle) {
        return false;
    }
    if (!dateInYear(head.date)) {
        tell(QStringLiteral("Data non appartentente all'esercizio"), kWarning);
        focus_ = Field::Date;
        return false;
    }
    const auto quantity = amountOf(lineQuantity);
    const auto price = amountOf(linePrice);
    if (!dateOf(head.date).isValid() || !quantity || !price ||
        (lineCode.trimmed().isEmpty() && lineDescription.trimmed().isEmpty())) {
        tell(QStringLiteral("Dato non valido o non inserito"), kWarning);
        // The focus goes to the first bad field, quantity then price; otherwise the code field.
        focus_ = !quantity ? Field::LineQuantity : !price ? Field::LinePrice : Field::LineCode;
        return false;
    }
    // A zero price needs confirmation, and the prompt defaults to no.
    if (price->isZero() &&
        !run_.dialogs->ask(QStringLiteral("Prezzo non indicato. Confermi lo stesso la riga ?"),
                           QStringLiteral("Attenzione"), false)) {
        focus_ = Field::LinePrice;
        return false;
    }
    // An edit starts from the stored line, so fields not set below keep their values.
    const bool editing = mode_ == Mode::Editing && current_ >= 0;
    WorkLine line = editing ? lines_[current_] : WorkLine{};
    // An existing line keeps its owner id; a new one takes the source's.
    line.idtesta = line.idtesta ? line.idtesta : sourceId_;
    line.codart = input::CleanTyped(lineCode).trimmed().toUpper().left(20);
    line.desart = input::CleanTyped(lineDescription).left(60);
    // A value shown and left as it was keeps all its decimals (3,3333 is
    // shown 3,33): only what the operator changed is read from the field.
    if (!editing || lineQuantity != shownQuantity_) {
        line.quantita = *quantity;
    }
    if (!editing || linePrice != shownPrice_) {
        line.prezzoUn = *price;
    }
    line.mezzaPorzione = lineHalfPortion;
    // A known article supplies VAT, category and unit; an unknown code keeps the line's previous
    // values.
    if (!line.codart.isEmpty()) {
        if (const auto article = documents::articleForLine(*run_.db, line.codart)) {
            line.codiva = article->aliva;
            line.macrocateg = article->catmerce;
            line.unmis = article->unmis;
        }
    }
    const bool whole = wholeAmount(line.codart, line.unmis);
    // Set after the article lookup, so only lines still without a VAT code get the default.
    if (line.codiva.isEmpty()) {
        line.codiva = defaultVat();
    }
    line.totale = documents::lineAmount(line.quantita, line.prezzoUn, whole);
    int id = line.id;
    if (mode_ == Mode::Adding) {
        // add returns the new id, used below to select the line.
        id = worklines::add(temp(), line);
    } else if (!worklines::update(temp(), line)) {
        tell(QStringLiteral("Non riesco a leggere record ") + QString::number(line.id), kWarning);
        mode_ = Mode::Idle;
        reloadLines();
        return false;
    }
    mode_ = Mode::Idle;
    reloadLines();
    // Selects the saved line by its id; if it isn't found, the clamped row from reloadLines stays.
    for (int i = 0; i < lines_.size(); ++i) {
        if (lines_[i].id == id) {
            current_ = i;
        }
    }
    showLine(current_);
    return true;
}

void DocumentEditorScreen::deleteLine() {
    if (lines_.isEmpty()) {
        tell(QStringLiteral("Tabella vuota.Aggiungete un record o uscire"), kWarning);
        return;
    }
    // The current line is removed only after canDelete and a confirmation that defaults to no.
    if (!canDelete() ||
        !run_.dialogs->ask(QStringLiteral("Vuoi proprio cancellare questo record ?"),
                           QStringLiteral("Attenzione"), false)) {
        return;
    }
    worklines::remove(temp(), lines_[current_].id);
    reloadLines();
}

void DocumentEditorScreen::findArticle() {
    if (mode_ == Mode::Idle) {
        return;
    }
    const PickResult picked =
        run_.dialogs->pick(PickRequest(PickerKind::DishSearch, lineCode.trimmed()));
    // A cancelled pick returns focus to the code.
    if (picked.value.isEmpty()) {
        focus_ = Field::LineCode;
        return;
    }
    lineCode = picked.value.trimmed().toUpper();
    // The picked code is looked up as if the code field had been left.
    fieldLeft(Field::LineCode);
    focus_ = Field::LineQuantity;
}

DocumentEditorScreen::Snapshot DocumentEditorScreen::snapshot() const {
    // Head, type, payment and lines are what exit compares against the last save.
    return Snapshot{head, typeIndex, paymentIndex, lines_};
}

bool DocumentEditorScreen::exit() {
    // Just saved and left as it is: there is nothing to lose.
    const bool unchanged = mode_ == Mode::Idle && lastSaved_ && *lastSaved_ == snapshot();
    if (!unchanged && !run_.dialogs->ask(QStringLiteral("Confermi uscita dal documento? "),
                                         QStringLiteral("Attenzione"), false)) {
        return false;
    }
    // The work lines are cleared only when the screen is really left.
    worklines::clear(temp());
    return true;
}

// --- Deferred invoice

void DocumentEditorScreen::generateFromServiceNotes() {
    // Needs a customer and both dates valid; otherwise nothing is generated.
    const QDate from = dateOf(head.fromDate);
    const QDate to = dateOf(head.toDate);
    if (head.customer.trimmed().isEmpty() || !from.isValid() || !to.isValid()) {
        tell(QStringLiteral("Cliente o Data non indicata "), kWarning);
        return;
    }
    const QString customer = head.customer.trimmed();
    // Falls back to the type code when the type isn't found.
    const auto describe = [this](const char* type) {
        const auto t = documents::documentType(*run_.db, QLatin1String(type));
        return t ? t->description : QString::fromLatin1(type);
    };
    // Heading lines carry only a description, cut to 60 characters.
    const auto heading = [](const QString& text) {
        WorkLine line;
        line.desart = text.left(60);
        return line;
    };
    // The meal article code comes from settings; its unit and VAT are used when the article
    // exists.
    const QString meals =
        SettingsStore(*run_.db, *run_.dialogs).read(QStringLiteral("ALB_CODPASTI")).trimmed();
    const auto mealArticle = documents::articleForLine(*run_.db, meals);
    QList<WorkLine> lines;
    for (const auto& note : documents::restaurantNotes(*run_.db, customer, from, to)) {
        lines.append(heading(QStringLiteral("*** ") + describe("O1") + QStringLiteral(" del ") +
                             dateText(note.datdoc)));
        lines.append(heading(QStringLiteral("Rif.: ") + note.vsRifer));
        WorkLine meal;
        meal.codart = meals;
        // The hour decides the label: 18 gives CENA and 17 gives PRANZO.
        meal.desart =
            (bills::hourOf(note.ora) > 17 ? QStringLiteral("CENA") : QStringLiteral("PRANZO")) +
            QStringLiteral("  ") + QString::number(note.coperti) + QStringLiteral(" COPERTI");
        // One meal line per note, at quantity 1 with the note's total as price.
        meal.quantita = Decimal(1);
        meal.prezzoUn = note.total;
        meal.totale = note.total;
        meal.unmis = mealArticle ? mealArticle->unmis : QString();
        meal.codiva =
            mealArticle && !mealArticle->aliva.isEmpty() ? mealArticle->aliva : defaultVat();
        lines.append(meal);
    }
    for (const auto& note : documents::hotelNotes(*run_.db, run_.WorkingYear, customer, from, to)) {
        lines.append(heading(QStringLiteral("*** ") + describe("O2") + QStringLiteral(" del ") +
                             dateText(note.datdoc)));
        lines.append(heading(
            QStringLiteral("Arrivo: ") + dateText(note.arrival) + QStringLiteral(" Partenza: ") +
            dateText(note.lastNight.isValid() ? note.lastNight.addDays(1) : QDate())));
        for (WorkLine line : note.lines) {
            // Hotel lines are copied as they are; only coded lines other than "." without VAT get
            // the default.
            if (line.codiva.isEmpty() && !line.codart.isEmpty() &&
                line.codart != QLatin1String(".")) {
                line.codiva = defaultVat();
            }
            lines.append(line);
        }
    }
    composeLines(lines);
    // Reset so that reloadLines selects the first generated line, if there is one.
    current_ = -1;
    reloadLines();
}

} // namespace velmora
