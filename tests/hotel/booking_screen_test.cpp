/*
 * Tests BookingScreen, the window for one room booking. The fixture prices rooms 101 and 102 and
 * adds a band-B guest. fill() copies the operator: it sets a field, then calls fieldLeft, in the
 * order arrival, nights, room, room type, guest, because dates, price and notice are worked out as
 * each field is left. The tests cover price selection, occupation checks, edit and cancel,
 * deletion guarded by a typed word, documents, pre-bills rendered through a capturing ReportViewer
 * in BookingBillTest, tourist tax, a lost server and a booking deleted elsewhere. Each test drains
 * data.dialogs with takeTexts, takeMessages or takeQuestions so it can assert exactly what was
 * told.
 */
#include "frame/report/report_engine.h"
#include "hotel/booking_guests_screen.h"
#include "hotel/booking_screen.h"
#include "hotel/guest_registry_screen.h"
#include "hotel/hotel_fixture.h"
#include "shared_windows/document_editor_request.h"
#include "support/workstation.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace velmora {
namespace {

using test::HotelData;
using Field = BookingScreen::Field;

// Refusal text for an overlap with another booking of the same room.
const QString kOccupied = QStringLiteral("La camera è occupata nel periodo richiesto");
const QString kRequired = QStringLiteral("DATO OBBLIGATORIO NON INSERITO O NON VALIDO");
// Status-line notice shown when the price was computed rather than typed.
const QString kPriceComputed = QStringLiteral("Attenzione! Prezzo camera calcolato");

// Rooms 101 and 102: standard 10 × n, band B 200 + n (none for a double).
class BookingScreenTest : public ::testing::Test {
protected:
    BookingScreenTest() {
        // The standard price is 10 × n for room type n. The band price is 200 + n for the lambda's
        // band 1, which the band-B guest gets, and 0 otherwise or for n = 2. So type 3 costs 30
        // standard and 203 for band B, and type 2 falls back to 20.
        const auto bandB = [](int band, int n) { return band == 1 && n != 2 ? 200 + n : 0; };
        data.pricedRoom(QStringLiteral("101"), bandB);
        data.pricedRoom(QStringLiteral("102"), bandB);
        // Band 2 is shown as "B" by the screen.
        bandB_ = data.bandedGuest(QStringLiteral("ROSSI MARIO"), 2);
    }

    // A new booking typed field by field as the operator leaves each one.
    void fill(BookingScreen& s, const QString& room, const QString& arrival, const QString& nights,
              int posti, int guest = 0) {
        s.arrival = arrival;
        s.fieldLeft(Field::Arrival);
        s.nights = nights;
        s.fieldLeft(Field::Nights);
        s.room = room;
        s.fieldLeft(Field::Room);
        // The room type is chosen through its handler rather than by assignment, since that choice
        // recomputes the price.
        s.roomTypeChosen(posti);
        if (guest > 0) {
            s.guestId = QString::number(guest);
            s.fieldLeft(Field::Guest);
        }
    }
    // Returns 0 when the save is refused, so callers can assert success with a greater-than check.
    int newBooking(const QString& room, const QString& arrival, const QString& nights, int posti,
                   int guest = 0) {
        BookingScreen s(data.run);
        s.openNew();
        fill(s, room, arrival, nights, posti, guest);
        return s.save() ? s.resultId() : 0;
    }

