/*
 * Checks the municipality search screen against a separate database that holds only the Comuni
 * table. TownSearchScreen takes the run context, an initial text and the list's location. open
 * must succeed before search, lines and choose give results. choose returns the picked town as
 * "name|province|postcode", which split turns back into a hotel::Town, and a list that cannot be
 * opened is reported once through the dialogs.
 */
#include "hotel/hotel_fixture.h"
#include "hotel/town_search_screen.h"
#include "support/test_database.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmora {
namespace {

// The municipalities' list in a database of its own, beside the main one.
class TownSearchTest : public ::testing::Test {
protected:
    // createTownList must make the table before any rows go in.
    TownSearchTest() {
        hotel::createTownList(list.db());
        // The mixed case and the apostrophe check that matching and ordering ignore case, and that
        // a typed backquote finds the stored apostrophe.
        const char* towns[][3] = {{"SIENA", "SI", "53100"},
                                  {"San Giovanni d'Asso", "SI", "53020"},
                                  {"SAN GIMIGNANO", "SI", "53037"},
                                  {"SANREMO", "IM", "18038"},
                                  {"CASTIGLION FIORENTINO", "AR", "52043"}};
        for (const auto& t : towns) {
            list.db().insertRecord(QStringLiteral("Comuni"),
                                   {{QStringLiteral("Comune"), QLatin1String(t[0])},
                                    {QStringLiteral("Provincia"), QLatin1String(t[1])},
                                    {QStringLiteral("Cap"), QLatin1String(t[2])}});
        }
    }
    test::HotelData data;
    test::TestDatabase list;
};

TEST_F(TownSearchTest, TownsBeginningWithTheTextByName) {
    const struct {
        const char* typed;
        QStringList towns;
    } cases[] = {
        {"san", {"SAN GIMIGNANO", "San Giovanni d'Asso", "SANREMO"}},
        {"San Gi", {"SAN GIMIGNANO", "San Giovanni d'Asso"}},
        {"san giovanni d`", {"San Giovanni d'Asso"}}, // as the registry keeps an apostrophe
        {"fiorentino", {}},                           // the beginning only
        {"100%", {}},                                 // no wildcard
        {"", {"CASTIGLION FIORENTINO", "SAN GIMIGNANO", "San Giovanni d'Asso", "SANREMO", "SIENA"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A fresh screen for each case, so no earlier search leaves lines behind.
        TownSearchScreen s(data.run, QString(), list.location());
        ASSERT_TRUE(s.open());
        s.text = QLatin1String(c.typed);
        s.search();
        QStringList towns;
        for (const QString& line : s.lines()) {
            // Each line holds the name padded to 40 characters, followed by the province and the
            // postcode.
            towns << line.left(40).trimmed();
        }
        EXPECT_EQ(towns, c.towns);
        // The first row is selected when anything is found, and no row otherwise.
        EXPECT_EQ(s.currentRow(), c.towns.isEmpty() ? -1 : 0);
    }
}

TEST_F(TownSearchTest, ChoosingHandsBackTownProvinceAndPostcode) {
    TownSearchScreen s(data.run, QStringLiteral("san gio"), list.location());
    ASSERT_TRUE(s.open()); // an initial text lists at once
    ASSERT_EQ(s.lines().size(), 1);
    // "San Giovanni d'Asso" is 19 characters, and 21 spaces fill it out to the 40-character name
    // column.
    EXPECT_EQ(s.lines().first(), QStringLiteral("San Giovanni d'Asso") + QString(21, u' ') +
                                     QStringLiteral(" SI  53020"));
    const PickResult chosen = s.choose();
    EXPECT_EQ(chosen.value, QStringLiteral("San Giovanni d'Asso|SI|53020"));
    // Choosing a town empties the list.
    EXPECT_TRUE(s.lines().isEmpty());
    const hotel::Town town = TownSearchScreen::split(chosen.value);
    EXPECT_EQ(town.name, QStringLiteral("San Giovanni d'Asso"));
    EXPECT_EQ(town.province, QStringLiteral("SI"));
    EXPECT_EQ(town.postcode, QStringLiteral("53020"));
    // A text with no separators yields no postcode.
    EXPECT_EQ(TownSearchScreen::split(QStringLiteral("SIENA")).postcode, QString());
}

// No list of municipalities: told once, and nothing to choose.
TEST_F(TownSearchTest, AMissingListIsTold) {
    test::TestDatabase empty;
    QTemporaryDir dir;
    const QString missingFile = dir.filePath(QStringLiteral("comuni.mdb"));
    // Two kinds of failure: a database without the Comuni table, and a file path that does not
    // exist.
    for (const QString& location : {empty.location(), missingFile}) {
        TownSearchScreen s(data.run, QStringLiteral("san"), location);
        EXPECT_FALSE(s.open());
        const auto told = data.dialogs.takeMessages();
        ASSERT_EQ(told.size(), 1);
        EXPECT_EQ(told[0].text,
                  QStringLiteral("Elenco dei comuni non disponibile: manca ") + location);
        EXPECT_EQ(told[0].title, QStringLiteral("Attenzione!"));
        EXPECT_TRUE(s.lines().isEmpty());
        EXPECT_EQ(s.choose().value, QString());
    }
}

} // namespace
} // namespace velmora
