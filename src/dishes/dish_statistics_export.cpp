/*
 * Writes the dish statistics to an xlsx workbook with libxlsxwriter. The title goes in the first
 * row and a frozen header in the third, then one row per dish, then a total row. Quantities and
 * amounts are written as plain numbers. The per-dish totals and the column sums are written as
 * formulas that also carry their computed results, so a reader that does not recalculate still
 * shows the values. A failure comes back as text for the caller to show.
 */
#include "dishes/dish_statistics_export.h"

#include <QFile>
#include <xlsxwriter.h>

namespace velmora {

namespace {

// The spreadsheet's numbers are binary; each one is the nearest to the exact
// value, and the totals carry the exact sums as their shown results.
double cellNumber(const Decimal& value) {
    return value.toDouble();
}

QByteArray utf8(const QString& text) {
    return text.toUtf8();
}

} // namespace

QString writeStatisticsWorkbook(const QString& path, const QString& heading,
                                const QList<DishSales>& rows) {
    // encodeName gives the path in the local file-system encoding that the C library opens.
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* book = workbook_new(file.constData());
    // A null workbook means the file could not be started, and nothing more is written.
    if (book == nullptr) {
        return QStringLiteral("Impossibile creare il file ") + path;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Statistica piatti");
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format* title = workbook_add_format(book);
    format_set_bold(title);
    format_set_font_size(title, 14);
    lxw_format* money = workbook_add_format(book);
    format_set_num_format(money, "#,##0.00");
    lxw_format* boldMoney = workbook_add_format(book);
    format_set_bold(boldMoney);
    format_set_num_format(boldMoney, "#,##0.00");
    lxw_format* header = workbook_add_format(book);
    format_set_bold(header);
    format_set_bg_color(header, 0xE0E0E0);
    format_set_bottom(header, LXW_BORDER_THIN);

    worksheet_set_column(sheet, 0, 0, 12, nullptr);
    worksheet_set_column(sheet, 1, 1, 40, nullptr);
    worksheet_set_column(sheet, 2, 2, 24, nullptr);
    worksheet_set_column(sheet, 3, 8, 14, nullptr);

    worksheet_write_string(sheet, 0, 0, utf8(heading).constData(), title);
    const char* const captions[] = {"Codice",       "Descrizione",    "Categoria",
                                    "Q.tà pranzo",  "Importo pranzo", "Q.tà cena",
                                    "Importo cena", "Q.tà totale",    "Importo totale"};
    // Rows are counted from zero, so header row 2 is the third spreadsheet row and the dishes
    // start at index 3.
    const lxw_row_t headerRow = 2;
    for (lxw_col_t c = 0; c < 9; ++c) {
        worksheet_write_string(sheet, headerRow, c, captions[c], header);
    }
    // Everything above index 3 stays in view while scrolling: the title and the captions.
    worksheet_freeze_panes(sheet, headerRow + 1, 0);

    lxw_row_t r = headerRow + 1;
    for (const DishSales& row : rows) {
        // Formulas use spreadsheet row numbers counted from one, so index r is row r + 1. The
        // first dish, at index 3, gets "=D4+F4".
        const QString excelRow = QString::number(r + 1);
        worksheet_write_string(sheet, r, 0, utf8(row.code).constData(), nullptr);
        worksheet_write_string(sheet, r, 1, utf8(row.description).constData(), nullptr);
        const QString category =
            row.categoryDescription.isEmpty() ? row.category : row.categoryDescription;
        worksheet_write_string(sheet, r, 2, utf8(category).constData(), nullptr);
        worksheet_write_number(sheet, r, 3, cellNumber(row.lunchQuantity), nullptr);
        worksheet_write_number(sheet, r, 4, cellNumber(row.lunchAmount), money);
        worksheet_write_number(sheet, r, 5, cellNumber(row.dinnerQuantity), nullptr);
        worksheet_write_number(sheet, r, 6, cellNumber(row.dinnerAmount), money);
        worksheet_write_formula_num(sheet, r, 7,
                                    utf8(QStringLiteral("=D%1+F%1").arg(excelRow)).constData(),
                                    nullptr, cellNumber(row.quantity()));
        worksheet_write_formula_num(sheet, r, 8,
                                    utf8(QStringLiteral("=E%1+G%1").arg(excelRow)).constData(),
                                    money, cellNumber(row.amount()));
        ++r;
    }

    const DishSales total = salesTotal(rows);
    worksheet_write_string(sheet, r, 1, "TOTALE", bold);
    const Decimal totals[] = {total.lunchQuantity, total.lunchAmount, total.dinnerQuantity,
                              total.dinnerAmount,  total.quantity(),  total.amount()};
    // Columns 3 to 8 are D to I. The sum runs from row headerRow + 2 = 4 to r, and after the loop
    // r is one past the last dish's index, which is that dish's one-based row. With two dishes at
    // indexes 3 and 4, r is 5 and the formula is "=SUM(D4:D5)".
    for (lxw_col_t c = 3; c < 9; ++c) {
        const QChar column(QLatin1Char(static_cast<char>('A' + c)));
        const QString formula =
            rows.isEmpty()
                ? QStringLiteral("=0")
                : QStringLiteral("=SUM(%1%2:%1%3)").arg(column).arg(headerRow + 2).arg(r);
        // Even columns (E, G, I) hold amounts and take the money format; odd columns hold
        // quantities.
        const bool isMoney = c % 2 == 0;
        worksheet_write_formula_num(sheet, r, c, utf8(formula).constData(),
                                    isMoney ? boldMoney : bold, cellNumber(totals[c - 3]));
    }

    // libxlsxwriter writes the file when the workbook is closed, so write failures show up here.
    if (workbook_close(book) != LXW_NO_ERROR) {
        return QStringLiteral("Impossibile scrivere il file ") + path;
    }
    return {};
}

} // namespace velmora
