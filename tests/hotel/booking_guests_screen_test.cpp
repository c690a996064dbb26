/*
 * Tests the screen that links further guests to a booking. The fixture builds room 101, three
 * registry guests and a booking whose main guest is main_. Each test opens a RecordEditor over
 * bookingGuestsScreen and drives add, setCode and save as the operator would. It then checks both
 * the editor's grid and the rows in Alb_Prenotazionisoggetti. Messages shown to the operator are
 * collected by data.dialogs and drained with takeTexts, so each test asserts exactly what was
 * told.
 */
#include "hotel/booking_guests_screen.h"
#include "hotel/guest_search_screen.h"
#include "hotel/guest_types.h"
#include "hotel/hotel_fixture.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using test::HotelData;

// Refusal text for a guest already linked to the booking; both the typing check and the save-time
// check expect it.
const QString kTwice = QStringLiteral("Ospite già presente in questa prenotazione");

// A booking with a main guest, and two more guests in the registry.
class BookingGuestsTest : public ::testing::Test {
protected:
    // The booking's IdOspite is set to main_ so that the main guest can be refused as a further
    // guest; wife_ gets band 3, which the first test sees shown as "C".
    BookingGuestsTest() {
        data.pricedRoom(QStringLiteral("101"));
        main_ = data.bandedGuest(QStringLiteral("ROSSI MARIO"));
        wife_ = data.bandedGuest(QStringLiteral("BIANCHI ANNA"), 3);
        son_ = data.bandedGuest(QStringLiteral("ROSSI LUCA"));
        booking_ = data.booking(QStringLiteral("101"), "10/03/2027", "12/03/2027");
        data.db().updateRecords(QStringLiteral("Alb_Prenotazioni"),
                                {{QStringLiteral("id"), booking_}},
                                {{QStringLiteral("IdOspite"), main_}});
    }
    // Each call builds and loads a fresh editor, so it reads whatever the database holds at that
    // moment; the heading "Camera: 101" becomes the tail of the frame caption.
    RecordEditor editor() {
        RecordEditor e(data.run,
                       bookingGuestsScreen(data.run, booking_, QStringLiteral("Camera: 101")));
        e.load();
        return e;
    }
    // "&Aggiungi", the guest typed, "&Registra".
    bool addGuest(RecordEditor& e, int guest) {
        e.add();
        // A guest of 0 or less types an empty code, which is how the empty case is exercised.
        e.setCode(guest > 0 ? QString::number(guest) : QString());
        return e.save();
    }
    // Counts every link row in the table, not only this booking's; that is enough here because the
    // fixture has one booking.
    int links() { return data.count(QStringLiteral("Alb_Prenotazionisoggetti")); }

    HotelData data;
    int main_ = 0;
    int wife_ = 0;
    int son_ = 0;
    int booking_ = 0;
};

TEST_F(BookingGuestsTest, GuestsAreListedFromTheRegistryAndWrittenAsLinks) {
    RecordEditor e = editor();
    EXPECT_EQ(e.definition().frameCaption,
              QStringLiteral("Altri nominativi Prenotazione Id: %1 Camera: 101").arg(booking_));
    EXPECT_EQ(e.rowCount(), 0);
    ASSERT_TRUE(addGuest(e, wife_));
    ASSERT_TRUE(addGuest(e, son_));
    EXPECT_EQ(e.rowCount(), 2);
    // Column 2 holds the guest's name and column 1 the guest's id.
    EXPECT_EQ(e.gridText(0, 2), QStringLiteral("BIANCHI ANNA"));
    EXPECT_EQ(e.gridText(1, 1), QString::number(son_));
    e.moveTo(0);
    EXPECT_EQ(e.value(QStringLiteral("ospite_nominativo")), QStringLiteral("BIANCHI ANNA"));
    EXPECT_EQ(e.value(QStringLiteral("ospite_fascia")), QStringLiteral("C"));
    // The address comes from the fixture's registry data; it is not typed here.
    EXPECT_EQ(e.value(QStringLiteral("ospite_indirizzo")), QStringLiteral("VIA ROMA 1 TRENTO"));
    EXPECT_EQ(e.value(QStringLiteral("id_prenotazione")), QString::number(booking_));
    EXPECT_EQ(data.value(QStringLiteral("SELECT count(*) FROM Alb_Prenotazionisoggetti WHERE "
                                        "IdPrenotazione = ? AND IdCliente = ?"),
                         {booking_, wife_}),
              QStringLiteral("1"));
}

