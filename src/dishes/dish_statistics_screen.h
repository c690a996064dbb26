#pragma once

#include "dishes/dish_statistics_store.h"

#include <QList>
#include <QString>

namespace velmora {

struct RunContext;

// "Statistica Piatti": the portions of each dish sold at lunch and at dinner
// in a period, and for how much; shown as a table and a chart, printed, and
// exported as a spreadsheet.
class DishStatisticsScreen {
public:
    enum class Field { None, StartDate, EndDate, Category };
    enum class Measure { Quantity, Amount };

    // One bar of the chart: a dish, or the dishes after the first ones.
    struct Bar {
        QString label;
        double lunch = 0; // for drawing only
        double dinner = 0;
    };

    // The period starts as the working date's month up to the working date.
    explicit DishStatisticsScreen(RunContext& run);

    static QString title() { return QStringLiteral("Statistica Piatti"); }

    QString startDate; // "dd/mm/yyyy"
    QString endDate;
    QString category;
    const QString& categoryDescription() const { return categoryDescription_; }

    // Dates are completed, the category upper-cased and described.
    void leave(Field field);
    // The "..." of the category: the dish categories' lookup.
    void pickCategory();

    // "&Visualizza": the sales of the period into the table and the chart.
    // False when the period is missing (the operator was told).
    bool show();
    // "&Conferma": as show, then the printing copy and the report.
    bool confirm();

    // What the last show or confirm found, by category and description.
    const QList<DishSales>& rows() const { return rows_; }
    DishSales total() const { return salesTotal(rows_); }
    // The period and category of the rows shown, as the report heads them.
    const QString& shownHeading() const { return heading_; }

    // The `limit` dishes that sold most by the measure, then one bar for the
    // others together.
    QList<Bar> chart(Measure measure, int limit) const;

    // Writes the rows shown to an xlsx file; tells the operator how it went.
    bool exportTo(const QString& path);
    bool canExport() const { return !rows_.isEmpty(); }
    // The file name the export suggests.
    QString exportFileName() const;

    // The field a check wants the focus on; reading it clears it.
    Field takeFocusRequest();

private:
    bool compute();
    void print();

    RunContext& run_;
    QString categoryDescription_;
    QList<DishSales> rows_;
    SalesFilter shown_;
    QString heading_;
    Field focus_ = Field::None;
};

// The dish list: the price list of the dishes by category and the two groups.
class DishListScreen {
public:
    enum class Field { None, Category, Group1, Group2 };

    explicit DishListScreen(RunContext& run);

    static QString title() {
        return QStringLiteral("Listino piatti raggruppati per categoria , gruppo1 e gruppo2");
    }

    QString category;
    QString group1;
    QString group2;
    QString description(Field field) const;

    // The code is upper-cased and its description shown beside it.
    void leave(Field field);
    // The "..." beside a field: the lookup of its codes.
    void pick(Field field);
    // Copies the dishes of the filters and prints the price list.
    bool confirm();

private:
    QString& code(Field field);

    RunContext& run_;
    QString descriptions_[3];
};

} // namespace velmora
