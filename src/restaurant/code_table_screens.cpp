/*
 * Builds the editor definitions of the restaurant's code tables on one common base: halls, waiters
 * and one hall's tables. It also runs the generator that adds a numbered range of tables to a
 * hall. Halls and waiters differ only in title, source group and lookup. The tables' screen adds
 * seats, shape and size fields, plus two commands that open the generator and the layout of the
 * same hall. openHallTables stores the hall in PickedText and the mode in TableEditorMode before
 * opening the screen.
 */
#include "restaurant/code_table_screens.h"

#include "frame/dialogs.h"
#include "frame/run_context.h"
#include "restaurant/dining_layout_screen.h"
#include "restaurant/restaurant_setup_store.h"

namespace velmora {

namespace code_tables {

namespace {

// Every table shares a code of up to 10 characters, a description of up to 50, a
// code-and-description grid, the duplicate-code message and the change log; callers add to this
// base.
EditorDefinition common(const QString& title, RecordSource source) {
    EditorDefinition definition;
    definition.title = title;
    definition.source = std::move(source);
    definition.codeCaption = QStringLiteral("Codice:");
    definition.codeMaxLength = 10;
    definition.fields = {{QStringLiteral("DESCRIZIONE"), QStringLiteral("Descrizione:")}};
    definition.fields.first().maxLength = 50;
    definition.grid = {{QStringLiteral("CODICE"), QStringLiteral("Codice")},
                       {QStringLiteral("DESCRIZIONE"), QStringLiteral("Descrizione")}};
    definition.duplicateMessage = QStringLiteral("Codice già esistente");
    definition.duplicateTitle = QStringLiteral("Attenzione !");
    definition.changeLog = true;
    return definition;
}

} // namespace

// Any mode other than kHalls and kWaiters, unknown ones included, falls through to the tables'
// screen.
EditorDefinition screenFor(RunContext& run, int mode, const QString& givenHall) {
    switch (mode) {
    case kHalls: {
        EditorDefinition halls = common(QStringLiteral("RISTORANTI - SALE"),
                                        restaurant_setup::codeTableSource(QStringLiteral("SAL")));
        halls.lookupKind = restaurant_setup::kHallLookup;
        return halls;
    }
    case kWaiters: {
        EditorDefinition waiters = common(QStringLiteral("RISTORANTI - CAMERIERI"),
                                          restaurant_setup::codeTableSource(QStringLiteral("ADD")));
        waiters.lookupKind = restaurant_setup::kWaiterLookup;
        return waiters;
    }
    default:
        break;
    }
    // The tables' screen has always read its hall from PickedText.
    const QString hall = givenHall.isEmpty() ? run.PickedText : givenHall;
    const QString description = restaurant_setup::hallDescription(*run.db, hall);
    // An unreadable hall is reported, but the screen is still built, with an empty description in
    // its title.
    if (description.isEmpty()) {
        run.dialogs->tell(QStringLiteral("Impossibile leggere tabella sala =") + hall,
                          QStringLiteral("Attenzione!"));
    }
    EditorDefinition definition = common(
        QStringLiteral("RISTORANTI - TAVOLI SALA: ") + hall + QStringLiteral(" - ") + description,
        restaurant_setup::codeTableSource(QStringLiteral("TAV"), hall));
    definition.frameCaption = QStringLiteral("Dettaglio Tavolo");
    definition.lookupKind = restaurant_setup::kHallTableLookup;
    definition.lookupArgument = hall;
    // Seats must lie between 0 and 999.
    EditorField seats{QStringLiteral("TavPosti"), QStringLiteral("Posti:"), FieldKind::Integer};
    seats.ranged = true;
    seats.minimum = Decimal(0);
    seats.maximum = Decimal(999);
    EditorField shape{QStringLiteral("TavTipo"), QStringLiteral("Tondo/Quadrato (T/Q):")};
    shape.maxLength = 1;
    EditorField size{QStringLiteral("TavMisura"), QStringLiteral("Misure:")};
    size.maxLength = 40;
    definition.fields << seats << shape << size;
    definition.commands << EditorCommand{QStringLiteral("&Genera Tavoli"),
                                         [hall](RecordEditor& editor) {
                                             editor.run().dialogs->openScreen(
                                                 TableGeneratorRequest{hall});
                                             editor.load();
                                         },
                                         {}};
    definition.commands << EditorCommand{QStringLiteral("&Disposizione"),
                                         [hall](RecordEditor& editor) {
                                             editor.run().dialogs->openScreen(
                                                 DiningLayoutRequest{hall});
                                         },
                                         {}};
    return definition;
}

QList<QPair<QString, QString>> halls(RunContext& run) {
    return restaurant_setup::halls(*run.db);
}

void openHallTables(RunContext& run, const QString& hall) {
    run.PickedText = hall;
    run.TableEditorMode = kTables;
    run.dialogs->openScreen(CodeTableRequest{kTables, hall});
}

} // namespace code_tables

bool TableGenerator::numberGiven(const QString& text) {
    // Blank text and text that does not read as a nonzero number are both refused: "abc" gives 0
    // from toLongLong.
    if (text.trimmed().isEmpty() || text.trimmed().toLongLong() == 0) {
        run_.dialogs->tell(QStringLiteral("Il campo non può avere valore zero"),
                           QStringLiteral("Attenzione!"));
        return false;
    }
    return true;
}

int TableGenerator::generate() {
    if (!numberGiven(from) || !numberGiven(to)) {
        return -1;
    }
    const int first = from.trimmed().toInt();
    const int last = to.trimmed().toInt();
    // The range must rise: 5 to 5 is refused, 5 to 8 passes.
    if (last <= first) {
        run_.dialogs->tell(QStringLiteral("Valore deve essere maggiore del valore iniziale"),
                           QStringLiteral("Attenzione!"));
        return -1;
    }
    if (!run_.dialogs->ask(QStringLiteral("Confermi generazione tavoli per la sala ?"),
                           QStringLiteral("Attenzione"), false)) {
        return -1;
    }
    // The message shows the range asked for, while the value returned is the count generateTables
    // reports as added.
    const int added = restaurant_setup::generateTables(*run_.db, hall_, first, last);
    run_.dialogs->tell(QStringLiteral("Generati tavoli da ") + QString::number(first) +
                           QStringLiteral(" a ") + QString::number(last),
                       QStringLiteral("Fatto!"));
    return added;
}

} // namespace velmora
