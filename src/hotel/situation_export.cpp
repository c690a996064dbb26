#include "hotel/situation_export.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <xlsxwriter.h>

namespace velmora {

namespace {

QByteArray utf8(const QString& text) {
    return text.toUtf8();
}

struct Formats {
    lxw_format* header = nullptr;
    lxw_format* date = nullptr;
    lxw_format* money = nullptr;
};

struct Column {
    const char* caption;
    double width;
};

void writeHeader(lxw_worksheet* sheet, const Formats& f, std::initializer_list<Column> columns) {
    lxw_col_t c = 0;
    for (const Column& column : columns) {
        // A bold caption needs a little more than its letters.
        const double fits = static_cast<double>(std::strlen(column.caption)) + 4;
        worksheet_set_column(sheet, c, c, std::max(column.width, fits), nullptr);
        worksheet_write_string(sheet, 0, c, column.caption, f.header);
        ++c;
    }
    worksheet_freeze_panes(sheet, 1, 0);
}

void text(lxw_worksheet* sheet, lxw_row_t r, lxw_col_t c, const QString& value) {
    if (!value.isEmpty()) {
        worksheet_write_string(sheet, r, c, utf8(value).constData(), nullptr);
    }
}

void date(lxw_worksheet* sheet, lxw_row_t r, lxw_col_t c, const QDate& value, const Formats& f) {
    if (!value.isValid()) {
        return;
    }
    lxw_datetime when{value.year(), value.month(), value.day(), 0, 0, 0};
    worksheet_write_datetime(sheet, r, c, &when, f.date);
}

// The spreadsheet's numbers are binary: each amount is the nearest to the
// exact one, shown with two decimals.
void number(lxw_worksheet* sheet, lxw_row_t r, lxw_col_t c, const Decimal& value,
            lxw_format* format) {
    worksheet_write_number(sheet, r, c, value.toDouble(), format);
}

} // namespace

QString writeSituationWorkbook(const QString& path, const SituationExport& rows) {
    const QString partial = path + QStringLiteral(".part");
    QFile::remove(partial);
    const QByteArray file = QFile::encodeName(partial);
    lxw_workbook* book = workbook_new(file.constData());
    if (book == nullptr) {
        return QStringLiteral("Impossibile creare il file ") + path;
    }
    Formats f;
    f.header = workbook_add_format(book);
    format_set_bold(f.header);
    format_set_bg_color(f.header, 0xE0E0E0);
    format_set_bottom(f.header, LXW_BORDER_THIN);
    f.date = workbook_add_format(book);
    format_set_num_format(f.date, "dd/mm/yyyy");
    f.money = workbook_add_format(book);
    format_set_num_format(f.money, "#,##0.00");

    lxw_worksheet* detail = workbook_add_worksheet(book, "Dettaglio");
    writeHeader(detail, f,
                {{"Prenotazione", 12},
                 {"Camera", 8},
                 {"Arrivo", 12},
                 {"Partenza", 12},
                 {"Persone", 8},
                 {"Giorni", 7},
                 {"Pensione", 18},
                 {"Riferimento", 24},
                 {"Ospite", 24},
                 {"Azienda", 24},
                 {"Qta", 7},
                 {"Addebito", 12},
                 {"Coperti", 8},
                 {"Servizio", 28},
                 {"Documento", 16}});
    lxw_row_t r = 1;
    for (const ExportLine& l : rows.lines) {
        worksheet_write_number(detail, r, 0, l.booking, nullptr);
        text(detail, r, 1, l.room);
        date(detail, r, 2, l.arrival, f);
        date(detail, r, 3, l.departure, f);
        worksheet_write_number(detail, r, 4, l.persons, nullptr);
        worksheet_write_number(detail, r, 5, l.nights, nullptr);
        text(detail, r, 6, l.board);
        text(detail, r, 7, l.reference);
        text(detail, r, 8, l.guest);
        text(detail, r, 9, l.company);
        // The general format: 4 and 2.5, never "4.".
        number(detail, r, 10, l.quantity, nullptr);
        number(detail, r, 11, l.amount, f.money);
        if (l.covers > 0) {
            worksheet_write_number(detail, r, 12, l.covers, nullptr);
        }
        text(detail, r, 13, l.service);
        text(detail, r, 14, l.document);
        ++r;
    }

    lxw_worksheet* headers = workbook_add_worksheet(book, "Testate");
    writeHeader(headers, f,
                {{"Prenotazione", 12},
                 {"Camera", 8},
                 {"Pensione", 9},
                 {"Arrivo", 12},
                 {"Ultima notte", 12},
                 {"Sconto", 10},
                 {"Addebito", 12},
                 {"Posti", 6},
                 {"Riferimento", 24},
                 {"Ospite", 24},
                 {"Azienda", 24},
                 {"Servizio", 16},
                 {"Documento", 16}});
    r = 1;
    for (const ExportHeader& h : rows.headers) {
        worksheet_write_number(headers, r, 0, h.booking, nullptr);
        text(headers, r, 1, h.room);
        worksheet_write_number(headers, r, 2, h.board, nullptr);
        date(headers, r, 3, h.arrival, f);
        date(headers, r, 4, h.lastNight, f);
        number(headers, r, 5, h.discount, f.money);
        number(headers, r, 6, h.amount, f.money);
        worksheet_write_number(headers, r, 7, h.posti, nullptr);
        text(headers, r, 8, h.reference);
        text(headers, r, 9, h.guest);
        text(headers, r, 10, h.company);
        text(headers, r, 11, h.service);
        text(headers, r, 12, h.document);
        ++r;
    }

    if (workbook_close(book) != LXW_NO_ERROR) {
        QFile::remove(partial);
        return QStringLiteral("Impossibile scrivere il file ") + path;
    }
    if (QFileInfo::exists(path) && !QFile::remove(path)) {
        QFile::remove(partial);
        return QStringLiteral("Il file ") + path +
               QStringLiteral(" è aperto in un altro programma o non si può sostituire.");
    }
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        return QStringLiteral("Impossibile scrivere il file ") + path;
    }
    return {};
}

} // namespace velmora
