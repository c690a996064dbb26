#include "dishes/dish_category_screen.h"

#include "frame/database.h"
#include "frame/dialogs.h"
#include "frame/run_context.h"

namespace velmora {

EditorSpec dishCategoryScreen(RunContext& run) {
    EditorSpec spec;
    spec.title = QStringLiteral("Categorie Piatti");
    spec.table = QStringLiteral("risto_categ");
    spec.codeColumn = QStringLiteral("codice");
    spec.codeCaption = QStringLiteral("Codice :");
    spec.codeMaxLength = 6;
    spec.frameCaption = QStringLiteral("Categorie merceologiche");
    EditorField description{QStringLiteral("descrizione"), QStringLiteral("Descrizione  :")};
    description.maxLength = 50;
    EditorField macro{QStringLiteral("siglass"), QStringLiteral("Macrocategoria:")};
    macro.maxLength = 10;
    macro.lookupKind = 67;
    EditorField terminal{QStringLiteral("Settore1"), QStringLiteral("Invia a terminale"),
                         FieldKind::YesNo};
    spec.fields = {description, macro, terminal};
    spec.listSql = QStringLiteral("SELECT * FROM risto_categ ORDER BY descrizione");
    spec.grid = {{QStringLiteral("codice"), QStringLiteral("Codice")},
                 {QStringLiteral("descrizione"), QStringLiteral("Descrizione")},
                 {QStringLiteral("Settore1"), QStringLiteral("Terminale")}};
    spec.lookupKind = 70;
    spec.changeLog = true;

    // A macro-category must be a code of the "MAC" group; anything else empties the field.
    spec.rules.fieldLeft = [&run](RecordEditor& editor, const QString& column) {
        if (column.compare(QLatin1String("siglass"), Qt::CaseInsensitive) == 0) {
            const QString typed = editor.value(column).trimmed();
            editor.setValue(column, typed.isEmpty()
                                        ? QString()
                                        : run.db->selectValue(
                                              QStringLiteral("SELECT codice FROM multicodici WHERE "
                                                             "gruppo = 'MAC' AND codice = ?"),
                                              {typed}));
        }
        return true;
    };
    spec.rules.refuseDelete = [&run](RecordEditor& editor) {
        const QString used = run.db->selectValue(
            QStringLiteral("SELECT count(codart) FROM articoli WHERE catmerce = ?"),
            {editor.code()});
        if (used.toInt() > 0) {
            run.dialogs->tell(
                QStringLiteral(
                    "IMPOSSIBILE ELIMINARE CI SONO ARTICOLI ASSOCIATI A QUESTA CATEGORIA"),
                QStringLiteral("ATTENZIONE!"));
            return true;
        }
        return false;
    };
    return spec;
}

} // namespace velmora
