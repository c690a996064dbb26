#pragma once

#include "hotel/summary_store.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace velmora {

struct RunContext;

// The two read-only takings summaries: "Riepilogo totali conti" (the board's
// totals by payment, lunches and dinners) and "Riepilogo totali camere" (the
// hotel situation's totals by payment). They show what the last totals
// command left in the temporary database and recompute nothing.
class SummaryScreen {
public:
    enum class Kind { Restaurant, Rooms };

    SummaryScreen(RunContext& run, Kind kind);

    // Reads the temporary database.
    void load();
    Kind kind() const { return kind_; }
    QString title() const;
    // "Riepilogo totali conti dalla data:" start, "Alla data:" end.
    QString fromCaption() const;
    QString toCaption() const;

    QStringList columns() const;
    const QList<SummaryRow>& rows() const { return rows_; }
    // The cell shown: amounts in the amount format.
    QString cell(int row, int column) const;
    bool isAmountColumn(int column) const;

    // Footer of the restaurant summary.
    int lunchCovers() const { return lunchCovers_; }
    int dinnerCovers() const { return dinnerCovers_; }
    int covers() const { return lunchCovers_ + dinnerCovers_; }
    Decimal lunchTakings() const { return lunch_; }
    Decimal dinnerTakings() const { return dinner_; }
    // "Totale generale:": lunches and dinners, or the rooms.
    Decimal grandTotal() const;
    // Footer of the rooms summary.
    int days() const { return days_; }
    int rooms() const { return rooms_; }

    // The chart: one bar group per payment row, under its code. The
    // restaurant shows lunch and dinner takings, the rooms their total.
    QStringList chartSeries() const;
    QStringList chartCategories() const;
    // The value of series s for row r, in currency units.
    double chartValue(int series, int row) const;

private:
    RunContext& run_;
    Kind kind_;
    QList<SummaryRow> rows_;
    int lunchCovers_ = 0;
    int dinnerCovers_ = 0;
    Decimal lunch_;
    Decimal dinner_;
    Decimal roomsTotal_;
    int days_ = 0;
    int rooms_ = 0;
};

} // namespace velmora
