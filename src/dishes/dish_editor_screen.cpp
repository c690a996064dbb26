/*
 * Builds the "Anagrafica Piatti" editor: the restaurant's dishes with description, codes, ten list
 * prices, per-list discounts and a loyalty offer. It also supplies the callbacks the generic
 * record editor runs when a dish is added, when the code or a field is left, and when a row is
 * saved, completed or deleted. dishEditorScreen assembles the definition in a fixed order: fields,
 * discount group, loyalty fields, rules, then commands. A save passes saveChecks, which stops at
 * the first failure with a message and the focus on that field; completeRow then stamps the type,
 * unit and change date. Every callback captures the run context by reference, so it must outlive
 * the definition.
 */
#include "dishes/dish_editor_screen.h"

#include "dishes/article_store.h"
#include "frame/database.h"
#include "frame/dialogs.h"
#include "frame/paths.h"
#include "frame/report/print_report.h"
#include "frame/run_context.h"

#include <QFileInfo>

namespace velmora {

namespace {

const QString kTitle = QStringLiteral("Attenzione!");
// The number of price lists behind the SCONTOA/SCONTOB discount columns.
constexpr int kPriceLists = 10;
// The dish types: a dish of the restaurant is article kind 99.
const QString kRestaurantDish = QStringLiteral("99 Piatto del ristorante");

// A plain text field limited to size characters. The caption is read as UTF-8 so accented captions
// such as "Unità di misura:" keep their letters.
EditorField text(const char* column, const char* caption, int size) {
    EditorField f{QLatin1String(column), QString::fromUtf8(caption)};
    f.maxLength = size;
    return f;
}

// A decimal field ranged from 0 to 9999999, used for the list prices and the loyalty price.
EditorField price(const QString& column, const QString& caption) {
    EditorField f{column, caption, FieldKind::Decimal};
    f.ranged = true;
    f.minimum = Decimal(0);
    f.maximum = Decimal(9999999);
    return f;
}

// Tells a refusal and asks for the focus on the field.
bool refuse(RunContext& run, RecordEditor& editor, const QString& message, const QString& column) {
    run.dialogs->tell(message, kTitle, MessageIcon::Information);
    editor.requestFocus(column);
    return false;
}

// The discount fields: the general one, then the first and second discount of
// each price list.
QStringList discountColumns() {
    // Gives 21 names: SCONTO, then SCONTOA1 to SCONTOA10, then SCONTOB1 to SCONTOB10. addDiscounts
    // relies on SCONTO coming first, on the step letter at index 6, and on the list number from
    // index 7.
    QStringList columns{QStringLiteral("SCONTO")};
    for (const char* step : {"A", "B"}) {
        for (int list = 1; list <= kPriceLists; ++list) {
            columns << QStringLiteral("SCONTO%1%2").arg(QLatin1String(step)).arg(list);
        }
    }
    return columns;
}

// A discount is a percentage from 0 to 100, and a price list's second
// discount needs its first. The first failing discount, or "".
QString invalidDiscount(const RecordEditor& editor) {
    auto percent = [&](const QString& column) {
        return field_values::fromText(*editor.field(column), editor.value(column));
    };
    // A value fromText does not give counts as out of range, so text that fromText cannot turn
    // into a value fails like a number above 100.
    auto outOfRange = [](const std::optional<QVariant>& value) {
        return !value || value->value<Decimal>() < Decimal(0) ||
               value->value<Decimal>() > Decimal(100);
    };
    // The general discount is reported before any list discount.
    if (outOfRange(percent(QStringLiteral("SCONTO")))) {
        return QStringLiteral("SCONTO");
    }
    for (int list = 1; list <= kPriceLists; ++list) {
        const QString firstColumn = QStringLiteral("SCONTOA%1").arg(list);
        const QString secondColumn = QStringLiteral("SCONTOB%1").arg(list);
        const auto first = percent(firstColumn);
        const auto second = percent(secondColumn);
        if (outOfRange(first)) {
            return firstColumn;
        }
        // first is known to hold a value here because outOfRange(first) was false. With SCONTOA3 =
        // 0 and SCONTOB3 = 5, SCONTOB3 fails; with SCONTOA3 = 10 and SCONTOB3 = 0, both pass.
        if (outOfRange(second) ||
            (first->value<Decimal>().isZero() && !second->value<Decimal>().isZero())) {
            return secondColumn;
        }
    }
    // Empty: every discount is valid.
    return {};
}

bool saveChecks(RunContext& run, RecordEditor& editor) {
    // The code is trimmed, upper-cased and written back before any check, so " ab1 " is both
    // checked and saved as "AB1".
    const QString code = editor.code().trimmed().toUpper();
    editor.setCode(code);
    const bool added = editor.state() == RecordEditor::State::Adding;
    // An existing dish whose code is unchanged apart from case skips the duplicate checks, which
    // would otherwise find the dish itself.
    const bool newCode =
        added || code.compare(editor.storedValue(QStringLiteral("CODART")).toString(),
                              Qt::CaseInsensitive) != 0;
    // An empty code skips this check and is refused further down with its own message.
    if (!code.isEmpty() && newCode &&
        (editor.codeTaken(code) || articles::isSupplierCode(*run.db, code))) {
        return refuse(run, editor,
                      QStringLiteral("Codice già esistente o esistente come articolo fornitore"),
                      QStringLiteral("CODART"));
    }
    // Required fields in the order they are reported; the first blank one is refused and takes the
    // focus.
    const struct {
        const char* column;
        const char* message;
    } required[] = {{"DESART", "Impossibile registrare manca descrizione "},
                    {"ALIVA", "Impossibile registrare manca codice IVA "},
                    {"UNMIS", "Impossibile registrare manca unita di misura "},
                    {"CATMERCE", "Impossibile registrare manca categoria merceologica "}};
    for (const auto& r : required) {
        if (editor.value(QLatin1String(r.column)).trimmed().isEmpty()) {
            return refuse(run, editor, QLatin1String(r.message), QLatin1String(r.column));
        }
    }
    const QString barcode = editor.value(QStringLiteral("CODEAN")).trimmed();
    // The dish's own code is passed as the exception, so an existing dish keeping its barcode is
    // not a clash.
    if (!barcode.isEmpty() && articles::barcodeTaken(*run.db, barcode, code)) {
        return refuse(run, editor,
                      QStringLiteral("Codica a barre già assegnato per un altro articolo"),
                      QStringLiteral("CODEAN"));
    }
    if (code.isEmpty()) {
        return refuse(run, editor, QStringLiteral("Codice articolo non indicato"),
                      QStringLiteral("CODART"));
    }
    const QString badDiscount = invalidDiscount(editor);
    if (!badDiscount.isEmpty()) {
        return refuse(run, editor, QStringLiteral("Sconto non valido"), badDiscount);
    }
    // The leave rules of both dates run before the values are read below. Their results are
    // ignored here, and the final loop over all fields runs them again.
    for (const QString& column : {QStringLiteral("OFFERTAINIZIO"), QStringLiteral("OFFERTAFINE")}) {
        editor.fieldLeft(column);
    }
    // Only an active offer needs a nonzero price and a period. OFFERTATIPO shows "F" as its true
    // value (see loyaltyFields).
    if (editor.checked(QStringLiteral("OFFERTATIPO"))) {
        const auto offer = Decimal::parse(editor.value(QStringLiteral("OFFERTAPREZZO")));
        if (!offer || offer->isZero()) {
            return refuse(run, editor, QStringLiteral("Prezzo Fidelity non indicato"),
                          QStringLiteral("OFFERTAPREZZO"));
        }
        const QString from = editor.value(QStringLiteral("OFFERTAINIZIO"));
        const QString to = editor.value(QStringLiteral("OFFERTAFINE"));
        if (from.isEmpty() || to.isEmpty()) {
            return refuse(run, editor, QStringLiteral("Periodo Validità non Fidelity non indicato"),
                          QStringLiteral("OFFERTAINIZIO"));
        }
        const QString format = QStringLiteral("dd/MM/yyyy");
        // Both texts are parsed as day/month/year. A start later than the end is refused, while
        // the same day for both passes.
        if (QDate::fromString(from, format) > QDate::fromString(to, format)) {
            return refuse(run, editor, QStringLiteral("Periodo Validità non Fidelity non valido"),
                          QStringLiteral("OFFERTAINIZIO"));
        }
    }
    // The choice also offers an empty entry, which is refused here even though completeRow always
    // writes type 99.
    if (editor.value(QStringLiteral("TIPOART")).trimmed().isEmpty()) {
        return refuse(run, editor, QStringLiteral("Non indicato il tipo di piatto"),
                      QStringLiteral("TIPOART"));
    }
    // Every other field obeys its own rules (numbers, ranges, upper case).
    for (const EditorField& f : editor.definition().fields) {
        // A failing field takes the focus and stops the save. No message is shown from here.
        if (!editor.fieldLeft(f.column)) {
            editor.requestFocus(f.column);
            return false;
        }
    }
    return true;
}

} // namespace

// The folder used as the picture field's fileDir.
QString dishPictureDir(const RunContext& run) {
    return paths::join(run.InstallDir, QStringLiteral("immagini/"));
}

namespace {

// Description, codes, prices and the dish's own data, in the window's order.
QList<EditorField> dishFields(const RunContext& run) {
    EditorField vat = text("ALIVA", "Codice IVA:", 4);
    vat.lookupKind = LookupKind::VatCodes;
    EditorField category = text("CATMERCE", "Categoria:", 6);
    category.lookupKind = articles::kCategoryLookup;
    category.showsDescription = true;
    // The two group fields are described through the code table groups GM1 and GM2 in
    // rules.describe.
    EditorField group = text("GM", "Gruppo:", 10);
    group.lookupKind = LookupKind::CategoriesGroup1;
    group.showsDescription = true;
    EditorField group2 = text("GM2", "Gruppo 2:", 10);
    group2.lookupKind = LookupKind::CategoriesGroup2;
    group2.showsDescription = true;
    EditorField kind{QStringLiteral("TIPOART"), QStringLiteral("Tipo piatto:"), FieldKind::Choice};
    // Two choices: blank and the restaurant dish, whose text begins with the two digits "99" that
    // match storeLength.
    kind.choices = {QString(), kRestaurantDish};
    kind.storeLength = 2;
    EditorField picture{QStringLiteral("CODICEFOTO"), QStringLiteral("Immagine:"), FieldKind::File};
    // Not upper-cased, so the picture file name keeps its case.
    picture.upperCase = false;
    picture.fileDir = dishPictureDir(run);
    picture.fileFilter = QStringLiteral("Immagini (*.jpg)");
    // This order is the window's order. PREZZO2 is captioned as the half portion rather than as
    // list 2.
    QList<EditorField> fields = {
        text("DESART", "Descrizione:", 60),
        text("CODEAN", "Barcode:", 20),
        vat,
        text("UNMIS", "Unità di misura:", 2),
        category,
        price(QStringLiteral("PREZZO1"), QStringLiteral("Listino 1 :")),
        price(QStringLiteral("PREZZO2"), QStringLiteral("Mezza Porzione:"))};
    // Lists 3 to 10 get the plain "Listino n :" caption.
    for (int list = 3; list <= 10; ++list) {
        fields << price(QStringLiteral("PREZZO%1").arg(list),
                        QStringLiteral("Listino %1 :").arg(list));
    }
    fields << EditorField{QStringLiteral("CHKVENDITAAPESO"), QStringLiteral("Vendita a peso"),
                          FieldKind::YesNo}
           << EditorField{QStringLiteral("FLG_ATTIVOWEB"),
                          QStringLiteral("Attivo su su menù terminale:"), FieldKind::YesNo}
           << text("RAGSTA", "Descrizi.Agg.:", 60) << text("NOTE", "Note:", 255) << group << group2
           << text("MARCA", "Marca:", 30) << picture << kind;
    return fields;
}

// The general discount, then the price lists' discounts: a block of two rows
// by ten lists.
void addDiscounts(EditorDefinition& definition) {
    // The general discount has no range of its own; invalidDiscount holds it to 0..100 at save.
    EditorField general{QStringLiteral("SCONTO"), QStringLiteral("Sconto:"), FieldKind::Decimal};
    definition.fields << general;
    // One group, "sconti", with two row captions; the ten column captions "1" to "10" are appended
    // just below.
    definition.groups << EditorGroup{QStringLiteral("sconti"),
                                     QStringLiteral("Sconti per listino (%)"),
                                     {QStringLiteral("1° sconto"), QStringLiteral("2° sconto")},
                                     {}};
    for (int list = 1; list <= kPriceLists; ++list) {
        definition.groups.last().columnCaptions << QString::number(list);
    }
    // mid(1) skips SCONTO. For SCONTOB7 the caption is "Sconto 2 listino 7": index 6 gives the
    // step, and the text from index 7 gives the list.
    for (const QString& column : discountColumns().mid(1)) {
        EditorField discount{column,
                             QStringLiteral("Sconto %1 listino %2")
                                 .arg(column.at(6) == QLatin1Char('A') ? 1 : 2)
                                 .arg(column.mid(7)),
                             FieldKind::Decimal};
        discount.group = QStringLiteral("sconti");
        definition.fields << discount;
    }
}

// The loyalty price: read-only for operators who may not change prices.
QList<EditorField> loyaltyFields(const RunContext& run) {
    const bool locked = run.operatorValues.NONVEDIVARIAPREZZI;
    EditorField offer = price(QStringLiteral("OFFERTAPREZZO"), QStringLiteral("Prezzo Fidelity:"));
    EditorField active{QStringLiteral("OFFERTATIPO"), QStringLiteral("Attiva"), FieldKind::YesNo};
    active.trueText = QStringLiteral("F");
    EditorField from{QStringLiteral("OFFERTAINIZIO"), QStringLiteral("Validità dal:"),
                     FieldKind::Date};
    EditorField to{QStringLiteral("OFFERTAFINE"), QStringLiteral("al:"), FieldKind::Date};
    QList<EditorField> fields;
    // Set through pointers so each local field gets the flag before it is copied into the list.
    for (EditorField* f : {&offer, &active, &from, &to}) {
        f->readOnly = locked;
        fields << *f;
    }
    return fields;
}

// A new dish's defaults, and the code that must be free among the dishes and
// the suppliers' codes.
void addCodeRules(EditorRules& rules, RunContext& run) {
    // A new dish gets the next free code after "0" with the configured number of digits. With 4
    // digits, 00008 follows 00007. The VAT code and unit default to the first 4 and 2 characters
    // of two parameters, matching those fields' lengths.
    rules.added = [&run](RecordEditor& editor) {
        editor.setCode(
            articles::nextCode(*run.db, QStringLiteral("0"), run.parameters.PARCifreCodart));
        editor.setValue(QStringLiteral("ALIVA"), run.parameters.PARDescrizione1.left(4).trimmed());
        editor.setValue(QStringLiteral("UNMIS"), run.parameters.PARDescrizione2.left(2).trimmed());
        editor.setValue(QStringLiteral("DESART"), QString());
        editor.setValue(QStringLiteral("TIPOART"), kRestaurantDish);
        editor.requestFocus(QStringLiteral("CODART"));
    };
    rules.codeLeft = [&run](RecordEditor& editor) {
        const QString code = editor.code();
        // Only a code that differs from the stored one, ignoring case, is checked.
        const bool changed = code.compare(editor.storedValue(QStringLiteral("CODART")).toString(),
                                          Qt::CaseInsensitive) != 0;
        if (changed && editor.codeTaken(code)) {
            run.dialogs->tell(QStringLiteral("Codice indicato già esistente"), kTitle);
            // While adding, a taken code drops the new record through cancelChange; while editing,
            // only false is returned.
            if (editor.state() == RecordEditor::State::Adding) {
                editor.cancelChange();
            }
            return false;
        }
        // A supplier's code keeps the record and puts the focus back on the code.
        if (changed && articles::isSupplierCode(*run.db, code)) {
            run.dialogs->tell(QStringLiteral("Questo codice è già utilizzato come codice nei "
                                             "multicodici o codici dei fornitori"),
                              kTitle);
            editor.requestFocus(QStringLiteral("CODART"));
            return false;
        }
        return true;
    };
}

// What the fields show and do while the dish is edited, and the row as it is
// written.
void addEditingRules(EditorRules& rules, RunContext& run) {
    rules.fieldLeft = [](RecordEditor& editor, const QString& column) {
        // Checking the weight box sets UNMIS to "FO"; unchecking it leaves UNMIS as it is.
        if (column.compare(QLatin1String("CHKVENDITAAPESO"), Qt::CaseInsensitive) == 0 &&
            editor.checked(column)) {
            editor.setValue(QStringLiteral("UNMIS"), QStringLiteral("FO"));
        }
        return true;
    };
    // A blank code has no description. CATMERCE reads the dish categories; GM2 reads code table
    // group GM2, and every other described column reads group GM1.
    rules.describe = [&run](RecordEditor& editor, const QString& column) {
        const QString code = editor.value(column).trimmed();
        if (code.isEmpty()) {
            return QString();
        }
        if (column.compare(QLatin1String("CATMERCE"), Qt::CaseInsensitive) == 0) {
            return articles::categoryDescription(*run.db, code);
        }
        const bool second = column.compare(QLatin1String("GM2"), Qt::CaseInsensitive) == 0;
        return articles::groupCodeDescription(
            *run.db, second ? QStringLiteral("GM2") : QStringLiteral("GM1"), code);
    };
    rules.saveChecks = [&run](RecordEditor& editor) { return saveChecks(run, editor); };
    // TIPOART is written as 99 whatever the choice shows. UNMIS is forced to "FO" again here, so a
    // weight sale is stored that way even if the field rule did not run.
    rules.completeRow = [&run](RecordEditor& editor, QVariantMap& row) {
        row.insert(QStringLiteral("TIPOART"), 99);
        if (editor.checked(QStringLiteral("CHKVENDITAAPESO"))) {
            row.insert(QStringLiteral("UNMIS"), QStringLiteral("FO"));
        }
        // DATAINSVAR takes the working date for a new dish or when list price 1 differs from the
        // stored one, for example stored 12.50 and typed 13.00. Typed text that does not parse
        // counts as a default Decimal.
        const Decimal shown = Decimal::fromVariant(editor.storedValue(QStringLiteral("PREZZO1")));
        const Decimal typed =
            Decimal::parse(editor.value(QStringLiteral("PREZZO1"))).value_or(Decimal());
        if (editor.state() == RecordEditor::State::Adding || shown != typed) {
            row.insert(QStringLiteral("DATAINSVAR"), run.db->dialect().date(run.workingDate()));
        }
    };
}

// A dish named by the restaurant's settings or sold this year stays; a
// deleted one takes its dependent rows with it.
void addDeleteRules(EditorRules& rules, RunContext& run) {
    rules.refuseDelete = [&run](RecordEditor& editor) {
        const QString code = editor.code();
        // Settings are checked before bills, so a dish in both cases shows the settings message.
        if (articles::namedByRestaurantSetting(*run.db, code)) {
            run.dialogs->tell(QStringLiteral("Non puoi cancellare il codice è collegato nella "
                                             "configurazione "),
                              kTitle);
            return true;
        }
        if (articles::soldOnBills(*run.db, code)) {
            run.dialogs->tell(QStringLiteral("L'articolo è stato movimentato nell' anno. Non è "
                                             "possibile eliminarlo !!!"),
                              QStringLiteral("Attenzione!!!"));
            return true;
        }
        return false;
    };
    rules.deleted = [&run](RecordEditor&, const StoredRow& row) {
        // The code is read from the deleted row rather than from the editor.
        articles::removeDependents(*run.db, row.value(QStringLiteral("CODART")).toString());
    };
}

QList<EditorCommand> dishCommands(RunContext& run) {
    QList<EditorCommand> commands;
    // The shelf label of the dish, when the installation has its layout.
    commands << EditorCommand{QStringLiteral("Frontalino"),
                              [&run](RecordEditor& editor) {
                                  // Without a code there is nothing to select, so nothing prints.
                                  if (editor.code().isEmpty()) {
                                      return;
                                  }
                                  // Prints frontalini.rpt for the ARTICOLI row whose codart is the
                                  // current code, reading the database at DatabasePath.
                                  ReportRequest request =
                                      layoutRequest(run, QStringLiteral("frontalini.rpt"));
                                  request.selection = {{QStringLiteral("ARTICOLI"),
                                                        QStringLiteral("codart"), editor.code()}};
                                  request.dataFile = run.DatabasePath;
                                  printReport(run, request);
                              },
                              [&run](const RecordEditor& editor) {
                                  // The second callback decides whether the command can run: the
                                  // layout file must exist and a row must be shown.
                                  return labelsAvailable(run) && editor.currentRow() != nullptr;
                              }};
    // The price list of the dishes, by category and groups.
    commands << EditorCommand{QStringLiteral("Listino piatti"),
                              [&run](RecordEditor&) { run.dialogs->openScreen(DishListRequest{}); },
                              {}};
    return commands;
}

} // namespace

EditorDefinition dishEditorScreen(RunContext& run) {
    EditorDefinition definition;
    definition.title = QStringLiteral("Anagrafica Piatti");
    definition.source = articles::dishEditorSource();
    definition.codeCaption = QStringLiteral("Codice:");
    definition.codeMaxLength = 20;
    // Find uses the dish search picker rather than a plain code list.
    definition.findPicker = PickerKind::DishSearch;
    definition.changeLog = true;
    definition.grid = {{QStringLiteral("CODART"), QStringLiteral("Codice")},
                       {QStringLiteral("DESART"), QStringLiteral("Descrizione")}};
    // The save's final loop walks definition.fields in this order, so the first failing field here
    // is the one that gets the focus.
    definition.fields = dishFields(run);
    addDiscounts(definition);
    definition.fields << loyaltyFields(run);
    addCodeRules(definition.rules, run);
    addEditingRules(definition.rules, run);
    addDeleteRules(definition.rules, run);
    definition.commands = dishCommands(run);
    return definition;
}

// Shows the first dish whose code starts with the trimmed text or whose barcode equals it, and
// returns its row index. Returns -1 when the text is blank, nothing matches, or showKey cannot
// show the dish.
int jumpTo(RecordEditor& editor, const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty()) {
        return -1;
    }
    const auto code = articles::firstDishMatching(*editor.run().db, text);
    if (!code || !editor.showKey(*code)) {
        return -1;
    }
    return editor.currentIndex();
}

bool labelsAvailable(const RunContext& run) {
    // The frontalini.rpt layout file exists for this installation.
    return QFileInfo::exists(layouts::file(run, QStringLiteral("frontalini.rpt")));
}

} // namespace velmora
