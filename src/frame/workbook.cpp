/*
 * Writes an xlsx workbook with libxlsxwriter into "<path>.part", created for its owner only, and
 * close moves it onto path. refusal holds the message when the file could not be made; keep stores
 * only the first libxlsxwriter error, and sheets report every write through it. A sheet with no
 * worksheet skips its writes. Only close makes the file appear; a workbook destroyed without close
 * removes its partial file.
 */
#include "frame/workbook.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <algorithm>
#include <cstring>
#include <xlsxwriter.h>

namespace velmora {

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

QString cellText(const QString& text) {
    // Longer text becomes limit-1 units plus an ellipsis: with a limit of 10, twelve characters
    // give nine and "…".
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

struct Workbook::State {
    QString path;
    QString partial;
    lxw_workbook* book = nullptr;
    lxw_error failure = LXW_NO_ERROR;
    QString refusal; // the file could not even be made
    lxw_format* header = nullptr;
    lxw_format* bold = nullptr;
    lxw_format* money = nullptr;
    lxw_format* boldMoney = nullptr;
    lxw_format* date = nullptr;
};

Workbook::Workbook(const QString& path) : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.path = path;
    s.partial = path + QStringLiteral(".part");
    // A stale partial is removed so open below creates the file anew; the owner-only permissions
    // apply only when the file is created.
    QFile::remove(s.partial);
    // Made for its owner only before anything is written into it.
    {
        QFile owned(s.partial);
        // The QFile closes at the end of this block, before libxlsxwriter is given the name.
        if (!owned.open(QIODevice::WriteOnly, kOwnerOnly)) {
            s.refusal = QStringLiteral("Impossibile creare il file ") + path;
            return;
        }
    }
    const QByteArray file = QFile::encodeName(s.partial);
    s.book = workbook_new(file.constData());
    if (s.book == nullptr) {
        QFile::remove(s.partial);
        s.refusal = QStringLiteral("Impossibile creare il file ") + path;
        return;
    }
    s.header = workbook_add_format(s.book);
    s.bold = workbook_add_format(s.book);
    s.money = workbook_add_format(s.book);
    s.boldMoney = workbook_add_format(s.book);
    s.date = workbook_add_format(s.book);
    if (s.header == nullptr || s.bold == nullptr || s.money == nullptr || s.boldMoney == nullptr ||
        s.date == nullptr) {
        // book stays set, so the destructor still closes it and removes the partial.
        keep(LXW_ERROR_MEMORY_MALLOC_FAILED);
        return;
    }
    format_set_bold(s.header);
    format_set_bg_color(s.header, 0xE0E0E0);
    format_set_bottom(s.header, LXW_BORDER_THIN);
    format_set_bold(s.bold);
    format_set_num_format(s.money, "#,##0.00");
    format_set_bold(s.boldMoney);
    format_set_num_format(s.boldMoney, "#,##0.00");
    format_set_num_format(s.date, "dd/mm/yyyy");
}

Workbook::~Workbook() {
    // close sets book to null, so this runs only for a workbook never closed: its output is
    // discarded.
    if (state_->book != nullptr) {
        workbook_close(state_->book);
        QFile::remove(state_->partial);
    }
}

bool Workbook::failed() const {
    return !state_->refusal.isEmpty() || state_->failure != LXW_NO_ERROR;
}

void Workbook::keep(int error) {
    // Only the first real error is kept; success codes and later errors are ignored.
    if (state_->failure == LXW_NO_ERROR && error != LXW_NO_ERROR) {
        state_->failure = static_cast<lxw_error>(error);
    }
}

void* Workbook::format(Look look) const {
    switch (look) {
    case Look::Plain:
        // No format pointer gives the cell libxlsxwriter's default look.
        return nullptr;
    case Look::Bold:
        return state_->bold;
    case Look::Money:
        return state_->money;
    case Look::BoldMoney:
        return state_->boldMoney;
    case Look::Date:
        return state_->date;
    }
    return nullptr;
}

Workbook::Sheet Workbook::addSheet(const char* name) {
    lxw_worksheet* sheet =
        state_->book != nullptr ? workbook_add_worksheet(state_->book, name) : nullptr;
    // A refused book or a failed add gives a sheet with no worksheet, whose writes are all
    // skipped, and the failure is recorded.
    if (sheet == nullptr) {
        keep(LXW_ERROR_MEMORY_MALLOC_FAILED);
    }
    return Sheet(*this, sheet);
}

QString Workbook::close() {
    State& s = *state_;
    // A refused file returns its message; there is no book to close.
    if (!s.refusal.isEmpty()) {
        return s.refusal;
    }
    const lxw_error closed = workbook_close(s.book);
    s.book = nullptr;
    keep(closed);
    // The message carries the number of the kept error.
    const QString cannotWrite =
        QStringLiteral("Impossibile scrivere il file ") + s.path +
        QStringLiteral(" (errore %1 nella scrittura del foglio)").arg(static_cast<int>(s.failure));
    // Permissions are set again after libxlsxwriter has written the file; failing to set them
    // counts as a write failure.
    if (s.failure != LXW_NO_ERROR || !QFile::setPermissions(s.partial, kOwnerOnly)) {
        QFile::remove(s.partial);
        return cannotWrite;
    }
    // The old file goes first, because QFile::rename does not overwrite an existing target.
    if (QFileInfo::exists(s.path) && !QFile::remove(s.path)) {
        QFile::remove(s.partial);
        return QStringLiteral("Il file ") + s.path +
               QStringLiteral(" è aperto in un altro programma o non si può sostituire.");
    }
    if (!QFile::rename(s.partial, s.path)) {
        QFile::remove(s.partial);
        return QStringLiteral("Impossibile scrivere il file ") + s.path;
    }
    // An empty string means the file is in place.
    return {};
}

void Workbook::Sheet::header(std::initializer_list<Column> columns, int row) {
    if (sheet_ == nullptr) {
        return;
    }
    auto* sheet = static_cast<lxw_worksheet*>(sheet_);
    lxw_col_t c = 0;
    for (const Column& column : columns) {
        // A bold caption needs a little more than its letters.
        const double fits = static_cast<double>(std::strlen(column.caption)) + 4;
        book_.keep(worksheet_set_column(sheet, c, c, std::max(column.width, fits), nullptr));
        book_.keep(worksheet_write_string(sheet, static_cast<lxw_row_t>(row), c, column.caption,
                                          book_.state_->header));
        ++c;
    }
    // Freezes every row up to the header: with the header at row 0, rows from 1 scroll beneath it.
    worksheet_freeze_panes(sheet, static_cast<lxw_row_t>(row + 1), 0);
}

void Workbook::Sheet::text(int row, int column, const QString& value, Look look) {
    // An empty value writes nothing, leaving the cell blank.
    if (sheet_ == nullptr || value.isEmpty()) {
        return;
    }
    book_.keep(worksheet_write_string(static_cast<lxw_worksheet*>(sheet_),
                                      static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                                      cellText(value).toUtf8().constData(),
                                      static_cast<lxw_format*>(book_.format(look))));
}

void Workbook::Sheet::date(int row, int column, const QDate& value) {
    if (sheet_ == nullptr || !value.isValid()) {
        return;
    }
    // A date only: the time is midnight.
    lxw_datetime when{value.year(), value.month(), value.day(), 0, 0, 0};
    book_.keep(worksheet_write_datetime(static_cast<lxw_worksheet*>(sheet_),
                                        static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                                        &when, book_.state_->date));
}

void Workbook::Sheet::whole(int row, int column, int value, Look look) {
    if (sheet_ == nullptr) {
        return;
    }
    book_.keep(worksheet_write_number(static_cast<lxw_worksheet*>(sheet_),
                                      static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                                      value, static_cast<lxw_format*>(book_.format(look))));
}

void Workbook::Sheet::number(int row, int column, const Decimal& value, Look look) {
    if (sheet_ == nullptr) {
        return;
    }
    // The amount is written as a double, as spreadsheet numbers are stored.
    book_.keep(worksheet_write_number(static_cast<lxw_worksheet*>(sheet_),
                                      static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                                      value.toDouble(),
                                      static_cast<lxw_format*>(book_.format(look))));
}

} // namespace velmora
