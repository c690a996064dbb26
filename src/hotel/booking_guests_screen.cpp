/*
 * Defines the record editor listing a booking's further guests, one link row each. A single
 * GuestOnScreen cache is shared by the computed detail fields and the rules, so the guest behind a
 * code text is read once until the text changes. guestAllowed serves both when the code field is
 * left and as the last save check; it refuses the booking's main guest and a guest already linked.
 * saveChecks clears the cache first so the guest is read afresh before saving.
 */
#include "hotel/booking_guests_screen.h"

#include "frame/input_rules.h"
#include "frame/run_context.h"
#include "hotel/booking_store.h"
#include "hotel/duties/tourist_tax_store.h"
#include "hotel/guest_search_screen.h"
#include "hotel/guest_types.h"
#include "hotel/hotel_store.h"

#include <limits>
#include <memory>

namespace velmora {

namespace {

const QString kTwice = QStringLiteral("Ospite già presente in questa prenotazione");
const QString kMainGuest =
    QStringLiteral("È l'ospite principale della prenotazione: non va ripetuto tra gli altri");
const QString kWarning = QStringLiteral("Attenzione!");
const QString kGuestType = QStringLiteral("TipoAlloggiato");

// The guest of the code field, read once per code shown.
struct GuestOnScreen {
    QString code;
    std::optional<hotel::BandedGuest> guest;

