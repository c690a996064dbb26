/*
 * Drives the "Situazione Conti Albergo" screen. The typed filter fields are checked and normalised
 * into a SituationFilter, and situation::list fills the row list, which is also copied into the
 * temporary database. Most commands call extract first, so the list, the normalised dates and the
 * temporary copy are current before they print, total or reopen. The export instead builds its own
 * period from the same choices, and the import moves closed bookings from a previous database
 * before listing again.
 */
#include "hotel/situation_screen.h"

#include "frame/database.h"
#include "frame/dialogs.h"
#include "frame/export_file.h"
#include "frame/input_rules.h"
#include "frame/lookups.h"
#include "frame/process_launcher.h"
#include "frame/report/print_report.h"
#include "frame/run_context.h"
#include "frame/schema.h"
#include "hotel/archive_transfer.h"
#include "hotel/booking_screen.h"
#include "hotel/guest_search_screen.h"
#include "hotel/hotel_store.h"
#include "hotel/situation_export.h"
#include "hotel/summary_store.h"

#include <limits>

namespace velmora {

namespace {

// Title of every warning this screen shows.
const QString kWarning = QStringLiteral("Attenzione!");

// An invalid date shows as empty text, which is how an open period end is written back.
QString dateText(const QDate& day) {
    return day.isValid() ? day.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

// Both period ends start on the run's working date, so a first extract lists the bookings
// departing that day.
SituationScreen::SituationScreen(RunContext& run, FileOpener& opener) : run_(run), opener_(opener) {
    fromDate = run_.WorkingDate;
    toDate = run_.WorkingDate;
}

// The positions are the SituationState values choices casts from the state field, and the trailing
// blanks are part of the texts.
QStringList SituationScreen::stateNames() {
    return {QStringLiteral("Qualsiasi "), QStringLiteral("Aperti "), QStringLiteral("Preconto"),
            QStringLiteral("Ricev/Fatt."), QStringLiteral("Differiti")};
}

// As with states, positions 0 to 2 are the SituationTest values.
QStringList SituationScreen::testNames() {
    return {QStringLiteral("No test"), QStringLiteral("Si Test"), QStringLiteral(" Tutti ")};
}

QStringList SituationScreen::rooms() const {
    return hotel::planningRooms(*run_.db);
}

QString SituationScreen::companyName() const {
    return Lookups(run_).companyName(company.trimmed());
}

// Only a whole number of at least 1 is looked up; anything else, or an unknown guest, shows no
// name.
QString SituationScreen::guestName() const {
    const auto id = input::WholeNumber(guest, 1, std::numeric_limits<int>::max());
    if (!id) {
        return {};
    }
    const auto card = hotel::guestCard(*run_.db, *id);
    return card ? card->name : QString();
}

// An empty pick leaves the field as it was; a chosen code is stored trimmed and in upper case.
void SituationScreen::pickCompany() {
    const PickResult picked =
        run_.dialogs->pick(PickRequest(AccountSearchKind::Customers, company.trimmed()));
    if (!picked.value.isEmpty()) {
        company = picked.value.trimmed().toUpper();
    }
}

void SituationScreen::pickGuest() {
    // The choice is kept only when the search screen was accepted and returned a positive id.
    const ScreenResult chosen = run_.dialogs->openScreen(GuestSearchRequest{});
    const int id = chosen.values.value(QStringLiteral("id")).toInt();
    if (chosen.accepted && id > 0) {
        guest = QString::number(id);
    }
}

// Blank text yields the given default instead of a refusal. Other text is normalised with the
// working year, then must parse as dd/MM/yyyy, or the operator is told and nothing is returned.
std::optional<QDate> SituationScreen::dateOf(const QString& text, const QDate& empty) {
    if (text.trimmed().isEmpty()) {
        return empty;
    }
    const QString normal = input::NormalizeDate(text, run_.WorkingYear);
    const QDate day = QDate::fromString(normal, QStringLiteral("dd/MM/yyyy"));
    if (!day.isValid()) {
        run_.dialogs->tell(QStringLiteral("Data non valida: ") + text.trimmed(), kWarning);
        return std::nullopt;
    }
    return day;
}

std::optional<SituationFilter> SituationScreen::filter() {
    // One date alone stands for both.
    if (fromDate.trimmed().isEmpty() != toDate.trimmed().isEmpty()) {
        (fromDate.trimmed().isEmpty() ? fromDate : toDate) =
            fromDate.trimmed().isEmpty() ? toDate : fromDate;
    }
    const auto from = dateOf(fromDate, QDate());
    // The second date is read only when the first succeeded, so at most one invalid-date message
    // appears.
    const auto to = from ? dateOf(toDate, QDate()) : std::nullopt;
    if (!from || !to) {
        return std::nullopt;
    }
    // The parsed dates are written back, so the fields show the normal form the report and the
    // summary later read.
    fromDate = dateText(*from);
    toDate = dateText(*to);
    auto f = choices();
    if (f) {
        f->from = *from;
        f->to = *to;
    }
    return f;
}

std::optional<SituationFilter> SituationScreen::choices() {
    // Collects every filter but the period. The text fields are trimmed, and the company is
    // upper-cased to match how pickCompany stores it.
    SituationFilter f;
    f.room = room.trimmed();
    f.roomType = roomType;
    f.reference = reference.trimmed();
    f.company = company.trimmed().toUpper();
    if (!guest.trimmed().isEmpty()) {
        // Zero is accepted here, unlike in guestName, which looks up only ids of 1 or more.
        const auto id = input::WholeNumber(guest, 0, std::numeric_limits<int>::max());
        if (!id) {
            run_.dialogs->tell(QStringLiteral("Codice ospite non valido: ") + guest.trimmed(),
                               kWarning);
            return std::nullopt;
        }
        f.guest = *id;
    }
    // The combo positions are clamped into the enum ranges, so an out-of-range position becomes
    // the first or last state.
    f.state = static_cast<SituationState>(std::clamp(state, 0, 4));
    f.test = static_cast<SituationTest>(std::clamp(test, 0, 2));
    // At access level 2 and above the filter asks for every booking, which is why listNote stays
    // silent there.
    f.everyBooking = run_.AccessLevel >= 2;
    return f;
}

QString SituationScreen::listNote() const {
    // The note appears only at ordinary level with the "Qualsiasi" state.
    if (run_.AccessLevel >= 2 || state != 0) {
        return {};
    }
    return QStringLiteral("Con stato \"Qualsiasi\" sono elencate solo le prenotazioni con il "
                          "documento emesso: per le altre scegliere \"Aperti\" o \"Preconto\".");
}

bool SituationScreen::extract() {
    const auto f = filter();
    if (!f) {
        return false;
    }
    // The selected booking's id is kept before the list is replaced, so the selection survives a
    // refresh by id, not by position.
    const int keep = selectedId();
    rows_ = situation::list(*run_.db, *f);
    // The temporary database gets the same rows; the report printed by print reads this copy.
    situation::replaceListed(*schema::openTemp(run_.TempDatabasePath), rows_);
    selected_ = -1;
    // When the kept booking is no longer listed the selection stays at -1; if an id appears twice,
    // the last match wins.
    for (int i = 0; i < rows_.size(); ++i) {
        if (rows_.at(i).id == keep) {
            selected_ = i;
        }
    }
    return true;
}

// The positions match the switch in cell, so the two must change together.
QStringList SituationScreen::columns() {
    return {QStringLiteral("Arrivo"),        QStringLiteral("Partenza"),
            QStringLiteral("Giorni"),        QStringLiteral("Camera"),
            QStringLiteral("Tipo"),          QStringLiteral("Riferimento"),
            QStringLiteral("Cod. ospite"),   QStringLiteral("Conto ditta"),
            QStringLiteral("Ospite"),        QStringLiteral("Ditta"),
            QStringLiteral("Prezzo giorno"), QStringLiteral("Sconto"),
            QStringLiteral("Tot. Pernott."), QStringLiteral("Addebiti"),
            QStringLiteral("Totale"),        QStringLiteral("Documento"),
            QStringLiteral("Pagamento"),     QStringLiteral("Note")};
}

QString SituationScreen::cell(int row, int column) const {
    // A row or column outside the list gives empty text rather than failing.
    if (row < 0 || row >= rows_.size()) {
        return {};
    }
    const SituationRow& r = rows_.at(row);
    switch (column) {
    case 0:
        return dateText(r.arrival);
    case 1:
        return dateText(r.departure());
    case 2:
        return QString::number(r.nights());
    case 3:
        return r.room;
    case 4:
        return r.roomType();
    case 5:
        return r.reference;
    case 6:
        // A guest id of zero or less shows as an empty cell.
        return r.guest > 0 ? QString::number(r.guest) : QString();
    case 7:
        return r.company;
    case 8:
        return r.guestName;
    case 9:
        return r.companyName;
    case 10:
        return input::formatAmount(r.dailyPrice);
    case 11:
        return input::formatAmount(r.discount);
    case 12:
        return input::formatAmount(r.stay());
    case 13:
        return input::formatAmount(r.charges);
    case 14:
        return input::formatAmount(r.total());
    case 15:
        return r.shownReference();
    case 16:
        return r.payment;
    case 17:
        return r.note;
    default:
        return {};
    }
}

Decimal SituationScreen::staysTotal() const {
    Decimal sum;
    for (const SituationRow& r : rows_) {
        // Each row adds its stay total less its discount.
        sum = sum + r.stay() - r.discount;
    }
    return sum;
}

Decimal SituationScreen::chargesTotal() const {
    Decimal sum;
    for (const SituationRow& r : rows_) {
        sum = sum + r.charges;
    }
    return sum;
}

int SituationScreen::selectedId() const {
    // 0 means no valid selection; every command that needs a booking returns early on it.
    return selected_ >= 0 && selected_ < rows_.size() ? rows_.at(selected_).id : 0;
}

void SituationScreen::openBooking() {
    const int id = selectedId();
    if (id <= 0) {
        return;
    }
    // The id is also left in the run's picked value before the booking screen opens.
    run_.PickedValue = id;
    run_.dialogs->openScreen(BookingRequest{.id = id});
    // The list is extracted again after the booking screen closes, so changes made there show.
    extract();
}

void SituationScreen::reopen() {
    const int id = selectedId();
    if (id <= 0) {
        return;
    }
    // The status is read fresh from the database, since the listed row may be out of date.
    const auto status = situation::status(*run_.db, id);
    if (!status) {
        run_.dialogs->tell(QStringLiteral("La prenotazione ") + QString::number(id) +
                               QStringLiteral(" non esiste più."),
                           kWarning);
        // A booking that no longer exists is dropped from the list by extracting again.
        extract();
        return;
    }
    // Only a pre-billed booking can be reopened; with a document, or already open, the operator is
    // told and nothing changes.
    if (*status != BookingStatus::PreBilled) {
        run_.dialogs->tell(QStringLiteral("Presente documento o documento già aperto"), kWarning);
        return;
    }
    const auto answer = run_.dialogs->prompt(
        QStringLiteral("Digita la password se davvero vuoi riaprire la prenotazione ") +
            QString::number(id) + QStringLiteral(". La password è TOLVEN"),
        kWarning);
    // A cancelled prompt or any other answer than the exact word stated in the prompt leaves the
    // booking untouched.
    if (!answer || *answer != QLatin1String("TOLVEN")) {
        return;
    }
    // The number of records situation::reopen updated is reported before the list is refreshed.
    const int changed = situation::reopen(*run_.db, id);
    run_.dialogs->tell(QStringLiteral("Record aggiornati: ") + QString::number(changed), kWarning);
    extract();
}

void SituationScreen::totals() {
    // A refused filter stops the command. Otherwise the rows, and the normalised dates handed to
    // the summary, come from this extract.
    if (!extract()) {
        return;
    }
    situation::replaceRoomTotals(
        *schema::openTemp(run_.TempDatabasePath),
        situation::roomTotals(rows_, summary::paymentDescriptions(*run_.db)));
    // The rooms summary reads the period from these run fields, not from this screen.
    run_.PeriodStart = fromDate;
    run_.PeriodEnd = toDate;
    run_.dialogs->openScreen(RoomsSummaryRequest{});
}

void SituationScreen::print() {
    if (!extract()) {
        return;
    }
    ReportRequest request = layoutRequest(run_, QStringLiteral("Risto-RiepALB.rpt"));
    // The report receives the period as the normalised texts written back by extract.
    request.formulas = {ReportRequest::formula(QStringLiteral("datainizio"), fromDate),
                        ReportRequest::formula(QStringLiteral("datafine"), toDate)};
    printReport(run_, request);
}

QString SituationScreen::exportFileName(const QDateTime& when) {
    return QStringLiteral("AlbergoDettaglio") + when.toString(QStringLiteral("yyyyMMdd-HHmmss")) +
           QStringLiteral(".xlsx");
}

// Empty dates mean 31/12/2099 here, unlike in the list. The from-date must come strictly before
// the to-date, or the operator is told and nothing is written.
void SituationScreen::exportWorkbook() {
    const QDate open(2099, 12, 31);
    const auto from = dateOf(fromDate, open);
    const auto to = from ? dateOf(toDate, open) : std::nullopt;
    if (!from || !to) {
        return;
    }
    if (*from >= *to) {
        run_.dialogs->tell(QStringLiteral("La data iniziale deve precedere la data finale"),
                           kWarning);
        return;
    }
    // The rows the list's filters choose, departing in the export's period.
    auto chosen = choices();
    if (!chosen) {
        return;
    }
    chosen->from = *from;
    chosen->to = *to;
    const SituationExport rows = situation::exportRows(*run_.db, *chosen);
    // The file name carries the current local time to the second. The writer's returned reason is
    // what exportFile gets back.
    exportFile(*run_.dialogs, opener_, exportFileName(QDateTime::currentDateTime()),
               [&rows](const QString& path) { return writeSituationWorkbook(path, rows); });
}

bool SituationScreen::importAvailable() const {
    // Only access level 3 may import.
    return run_.AccessLevel == 3;
}

void SituationScreen::importFromPrevious() {
    if (!importAvailable()) {
        return;
    }
    // An empty to-date means the working date.
    const auto to = dateOf(toDate, run_.workingDate());
    if (!to) {
        return;
    }
    archive::TransferCommand command;
    command.upTo = *to;
    command.move = [&](Database& previous) {
        archive::Movement m;
        m.table = QStringLiteral("Alb_Prenotazioni");
        // The status is compared in upper case, so the stored pre-billed text is matched whatever
        // its case in the previous database.
        m.where = QStringLiteral("datafine <= ? AND upper(status) = ?");
        m.params = {previous.dialect().date(*to),
                    bookingstatus::toStored(BookingStatus::PreBilled)};
        // The working database keeps its own rows: the bookings come to its
        // guests under the numbers they have here.
        m.masterData = archive::MasterData::AddMissing;
        // The bookings' guest column, named so their guests can be matched or added as master
        // data.
        m.guest = QStringLiteral("IdOspite");
        // A charge's bill belongs to the other database.
        m.details = {{QStringLiteral("Alb_PrenotazioniADD"),
                      QStringLiteral("IdPrenotazione"),
                      {QStringLiteral("IdConto")},
                      {}},
                     {QStringLiteral("Alb_Prenotazionisoggetti"),
                      QStringLiteral("IdPrenotazione"),
                      {},
                      QStringLiteral("IdCliente")}};
        return archive::move(previous, *run_.db, m);
    };
    // The counts of the two detail tables follow the order of m.details: the charges first, then
    // the subjects added.
    command.doneText = [](const archive::Counts& moved) {
        return QStringLiteral("Esportazione completata\n%1 prenotazioni chiuse, %2 addebiti e %3 "
                              "ospiti aggiunti importati.")
            .arg(moved.records)
            .arg(moved.details.value(0))
            .arg(moved.details.value(1));
    };
    command.undoneText = QStringLiteral("Importazione non eseguita: le prenotazioni sono rimaste "
                                        "nel database precedente; sale, tavoli, camerieri, piatti, "
                                        "categorie, clienti e ospiti mancanti sono già stati "
                                        "aggiunti.");
    archive::runTransfer(run_, command);
    // The list is extracted again so the imported bookings show.
    extract();
}

} // namespace velmora
