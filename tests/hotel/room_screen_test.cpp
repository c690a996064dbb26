/*
 * Tests the room editor screen over a fixture hotel that holds two rooms. It checks that a new
 * code is padded, that descriptions are upper-cased and that the price grid's columns are all
 * stored. It also covers refused prices and codes, booked rooms and the room lookup. The fixture
 * inserts the rooms and only then builds and loads the editor, so its browse list starts on them.
 * Each test drives the editor through add or modify, setValue and save, answers its dialogs
 * through the scripted dialogs, and reads the stored row back with a direct query.
 */
#include "hotel/hotel_store.h"
#include "hotel/room_screen.h"
#include "hotel_fixture.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using hotel::PriceBand;

class RoomScreenTest : public ::testing::Test {
protected:
    // The editor is emplaced only after both rooms exist, so load() lists them and the editor
    // starts browsing on the first code.
    RoomScreenTest() {
        data.room(QStringLiteral("101"), QStringLiteral("VISTA MARE"));
        data.room(QStringLiteral("102"), QStringLiteral("VISTA MONTI"));
        editor.emplace(data.run, roomsScreen(data.run));
        editor->load();
    }
    // Reads one column of a room straight from the table, bypassing the editor. The code is bound
    // as a parameter, but the column name is spliced into the SQL, so callers pass only known
    // column names.
    QVariant stored(const char* code, const QString& column) {
        return data.db().selectValue(QStringLiteral("SELECT ") + column +
                                         QStringLiteral(" FROM alb_camere WHERE codice = ?"),
                                     {QLatin1String(code)});
    }

    test::HotelData data;
    // Held in an optional so it can be constructed in the constructor body, after the rooms have
    // been inserted.
    std::optional<RecordEditor> editor;
};

TEST_F(RoomScreenTest, PricesGoToTheirBandColumnsAndEmptyOnesAreZero) {
    // The block is five rows of occupants by the standard price and bands A to D.
    const EditorGroup& block = editor->definition().groups.first();
    EXPECT_EQ(block.caption, QStringLiteral("Prezzi Fasce Ospiti"));
    EXPECT_EQ(block.columnCaptions,
              (QStringList{QStringLiteral("Standard"), QStringLiteral("A"), QStringLiteral("B"),
                           QStringLiteral("C"), QStringLiteral("D")}));
    EXPECT_EQ(block.rowCaptions.size(), 5);

    // Adding "7" and leaving the code field turns it into "007", so the padding happens when the
    // field is left, before save.
    editor->add();
    editor->setCode(QStringLiteral("7"));
    ASSERT_TRUE(editor->codeLeft());
    EXPECT_EQ(editor->code(), QStringLiteral("007"));
    editor->setValue(QStringLiteral("descrizione"), QStringLiteral("singola"));
    ASSERT_TRUE(editor->save());
    // A save with no price typed must still write every price column as a non-null zero: five
    // bands (index 0 to 4) times kPricedClasses occupancies gives the 25 columns counted below.
    int columns = 0;
    for (int band = 0; band <= 4; ++band) {
        for (int n = 1; n <= hotel::kPricedClasses; ++n) {
            const QString column = hotel::priceColumn(static_cast<PriceBand>(band), n);
            const QVariant value = stored("007", column);
            EXPECT_FALSE(value.isNull()) << qPrintable(column);
            EXPECT_TRUE(Decimal::fromVariant(value).isZero()) << qPrintable(column);
            ++columns;
        }
    }
    EXPECT_EQ(columns, 25);
    // The description typed in lower case comes back upper-cased.
    EXPECT_EQ(stored("007", QStringLiteral("descrizione")).toString(), QStringLiteral("SINGOLA"));

    // Room 101 priced with band B for two occupants, and an exact standard price.
    editor->moveTo(1);
    ASSERT_EQ(editor->code(), QStringLiteral("101"));
    editor->modify();
    // Prices are typed in the local form: "72,35" is read as 72.35, and "1.234,5" (dot thousands,
    // comma decimal) as 1234.5.
    editor->setValue(QStringLiteral("Prezzo2"), QStringLiteral("90"));
    editor->setValue(QStringLiteral("PrezzoB2"), QStringLiteral("72,35"));
    editor->setValue(QStringLiteral("PrezzoD5"), QStringLiteral("1.234,5"));
    ASSERT_TRUE(editor->save());
    const auto room = hotel::roomPrices(data.db(), QStringLiteral("101"));
    ASSERT_TRUE(room);
    EXPECT_EQ(room->price(PriceBand::Standard, 2), Decimal(90));
    EXPECT_EQ(room->price(PriceBand::B, 2), *Decimal::parse(QStringLiteral("72.35")));
    EXPECT_EQ(room->price(PriceBand::D, 5), *Decimal::parse(QStringLiteral("1234.5")));
    // A column that was never typed stays at zero.
    EXPECT_TRUE(room->price(PriceBand::B, 1).isZero());
    // The editor shows the saved value back in the same local form it was typed in.
    EXPECT_EQ(editor->value(QStringLiteral("PrezzoB2")), QStringLiteral("72,35"));
}

