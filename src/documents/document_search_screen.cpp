/*
 * Lists the saved documents of one type, in a period of the working year and optionally for one
 * customer, a page at a time and with totals over the whole filter. Commands then act on the
 * selected row. extract() turns the typed fields into a DocumentFilter and fills the first page,
 * keeping that filter in listed_. more(), refill() and the commands reuse listed_ rather than the
 * current fields. The opening, editing, deleting and invoice commands end by listing again through
 * refill(), which tries to stay on the same document. refused() turns each reason a document may
 * not be touched into a message.
 */
#include "documents/document_search_screen.h"

#include "documents/document_reference_screen.h"
#include "documents/document_report.h"
#include "documents/document_store.h"
#include "documents/einvoice/einvoice.h"
#include "documents/einvoice/einvoice_report.h"
#include "frame/dialogs.h"
#include "frame/input_rules.h"
#include "frame/lookups.h"
#include "frame/process_launcher.h"
#include "frame/report/print_report.h"
#include "frame/run_context.h"
#include "shared_windows/document_editor_request.h"

#include <QDir>

namespace velmora {

namespace {

const QString kWarning = QStringLiteral("Attenzione!");
const QString kDeleteTitle = QStringLiteral("Elimina documento");
// The word a deletion must be confirmed with; the prompt itself shows it to the operator.
const QString kPassword = QStringLiteral("CANVERO");
const QString kInvoiceTitle = QStringLiteral("Fattura elettronica");

// Dates are read in day/month/year form, the same form the fields and quarter bounds use.
QDate readDate(const QString& text) {
    return QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// fromDate is built from the parameter run, because run_ is declared after the public fields and
// is not yet initialised at this point; the list starts two days before the working date.
DocumentSearchScreen::DocumentSearchScreen(RunContext& run)
    : fromDate(run.workingDate().addDays(-2).toString(QStringLiteral("dd/MM/yyyy"))),
      toDate(run.WorkingDate), run_(run) {}

QStringList DocumentSearchScreen::typeChoices() {
    return {QStringLiteral("R1- Ricevuta Ristorante"),    QStringLiteral("F1- Fattura Ristorante"),
            QStringLiteral("R2- Ricevuta Albergo"),       QStringLiteral("F2- Fattura  Albergo"),
            QStringLiteral("O1- Prestazione Ristorante"), QStringLiteral("O2- Prestazione Albergo"),
            QStringLiteral("FD- Fattura differita")};
}

QStringList DocumentSearchScreen::periodChoices() {
    return {QStringLiteral(" 1° Trimestre"), QStringLiteral(" 2° Trimestre"),
            QStringLiteral(" 3° Trimestre"), QStringLiteral(" 4° Trimestre"),
            QStringLiteral(" Libero ")};
}

QString DocumentSearchScreen::type() const {
    const QStringList types = typeChoices();
    // Any index outside the seven choices, -1 included, gives "XX".
    if (typeIndex < 0 || typeIndex >= types.size()) {
        return QStringLiteral("XX");
    }
    // The code is the first two characters, e.g. "F1- Fattura Ristorante" gives "F1".
    return types.at(typeIndex).left(2);
}

void DocumentSearchScreen::choosePeriod(int index) {
    // Indexes outside 0…kFreePeriod are ignored and leave both the period and the dates as they
    // were.
    if (index < 0 || index > kFreePeriod) {
        return;
    }
    periodIndex_ = index;
    // The free period only changes the choice and keeps the dates already set.
    if (index == kFreePeriod) {
        return;
    }
    static const char* const bounds[4][2] = {
        {"01/01/", "31/03/"}, {"01/04/", "30/06/"}, {"01/07/", "30/09/"}, {"01/10/", "31/12/"}};
    // Each bound is day/month plus the working year: choice 1 sets "01/04/" and "30/06/" followed
    // by the year.
    fromDate = QLatin1String(bounds[index][0]) + run_.WorkingYear;
    toDate = QLatin1String(bounds[index][1]) + run_.WorkingYear;
}

bool DocumentSearchScreen::dateLeft(QString& field) {
    return input::LeaveDateFilter(field, run_.WorkingYear, *run_.dialogs);
}

void DocumentSearchScreen::customerLeft() {
    extract();
}

void DocumentSearchScreen::searchCustomer() {
    const PickResult picked =
        run_.dialogs->pick(PickRequest(AccountSearchKind::Customers, customer.trimmed()));
    if (!picked.value.isEmpty()) {
        customer = picked.value;
    }
    customerLeft();
}

std::optional<DocumentFilter> DocumentSearchScreen::filter() {
    // The second date is checked only when the first passes, so only one message is shown.
    if (!fromDateLeft() || !toDateLeft()) {
        return std::nullopt;
    }
    // Empty dates stand for the whole working year.
    DocumentFilter f;
    f.year = run_.WorkingYear;
    f.type = type();
    f.from = readDate(fromDate.isEmpty() ? QStringLiteral("01/01/") + run_.WorkingYear : fromDate);
    f.to = readDate(toDate.isEmpty() ? QStringLiteral("31/12/") + run_.WorkingYear : toDate);
    // The customer is cleaned and upper-cased in place, so the field shows what was searched.
    customer = input::CleanTyped(customer).trimmed().toUpper();
    // The company name is looked up only when the customer changed since the last lookup; an
    // emptied customer clears the name.
    if (customer != namedCustomer_) {
        customerName_ = customer.isEmpty() ? QString() : Lookups(run_).companyName(customer);
        namedCustomer_ = customer;
    }
    f.customer = customer;
    return f;
}

bool DocumentSearchScreen::extract() {
    const auto f = filter();
    if (!f) {
        return false;
    }
    fill(*f);
    return true;
}

// Keeps the filter for more() and refill(), so later pages follow the list shown, not fields
// edited since.
void DocumentSearchScreen::fill(const DocumentFilter& filter) {
    listed_ = filter;
    // One row more than the page tells whether another page follows.
    rows_ = document_search::list(*run_.db, filter, 0, kPageSize + 1);
    // With kPageSize 500, asking 501 rows and getting 501 means another page exists; the extra row
    // is dropped and read again by more().
    hasMore_ = rows_.size() > kPageSize;
    if (hasMore_) {
        rows_.removeLast();
    }
    // The totals cover every row of the filter, not only the rows loaded so far.
    totals_ = document_search::totals(*run_.db, filter);
    // Any fill puts the selection back on the first row, or none when the list is empty.
    current_ = rows_.isEmpty() ? -1 : 0;
}

void DocumentSearchScreen::more() {
    if (!hasMore_) {
        return;
    }
    QList<DocumentListRow> page =
        document_search::list(*run_.db, listed_, static_cast<int>(rows_.size()), kPageSize + 1);
    hasMore_ = page.size() > kPageSize;
    if (hasMore_) {
        page.removeLast();
    }
    rows_ += page;
}

QString DocumentSearchScreen::totalText(const Decimal& value) {
    // The amount format of the list's own column; a zero reads 0,00.
    return input::formatAmount(value.roundedHalfEven(2));
}

void DocumentSearchScreen::select(int row) {
    // An index outside the rows, such as -1 from an empty grid, clears the selection.
    current_ = row >= 0 && row < rows_.size() ? row : -1;
}

const DocumentListRow* DocumentSearchScreen::selected() {
    if (current_ >= 0 && current_ < rows_.size()) {
        const DocumentListRow& row = rows_.at(current_);
        // A row missing its type, year or number does not name a document, so it counts as no
        // selection.
        if (!row.type.isEmpty() && !row.year.isEmpty() && row.number) {
            return &row;
        }
    }
    run_.dialogs->tell(QStringLiteral("Documento non selezionato"), kWarning);
    return nullptr;
}

void DocumentSearchScreen::refill(const QString& stayOn) {
    // fill() resets the selection to the first row; the loop moves it to the document named, and
    // an empty or absent reference leaves it on the first row.
    fill(listed_);
    for (int i = 0; i < rows_.size(); ++i) {
        if (!stayOn.isEmpty() && rows_.at(i).number &&
            documents::reference(rows_.at(i).year, rows_.at(i).type, *rows_.at(i).number) ==
                stayOn) {
            current_ = i;
            return;
        }
    }
}

bool DocumentSearchScreen::refused(std::optional<document_search::Deletion> reason) {
    using document_search::Deletion;
    // No reason means the action may go on.
    if (!reason) {
        return false;
    }
    switch (*reason) {
    case Deletion::SentToExchange:
        run_.dialogs->tell(QStringLiteral("Impossibile eseguire questa operazione. Documento "
                                          "inviato definitivamente"),
                           kWarning);
        break;
    case Deletion::ReceiptPrinted:
        run_.dialogs->tell(
            QStringLiteral("Impossibile proseguire, emesso scontrino per questa ricevuta"),
            kWarning);
        break;
    case Deletion::ReceiptInFlight:
        run_.dialogs->tell(
            QStringLiteral(
                "Impossibile proseguire: lo scontrino di questa ricevuta è stato inviato "
                "al registratore e il suo esito non è ancora registrato. Aprire il "
                "documento e salvarlo per verificarlo."),
            kWarning);
        break;
    case Deletion::InAccounts:
        run_.dialogs->tell(QStringLiteral("Documento già contabilizzato, impossibile proseguire!"),
                           kWarning);
        break;
    case Deletion::Missing:
        run_.dialogs->tell(QStringLiteral("Il documento non esiste più: è stato eliminato da "
                                          "un'altra postazione."),
                           kWarning, MessageIcon::Information);
        // The list is read again so the deleted document leaves it.
        refill({});
        break;
    case Deletion::Deleted:
        // Deleted is the success outcome of a deletion, so it is not a refusal.
        return false;
    }
    return true;
}

void DocumentSearchScreen::open() {
    const DocumentListRow* row = selected();
    if (row == nullptr) {
        return;
    }
    const QString rifdoc = documents::reference(row->year, row->type, *row->number);
    // A document sent to the exchange or already in the accounts is never opened in the editor.
    if (document_search::sentToExchange(*run_.db, rifdoc)) {
        refused(document_search::Deletion::SentToExchange);
        return;
    }
    if (document_search::inAccounts(*run_.db, row->year, row->type, *row->number)) {
        refused(document_search::Deletion::InAccounts);
        return;
    }
    // Types ending in "2", such as "R2", open the editor in the "LOA2" mode; all others use
    // "LOAD".
    const QString mode =
        row->type.endsWith(QLatin1Char('2')) ? QStringLiteral("LOA2") : QStringLiteral("LOAD");
    run_.dialogs->openScreen(DocumentEditorRequest{.mode = mode, .reference = rifdoc});
    // After the editor call returns, the list is read again and stays on the edited document.
    refill(rifdoc);
}

void DocumentSearchScreen::newDocument() {
    // Without a type chosen the editor asks for one.
    const QString chosen = typeIndex >= 0 ? type() : QString();
    const ScreenResult result = run_.dialogs->openScreen(
        DocumentEditorRequest{.mode = QStringLiteral("N"), .type = chosen, .manual = true});
    // The editor's "reference" result selects the new document; when none comes back the empty
    // text leaves the list on its first row.
    refill(result.values.value(QStringLiteral("reference")).toString());
}

void DocumentSearchScreen::print() {
    const DocumentListRow* row = selected();
    if (row == nullptr) {
        return;
    }
    // false asks for the type's main layout, not the secondary one.
    document_report::print(run_, documents::reference(row->year, row->type, *row->number), false,
                           run_.reportViewer);
}

void DocumentSearchScreen::editReferences() {
    const DocumentListRow* row = selected();
    if (row == nullptr) {
        return;
    }
    const QString rifdoc = documents::reference(row->year, row->type, *row->number);
    run_.dialogs->openScreen(DocumentReferencesRequest{rifdoc});
    refill(rifdoc);
}

void DocumentSearchScreen::remove() {
    const DocumentListRow* row = selected();
    if (row == nullptr) {
        return;
    }
    // Copies: the list is filled again before the end.
    const QString type = row->type;
    const QString year = row->year;
    const int number = *row->number;
    // The refusal is checked before any question, so a document that may not be deleted never
    // reaches the password prompt.
    if (refused(document_search::refusal(*run_.db, year, type, number))) {
        return;
    }
    const QString named = type + QStringLiteral(" num. ") + QString::number(number);
    // An invoice whose file was written may already be with the customer.
    if (const auto file = einvoice::writtenFile(*run_.db, documents::reference(year, type, number));
        file && !run_.dialogs->ask(QStringLiteral("Per il documento ") + named +
                                       QStringLiteral(" è stato scritto il file della fattura "
                                                      "elettronica ") +
                                       file->fileName +
                                       QStringLiteral(". Eliminare lo stesso il documento?"),
                                   kDeleteTitle, false)) {
        return;
    }
    const auto answer =
        run_.dialogs->prompt(QStringLiteral("Per eliminare il documento ") + named +
                                 QStringLiteral(" digita la password che è ") + kPassword,
                             kDeleteTitle);
    // A cancelled prompt or any other text stops the deletion.
    if (!answer || *answer != kPassword) {
        return;
    }
    // The deletion reports its own outcome, so a refusal that arises while the operator was
    // answering still stops it and is told.
    const auto outcome = document_search::deleteDocument(*run_.db, year, type, number,
                                                         run_.parameters.HANNOLASTESSANUMERAZIONE);
    if (refused(outcome)) {
        return;
    }
    run_.dialogs->tell(QStringLiteral("Eliminato documento ") + named, kDeleteTitle,
                       MessageIcon::Information);
    refill({});
}

void DocumentSearchScreen::writeElectronicInvoice() {
    const DocumentListRow* row = selected();
    if (row == nullptr) {
        return;
    }
    const QString rifdoc = documents::reference(row->year, row->type, *row->number);
    const QString named = row->type + QStringLiteral(" num. ") + QString::number(*row->number);
    // A file written before is written again only after the operator confirms, with no as the
    // default answer.
    if (const auto file = einvoice::writtenFile(*run_.db, rifdoc);
        file &&
        !run_.dialogs->ask(QStringLiteral("Il file della fattura elettronica del "
                                          "documento ") +
                               named + QStringLiteral(" è già stato scritto (") + file->fileName +
                               QStringLiteral("). Scriverlo di nuovo con lo stesso nome?"),
                           kInvoiceTitle, false)) {
        return;
    }
    const auto outcome =
        einvoice::writeFile(*run_.db, *run_.dialogs,
                            einvoice::schemaAt(layouts::file(run_, einvoice::kSchemaFile)), rifdoc);
    // A non-empty error means no file was written; the list is left as it was.
    if (!outcome.error.isEmpty()) {
        run_.dialogs->tell(outcome.error, kWarning, MessageIcon::Warning);
        return;
    }
    run_.dialogs->tell(QStringLiteral("Fattura elettronica del documento ") + named +
                           QStringLiteral(" scritta in ") + QDir::toNativeSeparators(outcome.path),
                       kInvoiceTitle, MessageIcon::Information);
    refill(rifdoc);
}

void DocumentSearchScreen::openInvoiceFolder() {
    const QString folder = einvoice::folderOf(*run_.db, *run_.dialogs);
    // The folder is created first if needed; a failed creation, a missing opener or a failed open
    // all give the same message.
    if (!QDir().mkpath(folder) || opener_ == nullptr || !opener_->open(folder)) {
        run_.dialogs->tell(QStringLiteral("Impossibile aprire la cartella ") +
                               QDir::toNativeSeparators(folder),
                           kWarning, MessageIcon::Warning);
    }
}

void DocumentSearchScreen::printCourtesyCopy() {
    const DocumentListRow* row = selected();
    if (row == nullptr) {
        return;
    }
    // The reference is built from the row's year, type and number, as in the other commands.
    einvoice::printCourtesyCopy(run_, documents::reference(row->year, row->type, *row->number));
}

} // namespace velmora