    // The guest is looked up again only when the code text differs from the last one. Text that is
    // not a whole number from 1 up gives no guest without querying. For example, "12" twice reads
    // once, but " 12" after "12" is new text and reads again.
    const std::optional<hotel::BandedGuest>& of(Database& db, const QString& shown) {
        if (shown != code) {
            code = shown;
            const auto id = input::WholeNumber(shown.trimmed(), 1, std::numeric_limits<int>::max());
            guest = id ? hotel::bandedGuest(db, *id) : std::nullopt;
        }
        return guest;
    }
};

} // namespace

EditorDefinition bookingGuestsScreen(RunContext& run, int bookingId, const QString& heading) {
    EditorDefinition d;
    d.title = QStringLiteral("Prenotazione - Altri Nominativi");
    d.frameCaption = (QStringLiteral("Altri nominativi Prenotazione Id: ") +
                      QString::number(bookingId) + QLatin1Char(' ') + heading)
                         .trimmed();
    d.source = bookings::guestsSource(bookingId);
    d.codeCaption = QStringLiteral("Ospite:");
    d.codeMaxLength = 9;
    d.deleteCaption = QStringLiteral("&Cancella");
    d.duplicateMessage = kTwice;
    d.duplicateTitle = kWarning;

    auto shown = std::make_shared<GuestOnScreen>();
    Database* db = run.db;
    // Builds one compute function per detail; the capture-less lambdas passed in convert to the
    // plain function pointer. An unknown guest shows empty text.
    auto detail = [shown, db](QString (*part)(const hotel::BandedGuest&)) {
        return [shown, db, part](const RecordEditor& editor) -> QVariant {
            const auto& guest = shown->of(*db, editor.code());
            return guest ? part(*guest) : QString();
        };
    };
    EditorField booking{QStringLiteral("id_prenotazione"), QStringLiteral("Id_Prenotazione:"),
                        FieldKind::Integer};
    // Always the booking this screen was opened for, whatever row is shown.
    booking.compute = [bookingId](const RecordEditor&) { return QVariant(qlonglong(bookingId)); };
    EditorField name{QStringLiteral("ospite_nominativo"), QStringLiteral("Nominativo:")};
    name.compute = detail([](const hotel::BandedGuest& g) { return g.card.name; });
    EditorField address{QStringLiteral("ospite_indirizzo"), QStringLiteral("Indirizzo:")};
    address.compute = detail([](const hotel::BandedGuest& g) { return g.card.addressLine(); });
    EditorField phones{QStringLiteral("ospite_telefoni"), QStringLiteral("Telefoni:")};
    phones.compute = detail([](const hotel::BandedGuest& g) { return g.card.phonesLine(); });
    EditorField band{QStringLiteral("ospite_fascia"), QStringLiteral("Fascia:")};
    band.compute = detail([](const hotel::BandedGuest& g) { return hotel::bandLetter(g.band); });
    for (EditorField* f : {&name, &address, &phones, &band}) {
        f->upperCase = false;
    }
    // How the police report lists the guest beside the booking's own guest,
    // the head of a family or group.
    EditorField type{kGuestType, QStringLiteral("Tipo alloggiato:"), FieldKind::Choice};
    // Only two characters are stored; completeRow turns the chosen entry into its code before
    // saving.
    type.choices = hotel::memberTypes();
    type.storeLength = 2;
    // Why this guest pays no tourist tax for the stay.
    EditorField exemption{QStringLiteral("Esenzione"), QStringLiteral("Esenzione imposta:"),
                          FieldKind::Choice};
    // The reasons are read from the database once, when the screen is built; codeSeparator splits
    // each entry's code from its text.
    exemption.choices = hotel::tax::exemptionEntries(*run.db);
    exemption.codeSeparator = hotel::tax::kExemptionSeparator;
    exemption.upperCase = false;
    d.fields = {booking, name, address, phones, band, type, exemption};

    d.grid = {{QStringLiteral("IdPrenotazione"), QStringLiteral("IdPrenotazione")},
              {QStringLiteral("idcli"), QStringLiteral("idcli")},
              {QStringLiteral("Nominativo"), QStringLiteral("Nominativo")},
              {kGuestType, QStringLiteral("Tipo alloggiato")},
              {QStringLiteral("Esenzione"), QStringLiteral("Esenzione imposta")},
              {QStringLiteral("Indirizzo"), QStringLiteral("Indirizzo")},
              {QStringLiteral("Citta"), QStringLiteral("Citta")},
              {QStringLiteral("Provincia"), QStringLiteral("Provincia")},
              {QStringLiteral("Telefono"), QStringLiteral("Telefono")},
              {QStringLiteral("Cellulare1"), QStringLiteral("Cellulare1")},
              {QStringLiteral("Cellulare2"), QStringLiteral("Cellulare2")}};

    // The guest typed or chosen: one of the registry, once per booking.
    auto guestAllowed = [shown, db, bookingId](RecordEditor& editor) {
        // An unknown guest clears the code and still returns true, so the field can be left empty;
        // saveChecks then refuses to save it.
        const auto& guest = shown->of(*db, editor.code());
        if (!guest) {
            editor.setCode(QString());
            return true;
        }
        // The code is rewritten as the plain id (for example "007" becomes "7") before codeTaken
        // runs, so duplicates are compared on the same text.
        editor.setCode(QString::number(guest->card.id));
        // The booking is read on each check, so a main guest changed from elsewhere is seen.
        const auto main = bookings::read(*db, bookingId);
        if (main && main->idOspite == guest->card.id) {
            editor.run().dialogs->tell(kMainGuest, kWarning);
            editor.requestFocus(editor.definition().source.codeColumn);
            return false;
        }
        if (editor.codeTaken(editor.code())) {
            editor.run().dialogs->tell(kTwice, kWarning);
            editor.requestFocus(editor.definition().source.codeColumn);
            return false;
        }
        return true;
    };
    d.rules.codeLeft = guestAllowed;
    // A family's or group's members follow their head's kind.
    d.rules.added = [db, bookingId](RecordEditor& editor) {
        const auto main = bookings::read(*db, bookingId);
        // With the booking gone, the member entry for kind 0 is used.
        editor.setValue(kGuestType, hotel::memberEntryFor(main ? main->tipoAlloggiato : 0));
    };
    d.rules.completeRow = [](RecordEditor& editor, QVariantMap& row) {
        // Stores the code of the chosen kind, not the entry's display text.
        row.insert(kGuestType, hotel::guestTypeCode(editor.value(kGuestType)));
    };
    d.rules.saveChecks = [shown, db, guestAllowed](RecordEditor& editor) {
        // An empty guest field saves nothing.
        if (input::WholeNumber(editor.code().trimmed(), 1, std::numeric_limits<int>::max())
                .value_or(0) == 0) {
            return false;
        }
        shown->code.clear(); // read again: another workstation may have deleted the guest
        // After the fresh read, a guest deleted meanwhile is reported, its code is cleared and the
        // focus returns to the code.
        if (!shown->of(*db, editor.code())) {
            editor.run().dialogs->tell(QStringLiteral("Ospite non presente nell'anagrafica"),
                                       kWarning);
            editor.setCode(QString());
            editor.requestFocus(editor.definition().source.codeColumn);
            return false;
        }
        return guestAllowed(editor);
    };
    d.pickCode = [](RecordEditor& editor) {
        // A cancelled search or an id not above zero gives an empty code, leaving the field blank.
        const ScreenResult chosen = editor.run().dialogs->openScreen(GuestSearchRequest{});
        const int id = chosen.values.value(QStringLiteral("id")).toInt();
        return chosen.accepted && id > 0 ? QString::number(id) : QString();
    };
    return d;
}

} // namespace velmora
