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

namespace velmora {

using documents::Origin;
using documents::WorkLine;

namespace {

const QString kWarning = QStringLiteral("Attenzione!");
const QString kDateFormat = QStringLiteral("dd/MM/yyyy");
const QString kManualTypes[] = {QStringLiteral("R1"), QStringLiteral("F1"), QStringLiteral("O1"),
                                QStringLiteral("R2"), QStringLiteral("F2"), QStringLiteral("O2"),
                                QStringLiteral("FD")};

QString dateText(const QDate& day) {
    return day.isValid() ? day.toString(kDateFormat) : QString();
}

QDate dateOf(const QString& text) {
    return QDate::fromString(text.trimmed(), kDateFormat);
}

std::optional<Decimal> amountOf(const QString& text) {
    if (text.trimmed().isEmpty()) {
        return Decimal();
    }
    Decimal value;
    if (input::ReadAmount(text, &value) != input::AmountText::Valid) {
        return std::nullopt;
    }
    return value;
}

QString amountText(const Decimal& value) {
    return value.isZero() ? QString() : input::formatAmount(value);
}

bool isLumpSum(const QString& unit) {
    return unit.trimmed().compare(QLatin1String("FO"), Qt::CaseInsensitive) == 0;
}

// The article of the stay: by board type, then the occupant class.
QString stayArticle(int board, int persons) {
    const QString stem = board == 1   ? QStringLiteral("PENS-M")
                         : board == 2 ? QStringLiteral("PENS-C")
                                      : QStringLiteral("PERN0");
    return stem + QString::number(persons);
}

} // namespace

DocumentEditorScreen::DocumentEditorScreen(RunContext& run) : run_(run) {}

DocumentEditorScreen::~DocumentEditorScreen() = default;

Database& DocumentEditorScreen::temp() {
    if (!temp_) {
        temp_ = schema::openTemp(run_.TempDatabasePath);
    }
    return *temp_;
}

QString DocumentEditorScreen::defaultVat() const {
    return run_.parameters.PARDescrizione1.left(4).trimmed();
}

QString DocumentEditorScreen::fixedMenuCode() const {
    if (!fixedMenu_) {
        fixedMenu_ = SettingsStore(*run_.db, *run_.dialogs)
                         .read(QStringLiteral("RISTO_CODMENUFISSO"))
                         .trimmed();
    }
    return *fixedMenu_;
}

QString DocumentEditorScreen::typeDescription() const {
    const QString code = type();
    auto found = typeDescriptions_.constFind(code);
    if (found == typeDescriptions_.cend()) {
        const auto described = documents::documentType(*run_.db, code);
        found = typeDescriptions_.insert(code, described ? described->description : QString());
    }
    return *found;
}

bool DocumentEditorScreen::wholeAmount(const QString& code, const QString& unit) const {
    return (!code.isEmpty() && code == fixedMenuCode()) || isLumpSum(unit);
}

void DocumentEditorScreen::tell(const QString& message, const QString& title) {
    run_.dialogs->tell(message, title);
}

bool DocumentEditorScreen::open(const QVariantMap& params) {
    const QString mode = params.value(QStringLiteral("mode")).toString().trimmed().toUpper();
    const int id = params.value(QStringLiteral("id")).toInt();
    const QString presetType = params.value(QStringLiteral("type")).toString().trimmed();
    payments_ = documents::restaurantPayments(*run_.db);
    worklines::clear(temp());
    head.date = run_.WorkingDate;
    bool shown = false;
    if (mode == QLatin1String("LOAD") || mode == QLatin1String("LOA2")) {
        shown = openSaved(params.value(QStringLiteral("reference")).toString().trimmed());
    } else if (mode == QLatin1String("N") && params.value(QStringLiteral("manual")).toBool()) {
        openManual(presetType);
        shown = true;
    } else if (mode == QLatin1String("N") || mode == QLatin1String("NF")) {
        shown = openBill(id, mode == QLatin1String("NF"), presetType);
    } else if (mode == QLatin1String("NA")) {
        shown = openBooking(id);
    } else {
        tell(QStringLiteral("Modo di apertura del documento sconosciuto: ") + mode, kWarning);
    }
    if (!shown) {
        return false;
    }
    if (inserting) {
        // The payment chosen on the bill, when it is one of the list; else cash.
        const QString chosen = params.value(QStringLiteral("payment")).toString().trimmed();
        const auto given = std::find_if(payments_.cbegin(), payments_.cend(), [&](const auto& p) {
            return !chosen.isEmpty() && p.code.trimmed().compare(chosen, Qt::CaseInsensitive) == 0;
        });
        const auto cash = std::find_if(payments_.cbegin(), payments_.cend(), [](const auto& p) {
            return (p.code + QLatin1Char('|') + p.description)
                .startsWith(QLatin1String("CONT"), Qt::CaseInsensitive);
        });
        const auto preselected = given != payments_.cend() ? given : cash;
        paymentIndex = preselected == payments_.cend() ? -1 : int(preselected - payments_.cbegin());
        proposeNumber();
    }
    reloadLines();
    offerFiscalPrinter();
    return true;
}

void DocumentEditorScreen::offerFiscalPrinter() {
    fiscalOffered_ = false;
    fiscalPrint = false;
    if (!type().startsWith(QLatin1Char('R'))) {
        return;
    }
    if (!fiscal_) {
        fiscal_ = FiscalPrinter::loadSettings(*run_.db, *run_.dialogs);
    }
    if (fiscal_ && FiscalPrinter::driverFileExists(*fiscal_)) {
        fiscalOffered_ = true;
        fiscalPrint = !locked_;
    }
}

bool DocumentEditorScreen::fiscalEligible() const {
    // Receipts dated up to the register's start, and all of them when the
    // start is not set, stay off the register.
    const QDate start = dateOf(fiscal_ ? fiscal_->registerStart : QString());
    const QDate day = dateOf(head.date);
    return start.isValid() && day.isValid() && day > start;
}

bool DocumentEditorScreen::alreadyIssued(bool booking, int id) {
    const QString issued =
        bills::documentFor(*run_.db, booking ? bills::Owner::Booking : bills::Owner::Bill, id);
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
    const bool company = bill->codconto.trimmed().size() == 8;
    if (!company &&
        (presetType.startsWith(QLatin1Char('F')) || presetType.startsWith(QLatin1Char('O')))) {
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
    storedDiscount_ = head.discount;
    storedService_ = head.servicePercent;
    setTypes(company ? QStringList{QStringLiteral("F1"), QStringLiteral("O1"), QStringLiteral("R1")}
                     : QStringList{QStringLiteral("R1")},
             presetType);
    fillCustomer();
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
        line.codiva = article->aliva.isEmpty() ? defaultVat() : article->aliva;
        line.quantita = Decimal(bill->coperti);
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
        QList<WorkLine> grouped = documents::groupedByCategory(
            documents::billLinesForDocument(*run_.db, billId), defaultVat());
        for (WorkLine& line : grouped) {
            line.idtesta = billId;
        }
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
    head.covers = QString::number(booking->nights());
    head.coverPrice.clear();
    head.discount = amountText(booking->sconto);
    head.customer = booking->codConto.trimmed();
    const bool company = head.customer.size() == 8;
    setTypes(company ? QStringList{QStringLiteral("F2"), QStringLiteral("O2"), QStringLiteral("R2")}
                     : QStringList{QStringLiteral("R2")},
             company ? QStringLiteral("F2") : QStringLiteral("R2"));
    fillCustomer();
    if (const auto guest = documents::guestForDocument(*run_.db, guestId_)) {
        head.heading[0] = guest->nominativo;
        head.heading[1] = guest->indirizzo;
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
        if (line.codiva.isEmpty() && !line.codart.isEmpty()) {
            line.codiva = defaultVat();
        }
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
    origin_ = saved->type.endsWith(QLatin1Char('2')) ? Origin::Hotel : Origin::Restaurant;
    reference_ = saved->reference;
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
    if (origin_ == Origin::Restaurant && sourceId_ > 0) {
        // The bill's discount beyond the document's (a fixed menu's, in its
        // line) and its service, for the changes that go back to it.
        if (const auto bill = bills::header(*run_.db, sourceId_)) {
            billDiscountAside_ = std::max(Decimal(), bill->totsconto - saved->discount);
            head.servicePercent =
                bill->percserv.isZero() ? QString() : input::formatAmount(bill->percserv);
            storedService_ = head.servicePercent;
        }
    }
    asRead_ = *saved;
    customer_ = documents::customer(*run_.db, head.customer);
    selectPayment(saved->codpag);
    composeLines(saved->lines);
    // Whatever fiscal number is stored, the register printed the receipt.
    if (saved->type.startsWith(QLatin1Char('R')) && !saved->vsOrd.isEmpty()) {
        tell(QStringLiteral("Emesso scontrino fiscale per questo documento"), kWarning);
        locked_ = true;
    }
    return true;
}

void DocumentEditorScreen::openManual(const QString& type) {
    manual = true;
    origin_ = type.endsWith(QLatin1Char('2')) ? Origin::Hotel : Origin::Restaurant;
    QStringList all;
    for (const QString& t : kManualTypes) {
        all.append(t);
    }
    setTypes(all, type);
    head.covers = QStringLiteral("0");
}

void DocumentEditorScreen::selectPayment(const QString& code) {
    paymentIndex = -1;
    for (int i = 0; i < payments_.size(); ++i) {
        if (payments_[i].code.left(5) == code.left(5) && !code.isEmpty()) {
            paymentIndex = i;
            return;
        }
    }
}

QStringList DocumentEditorScreen::paymentEntries() const {
    QStringList out;
    for (const auto& p : payments_) {
        out.append(p.code + QLatin1Char('|') + p.description);
    }
    return out;
}

QString DocumentEditorScreen::title() const {
    const QString description = typeDescription();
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
    head.customer = input::CleanTyped(head.customer).trimmed().left(8);
    customer_ = documents::customer(*run_.db, head.customer);
    if (customer_ && origin_ == Origin::Restaurant) {
        head.heading[0] = customer_->ragsoc.trimmed();
        head.heading[1] = customer_->indirizzo.trimmed();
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
        bills::storeDiscount(*run_.db, sourceId_, billDiscountAside_ + *discount);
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
    worklines::replace(temp(), lines);
}

void DocumentEditorScreen::reloadLines() {
    lines_ = worklines::all(temp());
    if (current_ >= lines_.size()) {
        current_ = int(lines_.size()) - 1;
    }
    if (current_ < 0 && !lines_.isEmpty()) {
        current_ = 0;
    }
    rates_ = documents::vatRates(*run_.db, documents::vatCodesOf(lines_));
    recompute();
    if (mode_ == Mode::Idle) {
        showLine(current_);
    }
}

void DocumentEditorScreen::recompute() {
    const int covers = input::WholeNumber(head.covers, 0, 99999).value_or(0);
    totals_ =
        documents::documentTotals(lines_, covers, amountOf(head.coverPrice).value_or(Decimal()),
                                  amountOf(head.discount).value_or(Decimal()), rates_);
}

// --- Lines

void DocumentEditorScreen::moveTo(int row) {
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
    if (mode_ == Mode::Idle) {
        return;
    }
    lineCode = input::CleanTyped(lineCode).trimmed().toUpper();
    const auto article = documents::articleForLine(*run_.db, lineCode);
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
    lineQuantity = QStringLiteral("1");
    focus_ = Field::LineCode;
}

void DocumentEditorScreen::modify() {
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
    return text.trimmed().size() <= 4 || text.trimmed().right(4) == run_.WorkingYear;
}

bool DocumentEditorScreen::storeLine() {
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
        focus_ = !quantity ? Field::LineQuantity : !price ? Field::LinePrice : Field::LineCode;
        return false;
    }
    if (price->isZero() &&
        !run_.dialogs->ask(QStringLiteral("Prezzo non indicato. Confermi lo stesso la riga ?"),
                           QStringLiteral("Attenzione"), false)) {
        focus_ = Field::LinePrice;
        return false;
    }
    const bool editing = mode_ == Mode::Editing && current_ >= 0;
    WorkLine line = editing ? lines_[current_] : WorkLine{};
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
    if (!line.codart.isEmpty()) {
        if (const auto article = documents::articleForLine(*run_.db, line.codart)) {
            line.codiva = article->aliva;
            line.macrocateg = article->catmerce;
            line.unmis = article->unmis;
        }
    }
    const bool whole = wholeAmount(line.codart, line.unmis);
    if (line.codiva.isEmpty()) {
        line.codiva = defaultVat();
    }
    line.totale = documents::lineAmount(line.quantita, line.prezzoUn, whole);
    int id = line.id;
    if (mode_ == Mode::Adding) {
        id = worklines::add(temp(), line);
    } else if (!worklines::update(temp(), line)) {
        tell(QStringLiteral("Non riesco a leggere record ") + QString::number(line.id), kWarning);
        mode_ = Mode::Idle;
        reloadLines();
        return false;
    }
    mode_ = Mode::Idle;
    reloadLines();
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
    if (picked.value.isEmpty()) {
        focus_ = Field::LineCode;
        return;
    }
    lineCode = picked.value.trimmed().toUpper();
    fieldLeft(Field::LineCode);
    focus_ = Field::LineQuantity;
}

DocumentEditorScreen::Snapshot DocumentEditorScreen::snapshot() const {
    return Snapshot{head, typeIndex, paymentIndex, lines_};
}

bool DocumentEditorScreen::exit() {
    // Just saved and left as it is: there is nothing to lose.
    const bool unchanged = mode_ == Mode::Idle && lastSaved_ && *lastSaved_ == snapshot();
    if (!unchanged && !run_.dialogs->ask(QStringLiteral("Confermi uscita dal documento? "),
                                         QStringLiteral("Attenzione"), false)) {
        return false;
    }
    worklines::clear(temp());
    return true;
}

// --- Deferred invoice

void DocumentEditorScreen::generateFromServiceNotes() {
    const QDate from = dateOf(head.fromDate);
    const QDate to = dateOf(head.toDate);
    if (head.customer.trimmed().isEmpty() || !from.isValid() || !to.isValid()) {
        tell(QStringLiteral("Cliente o Data non indicata "), kWarning);
        return;
    }
    const QString customer = head.customer.trimmed();
    const auto describe = [this](const char* type) {
        const auto t = documents::documentType(*run_.db, QLatin1String(type));
        return t ? t->description : QString::fromLatin1(type);
    };
    const auto heading = [](const QString& text) {
        WorkLine line;
        line.desart = text.left(60);
        return line;
    };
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
        meal.desart =
            (bills::hourOf(note.ora) > 17 ? QStringLiteral("CENA") : QStringLiteral("PRANZO")) +
            QStringLiteral("  ") + QString::number(note.coperti) + QStringLiteral(" COPERTI");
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
            if (line.codiva.isEmpty() && !line.codart.isEmpty() &&
                line.codart != QLatin1String(".")) {
                line.codiva = defaultVat();
            }
            lines.append(line);
        }
    }
    composeLines(lines);
    current_ = -1;
    reloadLines();
}

// --- Saving

bool DocumentEditorScreen::checksPass(Decimal discount, bool toRegister) {
    // Every check runs in its order; the last one that fails decides.
    std::function<void()> outcome;
    const QString t = type();
    if (paymentIndex < 0 || paymentIndex >= payments_.size()) {
        outcome = [this] {
            tell(QStringLiteral("Pagamento non selezionato"), kWarning);
            focus_ = Field::Payment;
        };
    }
    const bool invoiceLike = t.startsWith(QLatin1Char('O')) || t.startsWith(QLatin1Char('F'));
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
    if (t.startsWith(QLatin1Char('R')) && !head.customer.trimmed().isEmpty()) {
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
    if (totals_.lines <= Decimal(0)) {
        // Nothing to save; said, so that the operator knows why nothing happened.
        outcome = [this] {
            tell(QStringLiteral("Il totale delle righe è zero o negativo: il documento non si "
                                "registra."),
                 kWarning);
        };
    }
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
    if (!outcome && !totals_.refusal.isEmpty()) {
        outcome = [this] { tell(totals_.refusal, kWarning); };
    }
    if (!outcome && toRegister) {
        // The register sells no negative amount: refused now, before the
        // receipt is stored, not once it is on its way.
        const auto negative = std::find_if(lines_.cbegin(), lines_.cend(),
                                           [](const WorkLine& l) { return l.totale < Decimal(); });
        if (negative != lines_.cend()) {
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

documents::DocumentToPost DocumentEditorScreen::toPost(Decimal discount) const {
    documents::DocumentToPost d;
    d.origin = origin_;
    d.type = type();
    d.year = run_.WorkingYear;
    d.number = head.number.trimmed().toInt();
    d.reference = reference_;
    d.date = dateOf(head.date);
    d.customer = head.customer.trimmed();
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
    for (int i = 0; i < 3; ++i) {
        d.heading[i] = input::CleanTyped(head.heading[i]);
    }
    d.defaultVat = defaultVat();
    d.currency = run_.parameters.currencyCode;
    d.fixedMenuCode = fixedMenuCode();
    return d;
}

bool DocumentEditorScreen::save() {
    if (!canSave()) {
        return false;
    }
    focus_ = Field::None;
    // The date is read as it stands, also while its field is being typed in.
    fieldLeft(Field::Date);
    recompute();
    const auto discount = amountOf(head.discount);
    const auto number = input::WholeNumber(head.number, 1, 99999999);
    if (!discount || !number || head.covers.trimmed().isEmpty() ||
        !input::WholeNumber(head.covers, 0, 99999)) {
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
    if (!inFlight) {
        return false;
    }
    if (fiscalPrint && !toRegister) {
        fiscalPrint = false;
        fiscalEnabled_ = false;
    }
    documents::Numbering numbering;
    numbering.isNew = inserting;
    numbering.typedByHand = inserting && head.number.trimmed() != proposedNumber_;
    numbering.series =
        documents::numberingSeries(*run_.db, type(), run_.parameters.HANNOLASTESSANUMERAZIONE);
    documents::PostResult result;
    {
        // A save that fails (a database error) can be tried again.
        saving_ = true;
        const struct Done {
            bool& flag;
            ~Done() { flag = false; }
        } done{saving_};
        try {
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
    lastSaved_ = snapshot();
    // The document is stored: printing comes after, and a failed print loses nothing.
    if (!fiscalPrint) {
        document_report::print(run_, reference_, secondaryReport, run_.reportViewer);
        return true;
    }
    sendToRegister(*inFlight == InFlightOutcome::SaidNotPrinted);
    return true;
}

// A receipt sent to the register whose answer is not stored yet must not
// change before its outcome is known: an answer that arrived is stored, or
// the operator says what the register did.
std::optional<DocumentEditorScreen::InFlightOutcome> DocumentEditorScreen::settleInFlight() {
    if (inserting || reference_.isEmpty() || !type().startsWith(QLatin1Char('R'))) {
        return InFlightOutcome::None;
    }
    FiscalPrinter printer(*run_.db, *run_.dialogs, run_.launcher);
    const auto settled = printer.settle(reference_);
    if (!settled) {
        return InFlightOutcome::None;
    }
    if (*settled == FiscalPrinter::Result::NotPrinted) {
        // Still marked until it goes again, or until an answer is stored.
        return fiscal::inFlight(*run_.db, reference_) ? InFlightOutcome::SaidNotPrinted
                                                      : InFlightOutcome::None;
    }
    if (*settled == FiscalPrinter::Result::Printed) {
        fiscalReceipt_ = printer.lastNumber();
        locked_ = true;
        fiscalPrint = false;
    }
    return std::nullopt;
}

void DocumentEditorScreen::sendToRegister(bool saidNotPrinted) {
    if (type().startsWith(QLatin1Char('F'))) {
        document_report::print(run_, reference_, secondaryReport, run_.reportViewer);
    }
    if (!run_.dialogs->ask(QStringLiteral("Confermi stampa su registratore PRINT-F ? "),
                           QStringLiteral("Attenzione"), true)) {
        return;
    }
    FiscalPrinter printer(*run_.db, *run_.dialogs, run_.launcher);
    printer.setFixedMenuCode(fixedMenuCode());
    if (printer.send(reference_, *fiscal_, saidNotPrinted) == FiscalPrinter::Result::Printed) {
        fiscalReceipt_ = printer.lastNumber();
        locked_ = true;
    }
    // The screen closes: its work lines go with it, as when it is left.
    worklines::clear(temp());
    closeRequested_ = true;
}

} // namespace velmora