    HotelData data;
    int bandB_ = 0;
};

TEST_F(BookingScreenTest, ThreeNightsAtTheBandPriceCloseTheNewBooking) {
    BookingScreen s(data.run);
    // The short date "100327" is expanded to 10/03/2027, and a room passed in is locked against
    // change.
    s.openNew(QStringLiteral("101"), QStringLiteral("100327"));
    EXPECT_EQ(s.arrival, QStringLiteral("10/03/2027"));
    EXPECT_TRUE(s.roomLocked());
    EXPECT_EQ(s.mode(), BookingScreen::Mode::New);
    EXPECT_EQ(s.deleteCaption(), QStringLiteral("&Annulla"));
    // Charges, guests, bill and document are all disabled until the booking exists.
    EXPECT_FALSE(s.canCharges() || s.canGuests() || s.canBill() || s.canDocument());

    s.nights = QStringLiteral("3");
    s.fieldLeft(Field::Nights);
    // Three nights from 10/03 end on the night of 12/03; the room is left on the morning of 13/03.
    EXPECT_EQ(s.lastNight(), QStringLiteral("12/03/2027"));
    EXPECT_EQ(s.departure(), QStringLiteral("13/03/2027"));
    EXPECT_EQ(s.notice(), QString());
    s.roomTypeChosen(3); // "Doppia": the third price column
    // Standard price for type 3 is 10 × 3 = 30,00.
    EXPECT_EQ(s.price, QStringLiteral("30,00"));
    EXPECT_EQ(s.notice(), kPriceComputed);
    s.guestId = QString::number(bandB_);
    s.fieldLeft(Field::Guest);
    EXPECT_EQ(s.guestName(), QStringLiteral("ROSSI MARIO"));
    EXPECT_EQ(s.guestBand(), QStringLiteral("B"));
    // The band-B guest switches to the band price 200 + 3 = 203,00, and the total is 3 × 203 =
    // 609,00.
    EXPECT_EQ(s.price, QStringLiteral("203,00"));
    EXPECT_EQ(s.notice(), kPriceComputed);
    EXPECT_EQ(s.totalText(), QStringLiteral("609,00"));
    // Told in the window's status line, never in a box that takes the next keys.
    EXPECT_TRUE(data.dialogs.takeTexts().isEmpty());

    ASSERT_TRUE(s.save());
    EXPECT_TRUE(s.closeRequested());
    EXPECT_EQ(data.run.PickedText, QString()); // a new booking hands back no text
    const auto saved = bookings::read(data.db(), s.resultId());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->camera, QStringLiteral("101"));
    EXPECT_EQ(saved->datainizio, HotelData::day("10/03/2027"));
    // The stored end date is the last night, not the departure day.
    EXPECT_EQ(saved->datafine, HotelData::day("12/03/2027"));
    EXPECT_EQ(saved->posti, 3);
    EXPECT_EQ(saved->idOspite, bandB_);
    EXPECT_EQ(saved->prezzoGiorno, Decimal(203));
    // The booking date is the run's working date, not the arrival.
    EXPECT_EQ(saved->data, data.run.workingDate());
    EXPECT_EQ(saved->status, BookingStatus::Open);
}

// The booking's own guest is a single guest, or the head of a family or of a
// group; a booking older than the types has a single guest.
TEST_F(BookingScreenTest, TheOwnGuestsTypeIsSavedAndShown) {
    // The screen's guest-type index 0, 1 or 2 is stored as 16, 17 or 18.
    const struct {
        int chosen;
        int stored;
    } cases[] = {{0, 16}, {1, 17}, {2, 18}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        BookingScreen s(data.run);
        s.openNew();
        fill(s, QStringLiteral("101"), QStringLiteral("10/03/2027"), QStringLiteral("2"), 2,
             bandB_);
        s.guestType = c.chosen;
        ASSERT_TRUE(s.save());
        const int id = s.resultId();
        EXPECT_EQ(data.value(QStringLiteral("SELECT tipoalloggiato FROM alb_prenotazioni WHERE "
                                            "id = ?"),
                             {id}),
                  QString::number(c.stored));
        BookingScreen shown(data.run);
        ASSERT_TRUE(shown.open(id));
        EXPECT_EQ(shown.guestType, c.chosen);
        // Nulling the column shows that a reopened booking without a type reads as index 0.
        data.db().execute(QStringLiteral("UPDATE alb_prenotazioni SET tipoalloggiato = NULL "
                                         "WHERE id = ?"),
                          {id});
        ASSERT_TRUE(shown.open(id));
        EXPECT_EQ(shown.guestType, 0);
        // Removed so that the next case can book the same room and dates without a clash.
        data.db().execute(QStringLiteral("DELETE FROM alb_prenotazioni WHERE id = ?"), {id});
    }
}

TEST_F(BookingScreenTest, BandPriceZeroFallsBackAndClassSixGetsNoPrice) {
    BookingScreen s(data.run);
    s.openNew();
    fill(s, QStringLiteral("101"), QStringLiteral("10/03/2027"), QStringLiteral("1"), 2, bandB_);
    // Type 2 has no band-B price (the lambda gives 0), so the standard 2 × 10 applies.
    EXPECT_EQ(s.price, QStringLiteral("20,00")); // PrezzoB2 is 0: Prezzo2
    EXPECT_EQ(s.notice(), kPriceComputed);
    // For type 6 nothing is computed, and the previous price stays.
    s.roomTypeChosen(6);
    EXPECT_EQ(s.price, QStringLiteral("20,00")); // nothing computed for "Quintupla o più"
    EXPECT_TRUE(data.dialogs.takeTexts().isEmpty());
}

