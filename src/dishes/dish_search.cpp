#include "dishes/dish_search.h"

#include "frame/database.h"
#include "frame/input_rules.h"
#include "frame/paths.h"
#include "frame/run_context.h"
#include "frame/settings_store.h"
#include "frame/sql_dialect.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velmora {

namespace {

const QString kAll = QStringLiteral("  --- Tutte ---   ");
const QString kStockMarker = QStringLiteral("findartcg.ini");
const QString kAdditionalMarker = QStringLiteral("findartnodesagg.ini");

QString fitted(const QString& text, int width) {
    return text.left(width).leftJustified(width);
}

DishRow rowFrom(const QSqlRecord& r) {
    DishRow row;
    row.code = r.value(QStringLiteral("codart")).toString();
    row.description = r.value(QStringLiteral("desart")).toString();
    row.wholePrice = r.value(QStringLiteral("prezzo1"));
    row.halfPrice = r.value(QStringLiteral("prezzo2"));
    row.additional = r.value(QStringLiteral("note")).toString();
    row.onMenu = r.value(QStringLiteral("flg_attivoweb")).toBool();
    return row;
}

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

const char* const kColumns =
    "SELECT codart, desart, prezzo1, prezzo2, marca, codultf, note, flg_attivoweb FROM articoli ";

} // namespace

QString dishPriceText(const QVariant& price) {
    return price.isNull() ? QStringLiteral("0") : input::formatAmount(Decimal::fromVariant(price));
}

void DishFilters::loadCategories() {
    categoryLines_ = {kAll};
    categoryCodes_ = {QString()};
    for (const QSqlRecord& row :
         run_.db->selectRows(QStringLiteral("SELECT codice, descrizione FROM risto_categ WHERE "
                                            "descrizione > '' ORDER BY codice"))) {
        const QString code = row.value(0).toString();
        categoryLines_ << fitted(row.value(1).toString(), 40) + QLatin1Char(' ') + fitted(code, 6);
        categoryCodes_ << code;
    }
    categoryIndex = 0;
}

QStringList DishFilters::menuStates() {
    return {QStringLiteral(" - Qualsiasi "), QStringLiteral("Attivi a menù"),
            QStringLiteral("Non attivi a menù")};
}

QString DishFilters::clauses(QVariantList& params) const {
    QString sql;
    if (categoryIndex > 0 && categoryIndex < categoryCodes_.size()) {
        sql += QStringLiteral(" AND catmerce = ?");
        params << categoryCodes_[categoryIndex];
    }
    if (menuIndex == 1 || menuIndex == 2) {
        sql += QStringLiteral(" AND flg_attivoweb = ?");
        params << (menuIndex == 1);
    }
    return sql;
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
    const bool codeFirst = run_.parameters.PARintero5 == 7;
    if (codeFirst) {
        byDescription = false;
        contains = true;
    }
    stockDisabled = QFileInfo::exists(paths::markerFile(kStockMarker));
    hideAdditional = QFileInfo::exists(paths::markerFile(kAdditionalMarker));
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
    if (maximum.trimmed().isEmpty()) {
        maximum = QStringLiteral("100");
    }
    int limit = maximum.trimmed().toInt();
    if (limit <= 0) {
        limit = 100;
    }
    const QString pattern =
        contains ? SqlDialect::containsPattern(text) : SqlDialect::startsWithPattern(text);
    QVariantList params;
    QString sql = QLatin1String(kColumns) + QStringLiteral("WHERE tipoart > 0 AND ");
    if (byDescription) {
        sql += QStringLiteral("(desart LIKE ? ESCAPE '\\' OR note LIKE ? ESCAPE '\\')");
        params << pattern << pattern;
    } else {
        sql += QStringLiteral("codart LIKE ? ESCAPE '\\'");
        params << pattern;
    }
    sql += filters.clauses(params);
    sql += byDescription ? QStringLiteral(" ORDER BY desart") : QStringLiteral(" ORDER BY codart");
    sql += QStringLiteral(" LIMIT ") + QString::number(limit);
    rows_.clear();
    setLines({});
    QStringList lines;
    for (const QSqlRecord& r : run_.db->selectRows(sql, params)) {
        rows_.append(rowFrom(r));
        lines << line(rows_.last());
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

PickerModel::Choice DishSearch::choiceAt(int row) const {
    const QString& chosen = lines().at(row);
    return {chosen.left(12).trimmed(), chosen.mid(13, 45).trimmed()};
}

bool DishSearch::toggleMenu() {
    if (!hasCurrentRow()) {
        return false;
    }
    DishRow& row = rows_[currentRow()];
    if (!run_.dialogs->ask(
            QStringLiteral("Vuoi cambiare lo stato a menu' del piatto evidenziato ") + row.code +
                QStringLiteral(" - ") + row.description + QStringLiteral(" ?"),
            QStringLiteral("Conferma!"), false)) {
        return false;
    }
    run_.db->execute(QStringLiteral("UPDATE articoli SET flg_attivoweb = ? WHERE codart = ?"),
                     {!row.onMenu, row.code});
    row.onMenu = !row.onMenu;
    setLine(currentRow(), line(row));
    return true;
}

void DishSearch::defaultByDescriptionLeft() {
    SettingsStore settings(*run_.db, *run_.dialogs);
    if (defaultByDescription) {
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
    QVariantList params;
    QString sql = QLatin1String(kColumns) + QStringLiteral("WHERE tipoart > 0 AND codart >= '0'");
    sql += filters.clauses(params);
    QString typed = text;
    typed.remove(QLatin1Char('\''));
    if (!typed.isEmpty()) {
        sql += QStringLiteral(" AND desart LIKE ? ESCAPE '\\'");
        params << SqlDialect::containsPattern(typed);
    }
    sql += QStringLiteral(" ORDER BY desart");
    QList<DishRow> out;
    for (const QSqlRecord& r : run_.db->selectRows(sql, params)) {
        out.append(rowFrom(r));
    }
    return out;
}

} // namespace velmora
