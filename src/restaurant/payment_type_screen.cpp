/*
 * Builds the RecordEditor definition for the payment types: its fields, grid, lookup kind and
 * three rule callbacks. The callbacks capture `run` by reference, so the RunContext must outlive
 * the definition. fieldLeft checks one field as it is left. saveChecks checks the code, then the
 * first missing required field, then runs fieldLeft again on every field in order. refuseDelete
 * blocks deleting a code that movcon uses. The two choice lists are read from text files in the
 * shared directory.
 */
#include "restaurant/payment_type_screen.h"

#include "frame/dialogs.h"
#include "frame/paths.h"
#include "frame/run_context.h"
#include "restaurant/restaurant_setup_store.h"

#include <QFile>
#include <QTextStream>

namespace velmora {

namespace {

// An integer field limited to low..high.
EditorField ranged(const char* column, const char* caption, int low, int high) {
    EditorField f{QLatin1String(column), QString::fromUtf8(caption), FieldKind::Integer};
    f.ranged = true;
    f.minimum = Decimal(low);
    f.maximum = Decimal(high);
    return f;
}

// The due day and the excluded months say their range in the screen's own words.
EditorField dayOrMonth(const char* column, const char* caption, int high) {
    // Differs from ranged only in carrying its own range message and title.
    EditorField f = ranged(column, caption, 0, high);
    f.rangeMessage = QStringLiteral("Attenzione ! Deve essere compreso tra %1 e %2");
    f.rangeTitle = QStringLiteral("Attenzione!");
    return f;
}

// Exactly one character, which must be one of `letters`: "" and "RT" fail. The test is
// case-sensitive, so callers must upper-case the text first if they want lower case accepted.
bool isOneOf(const QString& typed, const QString& letters) {
    return typed.size() == 1 && letters.contains(typed);
}

// The letters allowed for the payment type and for the due basis.
const QString kPaymentKinds = QStringLiteral("RTBCOAP");
const QString kDueFrom = QStringLiteral("DF");

// A required field that is missing or not valid at saving, or "" when all are given.
QString missingRequired(const RecordEditor& editor) {
    // Checks run in a fixed order: description, type, due, instalment count. Only the first
    // failure is returned.
    if (editor.value(QStringLiteral("descrizione")).trimmed().isEmpty()) {
        return QStringLiteral("descrizione");
    }
    const QString kind = editor.value(QStringLiteral("TipoPagamento")).trimmed().toUpper();
    if (!isOneOf(kind, kPaymentKinds)) {
        return QStringLiteral("TipoPagamento");
    }
    if (!isOneOf(editor.value(QStringLiteral("Scadenza")).trimmed().toUpper(), kDueFrom)) {
        return QStringLiteral("Scadenza");
    }
    // Type "C" needs no instalments. Any other type needs at least one, and non-numeric text gives
    // 0 from toInt, so it fails.
    if (kind != QLatin1String("C") && editor.value(QStringLiteral("NumeroScadenza")).toInt() < 1) {
        return QStringLiteral("NumeroScadenza");
    }
    return {};
}

// A plain field of the default kind, limited to `size` characters.
EditorField text(const char* column, const char* caption, int size) {
    EditorField f{QLatin1String(column), QString::fromUtf8(caption)};
    f.maxLength = size;
    return f;
}

bool onlyLetters(RunContext& run, RecordEditor& editor, const QString& column,
                 const QString& letters) {
    // No upper-casing happens here, so a lower-case "r" is refused on leaving even though
    // missingRequired would accept it.
    const QString typed = editor.value(column).trimmed();
    if (isOneOf(typed, letters)) {
        return true;
    }
    run.dialogs->tell(
        QStringLiteral("ATTENZIONE ! In questo campo può inserire soltanto i caratteri : ") +
            letters,
        QStringLiteral("Attenzione!"));
    return false;
}

} // namespace

// The leading empty entry lets the choice stay blank. Blank lines are skipped, and an unreadable
// file gives only that entry.
QStringList electronicInvoiceCodes(const QString& fileName) {
    QStringList entries{QString()};
    QFile file(paths::join(paths::sharedDir(), fileName));
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&file);
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            if (!line.isEmpty()) {
                entries << line;
            }
        }
    }
    return entries;
}

