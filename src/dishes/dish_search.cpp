/*
 * Drives the dish picker and the dish zoom. open resets the options and reads the remembered
 * settings and marker files. extract turns the typed text and the filters into a query and each
 * DishRow into a fixed-width line, and choiceAt reads the code and the description back from those
 * columns. DishFilters maps the category and menu-state combo indexes to a DishFilter for both
 * windows. The *Left methods store an option when the operator leaves it, either as a setting or
 * as a marker file whose presence is the option.
 */
#include "dishes/dish_search.h"

#include "frame/input_rules.h"
#include "frame/paths.h"
#include "frame/run_context.h"
#include "frame/settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velmora {

namespace {

// This line has index 0 in the category list and is paired with an empty code, so filter() sets no
// category for it.
const QString kAll = QStringLiteral("  --- Tutte ---   ");
const QString kStockMarker = QStringLiteral("findartcg.ini");
const QString kAdditionalMarker = QStringLiteral("findartnodesagg.ini");

// Cuts or pads the text to exactly width characters: at width 6, "BISTECCA" gives "BISTEC" and
// "AB" gives "AB    ".
QString fitted(const QString& text, int width) {
    return text.left(width).leftJustified(width);
}

// The option is held by the file existing. When it is on, the marker is written and its folder
// created; when it is off, the file is removed. A failed open writes nothing and is not reported.
void writeMarker(const QString& name, bool present, const QByteArray& content) {
    const QString path = paths::markerFile(name);
    if (present) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file.write(content + "\r\n");
        }
    } else {
        QFile::remove(path);
    }
}

} // namespace

QString dishPriceText(const std::optional<Decimal>& price) {
    // A dish with no price shows "0" rather than a blank column.
    return price ? input::formatAmount(*price) : QStringLiteral("0");
}

void DishFilters::loadCategories() {
    categoryLines_ = {kAll};
    categoryCodes_ = {QString()};
    for (const DishCategory& category : articles::describedDishCategories(*run_.db)) {
        categoryLines_ << fitted(category.description, 40) + QLatin1Char(' ') +
                              fitted(category.code, 6);
        categoryCodes_ << category.code;
    }
    categoryIndex = 0;
}

QStringList DishFilters::menuStates() {
    return {QStringLiteral(" - Qualsiasi "), QStringLiteral("Attivi a menù"),
            QStringLiteral("Non attivi a menù")};
}

DishFilter DishFilters::filter() const {
    DishFilter out;
    // Index 0 (all) or an index past the list gives no category filter. Any menu index other than
    // 1 or 2 keeps the default menu state.
    if (categoryIndex > 0 && categoryIndex < categoryCodes_.size()) {
        out.category = categoryCodes_[categoryIndex];
    }
    if (menuIndex == 1) {
        out.menu = DishMenuState::OnMenu;
    } else if (menuIndex == 2) {
        out.menu = DishMenuState::OffMenu;
    }
    return out;
}

DishSearch::DishSearch(RunContext& run) : PickerModel(run), filters(run) {}

bool DishSearch::open(const QString& initialText) {
    openLookup();
    text = initialText;
    byDescription = false;
    contains = false;
    stockLocked = false;
    filters.loadCategories();
    filters.menuIndex = 0;
    // With PARintero5 equal to 7 the code is matched anywhere in the text, and the stored settings
    // are skipped, so maximum and multiYear keep their previous values.
    const bool codeFirst = run_.parameters.PARintero5 == 7;
    if (codeFirst) {
        byDescription = false;
        contains = true;
    }
    stockDisabled = QFileInfo::exists(paths::markerFile(kStockMarker));
    hideAdditional = QFileInfo::exists(paths::markerFile(kAdditionalMarker));
    // A database path containing "TORVE", in any letter case, forces the stock calculation off and
    // locks that option.
    if (run_.DatabasePath.toUpper().contains(QLatin1String("TORVE"))) {
        stockDisabled = true;
        stockLocked = true;
    }
    if (!codeFirst) {
        SettingsStore settings(*run_.db, *run_.dialogs);
        defaultByDescription = settings.has(QStringLiteral("FINDARTXDES"));
        if (defaultByDescription) {
            byDescription = true;
        }
        maximum = settings.read(QStringLiteral("FINDARTNUM"));
        multiYear = settings.read(QStringLiteral("CALCOLAGIACMULTIANNO")) == QLatin1String("SI");
    }
    return !text.isEmpty();
}

