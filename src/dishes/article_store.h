#pragma once

#include "frame/decimal.h"
#include "frame/lookup_kinds.h"
#include "shared_windows/record_store.h"

#include <QString>
#include <QVariantMap>
#include <optional>

namespace velmora {

class Database;

// One article as other screens read it (the bill, the charges, the documents).
struct ArticleValues {
    QString Codart;
    QString Codean;
    QString Desart;
    QString Unmis;
    QString ALIVA;
    QString CATMERCE;
    Decimal prezzo[10];
    bool soldByWeight = false;
    // Every column copied, by its lower-case name.
    QVariantMap columns;
};

namespace articles {

// The dish categories, for the code lookup.
inline constexpr LookupKind kCategoryLookup{70};
// Registers them with the code lookup.
void registerLookups();

// Fills the category summary of the temporary database from the dish
// categories (those with a code), in place of what was there; one
// transaction on the temporary database.
void refillCategorySummary(Database& main, Database& temp);

// The dish editor's rows: the articles that are dishes, by code.
RecordSource dishEditorSource();
// The first listed dish whose code begins with the text or whose barcode is
// the text; nothing when none.
std::optional<QString> firstDishMatching(Database& db, const QString& text);
// A supplier uses the code for one of its articles.
bool isSupplierCode(Database& db, const QString& code);
// Another article has the barcode.
bool barcodeTaken(Database& db, const QString& barcode, const QString& exceptCode);
// The dish category's description ("" when none).
QString categoryDescription(Database& db, const QString& code);
// The description of a code of one group of the code table ("" when none).
QString groupCodeDescription(Database& db, const QString& group, const QString& code);
// A restaurant setting ("RISTO...") names the article.
bool namedByRestaurantSetting(Database& db, const QString& code);
// Bill lines sell the article.
bool soldOnBills(Database& db, const QString& code);
// The stock and colour rows that go with a deleted article.
void removeDependents(Database& db, const QString& code);

// The dish categories' rows, by description.
RecordSource dishCategorySource();
// Articles of the category.
bool categoryInUse(Database& db, const QString& category);
// The code when it is a macro-category, else "".
QString macroCategory(Database& db, const QString& code);

// The next free code after the prefix, with the given digits ("0" + 6
// digits: 0000001, then 0000042 after 0000041).
QString nextCode(Database& db, const QString& prefix, int digits);

// The article with that code, or nothing.
std::optional<ArticleValues> lookup(Database& db, const QString& code);

} // namespace articles
} // namespace velmora

// ---- The dish search and the dish zoom ----

#include <QList>

namespace velmora {

// One dish as the search and the zoom list it.
struct DishRow {
    QString code;
    QString description;
    std::optional<Decimal> wholePrice; // none when the dish has no price
    std::optional<Decimal> halfPrice;
    QString additional; // the note, searched as a second description
    bool onMenu = false;
};

enum class DishMenuState { Any, OnMenu, OffMenu };

// The category and menu-state filters the dish search and the zoom share.
struct DishFilter {
    QString category; // empty: every category
    DishMenuState menu = DishMenuState::Any;
};

// What the dish search extracts.
struct DishQuery {
    QString text;
    bool byDescription = false; // else by code
    bool contains = false;      // the text anywhere, else at the start
    int limit = 100;
    DishFilter filter;
};

struct DishCategory {
    QString code;
    QString description;
};

namespace articles {

// The dish categories that have a description, by code.
QList<DishCategory> describedDishCategories(Database& db);

// Dishes (articles whose type is above 0) by code or by description and
// note, at most query.limit of them, in the order of the column searched.
QList<DishRow> searchDishes(Database& db, const DishQuery& query);

// Every dish with a code from "0" on whose description contains the text
// (any when empty), by description.
QList<DishRow> zoomDishes(Database& db, const QString& text, const DishFilter& filter);

// Puts a dish on the menu or takes it off.
void setOnMenu(Database& db, const QString& code, bool onMenu);

} // namespace articles
} // namespace velmora