// A price typed by the operator stays when the room changes; another room
// type or another guest computes it again, told in the status line.
TEST_F(BookingScreenTest, ThePriceFollowsTheGuestAndTheRoomTypeNotTheRoom) {
    // After the price is typed as 55, a room change or the same type again keeps it; type 2
    // recomputes 20,00, and the band-B guest recomputes 201,00 for one bed.
    const struct {
        const char* what;
        std::function<void(BookingScreen&)> change;
        const char* price;
        bool told;
    } cases[] = {
        {"another room",
         [](BookingScreen& s) {
             s.room = QStringLiteral("102");
             s.fieldLeft(Field::Room);
         },
         "55,00", false},
        {"the same room type again", [](BookingScreen& s) { s.roomTypeChosen(1); }, "55,00", false},
        {"another room type", [](BookingScreen& s) { s.roomTypeChosen(2); }, "20,00", true},
        {"a guest of band B",
         [this](BookingScreen& s) {
             s.guestId = QString::number(bandB_);
             s.fieldLeft(Field::Guest);
         },
         "201,00", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BookingScreen s(data.run);
        s.openNew();
        fill(s, QStringLiteral("101"), QStringLiteral("10/03/2027"), QStringLiteral("2"), 1);
        EXPECT_EQ(s.price, QStringLiteral("10,00"));
        // A typed price clears the computed-price notice.
        s.price = QStringLiteral("55");
        s.fieldLeft(Field::Price);
        EXPECT_EQ(s.notice(), QString());
        c.change(s);
        EXPECT_EQ(s.price, QLatin1String(c.price));
        EXPECT_EQ(s.notice(), c.told ? kPriceComputed : QString());
        EXPECT_TRUE(data.dialogs.takeTexts().isEmpty());
    }
}

// 10/03 for 3 nights holds the room until the morning of the 13th.
TEST_F(BookingScreenTest, OccupationMessageAndDepartureDay) {
    // This booking holds room 101 for the nights of 10, 11 and 12 March.
    ASSERT_GT(
        newBooking(QStringLiteral("101"), QStringLiteral("10/03/2027"), QStringLiteral("3"), 1), 0);
    // 12/03 for 2 nights and 05/03 for 20 both overlap; 08/03 for 2 ends on the 9th; 13/03 starts
    // on the departure morning; room 102 is free.
    const struct {
        const char* room;
        const char* arrival;
        const char* nights;
        bool accepted;
    } cases[] = {
        {"101", "12/03/2027", "2", false}, {"101", "05/03/2027", "20", false},
        {"101", "08/03/2027", "2", true},  {"101", "13/03/2027", "1", true},
        {"102", "11/03/2027", "1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.room) + " " + c.arrival + " x" + c.nights);
        const int before = data.count(QStringLiteral("Alb_Prenotazioni"));
        BookingScreen s(data.run);
        s.openNew();
        fill(s, QLatin1String(c.room), QLatin1String(c.arrival), QLatin1String(c.nights), 1);
        EXPECT_EQ(s.save(), c.accepted);
        EXPECT_EQ(data.count(QStringLiteral("Alb_Prenotazioni")), before + (c.accepted ? 1 : 0));
        EXPECT_EQ(s.closeRequested(), c.accepted);
        EXPECT_EQ(data.dialogs.takeTexts(), c.accepted ? QStringList() : QStringList{kOccupied});
    }
}

TEST_F(BookingScreenTest, OccupiedRoomIsToldWithItsTitleAndWritesNothing) {
    // Room 101 is held from 05/03 through 20/03.
    ASSERT_GT(data.booking(QStringLiteral("101"), "05/03/2027", "20/03/2027"), 0);
    BookingScreen s(data.run);
    s.openNew();
    fill(s, QStringLiteral("101"), QStringLiteral("10/03/2027"), QStringLiteral("3"), 1);
    // Discards what fill told so only the save's message is checked.
    data.dialogs.takeTexts();
    EXPECT_FALSE(s.save());
    // Unlike takeTexts, takeMessages also keeps each message's title.
    const auto messages = data.dialogs.takeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, kOccupied);
    EXPECT_EQ(messages[0].title, QStringLiteral("Attenzione!"));
    EXPECT_EQ(data.count(QStringLiteral("Alb_Prenotazioni")), 1);
}

TEST_F(BookingScreenTest, EditingKeepsItsOwnNightsAndRefusesAnothersOnes) {
    const int first = data.booking(QStringLiteral("101"), "10/03/2027", "12/03/2027");
    ASSERT_GT(data.booking(QStringLiteral("101"), "20/03/2027", "22/03/2027"), 0);
    BookingScreen s(data.run);
    s.open(first);
    // Nights are derived from the stored dates: 10 to 12 inclusive is 3.
    EXPECT_EQ(s.nights, QStringLiteral("3"));
    EXPECT_EQ(s.deleteCaption(), QStringLiteral("&Cancella"));
    // An opened booking starts in view mode with fields disabled until modify().
    EXPECT_FALSE(s.fieldsEnabled());
    s.modify();
    ASSERT_EQ(s.mode(), BookingScreen::Mode::Editing);
    s.reference = QStringLiteral("bianchi");
    // The occupation check leaves out the booking being edited.
    ASSERT_TRUE(s.save()); // the booking is no clash with itself
    EXPECT_EQ(s.mode(), BookingScreen::Mode::View);
    // An edited booking hands back its id as text, unlike a new one.
    EXPECT_EQ(data.run.PickedText, QString::number(first));
    // The reference is stored uppercased.
    EXPECT_EQ(bookings::read(data.db(), first)->riferimento, QStringLiteral("BIANCHI"));

    s.modify();
    // Twelve nights from 10/03 run through 21/03, overlapping the other booking's nights of 20 and
    // 21 March.
    s.nights = QStringLiteral("12");
    EXPECT_FALSE(s.save());
    EXPECT_EQ(data.dialogs.takeTexts(), QStringList{kOccupied});
    EXPECT_EQ(bookings::read(data.db(), first)->datafine, HotelData::day("12/03/2027"));
    // In editing mode the same button cancels, and the fields reload from the database.
    s.deleteOrCancel(); // "&Annulla": back to the booking as stored
    EXPECT_EQ(s.mode(), BookingScreen::Mode::View);
    EXPECT_EQ(s.nights, QStringLiteral("3"));
}

// What the operator may get wrong: one message each, and nothing written.
TEST_F(BookingScreenTest, BadInputIsRefusedWithNothingWritten) {
    // A guest that the last case deletes after it has been typed and accepted.
    const int gone = data.bandedGuest(QStringLiteral("VERDI ANNA"));
    // An empty message means only the count of one message is checked; focus is the field the
    // screen asks to return to.
    const struct {
        const char* what;
        std::function<void(BookingScreen&)> type;
        QString message;
        Field focus;
    } cases[] = {
        {"stay ending before it starts", [](BookingScreen& s) { s.nights = QStringLiteral("0"); },
         kRequired, Field::Arrival},
        {"31/02", [](BookingScreen& s) { s.arrival = QStringLiteral("31/02/2027"); }, kRequired,
         Field::Arrival},
        {"unknown room", [](BookingScreen& s) { s.room = QStringLiteral("999"); }, kRequired,
         Field::Room},
        {"no room type", [](BookingScreen& s) { s.roomTypeChosen(0); }, kRequired, Field::RoomType},
        {"letters in the price", [](BookingScreen& s) { s.price = QStringLiteral("12a"); },
         QString(), Field::Price},
        {"letters in the discount", [](BookingScreen& s) { s.discount = QStringLiteral("x"); },
         QString(), Field::Discount},
        {"guest deleted meanwhile",
         [&](BookingScreen& s) {
             s.guestId = QString::number(gone);
             s.fieldLeft(Field::Guest);
             data.db().deleteRecords(QStringLiteral("Albergo_Clienti"),
                                     {{QStringLiteral("ID"), gone}});
         },
         QStringLiteral("L'ospite non esiste più nell'anagrafica: è stato cancellato da "
                        "un'altra postazione"),
         Field::Guest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BookingScreen s(data.run);
        s.openNew();
        fill(s, QStringLiteral("101"), QStringLiteral("10/03/2027"), QStringLiteral("2"), 1);
        // Drains what fill told so only the save's single message remains.
        data.dialogs.takeTexts();
        c.type(s);
        EXPECT_FALSE(s.save());
        const QStringList told = data.dialogs.takeTexts();
        ASSERT_EQ(told.size(), 1);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(told[0], c.message);
        }
        EXPECT_EQ(s.takeFocusRequest(), c.focus);
        EXPECT_FALSE(s.closeRequested());
        EXPECT_EQ(data.count(QStringLiteral("Alb_Prenotazioni")), 0);
    }
}

TEST_F(BookingScreenTest, DeleteAsksForTheDisplayedWord) {
    // Three bookings on separate nights of room 101: one with a BAR charge, one flagged as a test
    // document at price 50, and one plain.
    const int charged = data.booking(QStringLiteral("101"), "01/03/2027", "02/03/2027");
    data.charge(charged, QStringLiteral("BAR"), "1", "5");
    const int test = data.booking(QStringLiteral("101"), "03/03/2027", "04/03/2027", "50", true);
    const int plain = data.booking(QStringLiteral("101"), "05/03/2027", "06/03/2027");
    const QString word =
        QStringLiteral("Per eliminare l'intera prenotazione digita la password che è CANVERO");
    const struct {
        int id;
        // nullopt stands for a cancelled prompt; it is also used where the prompt is never
        // reached.
        std::optional<QString> answer;
        QString message;
        bool deleted;
    } cases[] = {
        {charged, std::nullopt, QStringLiteral("Ci sono addebiti per questa prenotazione!!!"),
         false},
        {test, std::nullopt, QStringLiteral("E' un documento di test: impossibile proseguire"),
         false},
        {plain, QStringLiteral("canvero"), QString(), false},
        {plain, std::nullopt, QString(), false}, // prompt cancelled
        {plain, QStringLiteral("CANVERO"), QString(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.value_or(QStringLiteral("-")).toStdString() + " " +
                     std::to_string(c.id));
        // The word is only asked when no refusal is expected, so the prompt answer is queued only
        // then.
        const bool asks = c.message.isEmpty();
        if (asks) {
            data.dialogs.answerPrompt(c.answer);
        }
        BookingScreen s(data.run);
        s.open(c.id);
        s.deleteOrCancel();
        const QStringList told = asks ? QStringList() : QStringList{c.message};
        EXPECT_EQ(data.dialogs.takeTexts(), told);
        EXPECT_EQ(data.dialogs.takeQuestions(), asks ? QStringList{word} : QStringList());
        EXPECT_EQ(!bookings::read(data.db(), c.id).has_value(), c.deleted);
        EXPECT_EQ(s.closeRequested(), c.deleted);
    }
}

// The charges are counted before the word is asked; a bill charged to the
// booking from another workstation meanwhile keeps its booking.
TEST_F(BookingScreenTest, ABookingChargedWhileTheWordIsTypedIsNotDeleted) {
    const int id = data.booking(QStringLiteral("101"), "01/03/2027", "02/03/2027");
    BookingScreen s(data.run);
    s.open(id);
    // A second connection to the same database; the prompt callback uses it to add a charge link
    // after the first count and before the deletion.
    test::Workstation restaurant(data.tdb.location());
    data.dialogs.answerPrompt(QStringLiteral("CANVERO"), [&restaurant, id] {
        restaurant.db().insertRecord(
            QStringLiteral("Alb_PrenotazioniADD"),
            {{QStringLiteral("IdPrenotazione"), id}, {QStringLiteral("IdConto"), 31}});
    });
    s.deleteOrCancel();
    data.dialogs.takeQuestions();
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList{QStringLiteral("Ci sono addebiti per questa prenotazione!!!")});
    EXPECT_TRUE(bookings::read(data.db(), id).has_value());
    EXPECT_FALSE(s.closeRequested());
    // The charge added meanwhile is kept with its booking.
    EXPECT_EQ(bookings::chargeCount(data.db(), id), 1);
}

TEST_F(BookingScreenTest, ABookingWithADocumentIsShownOnly) {
    const int id = data.booking(QStringLiteral("101"), "01/03/2027", "02/03/2027");
    data.document(id, QStringLiteral("2027F100000012"));
    BookingScreen s(data.run);
    s.open(id);
    const auto messages = data.dialogs.takeMessages();
    ASSERT_EQ(messages.size(), 1);
    // The message drops the reference's leading four characters, while the label shows the whole
    // reference.
    EXPECT_EQ(messages[0].text,
              QStringLiteral("Per questo conto è già stato emesso il documento F100000012"));
    EXPECT_EQ(messages[0].title, QStringLiteral("Attenzione!"));
    EXPECT_EQ(s.documentLabel(), QStringLiteral("2027F100000012"));
    EXPECT_FALSE(s.canModify() || s.canDelete() || s.canCharges() || s.canBill() ||
                 s.canDocument() || s.canSave());
    // The guest list is still reachable for a documented booking.
    EXPECT_TRUE(s.canGuests());
}

TEST_F(BookingScreenTest, GuestsAndDocumentOpenTheirScreensWithTheBooking) {
    const int id = data.booking(QStringLiteral("101"), "01/03/2027", "02/03/2027");
    BookingScreen s(data.run);
    s.open(id);
    s.reference = QStringLiteral("GITA");
    // Each answer is queued for one screen request, so one is queued before each call.
    data.dialogs.answerScreen([](const ScreenRequest&) { return ScreenResult{true, {}}; });
    s.guests();
    data.dialogs.answerScreen([](const ScreenRequest&) { return ScreenResult{true, {}}; });
    s.document();
    const QList<ScreenRequest> opened = data.dialogs.takeScreenRequests();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened[0].is<BookingGuestsRequest>()) << opened[0].name();
    EXPECT_EQ(test::requestOf<BookingGuestsRequest>(opened[0]),
              (BookingGuestsRequest{.booking = id, .heading = QStringLiteral("Camera: 101 GITA")}));
    EXPECT_TRUE(opened[1].is<DocumentEditorRequest>()) << opened[1].name();
    EXPECT_EQ(test::requestOf<DocumentEditorRequest>(opened[1]).mode, QStringLiteral("NA"));
    EXPECT_EQ(test::requestOf<DocumentEditorRequest>(opened[1]).id, id);
    // PickedValue carries the booking id to the opened screens.
    EXPECT_EQ(data.run.PickedValue.toInt(), id);
}