void DishSearch::extract() {
    // An empty maximum becomes 100. Text that toInt cannot read gives 0, which the check below
    // also turns into 100: "abc" and "-5" both end up as 100.
    if (maximum.trimmed().isEmpty()) {
        maximum = QStringLiteral("100");
    }
    DishQuery query;
    query.text = input::CleanTyped(text);
    query.byDescription = byDescription;
    query.contains = contains;
    query.limit = maximum.trimmed().toInt();
    if (query.limit <= 0) {
        query.limit = 100;
    }
    query.filter = filters.filter();
    // Rows and lines are cleared together and refilled in the same order, so line i always
    // describes rows_[i]. toggleMenu relies on this.
    rows_.clear();
    setLines({});
    rows_ = articles::searchDishes(*run_.db, query);
    QStringList lines;
    for (const DishRow& row : rows_) {
        lines << line(row);
    }
    setLines(std::move(lines));
}

QString DishSearch::heading() {
    return fitted(QStringLiteral("CODICE"), 12) + QLatin1Char(' ') +
           fitted(QStringLiteral("DESCRIZIONE"), 45) + QLatin1Char(' ') +
           QStringLiteral("LISTINO1").rightJustified(10) + QLatin1Char(' ') +
           QStringLiteral("MEZZA P.").rightJustified(10) + QLatin1Char(' ') +
           fitted(QStringLiteral("DESCR. AGGIUNTIVA"), 27) + QStringLiteral(" Menù");
}

// The code fills columns 0–11 and the description 13–57, the same offsets choiceAt reads back.
QString DishSearch::line(const DishRow& row) const {
    return fitted(row.code, 12) + QLatin1Char(' ') + fitted(row.description, 45) +
           QLatin1Char(' ') + dishPriceText(row.wholePrice).rightJustified(10) + QLatin1Char(' ') +
           dishPriceText(row.halfPrice).rightJustified(10) + QLatin1Char(' ') +
           fitted(hideAdditional ? QString() : row.additional, 27) + QStringLiteral("   ") +
           (row.onMenu ? QStringLiteral("[X]") : QString());
}

QString DishSearch::countText() const {
    return QStringLiteral("Articoli estratti: ") + QString::number(rows_.size());
}

// The chosen code and description come from the shown text, trimmed. A code longer than 12
// characters or a description longer than 45 comes back cut.
PickerModel::Choice DishSearch::choiceAt(int row) const {
    const QString& chosen = lines().at(row);
    return {chosen.left(12).trimmed(), chosen.mid(13, 45).trimmed()};
}

bool DishSearch::toggleMenu() {
    if (!hasCurrentRow()) {
        return false;
    }
    // Indexes rows_ by the current line, which works only because the lines match rows_ one for
    // one.
    DishRow& row = rows_[currentRow()];
    if (!run_.dialogs->ask(
            QStringLiteral("Vuoi cambiare lo stato a menu' del piatto evidenziato ") + row.code +
                QStringLiteral(" - ") + row.description + QStringLiteral(" ?"),
            QStringLiteral("Conferma!"), false)) {
        return false;
    }
    // The database is updated first, then the row in memory and its line. A declined confirmation
    // changes nothing.
    articles::setOnMenu(*run_.db, row.code, !row.onMenu);
    row.onMenu = !row.onMenu;
    setLine(currentRow(), line(row));
    return true;
}

void DishSearch::defaultByDescriptionLeft() {
    SettingsStore settings(*run_.db, *run_.dialogs);
    if (defaultByDescription) {
        // FINDARTXDES counts by presence alone: it is written with an empty value when on and
        // deleted when off.
        if (!settings.has(QStringLiteral("FINDARTXDES"))) {
            settings.WriteSetting(QStringLiteral("FINDARTXDES"), QString());
        }
    } else {
        settings.DeleteSetting(QStringLiteral("FINDARTXDES"));
    }
}

void DishSearch::maximumLeft() {
    SettingsStore(*run_.db, *run_.dialogs)
        .WriteSetting(QStringLiteral("FINDARTNUM"), maximum.trimmed());
}

void DishSearch::stockDisabledLeft() {
    writeMarker(kStockMarker, stockDisabled, "Disabilita calcolo giacenze in ricerca articoli");
}

void DishSearch::hideAdditionalLeft() {
    writeMarker(kAdditionalMarker, hideAdditional, "NO");
}

QList<DishRow> DishZoom::rows() const {
    QString typed = input::CleanTyped(text);
    // Apostrophes are removed from the typed text before the zoom query runs.
    typed.remove(QLatin1Char('\''));
    return articles::zoomDishes(*run_.db, typed, filters.filter());
}

} // namespace velmora
