/*
 * Serves the two read-only takings summaries from the SummaryRow list that load() reads out of the
 * temporary database. Kind picks the layout: eight columns with lunch and dinner split for the
 * restaurant, four columns with days and amount for the rooms. load() also adds up the footer
 * totals, so it must run before any getter shows data; until then the rows are empty and every
 * cell is blank. Titles, captions, column headings, cells and chart values are then all derived
 * from the rows kept in rows_.
 */
#include "restaurant/summary_screen.h"

#include "frame/database.h"
#include "frame/input_rules.h"
#include "frame/run_context.h"
#include "frame/schema.h"

namespace velmora {

SummaryScreen::SummaryScreen(RunContext& run, Kind kind) : run_(run), kind_(kind) {}

void SummaryScreen::load() {
    auto temp = schema::openTemp(run_.TempDatabasePath);
    rows_ = summary::rows(*temp);
    // The count of listed bookings is read only for the rooms summary; the restaurant summary
    // keeps 0.
    rooms_ = kind_ == Kind::Rooms ? summary::listedBookings(*temp) : 0;
    // Totals are zeroed first so that calling load() again replaces them instead of adding to the
    // old ones.
    lunchCovers_ = dinnerCovers_ = days_ = 0;
    lunch_ = dinner_ = roomsTotal_ = Decimal(0);
    // Both kinds' totals are summed every time, whatever the kind; grandTotal() and the footer
    // getters then pick the ones that apply.
    for (const SummaryRow& r : rows_) {
        lunchCovers_ += r.lunchCovers;
        dinnerCovers_ += r.dinnerCovers;
        lunch_ = lunch_ + r.lunch;
        dinner_ = dinner_ + r.dinner;
        days_ += r.days;
        roomsTotal_ = roomsTotal_ + r.rooms;
    }
}

QString SummaryScreen::title() const {
    return kind_ == Kind::Restaurant ? QStringLiteral("Riepilogo totali conti")
                                     : QStringLiteral("Riepilogo totali camere");
}

QString SummaryScreen::fromCaption() const {
    return QStringLiteral("Riepilogo totali conti dalla data:") + run_.PeriodStart;
}

QString SummaryScreen::toCaption() const {
    return QStringLiteral("Alla data:") + run_.PeriodEnd;
}

QStringList SummaryScreen::columns() const {
    if (kind_ == Kind::Restaurant) {
        return {QStringLiteral("CODPAG"), QStringLiteral("Descrizione pagamento"),
                QStringLiteral("Totale"), QStringLiteral("Pranzi"),
                QStringLiteral("Cene"),   QStringLiteral("Tot.Coperti"),
                QStringLiteral("Pranzi"), QStringLiteral("Cene")};
    }
    return {QStringLiteral("CODPAG"), QStringLiteral("Descrizione pagamento"),
            QStringLiteral("Giorni"), QStringLiteral("Totale")};
}

bool SummaryScreen::isAmountColumn(int column) const {
    // Restaurant: columns 2 to 4 (Totale, Pranzi, Cene) are amounts and 5 to 7 are counts of
    // covers. Rooms: only column 3 (Totale) is an amount, while column 2 holds days.
    return kind_ == Kind::Restaurant ? (column >= 2 && column <= 4) : column == 3;
}

QString SummaryScreen::cell(int row, int column) const {
    // A row outside 0..size-1 gives an empty cell instead of reaching at().
    if (row < 0 || row >= rows_.size()) {
        return {};
    }
    const SummaryRow& r = rows_.at(row);
    if (column == 0) {
        return r.code;
    }
    if (column == 1) {
        return r.description;
    }
    if (kind_ == Kind::Rooms) {
        // Rooms layout: column 2 is the number of days and every column from 3 on gets the
        // formatted rooms amount.
        return column == 2 ? QString::number(r.days) : input::formatAmount(r.rooms);
    }
    switch (column) {
    case 2:
        return input::formatAmount(r.takings());
    case 3:
        return input::formatAmount(r.lunch);
    case 4:
        return input::formatAmount(r.dinner);
    case 5:
        return QString::number(r.covers());
    case 6:
        return QString::number(r.lunchCovers);
    case 7:
        return QString::number(r.dinnerCovers);
    default:
        return {};
    }
}

Decimal SummaryScreen::grandTotal() const {
    // Restaurant: the sum of the lunch and dinner totals built in load(). Rooms: the rooms amount
    // total.
    return kind_ == Kind::Restaurant ? lunch_ + dinner_ : roomsTotal_;
}

QStringList SummaryScreen::chartSeries() const {
    if (kind_ == Kind::Restaurant) {
        return {QStringLiteral("Pranzi"), QStringLiteral("Cene")};
    }
    return {QStringLiteral("Camere")};
}

QStringList SummaryScreen::chartCategories() const {
    // The payment codes: short enough under a bar; the grid beside names them.
    QStringList out;
    for (const SummaryRow& r : rows_) {
        out << r.code.trimmed();
    }
    return out;
}

// An out-of-range row charts as 0. For the rooms summary the series argument is ignored; for the
// restaurant, series 0 is lunch and any other number is dinner.
double SummaryScreen::chartValue(int series, int row) const {
    if (row < 0 || row >= rows_.size()) {
        return 0;
    }
    const SummaryRow& r = rows_.at(row);
    const Decimal value = kind_ == Kind::Rooms ? r.rooms : (series == 0 ? r.lunch : r.dinner);
    // Drawing only: the chart's axis takes floating values.
    return value.toDouble();
}

} // namespace velmora
