/*
 * Lists the rows of one code table, chosen by LookupKind, and hands back the row the operator
 * picks. fill() settles the title first and refuses unknown kinds, and any AnyTable table that
 * LookupStore cannot list by id. It then reads the rows into rows_ and builds the display lines in
 * the same order. Because of this, choiceAt can index rows_ with the line's row number.
 * listCleared empties rows_ whenever the picker's list is cleared, which keeps the two in step.
 */
#include "shared_windows/code_lookup_screen.h"

#include "frame/lookup_store.h"
#include "frame/run_context.h"
#include "shared_windows/picker_text.h"

namespace velmora {

namespace {

// How much of a description is handed back.
constexpr int kDescriptionLength = 25;

} // namespace

CodeLookupScreen::CodeLookupScreen(RunContext& run, LookupKind kind, QString argument,
                                   QString callerTitle)
    : PickerModel(run), kind_(kind), argument_(std::move(argument)),
      callerTitle_(std::move(callerTitle)), title_(defaultTitle()) {}

// An empty result is the signal fill() uses to reject a kind. AnyTable is never empty, because it
// falls back to defaultTitle() when no caller title was given.
QString CodeLookupScreen::titleOf(LookupKind kind) const {
    using enum LookupKind;
    switch (kind) {
    case VatCodes:
        return QStringLiteral("Codici IVA");
    case PaymentTerms:
        return QStringLiteral("Pagamenti");
    case GoodsCategories:
        return QStringLiteral("Categorie merceologiche");
    case PaymentTypes:
        return QStringLiteral("Tipi pagamenti");
    case Operators:
        return QStringLiteral("Operatori");
    case CustomerDestinations:
        return QStringLiteral("Destinazioni cliente");
    case Models:
        return QStringLiteral("Modelli");
    case DepartmentCategories:
        return QStringLiteral("Categorie merc. reparto: ") + argument_;
    case MacroCategories:
        return QStringLiteral("MACRO CATEGORIE");
    case CategoriesGroup1:
        return QStringLiteral("CATEG.GR1");
    case CategoriesGroup2:
        return QStringLiteral("CATEG.GR2");
    case Areas:
        return QStringLiteral("Aree geografiche");
    case AnyTable:
        return callerTitle_.isEmpty() ? defaultTitle() : callerTitle_;
    case None:
        return {};
    }
    // Kinds without a fixed title are looked up among the registered code tables. The argument is
    // appended to the title only when the table takes one.
    if (const auto table = registeredCodeTable(kind)) {
        return table->takesArgument ? table->title + argument_ : table->title;
    }
    return {};
}

bool CodeLookupScreen::fill() {
    rows_.clear();
    setLines({});
    const QString title = titleOf(kind_);
    if (title.isEmpty()) {
        run_.dialogs->tell(QStringLiteral("Tipo di ricerca non previsto: ") +
                               QString::number(static_cast<int>(kind_)),
                           QStringLiteral("Attenzione"), MessageIcon::Information);
        return false;
    }
    // AnyTable names its table through argument_. It is refused unless LookupStore can list that
    // table by id.
    if (kind_ == LookupKind::AnyTable && !LookupStore::listableById(argument_)) {
        run_.dialogs->tell(QStringLiteral("Tabella non prevista per la ricerca: ") + argument_,
                           QStringLiteral("Attenzione"), MessageIcon::Information);
        return false;
    }
    title_ = title;
    // A failed read gives an empty list, yet fill() still returns true with the title set.
    rows_ = LookupStore(*run_.db).codeTable(kind_, argument_).value_or(QList<CodeRow>());
    QStringList lines;
    for (const CodeRow& row : rows_) {
        if (kind_ == LookupKind::AnyTable) {
            // The id is zero-padded to five digits, so id 42 appears as "… 00042".
            lines << row.description + QLatin1Char(' ') +
                         QStringLiteral("%1").arg(row.id, 5, 10, QLatin1Char('0'));
        } else {
            lines << row.code + QLatin1Char('\t') + row.description;
        }
    }
    // The first line is selected, as in the account search.
    setLines(std::move(lines));
    return true;
}

PickerModel::Choice CodeLookupScreen::choiceAt(int row) const {
    const CodeRow& chosen = rows_.at(row);
    if (kind_ == LookupKind::AnyTable) {
        // AnyTable hands back the numeric id as the value and an empty description.
        return {chosen.id, QString()};
    }
    // The code loses its leading spaces. The description is cut to 25 characters and then loses
    // its trailing spaces.
    return {leftTrimmed(chosen.code), rightTrimmed(chosen.description.left(kDescriptionLength))};
}

} // namespace velmora
