/*
 * Defines the two record editors of the tourist tax: rates per person per night over date periods,
 * and exemption reasons. Each editor is an EditorDefinition whose beforeSave hook checks the input
 * and can refuse the save. The rates editor also calls refuseOverlappingRate after each save. It
 * offers a command that edits the age and nights limits kept in settings.
 */
#include "hotel/tax_tables_screens.h"

#include "frame/input_rules.h"
#include "frame/run_context.h"
#include "frame/settings_store.h"
#include "hotel/duties/tourist_tax_store.h"

namespace velmora {

namespace {

const QString kWarning = QStringLiteral("Attenzione!");
const QString kFrom = QStringLiteral("DataInizio");
const QString kTo = QStringLiteral("DataFine");
const QString kAmount = QStringLiteral("Importo");

// A whole number typed into a prompt, between 0 and `largest`; nothing when
// cancelled or refused (and told).
std::optional<int> askWhole(RunContext& run, const QString& question, const QString& current,
                            int largest) {
    // An empty current value is offered as 0. A cancelled prompt returns nothing and shows no
    // message.
    const auto typed = run.dialogs->prompt(question, QStringLiteral("Imposta di soggiorno"),
                                           current.isEmpty() ? QStringLiteral("0") : current);
    if (!typed) {
        return std::nullopt;
    }
    const auto number = input::WholeNumber(typed->trimmed(), 0, largest);
    // A refused number is reported and the empty result is returned, so the caller stops just as
    // it does on cancel.
    if (!number) {
        run.dialogs->tell(QStringLiteral("Indicare un numero intero da 0 a %1: \"%2\" non è "
                                         "valido. Nulla è stato cambiato.")
                              .arg(largest)
                              .arg(*typed),
                          kWarning);
    }
    return number;
}

void editRules(RunContext& run) {
    SettingsStore settings(*run.db, *run.dialogs);
    // Both answers are gathered before either is written, so cancelling or refusing the second
    // leaves both settings as they were. Age goes up to 120 and nights up to 365.
    const auto age = askWhole(run,
                              QStringLiteral("Età sotto la quale gli ospiti sono esenti (0: "
                                             "nessuna esenzione per età):"),
                              settings.read(QStringLiteral("TASSA_ETA_ESENTE")).trimmed(), 120);
    if (!age) {
        return;
    }
    const auto nights =
        askWhole(run, QStringLiteral("Notti tassate al massimo per soggiorno (0: nessun limite):"),
                 settings.read(QStringLiteral("TASSA_NOTTI_MAX")).trimmed(), 365);
    if (!nights) {
        return;
    }
    settings.WriteSetting(QStringLiteral("TASSA_ETA_ESENTE"), QString::number(*age));
    settings.WriteSetting(QStringLiteral("TASSA_NOTTI_MAX"), QString::number(*nights));
    // A nights value of 0 is reported as no limit; the age is reported as typed, 0 included.
    run.dialogs->tell(
        QStringLiteral("Esenti sotto i %1 anni; notti tassate al massimo: %2.")
            .arg(*age)
            .arg(*nights == 0 ? QStringLiteral("nessun limite") : QString::number(*nights)),
        QStringLiteral("Imposta di soggiorno"));
}

} // namespace

EditorDefinition taxRatesScreen(RunContext& run) {
    EditorDefinition d;
    d.title = QStringLiteral("Tariffe Imposta di Soggiorno");
    d.source = hotel::tax::ratesSource();
    d.codeCaption = QStringLiteral("Numero:");
    d.deleteCaption = QStringLiteral("&Cancella");
    d.frameCaption = QStringLiteral("Importo per persona e per notte nel periodo");
    EditorField from{kFrom, QStringLiteral("Dal:"), FieldKind::Date};
    from.refusesInvalidDate = true;
    EditorField to{kTo, QStringLiteral("Al:"), FieldKind::Date};
    to.refusesInvalidDate = true;
    EditorField amount{kAmount, QStringLiteral("Importo:"), FieldKind::Decimal};
    amount.ranged = true;
    amount.minimum = Decimal(0);
    amount.maximum = Decimal(99);
    d.fields = {from, to, amount};
    d.grid = {{kFrom, QStringLiteral("Dal")},
              {kTo, QStringLiteral("Al")},
              {kAmount, QStringLiteral("Importo")}};
    // Checked in the writing transaction with the rates held: another
    // workstation's rate saved meanwhile counts too.
    d.duplicateMessage = QStringLiteral("Il periodo ha giorni in comune con un'altra tariffa: "
                                        "ogni notte ha una sola tariffa.");
    d.duplicateTitle = kWarning;
    // Runs after the record is stored, with the saved key converted to an integer.
    d.rules.afterSave = [](RecordEditor& editor, const QVariant& key, bool) {
        hotel::tax::refuseOverlappingRate(*editor.run().db, key.toInt());
    };
    d.rules.beforeSave = [](RecordEditor& editor) {
        RunContext& context = editor.run();
        const QDate first = QDate::fromString(editor.value(kFrom), QStringLiteral("dd/MM/yyyy"));
        const QDate last = QDate::fromString(editor.value(kTo), QStringLiteral("dd/MM/yyyy"));
        // Focus goes to the date that failed: when the first is valid, the last must be the
        // invalid one.
        if (!first.isValid() || !last.isValid()) {
            context.dialogs->tell(QStringLiteral("Indicare il primo e l'ultimo giorno del periodo"),
                                  kWarning);
            editor.requestFocus(first.isValid() ? kTo : kFrom);
            return false;
        }
        // A one-day period, where the first day equals the last, is accepted.
        if (last < first) {
            context.dialogs->tell(QStringLiteral("L'ultimo giorno precede il primo"), kWarning);
            editor.requestFocus(kTo);
            return false;
        }
        return true;
    };
    d.commands << EditorCommand{
        QStringLiteral("&Regole..."), [&run](RecordEditor&) { editRules(run); }, {}};
    return d;
}

EditorDefinition taxExemptionsScreen(RunContext&) {
    EditorDefinition d;
    d.title = QStringLiteral("Esenzioni Imposta di Soggiorno");
    d.source = hotel::tax::exemptionsSource();
    d.codeCaption = QStringLiteral("Codice:");
    // Codes are at most 10 characters, and descriptions at most 60 and kept in the case typed.
    d.codeMaxLength = 10;
    d.deleteCaption = QStringLiteral("&Cancella");
    d.frameCaption = QStringLiteral("Motivo per cui un ospite non paga l'imposta");
    EditorField description{QStringLiteral("Descrizione"), QStringLiteral("Descrizione:")};
    description.maxLength = 60;
    description.upperCase = false;
    d.fields = {description};
    d.grid = {{QStringLiteral("Codice"), QStringLiteral("Codice")},
              {QStringLiteral("Descrizione"), QStringLiteral("Descrizione")}};
    d.rules.beforeSave = [](RecordEditor& editor) {
        // The code is shown before " - " in the guests' choice.
        if (editor.code().contains(QLatin1Char(' ')) || editor.code().trimmed().isEmpty()) {
            editor.run().dialogs->tell(
                QStringLiteral("Il codice è obbligatorio e non può contenere spazi"), kWarning);
            editor.requestFocus(QStringLiteral("Codice"));
            return false;
        }
        return true;
    };
    return d;
}

} // namespace velmora