// The document just issued by the editor shows in its label; the window
// does not tell it again as if it had been found there.
TEST_F(BookingScreenTest, TheDocumentJustIssuedIsNotToldAgain) {
    const int id = data.booking(QStringLiteral("101"), "01/03/2027", "02/03/2027");
    BookingScreen s(data.run);
    s.open(id);
    // The document appears only while the editor is open, so the screen learns of it on return.
    data.dialogs.answerScreen([&](const ScreenRequest&) {
        data.document(id, QStringLiteral("2027F100000013"));
        return ScreenResult{true, {}};
    });
    s.document();
    EXPECT_EQ(data.dialogs.takeScreenRequests().size(), 1);
    EXPECT_TRUE(data.dialogs.takeMessages().isEmpty());
    EXPECT_EQ(s.documentLabel(), QStringLiteral("2027F100000013"));
    EXPECT_FALSE(s.canDocument() || s.canModify());
    // Opened again later, the booking says it has its document.
    BookingScreen again(data.run);
    // A fresh screen finds the document on open and tells it once.
    again.open(id);
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList{QStringLiteral("Per questo conto è già stato emesso il documento "
                                         "F100000013")});
}

TEST_F(BookingScreenTest, NewGuestFromTheRegistryWithF5) {
    BookingScreen s(data.run);
    s.openNew();
    fill(s, QStringLiteral("101"), QStringLiteral("10/03/2027"), QStringLiteral("1"), 1);
    data.dialogs.takeTexts();
    // Made before newGuest so the stubbed registry screen can answer with its id.
    const int made = data.bandedGuest(QStringLiteral("NERI LUCA"), 1);
    data.dialogs.answerScreen([made](const ScreenRequest&) {
        return ScreenResult{true, {{QStringLiteral("id"), made}}};
    });
    s.newGuest();
    EXPECT_TRUE(data.dialogs.takeScreenRequests().first().is<GuestRegistryRequest>());
    EXPECT_EQ(s.guestId, QString::number(made));
    EXPECT_EQ(s.guestName(), QStringLiteral("NERI LUCA"));
    // Band A has no price for one: the standard one, already there, and no message.
    EXPECT_TRUE(data.dialogs.takeTexts().isEmpty());
    EXPECT_EQ(s.guestBand(), QStringLiteral("A"));
    // Band A has no band price (the lambda gives 0), so the standard 10 × 1 from fill stays.
    EXPECT_EQ(s.price, QStringLiteral("10,00"));
}

