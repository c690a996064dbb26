#pragma once

#include "restaurant/dining_map_store.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

namespace velmora {

struct RunContext;

// Opens "Mappa" on a hall (the first hall when none is given).
struct DiningMapRequest {
    static constexpr const char* kScreenName = "Mappa";
    QString hall{};
    bool operator==(const DiningMapRequest&) const = default;
};

// One table as the map draws it.
struct MapItem {
    QString code;
    QRect area; // where it stands, in map units
    TableShape shape = TableShape::Square;
    int seats = 0;
    MapState state = MapState::Free; // the bill shown, or free
    QList<MapBill> bills;            // every bill of the day on it
    // The texts drawn: the table's number, its seats, and with a bill its
    // covers, amount so far and minutes since opening.
    QString number;
    QString seatsText;
    QString coversText;
    QString amountText;
    QString minutesText;
    QString accessibleName; // everything above, in words
};

// "Mappa": the tables of one hall where they stand, each in the state of its
// bill of the working day; one table is the current one, moved to with the
// arrows by where the tables stand, and opened: a free table opens "Apri
// Conto" for it, a busy one its bill, a table with more bills the one the
// operator chooses.
class DiningMapScreen {
public:
    enum class Direction { Left, Right, Up, Down };

    explicit DiningMapScreen(RunContext& run);

    static QString title() { return QStringLiteral("Mappa"); }
    // The state's name, for the legend and the accessible names.
    static QString stateName(MapState state);
    // The state in a word, as a table shows it.
    static QString stateWord(MapState state);
    // Every state in the legend's order.
    static QList<MapState> legend();

    // Loads the halls and shows the given one (the first when empty or
    // unknown). False when there are no halls (the operator was told).
    bool open(const QString& hall = {});
    const QList<QPair<QString, QString>>& halls() const { return halls_; }
    const QString& hall() const { return hall_; }
    int hallIndex() const;
    void chooseHall(const QString& hall);

    // Reads the hall again, keeping the current table; `now` gives the
    // minutes since opening (shown only for the bills of today).
    void refresh(const QDateTime& now = QDateTime::currentDateTime());
    const QList<MapItem>& tables() const { return tables_; }
    // The area all the tables cover.
    QRect extent() const;

    int current() const { return current_; }
    void setCurrent(int index);
    // The index of the table with that code; -1 when there is none.
    int indexOf(const QString& code) const;
    // To the nearest table that way, by where the tables stand; stays when
    // there is none.
    void move(Direction direction);

    // Click or Enter on the current table. True when a screen was opened
    // (the map has been read again).
    bool openCurrent();
    // The bill of the current table the commands act on: its only bill,
    // the one the operator chooses when it has more, 0 when it has none or
    // the choice was cancelled.
    int chooseBill(const QString& why);
    // "Sposta conto": the current table's bill to the table typed.
    bool moveBill();
    // "Dividi conto": the split screen on the current table's bill.
    bool splitBill();

private:
    MapItem itemOf(const MapTable& table, const QPoint& place, const QDateTime& now) const;

    RunContext& run_;
    QList<QPair<QString, QString>> halls_;
    QString hall_;
    QList<MapItem> tables_;
    int current_ = -1;
};

} // namespace velmora
