/*
 * Loads the editable references of one saved document (the reference text, three heading lines and
 * payment) into public fields, then writes them back after a confirmation. load() must run first:
 * it fills the payment list from the restaurant's payments and sets paymentIndex to the document's
 * stored payment. The operator then edits the fields and paymentIndex. save() cleans and cuts the
 * texts, turns the index back into a code through paymentCode(), and writes. Both load() and
 * save() tell the operator and return false when the document no longer exists.
 */
#include "documents/document_reference_screen.h"

#include "documents/document_search_store.h"
#include "documents/document_sources_store.h"
#include "frame/dialogs.h"
#include "frame/input_rules.h"
#include "frame/run_context.h"

namespace velmora {

namespace {

// The code of a payment entry: the text before "|", trimmed.
QString entryCode(const QString& entry) {
    // section(…, 0, 0) keeps only the first field, so a "|" inside a description does not change
    // the code, and an entry without "|" is all code.
    return entry.section(QLatin1Char('|'), 0, 0).trimmed();
}

// Cleaning runs before the cut, so the limit applies to the text as it will be stored: a
// 35-character reference keeps its first 30 characters.
QString cleaned(const QString& text, int length) {
    return input::CleanTyped(text).left(length);
}

} // namespace

DocumentReferenceScreen::DocumentReferenceScreen(RunContext& run, QString rifdoc)
    : run_(run), rifdoc_(std::move(rifdoc)) {}

bool DocumentReferenceScreen::load() {
    // No result means the document is gone, and the editable fields are then left as they were.
    const auto stored = document_search::references(*run_.db, rifdoc_);
    if (!stored) {
        run_.dialogs->tell(QStringLiteral("Il documento ") + rifdoc_ +
                               QStringLiteral(" non esiste più: è stato eliminato da un'altra "
                                              "postazione."),
                           QStringLiteral("Attenzione!"), MessageIcon::Information);
        return false;
    }
    reference = stored->reference;
    heading1 = stored->heading1;
    heading2 = stored->heading2;
    heading3 = stored->heading3;
    // The list is rebuilt on each load, so loading again does not repeat entries.
    payments_.clear();
    for (const documents::PaymentChoice& p : documents::restaurantPayments(*run_.db)) {
        payments_ << p.code + QLatin1Char('|') + p.description;
    }
    // Reset before the search, so a document with no payment, or a blank one, shows none selected.
    paymentIndex = -1;
    const QString code = stored->payment.trimmed();
    if (code.isEmpty()) {
        return true;
    }
    for (int i = 0; i < payments_.size(); ++i) {
        // Codes match ignoring case: a stored "ca" selects the entry "CA|Cash".
        if (entryCode(payments_.at(i)).compare(code, Qt::CaseInsensitive) == 0) {
            paymentIndex = i;
            return true;
        }
    }
    // A payment no longer in use stays the document's unless another is chosen.
    payments_ << code + QLatin1Char('|') + document_search::paymentDescription(*run_.db, code);
    // The entry appended just above is the last one, so its index is size - 1.
    paymentIndex = static_cast<int>(payments_.size()) - 1;
    return true;
}

QString DocumentReferenceScreen::paymentCode() const {
    // An index outside the list, -1 included, gives an empty code, and save() writes that as no
    // payment.
    return paymentIndex >= 0 && paymentIndex < payments_.size()
               ? entryCode(payments_.at(paymentIndex))
               : QString();
}

bool DocumentReferenceScreen::save() {
    if (!run_.dialogs->ask(QStringLiteral("Confermi salvataggio dei dati "),
                           QStringLiteral("Conferma"), true)) {
        return false;
    }
    // Bound as typed: an apostrophe is kept as it is.
    const DocumentReferences values{
        cleaned(reference, kReferenceLength), cleaned(heading1, kHeadingLength),
        cleaned(heading2, kHeadingLength), cleaned(heading3, kHeadingLength), paymentCode()};
    // A false result is read as the document having been deleted meanwhile, with the same message
    // load() gives.
    if (!document_search::saveReferences(*run_.db, rifdoc_, values)) {
        run_.dialogs->tell(QStringLiteral("Il documento ") + rifdoc_ +
                               QStringLiteral(" non esiste più: è stato eliminato da un'altra "
                                              "postazione."),
                           QStringLiteral("Attenzione!"), MessageIcon::Information);
        return false;
    }
    run_.dialogs->tell(QStringLiteral("Record aggiornato!"), QStringLiteral("Fatto"),
                       MessageIcon::Information);
    return true;
}

} // namespace velmora
