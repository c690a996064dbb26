/*
 * Describes the "Categorie Piatti" editor as data for the generic record editor: its rows, a code
 * of up to 6 characters, three fields, the grid and two callbacks. Leaving the macro-category
 * field replaces the text with what articles::macroCategory returns. A delete is refused while
 * articles of the category exist. Both callbacks capture the run context by reference, so it must
 * outlive the returned definition.
 */
#include "dishes/dish_category_screen.h"

#include "dishes/article_store.h"
#include "frame/dialogs.h"
#include "frame/run_context.h"

namespace velmora {

EditorDefinition dishCategoryScreen(RunContext& run) {
    EditorDefinition definition;
    definition.title = QStringLiteral("Categorie Piatti");
    definition.source = articles::dishCategorySource();
    definition.codeCaption = QStringLiteral("Codice :");
    // Six characters, the same length the dish editor allows for its CATMERCE field.
    definition.codeMaxLength = 6;
    definition.frameCaption = QStringLiteral("Categorie merceologiche");
    EditorField description{QStringLiteral("descrizione"), QStringLiteral("Descrizione  :")};
    description.maxLength = 50;
    EditorField macro{QStringLiteral("siglass"), QStringLiteral("Macrocategoria:")};
    macro.maxLength = 10;
    macro.lookupKind = LookupKind::MacroCategories;
    EditorField terminal{QStringLiteral("Settore1"), QStringLiteral("Invia a terminale"),
                         FieldKind::YesNo};
    definition.fields = {description, macro, terminal};
    definition.grid = {{QStringLiteral("codice"), QStringLiteral("Codice")},
                       {QStringLiteral("descrizione"), QStringLiteral("Descrizione")},
                       {QStringLiteral("Settore1"), QStringLiteral("Terminale")}};
    // The same lookup kind the dish editor gives its CATMERCE field.
    definition.lookupKind = articles::kCategoryLookup;
    definition.changeLog = true;

    // A macro-category must be a code of the "MAC" group; anything else empties the field.
    definition.rules.fieldLeft = [&run](RecordEditor& editor, const QString& column) {
        if (column.compare(QLatin1String("siglass"), Qt::CaseInsensitive) == 0) {
            // A blank entry stays blank with no query. A code that is not a macro-category comes
            // back as "", which empties the field.
            const QString typed = editor.value(column).trimmed();
            editor.setValue(column,
                            typed.isEmpty() ? QString() : articles::macroCategory(*run.db, typed));
        }
        return true;
    };
    definition.rules.refuseDelete = [&run](RecordEditor& editor) {
        if (articles::categoryInUse(*run.db, editor.code())) {
            run.dialogs->tell(
                QStringLiteral(
                    "IMPOSSIBILE ELIMINARE CI SONO ARTICOLI ASSOCIATI A QUESTA CATEGORIA"),
                QStringLiteral("ATTENZIONE!"));
            // Returning true refuses the delete, and returning false lets it go ahead.
            return true;
        }
        return false;
    };
    return definition;
}

} // namespace velmora
