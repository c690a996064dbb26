/*
 * Tests the guest search screen against a small database of guests, for each search option, the
 * line layout, the choice and paging. The fixture constructor writes the guests and keeps their
 * ids. Each test builds a GuestSearchScreen on the fixture's run context and sets searchBy and
 * text. It then calls search, or open when the caller passed text, and reads the ids back out of
 * the listed lines with ids(). choose writes into data.run, so later checks read PickedValue and
 * LookupOpen there.
 */
#include "frame/run_context.h"
#include "hotel/guest_search_screen.h"
#include "hotel_fixture.h"

#include <QSet>
#include <gtest/gtest.h>

namespace velmora {
namespace {

using By = hotel::GuestSearchBy;

class GuestSearchTest : public ::testing::Test {
protected:
    GuestSearchTest() {
        // Rossi's phone is in Telefono, while Romano's is in Cellulare2. The Phone cases expect
        // both to be found.
        rossi = data.guest(QStringLiteral("ROSSI MARIO"), QStringLiteral("SIENA"),
                           {{QStringLiteral("Indirizzo"), QStringLiteral("VIA ROMA 1")},
                            {QStringLiteral("Telefono"), QStringLiteral("0577 123456")}});
        // A lower-case name, so the "ro" case shows that name matching ignores case.
        romano = data.guest(QStringLiteral("romano anna"), QStringLiteral("AREZZO"),
                            {{QStringLiteral("Cellulare2"), QStringLiteral("333 9988776")}});
        rocca = data.guest(QStringLiteral("ROCCA PIA"), QStringLiteral("SIENA"));
        // The name is stored with a backtick, and the "O'B" case expects it to be found.
        brown = data.guest(QStringLiteral("O`BRIEN SEAN"), QStringLiteral("DUBLINO"));
        // A literal "%" in a stored name, so "ZO%" finds it while "Z_" finds nothing.
        percent = data.guest(QStringLiteral("ZO%NA"), QStringLiteral("ROMA"));
        zola = data.guest(QStringLiteral("ZOLA EMILE"), QStringLiteral("PARIGI"));
        // Names that sort before "A" are never listed.
        data.guest(QString(), QStringLiteral("SIENA"));
        // Both this guest and the nameless one live in SIENA, yet neither appears in the City "s"
        // or "" results.
        data.guest(QStringLiteral("1 RO"), QStringLiteral("SIENA"));
    }
    // The ids of the lines listed, read back as a choice would.
    static QList<int> ids(const GuestSearchScreen& s) {
        // Fills one id per listed line, in the screen's order.
        QList<int> out;
        for (const QString& line : s.lines()) {
            // The last eight characters are the id column, with the id left-aligned and padded.
            // For example, "4321    " trims to 4321.
            out << line.right(8).trimmed().toInt();
        }
        return out;
    }

