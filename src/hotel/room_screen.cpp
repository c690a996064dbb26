/*
 * Defines the "Tabella Camere" editor. It covers the room code and description and a price grid of
 * occupant classes by price band, standard first. It also sets the rules that keep a booked room's
 * code and record in place. The definition is rebuilt on each call. Its rules capture the run
 * context by reference, so the context must outlive it.
 */
#include "hotel/room_screen.h"

#include "frame/dialogs.h"
#include "frame/run_context.h"
#include "hotel/hotel_store.h"

namespace velmora {

namespace {

const QString kPrices = QStringLiteral("prezzi");
const QString kRefusedTitle = QStringLiteral("ATTENZIONE!");

// Builds one decimal field for the column that hotel::priceColumn names for the band and occupant
// count. It is limited to 0 through 9999999 and placed in the price group so the editor lays it
// out in the block.
EditorField price(hotel::PriceBand band, int occupants, const QString& caption) {
    EditorField f{hotel::priceColumn(band, occupants), caption, FieldKind::Decimal};
    f.ranged = true;
    f.minimum = Decimal(0);
    f.maximum = Decimal(9999999);
    f.group = kPrices;
    return f;
}

} // namespace

EditorDefinition roomsScreen(RunContext& run) {
    EditorDefinition definition;
    definition.title = QStringLiteral("Tabella Camere");
    definition.source = hotel::roomsSource();
    definition.codeCaption = QStringLiteral("Codice :");
    definition.codeMaxLength = 10;
    definition.deleteCaption = QStringLiteral("&Cancella");
    definition.lookupKind = hotel::kRoomLookup;
    definition.grid = {{QStringLiteral("codice"), QStringLiteral("Codice")},
                       {QStringLiteral("descrizione"), QStringLiteral("Descrizione")}};
    EditorField description{QStringLiteral("descrizione"), QStringLiteral("Descrizione  :")};
    description.maxLength = 50;
    definition.fields << description;

    // The price block: a row per occupant class, the standard price first and
    // then the bands A to D.
    const QStringList standard{QStringLiteral("Prezzo singolo:"), QStringLiteral("Prezzo doppia:"),
                               QStringLiteral("Prezzo tripla:"),
                               QStringLiteral("Prezzo quadrupla:"),
                               QStringLiteral("Prezzo quintupla:")};
    // The block's rows are the five standard captions and its first column is "Standard". The loop
    // below adds one column per band letter.
    EditorGroup block{
        kPrices, QStringLiteral("Prezzi Fasce Ospiti"), standard, {QStringLiteral("Standard")}};
    // The bands run 1 to 4, cast straight to hotel::PriceBand, matching the four letters A to D
    // shown as column captions.
    for (int band = 1; band <= 4; ++band) {
        block.columnCaptions << hotel::bandLetter(static_cast<hotel::PriceBand>(band));
    }
    definition.groups << block;
    // Fields are appended row by row: for each occupant class the standard price, then bands 1 to
    // 4. standard holds five captions, so kPricedClasses must not exceed five.
    for (int occupants = 1; occupants <= hotel::kPricedClasses; ++occupants) {
        definition.fields << price(hotel::PriceBand::Standard, occupants,
                                   standard.at(occupants - 1).chopped(1));
        for (int band = 1; band <= 4; ++band) {
            const auto b = static_cast<hotel::PriceBand>(band);
            definition.fields << price(
                b, occupants,
                QStringLiteral("Fascia %1, %2")
                    .arg(hotel::bandLetter(b), standard.at(occupants - 1).chopped(1)));
        }
    }

    // Runs when the code field is left. Returning false keeps the cursor on the code and refuses
    // the value.
    definition.rules.codeLeft = [&run](RecordEditor& editor) {
        // The code is normalised by hotel::roomCode first, so both checks below test the form that
        // will be stored.
        editor.setCode(hotel::roomCode(editor.code()));
        const QString stored = editor.storedValue(QStringLiteral("codice")).toString();
        // A new record always counts as changed. An edited one counts only when its code differs
        // from the stored one beyond letter case, so retyping the same code in other case passes
        // both checks.
        const bool changed = editor.state() == RecordEditor::State::Adding ||
                             editor.code().compare(stored, Qt::CaseInsensitive) != 0;
        if (changed && editor.codeTaken(editor.code())) {
            editor.requestFocus(QStringLiteral("codice"));
            run.dialogs->tell(editor.definition().duplicateMessage,
                              editor.definition().duplicateTitle);
            return false;
        }
        // The bookings name the room by its code: a booked room keeps it.
        if (changed && editor.state() == RecordEditor::State::Editing &&
            hotel::roomBookings(*run.db, stored) > 0) {
            editor.requestFocus(QStringLiteral("codice"));
            run.dialogs->tell(QStringLiteral("IMPOSSIBILE CAMBIARE IL CODICE CI SONO PRENOTAZIONI "
                                             "ASSOCIATE A QUESTA CAMERA"),
                              kRefusedTitle);
            return false;
        }
        return true;
    };
    // Returning true refuses the deletion after telling the operator. The count uses the record's
    // current key.
    definition.rules.refuseDelete = [&run](RecordEditor& editor) {
        if (hotel::roomBookings(*run.db, editor.currentKey().toString()) > 0) {
            run.dialogs->tell(QStringLiteral("IMPOSSIBILE ELIMINARE CI SONO PRENOTAZIONI  "
                                             "ASSOCIATI A QUESTA CAMERA"),
                              kRefusedTitle);
            return true;
        }
        return false;
    };
    return definition;
}

} // namespace velmora