// Adds a temporary database path, the layouts folder and a viewer that keeps each rendered HTML
// page instead of showing it, plus the PERN02 article.
class BookingBillTest : public BookingScreenTest {
protected:
    // The Status column as written, one character.
    QString storedStatus(int id) {
        return data.db().selectValue(
            QStringLiteral("SELECT status FROM alb_prenotazioni WHERE id = ?"), {id});
    }
    // Runs after the BookingScreenTest constructor, so the fixture data already exists.
    void SetUp() override {
        data.run.TempDatabasePath = dir.filePath(QStringLiteral("temp.db"));
        data.run.InstallDir = QStringLiteral(VELMORA_SOURCE_DIR "/layouts/");
        data.run.reportViewer = &viewer;
        data.db().insertRecord(QStringLiteral("Articoli"),
                               {{QStringLiteral("CODART"), QStringLiteral("PERN02")},
                                {QStringLiteral("DESART"), QStringLiteral("PERNOTTAMENTO DOPPIA")},
                                {QStringLiteral("ALIVA"), QStringLiteral("10")}});
    }
    class Viewer : public ReportViewer {
    public:
        bool preview(const RenderedReport& report) override {
            shown << report.html;
            return true;
        }
        QStringList shown;
    };
    QTemporaryDir dir;
    Viewer viewer;
};

