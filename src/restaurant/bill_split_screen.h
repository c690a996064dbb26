#pragma once

#include "frame/decimal.h"
#include "restaurant/bill_store.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace velmora {

struct RunContext;

// Opens "Dividi conto" on a bill; accepted when a new bill was made ("id").
struct BillSplitRequest {
    static constexpr const char* kScreenName = "Dividi conto";
    int id = 0;
    bool operator==(const BillSplitRequest&) const = default;
};

// "Dividi conto": the lines of an open bill, with how much of each (a whole
// line, part of its quantity, or nothing) and how many covers go to a new
// bill of the same table.
class BillSplitScreen {
public:
    enum Column { Course, Dish, Quantity, Amount, Moving };
    static constexpr int kColumns = 5;

    explicit BillSplitScreen(RunContext& run);

    // Reads the bill; false when it is missing or no longer open (the
    // operator was told).
    bool open(int billId);
    QString title() const;
    int billId() const { return header_.id; }

    static QStringList headings();
    int count() const { return static_cast<int>(lines_.size()); }
    QString cellText(int row, int column) const;
    static bool rightAligned(int column) { return column != Dish; }
    // The quantity to move as typed, for the row; checked on leaving it.
    QString moving(int row) const { return moving_.value(row); }
    // Typed quantity of a row: 0 up to the line's quantity; otherwise the
    // operator is told and the row moves nothing. True when accepted.
    bool setMoving(int row, const QString& typed);
    // All of the row's quantity, or none of it.
    void toggleWhole(int row);

    // The covers as typed: 0 up to the bill's.
    QString covers;
    int billCovers() const { return header_.coperti; }
    bool coversLeft();

    // What the new bill and what the old one come to before discount and
    // service, as they would be split now ("€ 12,00").
    QString movingTotalText() const;
    QString keptTotalText() const;

    // "Dividi": the checks, then the split in one write. False when refused
    // (the operator was told).
    bool split();
    int newId() const { return newId_; }

private:
    Decimal movingOf(int row) const;
    Decimal movingAmount() const;
    int coversMoving() const;
    void reload();

    RunContext& run_;
    BillHeader header_;
    QList<BillLine> lines_;
    QStringList moving_;
    int newId_ = 0;
};

// "Sposta conto" of the map and of the bill: asks for the table (of the
// bill's hall first, else of the hall that has it) and moves the bill there,
// telling the operator what became of it. The table it went to, or nothing
// when it did not move.
namespace billmoves {
std::optional<QString> moveAsked(RunContext& run, int billId, const QString& hall);
} // namespace billmoves

} // namespace velmora
