/*
 * Builds the guest registry's EditorDefinition: the main fields, the document, family and police
 * boxes, and the rules the generic RecordEditor calls back. guestFieldLeft checks a field when the
 * user leaves it. Before saving, guestSaveChecks requires a name, runs every field's check again
 * through the editor, then demands a document's kind and number together. Police code fields are
 * checked against the police tables by policeCodeLeft and described by policeDescription; a birth
 * municipality also fills the birth province and state. Choice fields store the position of their
 * entry, and completeRow writes the document kind as that index.
 */
#include "hotel/guest_registry_screen.h"

#include "frame/dialogs.h"
#include "frame/input_rules.h"
#include "frame/run_context.h"
#include "hotel/guest_search_screen.h"
#include "hotel/hotel_store.h"
#include "hotel/police_tables_store.h"
#include "hotel/town_search_screen.h"

#include <QRegularExpression>

namespace velmora {

namespace {

// Column names of the guests' table; is() and policeCode compare columns with them ignoring case.
const QString kName = QStringLiteral("Nominativo");
const QString kCity = QStringLiteral("Citta");
const QString kProvince = QStringLiteral("Provincia");
const QString kPostcode = QStringLiteral("Cap");
const QString kTaxCode = QStringLiteral("CodiceFiscale");
const QString kBorn = QStringLiteral("DataNascita");
const QString kIssued = QStringLiteral("DataRilascio");
const QString kDocumentKind = QStringLiteral("Tipodocumento");
const QString kDocumentNumber = QStringLiteral("Numerodocumento");
const QString kBand = QStringLiteral("Fascia");
const QString kNation = QStringLiteral("Nazione");
// Group keys: they tie each field to one of the boxes added to definition.groups.
const QString kDocument = QStringLiteral("documento");
const QString kFamily = QStringLiteral("familiari");
const QString kPolice = QStringLiteral("alloggiati");
const QString kBirthTown = QStringLiteral("ComuneNascita");
const QString kBirthProvince = QStringLiteral("ProvinciaNascita");
const QString kBirthState = QStringLiteral("StatoNascita");
const QString kPoliceDocument = QStringLiteral("CodTipoDocumento");

// What a code field of the police data names, to check and describe it.
enum class PoliceCode { None, Municipality, State, Place, DocumentType };

// Columns not listed give None, which makes guestFieldLeft skip the police checks. Place is used
// only by LuogoRilascio, which accepts a municipality or a state.
PoliceCode policeCode(const QString& column) {
    static const QList<QPair<QString, PoliceCode>> codes{
        {kBirthTown, PoliceCode::Municipality},
        {kBirthState, PoliceCode::State},
        {QStringLiteral("CodCittadinanza"), PoliceCode::State},
        {QStringLiteral("ComuneResidenza"), PoliceCode::Municipality},
        {QStringLiteral("StatoResidenza"), PoliceCode::State},
        {kPoliceDocument, PoliceCode::DocumentType},
        {QStringLiteral("LuogoRilascio"), PoliceCode::Place}};
    for (const auto& [name, code] : codes) {
        if (column.compare(name, Qt::CaseInsensitive) == 0) {
            return code;
        }
    }
    return PoliceCode::None;
}

EditorField text(const QString& column, const QString& caption, int size, bool upper = false) {
    EditorField f{column, caption};
    f.maxLength = size;
    f.upperCase = upper;
    return f;
}

EditorField date(const QString& column, const QString& caption) {
    EditorField f{column, caption, FieldKind::Date};
    f.refusesInvalidDate = true;
    return f;
}

// Position storage keeps the index of the chosen entry, not its text; in every list used here
// index 0 is "-Seleziona-".
EditorField choice(const QString& column, const QString& caption, const QStringList& entries) {
    EditorField f{column, caption, FieldKind::Choice};
    f.choices = entries;
    f.choiceStorage = ChoiceStorage::Position;
    return f;
}

bool is(const QString& column, const QString& name) {
    return column.compare(name, Qt::CaseInsensitive) == 0;
}

// An Italian personal tax code by its shape: six letters, then the birth
// date and town in digits and letters, a letter to check. A company's code
// (eleven digits) and a foreign guest's code have other shapes and are kept
// as typed.
bool personalTaxCode(const QString& code) {
    // The pattern is anchored and case-sensitive, so it expects the upper-cased code
    // guestFieldLeft passes. A 15-character code fails it and is kept unchecked.
    static const QRegularExpression shape(QStringLiteral(
        "^[A-Z]{6}[0-9LMNPQRSTUV]{2}[A-Z][0-9LMNPQRSTUV]{2}[A-Z][0-9LMNPQRSTUV]{3}[A-Z]$"));
    return shape.match(code).hasMatch();
}

// Used for typed names and towns and for picked towns, so both end up stored the same way.
QString asKept(const QString& town) {
    // Apostrophes have always been kept as backticks in names and towns.
    return town.trimmed().replace(QLatin1Char('\''), QChar(96));
}

// A blank field gives an invalid QDate, which each date check below treats as nothing to compare.
QDate dayOf(const RecordEditor& editor, const QString& column) {
    return editor.typedValue(column).toDate();
}

// Returns false in every case, so a check can return it directly after warning the user and moving
// focus back.
bool refuse(RunContext& run, RecordEditor& editor, const QString& message, const QString& column) {
    run.dialogs->tell(message, QStringLiteral("Attenzione!"), MessageIcon::Information);
    editor.requestFocus(column);
    return false;
}

// A police code must be one of its table's, of the kind the field names; an
// empty one is left for later.
bool policeCodeLeft(RunContext& run, RecordEditor& editor, const QString& column) {
    const PoliceCode kind = policeCode(column);
    // The upper-cased code is written back before any check, so the field holds it even when the
    // check refuses it.
    const QString code = editor.value(column).trimmed().toUpper();
    editor.setValue(column, code);
    if (code.isEmpty()) {
        return true;
    }
    if (kind == PoliceCode::DocumentType) {
        return hotel::police::documentType(*run.db, code)
                   ? true
                   : refuse(run, editor, QStringLiteral("Tipo documento non presente in tabella"),
                            column);
    }
    // Every other kind reads one place table, where place->state tells a state from a
    // municipality. A municipality field refuses a state's code and a state field a
    // municipality's, while a Place field accepts either but not an unknown code.
    const auto place = hotel::police::place(*run.db, code);
    if (kind == PoliceCode::Municipality && (!place || place->state)) {
        return refuse(run, editor, QStringLiteral("Comune non presente in tabella"), column);
    }
    if (kind == PoliceCode::State && (!place || !place->state)) {
        return refuse(run, editor, QStringLiteral("Stato non presente in tabella"), column);
    }
    if (!place) {
        return refuse(run, editor, QStringLiteral("Luogo non presente in tabella"), column);
    }
    // Born in an Italian municipality: its province, and Italy as the state.
    if (is(column, kBirthTown)) {
        editor.setValue(kBirthProvince, place->province);
        editor.setValue(kBirthState, hotel::police::kItaly);
    }
    return true;
}

// A state shows its name, a municipality its name and province, as in "NAME (RM)". An empty or
// unknown code shows nothing.
QString policeDescription(Database& db, const QString& column, const QString& code) {
    if (code.trimmed().isEmpty()) {
        return {};
    }
    if (policeCode(column) == PoliceCode::DocumentType) {
        const auto type = hotel::police::documentType(db, code);
        return type ? type->description : QString();
    }
    const auto place = hotel::police::place(db, code);
    if (!place) {
        return {};
    }
    return place->state
               ? place->description
               : place->description + QStringLiteral(" (") + place->province + QLatin1Char(')');
}

// The fields the police, statistics and tax reports read, in their box.
QList<EditorField> policeFields() {
    EditorField sex = choice(QStringLiteral("Sesso"), QStringLiteral("Sesso:"), sexChoices());
    // Code fields are 5 long for the document type and 9 otherwise. A pick with F5 writes the code
    // and checks it at once through policeCodeLeft, so it has the same effects as typing, birth
    // province and state included. The check's result is ignored here, so a refused pick stays in
    // the field with focus on it.
    auto code = [](const QString& column, const QString& caption, LookupKind lookup) {
        EditorField f =
            text(column, caption, column == QLatin1String("CodTipoDocumento") ? 5 : 9, true);
        f.lookupKind = lookup;
        f.searchesFromText = true;
        f.showsDescription = true;
        f.pickKeys = {Qt::Key_F5};
        f.picked = [column](RecordEditor& editor, const PickResult& picked) {
            editor.setValue(column, picked.value);
            policeCodeLeft(editor.run(), editor, column);
        };
        return f;
    };
    using namespace hotel::police;
    // The police file wants the surname and the first name apart; "Nome/Cognome"
    // above is one text in whatever order it was typed.
    QList<EditorField> fields{
        text(QStringLiteral("Cognome"), QStringLiteral("Cognome:"), 50, true),
        text(QStringLiteral("Nome"), QStringLiteral("Nome:"), 30, true),
        sex,
        code(kBirthTown, QStringLiteral("Comune di nascita:"), kMunicipalityLookup),
        text(kBirthProvince, QStringLiteral("Provincia di nascita:"), 2, true),
        code(kBirthState, QStringLiteral("Stato di nascita:"), kStateLookup),
        code(QStringLiteral("CodCittadinanza"), QStringLiteral("Cittadinanza (codice):"),
             kStateLookup),
        code(QStringLiteral("ComuneResidenza"), QStringLiteral("Comune di residenza:"),
             kMunicipalityLookup),
        code(QStringLiteral("StatoResidenza"), QStringLiteral("Stato di residenza:"), kStateLookup),
        code(kPoliceDocument, QStringLiteral("Tipo documento (codice):"), kDocumentTypeLookup),
        code(QStringLiteral("LuogoRilascio"), QStringLiteral("Luogo di rilascio:"), kPlaceLookup)};
    // Puts every field of the list in the police box.
    for (EditorField& f : fields) {
        f.group = kPolice;
    }
    return fields;
}

// The checks of a field once the pattern has completed its text.
bool guestFieldLeft(RunContext& run, RecordEditor& editor, const QString& column) {
    // Police columns get only the code check, not the checks below.
    if (policeCode(column) != PoliceCode::None) {
        return policeCodeLeft(run, editor, column);
    }
    if (is(column, kName) || is(column, kCity)) {
        editor.setValue(column, asKept(editor.value(column)));
    } else if (is(column, kTaxCode)) {
        const QString code = editor.value(column).trimmed().toUpper();
        editor.setValue(column, code);
        // Only personal-shaped codes have their check letter tested, and a non-empty result from
        // TaxCodeCheck refuses the code. Company and foreign codes pass as typed.
        if (personalTaxCode(code) && !input::TaxCodeCheck(code).isEmpty()) {
            return refuse(run, editor, QStringLiteral("Codice fiscale errato"), column);
        }
    } else if (is(column, kBorn)) {
        const QDate born = dayOf(editor, kBorn);
        // The limit is run.workingDate(), not the clock, so a birth date after the working date is
        // refused.
        if (born.isValid() && born > run.workingDate()) {
            return refuse(run, editor, QStringLiteral("Data di nascita successiva ad oggi"),
                          column);
        }
    } else if (is(column, kIssued)) {
        // The issue date must not follow the working date or come before the birth date; when
        // either date is blank that comparison is skipped.
        const QDate issued = dayOf(editor, kIssued);
        const QDate born = dayOf(editor, kBorn);
        if (issued.isValid() && issued > run.workingDate()) {
            return refuse(run, editor, QStringLiteral("Data rilascio successiva ad oggi"), column);
        }
        if (issued.isValid() && born.isValid() && issued < born) {
            return refuse(run, editor,
                          QStringLiteral("Data rilascio precedente alla data di nascita"), column);
        }
    } else if (is(column, kBand)) {
        // The placeholder "-Seleziona-" is in the list, so an unset band passes; only text outside
        // the list is refused.
        if (!bandChoices().contains(editor.value(column))) {
            return refuse(run, editor, QStringLiteral("Fascia prezzo non valida: A, B, C o D"),
                          column);
        }
    } else if (is(column, kDocumentKind)) {
        if (!documentKinds().contains(editor.value(column))) {
            return refuse(run, editor, QStringLiteral("Tipo documento non valido"), column);
        }
    }
    return true;
}

bool guestSaveChecks(RunContext& run, RecordEditor& editor) {
    // The trimmed name is written back before the required check, so a name of blanks counts as
    // empty.
    editor.setValue(kName, editor.value(kName).trimmed());
    if (editor.value(kName).isEmpty()) {
        input::ShowRequired(*run.dialogs);
        editor.requestFocus(kName);
        return false;
    }
    // Runs each field's check again in definition order, and the first failure stops the save with
    // focus on that field.
    for (const EditorField& f : editor.definition().fields) {
        if (!editor.fieldLeft(f.column)) {
            editor.requestFocus(f.column);
            return false;
        }
    }
    // A document is its kind (the old one or the portal's code) and its
    // number together.
    const bool kindChosen = documentKinds().indexOf(editor.value(kDocumentKind)) > 0 ||
                            !editor.value(kPoliceDocument).isEmpty();
    // Index above 0 skips the placeholder, and either the listed kind or the police code counts as
    // a chosen kind. A number with "-Seleziona-" and no police code is refused, and so is a kind
    // without a number.
    const bool numberGiven = !editor.value(kDocumentNumber).trimmed().isEmpty();
    if (numberGiven && !kindChosen) {
        return refuse(run, editor, QStringLiteral("Indicare il tipo del documento"), kDocumentKind);
    }
    if (kindChosen && !numberGiven) {
        return refuse(run, editor, QStringLiteral("Indicare il numero del documento"),
                      kDocumentNumber);
    }
    return true;
}

} // namespace

// Each entry's leading digit equals its index, so the position completeRow stores is also the
// digit shown.
const QStringList& documentKinds() {
    static const QStringList kinds{QStringLiteral("-Seleziona-"), QStringLiteral("1-Patente"),
                                   QStringLiteral("2-Carta Identità"),
                                   QStringLiteral("3-Passaporto"), QStringLiteral("4-Altro")};
    return kinds;
}

const QStringList& sexChoices() {
    static const QStringList sexes{QStringLiteral("-Seleziona-"), QStringLiteral("1 - Maschio"),
                                   QStringLiteral("2 - Femmina")};
    return sexes;
}

const QStringList& bandChoices() {
    static const QStringList bands{QStringLiteral("-Seleziona-"), QStringLiteral("A"),
                                   QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")};
    return bands;
}

// The rules keep a reference to run and the lastSaved pointer, so both must outlive any editor
// using this definition.
EditorDefinition guestRegistryScreen(RunContext& run, QVariant* lastSaved) {
    EditorDefinition definition;
    definition.title = QStringLiteral("Anagrafica Ospiti");
    definition.frameCaption = QStringLiteral("Dati clienti");
    definition.source = hotel::guestsSource();
    definition.codeCaption = QStringLiteral("Codice:");
    definition.deleteCaption = QStringLiteral("&Cancella");
    definition.grid = {{kName, QStringLiteral("Nominativo")}, {kCity, QStringLiteral("Città")}};

    EditorField nation = text(kNation, QStringLiteral("Nazione:"), 10, true);
    nation.lookupKind = LookupKind::Areas;
    nation.showsDescription = true;
    EditorField account{QStringLiteral("Codconto"), QStringLiteral("Codice Conto:"),
                        FieldKind::Account};
    account.maxLength = 8;
    account.picker = PickerKind::AccountSearch;
    account.accountKind = AccountSearchKind::Customers;
    // F5 or F6: the customers, to choose the company's account or make it.
    account.pickKeys = {Qt::Key_F5, Qt::Key_F6};
    // The town's search fills its province and postcode too.
    EditorField city = text(kCity, QStringLiteral("Citta:"), 40);
    city.picker = PickerKind::TownSearch;
    // The picked text is split into name, postcode and province; the province is upper-cased to
    // match its upper-case field.
    city.picked = [](RecordEditor& editor, const PickResult& picked) {
        const hotel::Town town = TownSearchScreen::split(picked.value);
        editor.setValue(kCity, asKept(town.name));
        editor.setValue(kProvince, town.province.toUpper());
        editor.setValue(kPostcode, town.postcode);
    };
    definition.fields = {
        text(kName, QStringLiteral("Nome/Cognome"), 70),
        text(QStringLiteral("Indirizzo"), QStringLiteral("Indirizzo:"), 60),
        text(kPostcode, QStringLiteral("Cap:"), 5),
        city,
        text(kProvince, QStringLiteral("Provincia:"), 2, true),
        nation,
        text(QStringLiteral("Natoa"), QStringLiteral("Nato a:"), 40),
        date(kBorn, QStringLiteral("Data di nascita:")),
        text(QStringLiteral("Cittadinanza"), QStringLiteral("Cittadinanza:"), 30),
        text(kTaxCode, QStringLiteral("Codice Fiscale:"), 16, true),
        text(QStringLiteral("PartitaIva"), QStringLiteral("Partita Iva:"), 11, true),
        account,
        text(QStringLiteral("RiferimentoDitta"), QStringLiteral("Riferimento Ditta:"), 60),
        choice(kBand, QStringLiteral("Fascia Prezzo:"), bandChoices()),
        text(QStringLiteral("Telefono"), QStringLiteral("Telefono:"), 30),
        text(QStringLiteral("Cellulare1"), QStringLiteral("Cellulare 1:"), 30),
        text(QStringLiteral("Cellulare2"), QStringLiteral("Cellulare 2:"), 30),
        text(QStringLiteral("Email"), QStringLiteral("E-Mail:"), 60),
        text(QStringLiteral("data arrivo"), QStringLiteral("Data Arrivo:"), 30),
        text(QStringLiteral("data partenza"), QStringLiteral("Data Partenza:"), 30),
        text(QStringLiteral("Note1"), QStringLiteral("Note:"), 255),
        text(QStringLiteral("Note2"), QStringLiteral("Note 2:"), 255)};

    definition.groups << EditorGroup{kDocument, QStringLiteral("Documento"), {}, {}}
                      << EditorGroup{kFamily, QStringLiteral("Familiari"), {}, {}, true}
                      << EditorGroup{kPolice, QStringLiteral("Dati Alloggiati"), {}, {}};
    // Each field is a copy, so its group can be set before it is appended.
    for (EditorField f :
         {choice(kDocumentKind, QStringLiteral("Tipo Documento:"), documentKinds()),
          text(kDocumentNumber, QStringLiteral("Numero Documento:"), 30, true),
          date(kIssued, QStringLiteral("Data Rilascio:")),
          text(QStringLiteral("Rilasciatada"), QStringLiteral("Rilasciato da:"), 40)}) {
        f.group = kDocument;
        definition.fields << f;
    }
    // Four family fields, Familiari1 to Familiari4, all in the family box.
    for (int n = 1; n <= 4; ++n) {
        EditorField member =
            text(QStringLiteral("Familiari%1").arg(n), QStringLiteral("Familiare %1:").arg(n), 60);
        member.group = kFamily;
        definition.fields << member;
    }
    definition.fields << policeFields();

    // A new record starts with an empty name and focus on it.
    definition.rules.added = [](RecordEditor& editor) {
        editor.setValue(kName, QString());
        editor.requestFocus(kName);
    };
    definition.rules.fieldLeft = [&run](RecordEditor& editor, const QString& column) {
        return guestFieldLeft(run, editor, column);
    };
    definition.rules.saveChecks = [&run](RecordEditor& editor) {
        return guestSaveChecks(run, editor);
    };
    // An entry not in the list gives indexOf -1, which std::max turns into "0", the same as the
    // placeholder. For example, "3-Passaporto" is stored as "3".
    definition.rules.completeRow = [](RecordEditor& editor, QVariantMap& row) {
        // The kind is kept as the digit of its entry, in a text column.
        row.insert(kDocumentKind,
                   QString::number(std::max(
                       0, static_cast<int>(documentKinds().indexOf(editor.value(kDocumentKind))))));
    };
    if (lastSaved != nullptr) {
        // Each save overwrites *lastSaved, so it holds the key of the guest saved last.
        definition.rules.afterSave = [lastSaved](RecordEditor&, const QVariant& key, bool) {
            *lastSaved = key;
        };
    }
    // The nation is described through the areas; every other column goes to policeDescription.
    definition.rules.describe = [&run](RecordEditor& editor, const QString& column) {
        return is(column, kNation) ? hotel::areaDescription(*run.db, editor.value(column))
                                   : policeDescription(*run.db, column, editor.value(column));
    };
    // Opens the guest search and returns the chosen id; a cancelled search or an id that is not
    // positive gives an empty QVariant.
    definition.rules.find = [&run](RecordEditor&) -> QVariant {
        const ScreenResult result = run.dialogs->openScreen(GuestSearchRequest{});
        const int id = result.values.value(QStringLiteral("id")).toInt();
        return result.accepted && id > 0 ? QVariant(id) : QVariant();
    };
    return definition;
}

} // namespace velmora