TEST_F(BookingBillTest, PriceWordThenPreBillClosesTheBooking) {
    // A price of 0 makes bill() ask for the word before going on.
    const int id = data.booking(QStringLiteral("101"), "10/03/2027", "12/03/2027", "0");
    // A charge of 2 × 7.5 = 15.
    data.charge(id, QStringLiteral("BAR"), "2", "7.5");
    const QString priceWord =
        QStringLiteral("Il prezzo della camera non è indicato. Digitare TRASVIONE per procedere");
    {
        // A wrong word stops the bill, points focus to the price and renders nothing.
        data.dialogs.answerPrompt(QStringLiteral("trasvion"));
        BookingScreen s(data.run);
        s.open(id);
        s.bill();
        EXPECT_EQ(data.dialogs.takeQuestions(), QStringList{priceWord});
        EXPECT_EQ(data.dialogs.takeTexts(),
                  QStringList{QStringLiteral("Occorre indicare prima il prezzo giornaliero")});
        EXPECT_EQ(s.takeFocusRequest(), Field::Price);
        EXPECT_TRUE(viewer.shown.isEmpty());
    }
    // Price 60 and discount 10 are written directly, so the next screen opens with them.
    data.db().updateRecords(QStringLiteral("Alb_Prenotazioni"), {{QStringLiteral("id"), id}},
                            {{QStringLiteral("PrezzoGiorno"), Decimal(60).toVariant()},
                             {QStringLiteral("Sconto"), Decimal(10).toVariant()}});
    data.dialogs.answerAsk(true);
    BookingScreen s(data.run);
    s.open(id);
    EXPECT_EQ(s.totalText(), QStringLiteral("185,00")); // 3 × 60 + 15 − 10
    s.bill();
    EXPECT_EQ(data.dialogs.takeQuestions(),
              QStringList{QStringLiteral("Vuoi proprio chiudere questa prenotazione?")});
    // Closing sets the label to PRE-CONTO and stores status P.
    EXPECT_EQ(s.documentLabel(), QStringLiteral("PRE-CONTO"));
    EXPECT_EQ(bookings::read(data.db(), id)->status, BookingStatus::PreBilled);
    EXPECT_EQ(storedStatus(id), QStringLiteral("P"));
    ASSERT_EQ(viewer.shown.size(), 1);
    const QString& html = viewer.shown.first();
    EXPECT_TRUE(html.contains(QStringLiteral("CONTO CAMERA 101")));
    EXPECT_TRUE(html.contains(QStringLiteral("PERNOTTAMENTO DOPPIA")));
    EXPECT_TRUE(html.contains(QStringLiteral("ADDEBITO BAR")));
    EXPECT_TRUE(html.contains(QStringLiteral("185,00")));
    EXPECT_TRUE(html.contains(QStringLiteral("195,00"))); // before the discount
}

