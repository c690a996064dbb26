#pragma once

#include "dishes/article_store.h"
#include "shared_windows/picker_model.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace velmora {

struct RunContext;

// A price as the dish lists show it: the amount format, "0" when there is none.
QString dishPriceText(const std::optional<Decimal>& price);

// The category and menu-state filters the dish search and the zoom share.
class DishFilters {
public:
    explicit DishFilters(RunContext& run) : run_(run) {}

    // "  --- Tutte ---   " and one line per category, its code in the last 6 characters.
    void loadCategories();
    const QStringList& categoryLines() const { return categoryLines_; }
    int categoryIndex = 0;
    static QStringList menuStates();
    int menuIndex = 0;

    // The category and the menu state chosen.
    DishFilter filter() const;

private:
    RunContext& run_;
    QStringList categoryLines_;
    QStringList categoryCodes_;
};

// "Ricerca Piatti": picks one dish and switches dishes on and off the menu.
// Choosing hands back the code and the description of the current line.
class DishSearch : public PickerModel {
public:
    explicit DishSearch(RunContext& run);

    static QString title() { return QStringLiteral("Ricerca Piatti"); }

    // Prepares the window with the remembered options; true when the list
    // should extract at once (a search text was given).
    bool open(const QString& initialText);

    QString text;
    bool byDescription = false;
    bool contains = false;
    bool defaultByDescription = false;
    bool hideAdditional = false;
    bool stockDisabled = false;
    bool stockLocked = false;
    bool multiYear = false;
    QString maximum;
    DishFilters filters;

    void extract();
    static QString heading();
    // The dishes listed, one per line.
    const QList<DishRow>& rows() const { return rows_; }
    QString countText() const;

    // "Menu On/Off" on the current dish, after the operator's confirmation.
    bool toggleMenu();

    // The remembered options, stored when the operator leaves them.
    void defaultByDescriptionLeft();
    void maximumLeft();
    void stockDisabledLeft();
    void hideAdditionalLeft();

protected:
    Choice choiceAt(int row) const override;
    void listCleared() override { rows_.clear(); }

private:
    QString line(const DishRow& row) const;

    QList<DishRow> rows_;
};

// "..:  ZOOM PIATTI A MENU' :..": a read-only grid of the dishes.
class DishZoom {
    RunContext& run_;

public:
    explicit DishZoom(RunContext& run) : run_(run), filters(run) {}

    static QString title() { return QStringLiteral("..:  ZOOM PIATTI A MENU' :.."); }
    QString text; // apostrophes are not accepted here
    DishFilters filters;
    QList<DishRow> rows() const;
};

} // namespace velmora