TEST_F(RoomScreenTest, BadPricesAndCodesAreRefusedAndNothingIsWritten) {
    // Each case is one refused save, with the dialog text expected when a message is given. The
    // first case leaves the message unchecked and tests only that a single text appears.
    const struct {
        const char* code;
        const char* column;
        const char* typed;
        const char* message;
    } cases[] = {
        {"201", "PrezzoA1", "abc", nullptr},
        {"201", "Prezzo3", "-5", "Valore non compreso tra 0 9.999.999"},
        {"102", "Prezzo1", "10", "Codice indicato già esistente"},
        {" ", "Prezzo1", "10", "Il codice deve essere indicato..."},
    };
    for (const auto& c : cases) {
        editor->add();
        editor->setCode(QLatin1String(c.code));
        editor->setValue(QLatin1String(c.column), QLatin1String(c.typed));
        // Each save must fail and raise exactly one text. deleteOrCancel then drops the pending
        // add, so the next case starts from a browsing editor.
        EXPECT_FALSE(editor->save()) << c.code << " " << c.typed;
        const QStringList texts = data.dialogs.takeTexts();
        ASSERT_EQ(texts.size(), 1);
        if (c.message != nullptr) {
            EXPECT_EQ(texts.first(), QString::fromUtf8(c.message));
        }
        editor->deleteOrCancel();
    }
    // After all the refused saves the table still holds only the fixture's two rooms.
    EXPECT_EQ(data.db().selectValue(QStringLiteral("SELECT count(*) FROM alb_camere")),
              QStringLiteral("2"));
}

TEST_F(RoomScreenTest, ABookedRoomIsNeitherDeletedNorRenamed) {
    // The booking is made after the editor has loaded, and the editor still stands on 101.
    data.booking(QStringLiteral("101"), QDate(2025, 3, 1), QDate(2025, 3, 4), QStringLiteral("2"));
    ASSERT_EQ(editor->code(), QStringLiteral("101"));
    // In browse state deleteOrCancel attempts a delete. A booked room is refused with a warning
    // before any confirmation question, and the editor stays in Browse.
    editor->deleteOrCancel();
    const auto refusal = data.dialogs.takeMessages();
    ASSERT_EQ(refusal.size(), 1);
    EXPECT_EQ(refusal[0].text, QStringLiteral("IMPOSSIBILE ELIMINARE CI SONO PRENOTAZIONI  "
                                              "ASSOCIATI A QUESTA CAMERA"));
    EXPECT_EQ(refusal[0].title, QStringLiteral("ATTENZIONE!"));
    EXPECT_TRUE(data.dialogs.takeQuestions().isEmpty());
    EXPECT_EQ(editor->state(), RecordEditor::State::Browse);
    EXPECT_EQ(stored("101", QStringLiteral("codice")).toString(), QStringLiteral("101"));

    // Renaming the booked room is refused as well, with one text. Cancelling then leaves its code
    // unchanged.
    editor->modify();
    editor->setCode(QStringLiteral("111"));
    EXPECT_FALSE(editor->save());
    EXPECT_EQ(data.dialogs.takeTexts().size(), 1);
    editor->deleteOrCancel();
    EXPECT_EQ(stored("101", QStringLiteral("codice")).toString(), QStringLiteral("101"));

    // Room 102 has never been booked: it is renamed, then deleted after the question.
    editor->moveTo(1);
    editor->modify();
    editor->setCode(QStringLiteral("103"));
    // An unbooked room can be renamed, and it keeps its description under the new code.
    ASSERT_TRUE(editor->save());
    EXPECT_EQ(stored("103", QStringLiteral("descrizione")).toString(),
              QStringLiteral("VISTA MONTI"));
    // The delete asks for confirmation first, and the scripted answer "yes" lets it go through,
    // leaving one room.
    data.dialogs.answerAsk(true);
    editor->deleteOrCancel();
    EXPECT_EQ(data.dialogs.takeQuestions(),
              QStringList{QStringLiteral("Vuoi proprio cancellare questo record ?")});
    EXPECT_EQ(data.db().selectValue(QStringLiteral("SELECT count(*) FROM alb_camere")),
              QStringLiteral("1"));
}

TEST_F(RoomScreenTest, FindListsTheRooms) {
    // find() opens a pick list of the room lookup kind, and the picked code becomes the current
    // record.
    data.dialogs.answerPick(QStringLiteral("102"));
    editor->find();
    EXPECT_EQ(data.dialogs.takePickRequests().first().lookupKind, hotel::kRoomLookup);
    EXPECT_EQ(editor->code(), QStringLiteral("102"));
    // Picking a code that has no room shows a text beginning with that code, and the editor stays
    // on the previous record.
    data.dialogs.answerPick(QStringLiteral("999"));
    editor->find();
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList{QStringLiteral("999Non riesco a leggere record ")});
    EXPECT_EQ(editor->code(), QStringLiteral("102"));
}

} // namespace
} // namespace velmora