// Two adults for three nights at 2,00: the booking shows the tax, its own
// guest's exemption takes its share off, and the pre-bill adds it to the total.
TEST_F(BookingBillTest, TheTouristTaxIsShownAndCollectedOnThePreBill) {
    Database& db = data.db();
    // A rate of 2,00 per night for the whole of 2027.
    data.taxRate(QDate(2027, 1, 1), QDate(2027, 12, 31), Decimal(2));
    data.taxExemption(QStringLiteral("AUT"), QStringLiteral("Autista di pullman"));
    const int id = data.booking(QStringLiteral("101"), "10/03/2027", "12/03/2027", "60");
    const int partner = data.bandedGuest(QStringLiteral("ROSSI ANNA"));
    db.execute(QStringLiteral("UPDATE alb_prenotazioni SET idospite = ? WHERE id = ?"),
               {bandB_, id});
    // A second adult linked as a single guest (type 16), giving 2 guests × 3 nights × 2,00 =
    // 12,00.
    db.insertRecord(QStringLiteral("Alb_Prenotazionisoggetti"),
                    {{QStringLiteral("IdPrenotazione"), id},
                     {QStringLiteral("IdCliente"), partner},
                     {QStringLiteral("TipoAlloggiato"), 16}},
                    QStringLiteral("id"));
    {
        BookingScreen s(data.run);
        ASSERT_TRUE(s.open(id));
        EXPECT_EQ(s.touristTaxText(), QStringLiteral("12,00"));
        ASSERT_EQ(s.exemptionEntries(),
                  (QStringList{QString(), QStringLiteral("AUT - Autista di pullman")}));
        s.modify();
        // Entry 0 is the empty choice and entry 1 is AUT; the own guest's exemption halves the tax
        // to 6,00.
        s.exemptionChosen(1);
        EXPECT_EQ(s.touristTaxText(), QStringLiteral("6,00"));
        ASSERT_TRUE(s.save());
    }
    EXPECT_EQ(bookings::read(db, id)->esenzione, QStringLiteral("AUT"));
    data.dialogs.answerAsk(true);
    BookingScreen s(data.run);
    ASSERT_TRUE(s.open(id));
    EXPECT_EQ(s.exemption, 1);
    EXPECT_EQ(s.totalText(), QStringLiteral("180,00")); // the stay alone
    s.bill();
    ASSERT_EQ(viewer.shown.size(), 1);
    const QString& html = viewer.shown.first();
    EXPECT_TRUE(html.contains(QStringLiteral("Imposta di soggiorno (3 pernottamenti)")));
    // The stay of 180,00 plus the remaining tax of 6,00.
    EXPECT_TRUE(html.contains(QStringLiteral("186,00"))) << html.toStdString();
}