// A further guest follows the booking's own one: a family's members, a
// group's members, or single guests sharing the room; the operator may say
// otherwise.
TEST_F(BookingGuestsTest, AGuestsTypeFollowsTheHeadOfTheBooking) {
    // head is the booking's own tipoalloggiato (0 writes NULL); proposed is what a new row offers:
    // 16 gives 16, 17 gives 19 and 18 gives 20.
    const struct {
        int head;
        const char* chosen; // "" keeps the one proposed
        const char* proposed;
        int stored;
    } cases[] = {
        {16, "", "16 - Ospite singolo", 16}, {17, "", "19 - Familiare", 19},
        {18, "", "20 - Membro gruppo", 20},  {17, "16 - Ospite singolo", "19 - Familiare", 16},
        {0, "", "16 - Ospite singolo", 16}, // a booking older than the types
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.head);
        // A null int QVariant writes NULL, standing for a booking older than the types.
        data.db().execute(
            QStringLiteral("UPDATE alb_prenotazioni SET tipoalloggiato = ? WHERE "
                           "id = ?"),
            {c.head > 0 ? QVariant(c.head) : QVariant(QMetaType(QMetaType::Int)), booking_});
        RecordEditor e = editor();
        e.add();
        EXPECT_EQ(e.value(QStringLiteral("TipoAlloggiato")), QLatin1String(c.proposed));
        // An empty chosen string leaves the proposed entry untouched.
        if (*c.chosen != 0) {
            e.setValue(QStringLiteral("TipoAlloggiato"), QLatin1String(c.chosen));
        }
        e.setCode(QString::number(son_));
        ASSERT_TRUE(e.save());
        EXPECT_EQ(data.value(QStringLiteral("SELECT tipoalloggiato FROM alb_prenotazionisoggetti "
                                            "WHERE idcliente = ?"),
                             {son_}),
                  QString::number(c.stored));
        // Reopening shows the stored code as its list entry, e.g. 16 as "16 - Ospite singolo".
        RecordEditor again = editor();
        EXPECT_EQ(again.value(QStringLiteral("TipoAlloggiato")),
                  hotel::guestTypeEntry(hotel::memberTypes(), c.stored));
        // Clears the links so that son_ can be linked again in the next case instead of being
        // refused as a duplicate.
        data.db().execute(QStringLiteral("DELETE FROM alb_prenotazionisoggetti"));
    }
}

// A further guest's tourist tax exemption: chosen among the reasons, stored
// by its code, shown again by its entry.
TEST_F(BookingGuestsTest, AGuestsExemptionIsStoredByItsCode) {
    // Registered before the editor opens so that the exemption list offers it.
    data.taxExemption(QStringLiteral("ACCOMP"), QStringLiteral("Accompagnatore"));
    RecordEditor e = editor();
    e.add();
    EXPECT_EQ(e.value(QStringLiteral("Esenzione")), QString());
    e.setValue(QStringLiteral("Esenzione"), QStringLiteral("ACCOMP - Accompagnatore"));
    e.setCode(QString::number(son_));
    ASSERT_TRUE(e.save());
    EXPECT_EQ(data.value(QStringLiteral("SELECT esenzione FROM alb_prenotazionisoggetti WHERE "
                                        "idcliente = ?"),
                         {son_}),
              QStringLiteral("ACCOMP"));
    RecordEditor again = editor();
    EXPECT_EQ(again.value(QStringLiteral("Esenzione")), QStringLiteral("ACCOMP - Accompagnatore"));
}