EditorDefinition paymentTypeScreen(RunContext& run) {
    EditorDefinition definition;
    definition.title = QStringLiteral("Tipi di pagamento");
    definition.source = restaurant_setup::paymentTypeSource();
    definition.codeCaption = QStringLiteral("Codice Pagamenti :");
    // Five characters, the same width as CODPAG in risto_contitesta.
    definition.codeMaxLength = 5;
    EditorField condition{QStringLiteral("FatturaPACondizione"), QStringLiteral("Condizione:"),
                          FieldKind::Choice};
    condition.choices = electronicInvoiceCodes(QStringLiteral("FE_condizioniPagamento.txt"));
    // Stored entries are cut to four characters.
    condition.storeLength = 4;
    EditorField method{QStringLiteral("FatturaPAModalita"), QStringLiteral("Modalità:"),
                       FieldKind::Choice};
    method.choices = electronicInvoiceCodes(QStringLiteral("FE_modalitaPagamento.txt"));
    method.storeLength = 4;
    EditorField discount{QStringLiteral("ScontoPraticato"), QStringLiteral("% Sconto Praticato :"),
                         FieldKind::Decimal};
    // The discount percentage is limited to 0..100.
    discount.ranged = true;
    discount.minimum = Decimal(0);
    discount.maximum = Decimal(100);
    EditorField charges{QStringLiteral("SpeseIncassi"), QStringLiteral("Spese Incasso :"),
                        FieldKind::Decimal};
    EditorField account{QStringLiteral("codconto"),
                        QStringLiteral("Genera in G/conto Acconto doc.  nel conto: "),
                        FieldKind::Account};
    account.maxLength = 8;
    account.picker = PickerKind::AccountSearch;
    account.accountKind = AccountSearchKind::Accounts;
    // saveChecks walks fields in this order, so the first field that fails takes the focus.
    definition.fields = {text("descrizione", "Descrizione :", 40),
                         text("TipoPagamento", "Tipo Pagamento :", 1),
                         discount,
                         charges,
                         ranged("NumeroScadenza", "Numero Scadenze :", 0, 99),
                         text("Scadenza", "Scadenza :", 1),
                         ranged("NumGiorPrimScad", "Num. gg prima rata:", 0, 999),
                         ranged("NumGiorSecScad", "Num. gg. tra le rate : ", 0, 999),
                         dayOrMonth("GiornoScadFisso", "Giorno Scad. Fisso :", 31),
                         dayOrMonth("PrimoEsluso", "Primo Mese Escluso :", 12),
                         dayOrMonth("Secondoescluso", "Secondo mese escluso:", 12),
                         text("DESAGG1", "Desc. aggiuntiva 1 :", 40),
                         text("DESAGG2", "Desc. aggiuntiva 2 :", 40),
                         text("DESAGG3", "Descr. aggiuntiva 3 :", 40),
                         text("Banca", "Banca proposta in Ft. :", 10),
                         account,
                         condition,
                         method,
                         {QStringLiteral("ChkAttivoRistorante"),
                          QStringLiteral("Attivo emissione documenti Velmora"), FieldKind::YesNo}};
    definition.grid = {{QStringLiteral("codice"), QStringLiteral("Codice")},
                       {QStringLiteral("descrizione"), QStringLiteral("Descrizione")}};
    definition.lookupKind = LookupKind::PaymentTerms;

    // Columns are compared in lower case, so the casing of a column name does not matter.
    definition.rules.fieldLeft = [&run](RecordEditor& editor, const QString& column) {
        const QString c = column.toLower();
        if (c == QLatin1String("scadenza")) {
            return onlyLetters(run, editor, column, kDueFrom);
        }
        if (c == QLatin1String("tipopagamento")) {
            return onlyLetters(run, editor, column, kPaymentKinds);
        }
        // TipoPagamento is only trimmed here, not upper-cased as missingRequired does, so a
        // lower-case "c" still needs an instalment.
        if (c == QLatin1String("numeroscadenza") &&
            editor.value(QStringLiteral("TipoPagamento")).trimmed() != QLatin1String("C") &&
            editor.value(column).toInt() < 1) {
            run.dialogs->tell(
                QStringLiteral("Devi specificare almeno una rata perchè il pagamento sia valido"),
                QStringLiteral("Attenzione!"));
            return false;
        }
        if (c == QLatin1String("codconto")) {
            const QString code = editor.value(column).trimmed();
            // Keeps only codes starting with "0101" or "0102" that have an account name. Any other
            // code, such as "0201...", is cleared without a message, and the field still counts as
            // valid.
            if (!code.isEmpty() && ((!code.startsWith(QLatin1String("0101")) &&
                                     !code.startsWith(QLatin1String("0102"))) ||
                                    editor.accountName(column).isEmpty())) {
                editor.setValue(column, QString());
            }
        }
        return true;
    };
    // Saving: the code, then every required field, then each field's own rules.
    definition.rules.saveChecks = [&run](RecordEditor& editor) {
        // A refused code stops the save before any field is checked.
        if (!editor.codeLeft()) {
            return false;
        }
        const QString missing = missingRequired(editor);
        if (!missing.isEmpty()) {
            run.dialogs->tell(QStringLiteral("Dato obbligatorio non inserito o non valido"),
                              QStringLiteral("Attenzione!"));
            editor.requestFocus(missing);
            return false;
        }
        // fieldLeft runs again on every field, so the account field may be blanked here as well.
        for (const EditorField& f : editor.definition().fields) {
            if (!editor.fieldLeft(f.column)) {
                editor.requestFocus(f.column);
                return false;
            }
        }
        return true;
    };
    definition.rules.refuseDelete = [&run](RecordEditor& editor) {
        // Returning true refuses the delete; any movcon row with this tipopag is enough.
        if (restaurant_setup::paymentTypeUsed(*run.db, editor.code())) {
            run.dialogs->tell(QStringLiteral("Impossibile eliminare! Esistono movimenti contabili "
                                             "con questo codice"),
                              QStringLiteral("Attenzione!"));
            return true;
        }
        return false;
    };
    return definition;
}

} // namespace velmora
