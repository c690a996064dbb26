#include "hotel/situation_export.h"

#include "hotel/hotel_store.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <xlsxwriter.h>

namespace velmora {

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

struct Formats {
    lxw_format* header = nullptr;
    lxw_format* date = nullptr;
    lxw_format* money = nullptr;
};

struct Column {
    const char* caption;
    double width;
};

// One sheet's writes, each checked: the first failure is kept and told.
class Sheet {
public:
    Sheet(lxw_worksheet* sheet, lxw_error& failure) : sheet_(sheet), failure_(failure) {}

    void header(const Formats& f, std::initializer_list<Column> columns) {
        lxw_col_t c = 0;
        for (const Column& column : columns) {
            // A bold caption needs a little more than its letters.
            const double fits = static_cast<double>(std::strlen(column.caption)) + 4;
            keep(worksheet_set_column(sheet_, c, c, std::max(column.width, fits), nullptr));
            keep(worksheet_write_string(sheet_, 0, c, column.caption, f.header));
            ++c;
        }
        worksheet_freeze_panes(sheet_, 1, 0);
    }
    void text(lxw_row_t r, lxw_col_t c, const QString& value) {
        if (!value.isEmpty()) {
            keep(worksheet_write_string(sheet_, r, c, cellText(value).toUtf8().constData(),
                                        nullptr));
        }
    }
    void date(lxw_row_t r, lxw_col_t c, const QDate& value, const Formats& f) {
        if (!value.isValid()) {
            return;
        }
        lxw_datetime when{value.year(), value.month(), value.day(), 0, 0, 0};
        keep(worksheet_write_datetime(sheet_, r, c, &when, f.date));
    }
    void whole(lxw_row_t r, lxw_col_t c, int value) {
        keep(worksheet_write_number(sheet_, r, c, value, nullptr));
    }
    // The spreadsheet's numbers are binary: each amount is the nearest to the
    // exact one, shown with two decimals.
    void number(lxw_row_t r, lxw_col_t c, const Decimal& value, lxw_format* format) {
        keep(worksheet_write_number(sheet_, r, c, value.toDouble(), format));
    }

private:
    void keep(lxw_error error) {
        if (failure_ == LXW_NO_ERROR && error != LXW_NO_ERROR) {
            failure_ = error;
        }
    }
    lxw_worksheet* sheet_;
    lxw_error& failure_;
};

QString cannotWrite(const QString& path, lxw_error error) {
    return QStringLiteral("Impossibile scrivere il file ") + path +
           QStringLiteral(" (errore %1 nella scrittura del foglio)").arg(static_cast<int>(error));
}

} // namespace

QString cellText(const QString& text) {
    if (text.size() <= kCellTextLimit) {
        return text;
    }
    QString cut = text.left(kCellTextLimit - 1);
    // Never half of a character written as two.
    if (cut.back().isHighSurrogate()) {
        cut.chop(1);
    }
    return cut + QChar(0x2026);
}

QString writeSituationWorkbook(const QString& path, const SituationExport& rows) {
    const QString partial = path + QStringLiteral(".part");
    QFile::remove(partial);
    // The guests' data are for this user only: the file is made so before
    // the workbook is written into it.
    {
        QFile owned(partial);
        if (!owned.open(QIODevice::WriteOnly, kOwnerOnly)) {
            return QStringLiteral("Impossibile creare il file ") + path;
        }
    }
    const QByteArray file = QFile::encodeName(partial);
    lxw_workbook* book = workbook_new(file.constData());
    if (book == nullptr) {
        QFile::remove(partial);
        return QStringLiteral("Impossibile creare il file ") + path;
    }
    lxw_error failure = LXW_NO_ERROR;
    Formats f;
    f.header = workbook_add_format(book);
    f.date = workbook_add_format(book);
    f.money = workbook_add_format(book);
    lxw_worksheet* detail = workbook_add_worksheet(book, "Dettaglio");
    lxw_worksheet* headers = workbook_add_worksheet(book, "Testate");
    if (f.header == nullptr || f.date == nullptr || f.money == nullptr || detail == nullptr ||
        headers == nullptr) {
        workbook_close(book);
        QFile::remove(partial);
        return cannotWrite(path, LXW_ERROR_MEMORY_MALLOC_FAILED);
    }
    format_set_bold(f.header);
    format_set_bg_color(f.header, 0xE0E0E0);
    format_set_bottom(f.header, LXW_BORDER_THIN);
    format_set_num_format(f.date, "dd/mm/yyyy");
    format_set_num_format(f.money, "#,##0.00");

    Sheet d(detail, failure);
    d.header(f, {{"Prenotazione", 12},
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
        d.whole(r, 0, l.booking);
        d.text(r, 1, l.room);
        d.date(r, 2, l.arrival, f);
        d.date(r, 3, l.departure, f);
        d.whole(r, 4, l.persons);
        d.whole(r, 5, l.nights);
        d.text(r, 6, l.board);
        d.text(r, 7, l.reference);
        d.text(r, 8, l.guest);
        d.text(r, 9, l.company);
        // The general format: 4 and 2.5, never "4.".
        d.number(r, 10, l.quantity, nullptr);
        d.number(r, 11, l.amount, f.money);
        if (l.covers > 0) {
            d.whole(r, 12, l.covers);
        }
        d.text(r, 13, l.service);
        d.text(r, 14, l.document);
        ++r;
    }

    Sheet h(headers, failure);
    h.header(f, {{"Prenotazione", 12},
                 {"Camera", 8},
                 {"Pensione", 16},
                 {"Arrivo", 12},
                 {"Ultima notte", 12},
                 {"Sconto", 10},
                 {"Addebito", 12},
                 {"Tipo", 14},
                 {"Riferimento", 24},
                 {"Ospite", 24},
                 {"Azienda", 24},
                 {"Servizio", 16},
                 {"Documento", 16}});
    r = 1;
    for (const ExportHeader& x : rows.headers) {
        h.whole(r, 0, x.booking);
        h.text(r, 1, x.room);
        h.text(r, 2, hotel::boardName(x.board));
        h.date(r, 3, x.arrival, f);
        h.date(r, 4, x.lastNight, f);
        h.number(r, 5, x.discount, f.money);
        h.number(r, 6, x.amount, f.money);
        h.text(r, 7, hotel::roomTypeName(x.posti));
        h.text(r, 8, x.reference);
        h.text(r, 9, x.guest);
        h.text(r, 10, x.company);
        h.text(r, 11, x.service);
        h.text(r, 12, x.document);
        ++r;
    }

    const lxw_error closed = workbook_close(book);
    if (failure == LXW_NO_ERROR) {
        failure = closed;
    }
    if (failure != LXW_NO_ERROR || !QFile::setPermissions(partial, kOwnerOnly)) {
        QFile::remove(partial);
        return cannotWrite(path, failure);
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
