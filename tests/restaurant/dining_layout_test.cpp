// Where the tables of a hall stand: shapes, the snap grid and the automatic
// layout of the tables never placed, also on a database of an older release.
#include "frame/schema.h"
#include "restaurant/dining_layout.h"
#include "restaurant/dining_map_store.h"
#include "support/test_database.h"

#include <QRect>
#include <gtest/gtest.h>

namespace velmora {
namespace {

using dininglayout::StoredPlace;

TEST(DiningLayout, TheShapeIsTheStoredOneOrTheTablesType) {
    const struct {
        const char* stored;
        const char* type;
        TableShape shape;
    } cases[] = {
        {"T", "", TableShape::Round},   {"l", "T", TableShape::Long},
        {"Q", "T", TableShape::Square}, {"", "T", TableShape::Round},
        {"", "q", TableShape::Square},  {" ", "", TableShape::Square},
        {"X", "T", TableShape::Round},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + "/" + c.type);
        const TableShape shape =
            dininglayout::shapeOf(QLatin1String(c.stored), QLatin1String(c.type));
        EXPECT_EQ(shape, c.shape);
        EXPECT_EQ(dininglayout::shapeOf(dininglayout::storedShape(shape), {}), shape);
    }
}

TEST(DiningLayout, PositionsSnapToTheGridWithinTheHall) {
    const struct {
        int value;
        int step;
        int snapped;
    } cases[] = {{0, 10, 0},     {4, 10, 0},       {5, 10, 10},       {14, 10, 10}, {-7, 10, 0},
                 {123, 25, 125}, {3005, 10, 3000}, {99999, 10, 3000}, {37, 0, 37}};
    for (const auto& c : cases) {
        EXPECT_EQ(dininglayout::snap(c.value, c.step), c.snapped) << c.value << "/" << c.step;
    }
}

// No two places overlap, and the grid follows the code order row by row.
void expectTidy(const QList<StoredPlace>& tables, const QList<QPoint>& places) {
    ASSERT_EQ(places.size(), tables.size());
    for (qsizetype i = 0; i < places.size(); ++i) {
        const QRect a(places[i], dininglayout::tableSize(tables[i].shape));
        EXPECT_GE(a.left(), 0);
        EXPECT_GE(a.top(), 0);
        for (qsizetype j = i + 1; j < places.size(); ++j) {
            const QRect b(places[j], dininglayout::tableSize(tables[j].shape));
            EXPECT_FALSE(a.intersects(b)) << i << " and " << j;
        }
    }
}

TEST(DiningLayout, AHallWithoutPlacesIsLaidOutInCodeOrder) {
    const struct {
        int tables;
        int perRow;
    } cases[] = {{1, 1}, {4, 3}, {12, 5}, {60, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tables);
        QList<StoredPlace> tables(c.tables);
        tables[0].shape = TableShape::Long;
        const QList<QPoint> places = dininglayout::placesOf(tables);
        expectTidy(tables, places);
        // A row holds perRow tables, left to right; the next row starts below.
        for (int i = 1; i < c.tables; ++i) {
            if (i % c.perRow == 0) {
                EXPECT_GT(places[i].y(), places[i - 1].y()) << i;
                EXPECT_EQ(places[i].x(), places[0].x()) << i;
            } else {
                EXPECT_EQ(places[i].y(), places[i - 1].y()) << i;
                EXPECT_GT(places[i].x(), places[i - 1].x()) << i;
            }
        }
    }
}

TEST(DiningLayout, TablesNeverPlacedGoBelowThePlacedOnes) {
    QList<StoredPlace> tables(5);
    tables[1].place = QPoint(400, 300);
    tables[3].place = QPoint(20, 20);
    tables[3].shape = TableShape::Long;
    const QList<QPoint> places = dininglayout::placesOf(tables);
    expectTidy(tables, places);
    EXPECT_EQ(places[1], QPoint(400, 300));
    EXPECT_EQ(places[3], QPoint(20, 20));
    for (const int i : {0, 2, 4}) {
        EXPECT_GE(places[i].y(), 400 + dininglayout::kGap) << i;
    }
}

// A database of an older release: the code table lacks the places; the
// upgrade adds them, the tables keep their rows and are laid out, and a
// place saved is read back.
TEST(DiningLayout, AnOlderDatabaseGetsThePlacesAndAnAutomaticLayout) {
    test::TestDatabase tdb;
    Database& db = tdb.db();
    db.execute(QStringLiteral("CREATE TABLE multicodici (id INTEGER, gruppo TEXT, codice TEXT, "
                              "descrizione TEXT, sala TEXT, tavposti INTEGER, tavtipo TEXT)"));
    for (const auto& [code, type] : {std::pair{"001", "T"}, std::pair{"002", "Q"}}) {
        db.execute(QStringLiteral("INSERT INTO multicodici (gruppo, codice, descrizione, sala, "
                                  "tavposti, tavtipo) VALUES ('TAV', ?, 'TAVOLO', '1', 4, ?)"),
                   {QLatin1String(code), QLatin1String(type)});
    }
    // The sizes, the level and the three of the map.
    EXPECT_EQ(schema::upgrade(db), 5);
    schema::createMain(db);
    QList<MapTable> tables = diningmap::read(db, QStringLiteral("1"), QDate(2026, 12, 12));
    ASSERT_EQ(tables.size(), 2);
    EXPECT_FALSE(tables[0].place.has_value());
    EXPECT_EQ(tables[0].shape, TableShape::Round);
    EXPECT_EQ(tables[1].shape, TableShape::Square);
    EXPECT_EQ(tables[0].seats, 4);

    EXPECT_EQ(diningmap::savePlaces(db, QStringLiteral("1"),
                                    {{QStringLiteral("002"), QPoint(200, 120), TableShape::Long},
                                     {QStringLiteral("009"), QPoint(10, 10), TableShape::Round}}),
              1);
    tables = diningmap::read(db, QStringLiteral("1"), QDate(2026, 12, 12));
    EXPECT_FALSE(tables[0].place.has_value());
    EXPECT_EQ(tables[1].place, QPoint(200, 120));
    EXPECT_EQ(tables[1].shape, TableShape::Long);
}

} // namespace
} // namespace velmora