TEST_F(BookingBillTest, ADocumentFoundByTheBillCommandSetsTheState) {
    const int id = data.booking(QStringLiteral("101"), "10/03/2027", "12/03/2027", "60");
    BookingScreen s(data.run);
    s.open(id);
    // Attached after open, so only the bill command finds it.
    data.document(id, QStringLiteral("2027R100000003"));
    s.bill();
    // This message quotes the whole reference, unlike the one told on open.
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList{QStringLiteral(
                  "Per questo conto è stato già emesso il documento 2027R100000003")});
    EXPECT_EQ(bookings::read(data.db(), id)->status, BookingStatus::Documented);
    EXPECT_EQ(storedStatus(id), QStringLiteral("2")); // the reference's first character
    EXPECT_TRUE(viewer.shown.isEmpty());
}

// The server away while a booking is typed: saving is refused with the
// reason, nothing is written and nothing typed is lost; once it is back the
// same screen saves.
TEST_F(BookingScreenTest, AServerAwayLosesNothingTyped) {
    // Skipped when the tests run on a file database.
    if (!test::TestDatabase::onPostgres()) {
        GTEST_SKIP() << "a file database has no server";
    }
    // Replaces the reconnect wait with a single immediate attempt so the test does not pause.
    Database::setReconnectWait([](const std::function<bool()>& attempt) { return attempt(); });
    BookingScreen s(data.run);
    s.openNew();
    fill(s, QStringLiteral("101"), QStringLiteral("10/03/2027"), QStringLiteral("3"), 2, bandB_);
    // Kept to show that the computed price survives the failed save.
    const QString price = s.price;
    test::serverAway(data.tdb.location(), true);
    // The save is expected to throw DbError; if it returns, the test fails.
    try {
        s.save();
        ADD_FAILURE() << "saved with the server away";
    } catch (const DbError& error) {
        EXPECT_TRUE(error.isConnectionLost());
        EXPECT_TRUE(error.description().contains(QStringLiteral("conservato")));
    }
    test::serverAway(data.tdb.location(), false);
    EXPECT_EQ(s.arrival, QStringLiteral("10/03/2027"));
    EXPECT_EQ(s.nights, QStringLiteral("3"));
    EXPECT_EQ(s.room, QStringLiteral("101"));
    EXPECT_EQ(s.guestId, QString::number(bandB_));
    EXPECT_EQ(s.price, price);
    EXPECT_EQ(data.count(QStringLiteral("Alb_Prenotazioni")), 0);
    ASSERT_TRUE(s.save());
    EXPECT_EQ(data.count(QStringLiteral("Alb_Prenotazioni")), 1);
}

// A booking another workstation deleted while the planning or a list still
// showed it: told, nothing opens or changes.
TEST_F(BookingScreenTest, ABookingDeletedElsewhereIsToldAndNotOpened) {
    // A type-2 booking made through the screen; a result of 0 would mean it was refused.
    const int id = newBooking(QStringLiteral("101"), "01/12/2026", "2", 2);
    ASSERT_GT(id, 0);
    BookingScreen s(data.run);
    ASSERT_TRUE(s.open(id));
    // Removed directly while the screen still holds it open.
    ASSERT_EQ(bookings::remove(data.db(), id), bookings::Removal::Removed);
    // modify() checks the booking again and tells the operator that it is gone.
    s.modify();
    const QString told = QStringLiteral("La prenotazione %1 non esiste più: è stata cancellata da "
                                        "un'altra postazione.")
                             .arg(id);
    EXPECT_EQ(data.dialogs.takeTexts(), QStringList{told});
    EXPECT_FALSE(s.save());
    EXPECT_EQ(data.count(QStringLiteral("Alb_Prenotazioni")), 0);

    BookingScreen again(data.run);
    // Opening a deleted id fails and tells the same text.
    EXPECT_FALSE(again.open(id));
    EXPECT_EQ(data.dialogs.takeTexts(), QStringList{told});
}

} // namespace
} // namespace velmora