    test::HotelData data;
    // Zero until the constructor stores the ids that the inserts return.
    int rossi = 0, romano = 0, rocca = 0, brown = 0, percent = 0, zola = 0;
};

TEST_F(GuestSearchTest, EachOptionFindsAndOrdersItsGuests) {
    // Cases are ordered by town and then by name. With empty text, City lists AREZZO, DUBLINO,
    // PARIGI, ROMA, then SIENA twice (ROCCA before ROSSI), for six guests.
    const struct {
        By by;
        const char* text;
        QList<int> expected;
    } cases[] = {
        // Names beginning with the text, whatever the case, by name.
        {By::Name, "ro", {rocca, romano, rossi}},
        {By::Name, "ROS", {rossi}},
        // "%" and "_" are letters to look for, not wildcards.
        {By::Name, "ZO%", {percent}},
        {By::Name, "Z_", {}},
        {By::Name, "O'B", {brown}},
        {By::Name, "X", {}},
        // Towns beginning with the text, by town and then name.
        {By::City, "s", {rocca, rossi}},
        {By::City, "", {romano, brown, zola, percent, rocca, rossi}},
        // The code is the guest's id, exactly.
        {By::Id, "", {}},
        {By::Id, "abc", {}},
        {By::Id, "-1", {}},
        // Any phone containing the text.
        {By::Phone, "123", {rossi}},
        {By::Phone, "9988", {romano}},
        {By::Phone, "", {}},
    };
    // Each case gets a fresh screen, opened with no caller text, so only its own search fills the
    // lines.
    for (const auto& c : cases) {
        GuestSearchScreen s(data.run, QString());
        s.open();
        s.searchBy = c.by;
        s.text = QLatin1String(c.text);
        s.search();
        EXPECT_EQ(ids(s), c.expected) << static_cast<int>(c.by) << " " << c.text;
        // After a search the first line is current, or -1 when nothing is listed.
        EXPECT_EQ(s.currentRow(), s.lines().isEmpty() ? -1 : 0);
    }
    // Rocca's id is known only at run time, so it is checked apart from the table. Search works
    // here without open.
    GuestSearchScreen byId(data.run, QString());
    byId.searchBy = By::Id;
    byId.text = QString::number(rocca);
    byId.search();
    EXPECT_EQ(ids(byId), QList<int>{rocca});
}

TEST_F(GuestSearchTest, LinesHaveFixedColumnsAndTheChoiceIsTheId) {
    // The name is cut to 30 characters. Each text field is then padded to its width, with one
    // space between fields, and the id fills the last 8.
    const QString line =
        GuestSearchScreen::line({4321, QStringLiteral("UN NOME MOLTO LUNGO CHE SUPERA I TRENTA"),
                                 QStringLiteral("VIA X"), QString()});
    EXPECT_EQ(line, QStringLiteral("UN NOME MOLTO LUNGO CHE SUPERA VIA X                ") +
                        QString(20, QLatin1Char(' ')) + QStringLiteral(" 4321    "));
    // 30 + 1 + 20 + 1 + 20 + 1 + 8 = 81 characters.
    EXPECT_EQ(line.size(), 30 + 1 + 20 + 1 + 20 + 1 + 8);

    // The caller's text loses its apostrophes and is searched at once.
    data.run.PickedValue = 99;
    GuestSearchScreen s(data.run, QStringLiteral("RO'SS"));
    // open returns true because caller text was given and searched at once. With no text, open
    // returns false and lists nothing.
    EXPECT_TRUE(s.open());
    EXPECT_TRUE(data.run.LookupOpen);
    EXPECT_EQ(s.text, QStringLiteral("ROSS"));
    ASSERT_EQ(ids(s), QList<int>{rossi});
    EXPECT_TRUE(s.lines().first().startsWith(QStringLiteral("ROSSI MARIO")));
    // Takes the current row, 0 after the search, and hands back its id as text.
    const PickResult chosen = s.choose();
    EXPECT_EQ(chosen.value, QString::number(rossi));
    EXPECT_EQ(data.run.PickedValue.toInt(), rossi);
    // Choosing empties the list and closes the lookup.
    EXPECT_TRUE(s.lines().isEmpty());
    EXPECT_FALSE(data.run.LookupOpen);

    // Typed apostrophes become backticks, as the names are kept.
    GuestSearchScreen typed(data.run, QString());
    EXPECT_FALSE(typed.open());
    EXPECT_TRUE(typed.lines().isEmpty());
    typed.text = QStringLiteral("o'brien");
    // Leaving the text field turns each apostrophe into a backtick.
    typed.textLeft();
    EXPECT_EQ(typed.text, QStringLiteral("o`brien"));

    // Nothing found: confirming hands nothing back.
    typed.text = QStringLiteral("ZZZ");
    typed.search();
    // PickedValue held Rossi's id before this call, so an empty choice also clears it.
    EXPECT_TRUE(typed.choose().value.isEmpty());
    EXPECT_FALSE(data.run.PickedValue.isValid());
}

TEST_F(GuestSearchTest, ManyGuestsAreListedAPageAtATime) {
    // Thirty guests beyond one page.
    const int total = GuestSearchScreen::kPageSize + 30;
    for (int i = 0; i < total; ++i) {
        // Zero-padded numbers make name order match number order, so the last line is number total
        // - 1.
        data.guest(QStringLiteral("BIANCHI %1").arg(i, 4, 10, QLatin1Char('0')));
    }
    GuestSearchScreen s(data.run, QStringLiteral("bianchi"));
    s.open();
    EXPECT_EQ(s.lines().size(), GuestSearchScreen::kPageSize);
    EXPECT_TRUE(s.hasMore());
    s.setCurrentRow(5);
    // Loads the rest after the first page and keeps the row that was current.
    s.more();
    EXPECT_EQ(s.lines().size(), total);
    EXPECT_FALSE(s.hasMore());
    EXPECT_EQ(s.currentRow(), 5);
    EXPECT_TRUE(s.lines().last().startsWith(
        QStringLiteral("BIANCHI %1").arg(total - 1, 4, 10, QLatin1Char('0'))));
    // No line twice across the pages.
    const QList<int> listed = ids(s);
    EXPECT_EQ(QSet<int>(listed.cbegin(), listed.cend()).size(), total);
    // With nothing more to load, more() adds no lines.
    s.more();
    EXPECT_EQ(s.lines().size(), total);
}

} // namespace
} // namespace velmora
