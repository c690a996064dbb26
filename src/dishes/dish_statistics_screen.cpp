/*
 * Two parameter screens. DishStatisticsScreen holds the period and the category. leave normalizes
 * a field, and compute (behind show and confirm) checks the dates, loads the sales and builds the
 * heading. The chart, the print and the export use the rows from the last successful compute, and
 * shown_ keeps the filter they came from. DishListScreen normalizes and describes a category and
 * two group codes, then copies the matching dishes into the work database and prints the price
 * list.
 */
#include "dishes/dish_statistics_screen.h"

#include "dishes/article_store.h"
#include "dishes/dish_statistics_export.h"
#include "frame/database.h"
#include "frame/dialogs.h"
#include "frame/input_rules.h"
#include "frame/lookups.h"
#include "frame/report/print_report.h"
#include "frame/run_context.h"
#include "frame/schema.h"

#include <QRegularExpression>
#include <algorithm>
#include <utility>

namespace velmora {

namespace {

const QString kDateFormat = QStringLiteral("dd/MM/yyyy");

QString typedCode(const QString& text) {
    return input::CleanTyped(text).trimmed().toUpper();
}

QString categoryCaption(const QString& code, const QString& description) {
    // An empty code gives an empty caption rather than " - ".
    return code.isEmpty() ? QString() : code + QStringLiteral(" - ") + description;
}

} // namespace

DishStatisticsScreen::DishStatisticsScreen(RunContext& run) : run_(run) {
    const QDate day = run_.workingDate();
    // An invalid working date leaves both dates empty, so compute will ask for the period.
    if (day.isValid()) {
        // A working date in March starts the period on 01/03 of the same year. The end is the
        // working date text as stored.
        startDate = QDate(day.year(), day.month(), 1).toString(kDateFormat);
        endDate = run_.WorkingDate;
    }
}

DishStatisticsScreen::Field DishStatisticsScreen::takeFocusRequest() {
    // Returns the pending request and resets it to None, so each request is acted on only once.
    return std::exchange(focus_, Field::None);
}

void DishStatisticsScreen::leave(Field field) {
    switch (field) {
    case Field::StartDate:
        startDate = input::NormalizeDate(startDate.trimmed(), run_.WorkingYear);
        break;
    case Field::EndDate:
        endDate = input::NormalizeDate(endDate.trimmed(), run_.WorkingYear);
        break;
    case Field::Category:
        category = typedCode(category);
        // The description is looked up only for a non-empty code, so clearing the code also clears
        // the description.
        categoryDescription_ =
            category.isEmpty() ? QString() : articles::categoryDescription(*run_.db, category);
        break;
    case Field::None:
        break;
    }
}

void DishStatisticsScreen::pickCategory() {
    const PickResult picked =
        run_.dialogs->pick(PickRequest(PickerKind::CodeLookup, articles::kCategoryLookup));
    // A cancelled pick returns an empty value, which leaves the current category untouched.
    if (!picked.value.isEmpty()) {
        category = picked.value;
        leave(Field::Category);
    }
}

bool DishStatisticsScreen::compute() {
    // All fields are normalized first, so the dates are checked in their completed form even if
    // the operator never left a field.
    for (Field f : {Field::StartDate, Field::EndDate, Field::Category}) {
        leave(f);
    }
    const QDate from = QDate::fromString(startDate, kDateFormat);
    const QDate to = QDate::fromString(endDate, kDateFormat);
    if (!from.isValid() || !to.isValid()) {
        run_.dialogs->tell(QStringLiteral("Indicare il periodo"), QStringLiteral("Attenzione!"),
                           MessageIcon::Information);
        // Focus goes to the start date when it is invalid, and to the end date otherwise.
        focus_ = from.isValid() ? Field::EndDate : Field::StartDate;
        return false;
    }
    // shown_, the rows and the heading change only after the dates pass the check. A failed check
    // keeps the earlier results.
    shown_ = {from, to, category};
    rows_ = dish_statistics::sales(*run_.db, shown_);
    heading_ =
        QStringLiteral("Statistica piatti dal ") + startDate + QStringLiteral(" al ") + endDate;
    if (!category.isEmpty()) {
        heading_ +=
            QStringLiteral(" - Categoria ") + categoryCaption(category, categoryDescription_);
    }
    return true;
}

bool DishStatisticsScreen::show() {
    return compute();
}

bool DishStatisticsScreen::confirm() {
    if (!compute()) {
        return false;
    }
    print();
    return true;
}

void DishStatisticsScreen::print() {
    {
        // The block ends the temp handle's lifetime before the report is printed.
        auto temp = schema::openTemp(run_.TempDatabasePath);
        dish_statistics::replaceCopy(*temp, rows_);
        articles::refillCategorySummary(*run_.db, *temp);
    }
    // The layout's own text would break on an apostrophe of the description.
    QString description = categoryDescription_;
    description.replace(QLatin1Char('\''), QLatin1Char(' '));
    ReportRequest request = layoutRequest(run_, QStringLiteral("stat-piatti.rpt"));
    request.formulas = {ReportRequest::formula(QStringLiteral("datainizio"), startDate),
                        ReportRequest::formula(QStringLiteral("datafine"), endDate),
                        ReportRequest::formula(QStringLiteral("categoria"),
                                               categoryCaption(shown_.category, description))};
    request.windowState = 2;
    printReport(run_, request);
}

QList<DishStatisticsScreen::Bar> DishStatisticsScreen::chart(Measure measure, int limit) const {
    auto lunch = [measure](const DishSales& s) {
        return measure == Measure::Quantity ? s.lunchQuantity : s.lunchAmount;
    };
    auto dinner = [measure](const DishSales& s) {
        return measure == Measure::Quantity ? s.dinnerQuantity : s.dinnerAmount;
    };
    QList<DishSales> order = rows_;
    // Dishes are ordered by their total on the chosen measure, largest first, with ties broken by
    // description. stable_sort keeps the query's order when descriptions are equal too.
    std::stable_sort(order.begin(), order.end(), [&](const DishSales& a, const DishSales& b) {
        const Decimal left = lunch(a) + dinner(a);
        const Decimal right = lunch(b) + dinner(b);
        return left != right ? left > right : a.description < b.description;
    });
    QList<Bar> bars;
    Decimal otherLunch;
    Decimal otherDinner;
    int others = 0;
    for (int i = 0; i < order.size(); ++i) {
        const DishSales& s = order.at(i);
        // With 12 dishes and a limit of 10, the result is 10 bars plus "Altri 2 piatti". A limit
        // of 0 or less puts every dish into that single bar.
        if (i < limit) {
            bars.append({s.description, lunch(s).toDouble(), dinner(s).toDouble()});
        } else {
            otherLunch += lunch(s);
            otherDinner += dinner(s);
            ++others;
        }
    }
    if (others > 0) {
        bars.append({QStringLiteral("Altri %1 piatti").arg(others), otherLunch.toDouble(),
                     otherDinner.toDouble()});
    }
    return bars;
}

bool DishStatisticsScreen::exportTo(const QString& path) {
    // Exports the rows and heading of the last compute, not the fields as they are typed now.
    const QString failure = writeStatisticsWorkbook(path, heading_, rows_);
    if (!failure.isEmpty()) {
        run_.dialogs->tell(failure, QStringLiteral("Attenzione!"), MessageIcon::Warning);
        return false;
    }
    run_.dialogs->tell(QStringLiteral("Statistica esportata in ") + path,
                       QStringLiteral("Esportazione"), MessageIcon::Information);
    return true;
}

QString DishStatisticsScreen::exportFileName() const {
    QString name = QStringLiteral("statistica-piatti-") +
                   shown_.from.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('-') +
                   shown_.to.toString(QStringLiteral("yyyyMMdd"));
    if (!shown_.category.isEmpty()) {
        QString code = shown_.category;
        // Any character other than letters, digits, "_" and "-" becomes "_", so "A/B" gives "A_B".
        code.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
        name += QLatin1Char('-') + code;
    }
    return name + QStringLiteral(".xlsx");
}

// ---- DishListScreen

DishListScreen::DishListScreen(RunContext& run) : run_(run) {}

// Category and None both return category.
QString& DishListScreen::code(Field field) {
    switch (field) {
    case Field::Group1:
        return group1;
    case Field::Group2:
        return group2;
    case Field::Category:
    case Field::None:
        break;
    }
    return category;
}

QString DishListScreen::description(Field field) const {
    switch (field) {
    case Field::Category:
        return descriptions_[0];
    case Field::Group1:
        return descriptions_[1];
    case Field::Group2:
        return descriptions_[2];
    case Field::None:
        break;
    }
    return {};
}

void DishListScreen::leave(Field field) {
    if (field == Field::None) {
        return;
    }
    QString& value = code(field);
    value = typedCode(value);
    QString text;
    if (!value.isEmpty()) {
        text = field == Field::Category
                   ? articles::categoryDescription(*run_.db, value)
                   : articles::groupCodeDescription(*run_.db,
                                                    field == Field::Group1 ? QStringLiteral("GM1")
                                                                           : QStringLiteral("GM2"),
                                                    value);
    }
    // The enum values Category, Group1 and Group2 are 1, 2 and 3, so subtracting one gives indexes
    // 0 to 2. None returned earlier, so the index is never -1.
    descriptions_[static_cast<int>(field) - 1] = text;
}

void DishListScreen::pick(Field field) {
    // Category and None start from the category lookup; None then returns without opening a
    // lookup.
    LookupKind kind = articles::kCategoryLookup;
    if (field == Field::Group1) {
        kind = LookupKind::CategoriesGroup1;
    } else if (field == Field::Group2) {
        kind = LookupKind::CategoriesGroup2;
    } else if (field == Field::None) {
        return;
    }
    const PickResult picked = run_.dialogs->pick(PickRequest(PickerKind::CodeLookup, kind));
    if (!picked.value.isEmpty()) {
        code(field) = picked.value;
        leave(field);
    }
}

bool DishListScreen::confirm() {
    for (Field f : {Field::Category, Field::Group1, Field::Group2}) {
        leave(f);
    }
    {
        auto temp = schema::openTemp(run_.TempDatabasePath);
        // Uses the codes as leave normalized them; an empty code means no filter on that column.
        dish_list::replaceCopy(*run_.db, *temp, {category, group1, group2});
        articles::refillCategorySummary(*run_.db, *temp);
    }
    // Returns whether the report was done. The work copy is made whether or not it is.
    return printReport(run_, layoutRequest(run_, QStringLiteral("risto-listart1.rpt"))).done;
}

} // namespace velmora