// No guest twice on one booking, the main guest not among the others, an
// empty guest saves nothing, an unknown one empties the field.
TEST_F(BookingGuestsTest, EachGuestOnceAndOnlyGuestsOfTheRegistry) {
    // One link for wife_ exists before the cases, and every refused case must leave the count at
    // 1.
    RecordEditor e = editor();
    ASSERT_TRUE(addGuest(e, wife_));
    const struct {
        const char* what;
        int guest;
        QStringList told;
    } cases[] = {
        {"twice", wife_, {kTwice}},
        {"the main guest",
         main_,
         {QStringLiteral(
             "È l'ospite principale della prenotazione: non va ripetuto tra gli altri")}},
        {"empty", 0, {}},
        {"not in the registry", 99999, {QStringLiteral("Ospite non presente nell'anagrafica")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Discards the refused new row so the next add starts clean.
        e.cancelChange();
        EXPECT_FALSE(addGuest(e, c.guest));
        // The empty case expects no message at all, only a refused save.
        EXPECT_EQ(data.dialogs.takeTexts(), c.told);
        EXPECT_EQ(links(), 1);
    }
    // Typed and left: an unknown guest empties the field.
    e.cancelChange();
    e.add();
    e.setCode(QStringLiteral("99999"));
    // Leaving the field with an unknown code is accepted, but both code and name are cleared.
    EXPECT_TRUE(e.codeLeft());
    EXPECT_EQ(e.code(), QString());
    EXPECT_EQ(e.value(QStringLiteral("ospite_nominativo")), QString());
}

TEST_F(BookingGuestsTest, TheGuestSearchFillsTheGuest) {
    RecordEditor e = editor();
    e.add();
    // The stubbed search screen answers with son_'s id, as a real pick would.
    data.dialogs.answerScreen([this](const ScreenRequest&) {
        return ScreenResult{true, {{QStringLiteral("id"), son_}}};
    });
    EXPECT_TRUE(e.pickCode());
    EXPECT_TRUE(data.dialogs.takeScreenRequests().first().is<GuestSearchRequest>());
    EXPECT_EQ(e.code(), QString::number(son_));
    EXPECT_EQ(e.value(QStringLiteral("ospite_nominativo")), QStringLiteral("ROSSI LUCA"));
    ASSERT_TRUE(e.save());
    EXPECT_EQ(links(), 1);
}

// Deleting a row removes only its link; the three registry guests and the booking itself stay.
TEST_F(BookingGuestsTest, DeletingRemovesOnlyTheLink) {
    RecordEditor e = editor();
    ASSERT_TRUE(addGuest(e, wife_));
    data.dialogs.answerAsk(true);
    e.deleteOrCancel();
    EXPECT_EQ(data.dialogs.takeQuestions(),
              QStringList{QStringLiteral("Vuoi proprio cancellare questo record ?")});
    // Drains what deletion told so no text leaks into later assertions.
    data.dialogs.takeTexts(); // the list is empty now
    EXPECT_EQ(links(), 0);
    EXPECT_EQ(data.count(QStringLiteral("Albergo_Clienti")), 3);
    EXPECT_TRUE(bookings::read(data.db(), booking_));
}

// Another workstation linked the same guest after it was typed: the save
// looks again and refuses it.
TEST_F(BookingGuestsTest, AGuestLinkedMeanwhileIsRefusedAtSave) {
    RecordEditor e = editor();
    e.add();
    e.setCode(QString::number(son_));
    // The check on leaving the field passes because son_ is not linked yet; the insert below does
    // it behind the editor's back.
    ASSERT_TRUE(e.codeLeft());
    data.db().insertRecord(
        QStringLiteral("Alb_Prenotazionisoggetti"),
        {{QStringLiteral("IdPrenotazione"), booking_}, {QStringLiteral("IdCliente"), son_}});
    EXPECT_FALSE(e.save());
    EXPECT_EQ(data.dialogs.takeTexts(), QStringList{kTwice});
    EXPECT_EQ(links(), 1);
}

} // namespace
} // namespace velmora
