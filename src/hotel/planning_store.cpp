/*
 * Writes a grid into tmp_planning of the temporary database in one transaction. The table is
 * emptied first, then one row goes in per room, carrying its 1-based position, the room, and four
 * values for each day.
 */
#include "hotel/planning_store.h"

#include "frame/database.h"

namespace velmora::planning {

void copyForPrint(Database& temp, const Grid& grid) {
    QString columns = QStringLiteral("riga, camera");
    QString marks = QStringLiteral("?, ?");
    // Days 1..7 each add giorno, sfondo, colore and grassetto, so the statement binds 2 + 7×4 = 30
    // values.
    for (int day = 1; day <= kDays; ++day) {
        columns += QStringLiteral(", giorno%1, sfondo%1, colore%1, grassetto%1").arg(day);
        marks += QStringLiteral(", ?, ?, ?, ?");
    }
    const QString insert = QStringLiteral("INSERT INTO tmp_planning (") + columns +
                           QStringLiteral(") VALUES (") + marks + QLatin1Char(')');
    Transaction tx(temp);
    temp.execute(QStringLiteral("DELETE FROM tmp_planning"));
    for (int row = 0; row < grid.rooms.size(); ++row) {
        QVariantList values{row + 1, grid.rooms.at(row)};
        for (int day = 0; day < kDays; ++day) {
            const Cell& cell = grid.cell(row, day);
            values << cell.shown() << cell.background.name(QColor::HexRgb)
                   << cell.foreground.name(QColor::HexRgb) << cell.bold;
        }
        temp.execute(insert, values);
    }
    tx.commit();
}

} // namespace velmora::planning
