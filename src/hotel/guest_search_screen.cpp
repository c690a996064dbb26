/*
 * Pages through the guests matching a typed text for a picker. search() fixes the text and search
 * kind, then shows the first page. more() appends the next page, starting at the number of lines
 * already shown. Each guest becomes a fixed-width line whose last 8 columns hold the id that
 * choiceAt reads back.
 */
#include "hotel/guest_search_screen.h"

#include "frame/input_rules.h"
#include "frame/run_context.h"

#include <algorithm>

namespace velmora {

// Apostrophes in the initial text are removed, while textLeft turns typed ones into backticks.
GuestSearchScreen::GuestSearchScreen(RunContext& run, const QString& initialText)
    : PickerModel(run), text(input::CleanTyped(initialText).remove(QLatin1Char('\''))) {}

bool GuestSearchScreen::open() {
    openLookup();
    // With no text the lookup opens without a list and open() returns false.
    if (text.trimmed().isEmpty()) {
        return false;
    }
    search();
    return true;
}

void GuestSearchScreen::textLeft() {
    text = input::CleanTyped(text).replace(QLatin1Char('\''), QChar(96));
}

QString GuestSearchScreen::line(const hotel::GuestSearchRow& row) {
    // Written into a line of blanks: a page of lines is made at every search.
    constexpr int kName = 30, kAddress = 20, kCity = 20, kId = 8;
    // The widths sum to 78, plus 3 separators gives 81 columns. Name uses columns 0–29, address
    // 31–50, city 52–71 and id 73–80, so the id fills the last 8 columns, left-aligned. Longer
    // text is cut to its width.
    QString out(kName + kAddress + kCity + kId + 3, QLatin1Char(' '));
    int at = 0;
    auto put = [&](const QString& text, int width) {
        std::copy_n(text.constData(), std::min<qsizetype>(text.size(), width), out.data() + at);
        at += width + 1;
    };
    put(row.name, kName);
    put(row.address, kAddress);
    put(row.city, kCity);
    put(QString::number(row.id), kId);
    return out;
}

QStringList GuestSearchScreen::page(int offset) {
    // One row more than the page tells whether another page follows.
    const QList<hotel::GuestSearchRow> rows =
        hotel::searchGuests(*run_.db, searchedBy_, searched_, offset, kPageSize + 1);
    hasMore_ = rows.size() > kPageSize;
    QStringList lines;
    lines.reserve(kPageSize);
    for (int i = 0; i < std::min<qsizetype>(rows.size(), kPageSize); ++i) {
        lines << line(rows.at(i));
    }
    return lines;
}

void GuestSearchScreen::search() {
    textLeft();
    searched_ = text.trimmed();
    searchedBy_ = searchBy;
    setLines(page(0));
}

void GuestSearchScreen::more() {
    if (hasMore_) {
        // The offset is the count of lines already shown.
        appendLines(page(static_cast<int>(lines().size())));
    }
}

PickerModel::Choice GuestSearchScreen::choiceAt(int row) const {
    const int id = lines().at(row).right(8).trimmed().toInt();
    return {id > 0 ? QVariant(id) : QVariant(), QString()};
}

} // namespace velmora
