/*
 * Exercises the hotel's booking-charges screen through a RecordEditor, against a HotelData fixture
 * that holds one priced room, one booking and two articles. The fixture helpers build the charged
 * stay from the booking and load an editor over the charges screen. They also play each charge in
 * the order the reception types it, so every test checks what the save, the code lookup and the
 * grid make of it. The fixture's scripted dialogs record messages, questions, picks and screen
 * openings and supply their answers. That lets the tests check what the user is told and how the
 * booking screen picks up the new total.
 */
#include "hotel/booking_charges_screen.h"
#include "hotel/booking_screen.h"
#include "hotel/hotel_fixture.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using test::HotelData;

// The message expected when a charge's day falls outside the stay.
const QString kOutsideStay = QStringLiteral("Data non compatibile con periodo occupazione camera");

// Room 101 booked for the nights of 10, 11 and 12 March (departure the 13th),
// and two articles: coffee at 1,50 and the bar at 0,10.
class BookingChargesTest : public ::testing::Test {
protected:
    BookingChargesTest() {
        data.pricedRoom(QStringLiteral("101"));
        // The booking covers the nights of 10 to 12 March; the departure on the 13th is passed
        // separately in stay().
        booking_ = data.booking(QStringLiteral("101"), "10/03/2027", "12/03/2027");
        article("CAFFE", "CAFFE ESPRESSO", "1.5");
        article("BAR", "CONSUMAZIONE BAR", "0.1");
    }
    void article(const char* code, const char* description, const char* price) {
        // Each article is written straight into Articoli with its description and prezzo1, the
        // price that the code lookup fills in.
        data.db().insertRecord(QStringLiteral("Articoli"),
                               {{QStringLiteral("codart"), QLatin1String(code)},
                                {QStringLiteral("desart"), QLatin1String(description)},
                                {QStringLiteral("prezzo1"), HotelData::money(price).toVariant()}});
    }
    ChargedStay stay() {
        // The stay is given as the booking screen would pass it: the booking id, the heading shown
        // in the frame caption, and arrival and departure as text.
        return chargedStay(data.run, {.booking = booking_,
                                      .heading = QStringLiteral("Camera: 101 ROSSI"),
                                      .arrival = QStringLiteral("10/03/2027"),
                                      .departure = QStringLiteral("13/03/2027")});
    }
    RecordEditor editor() {
        // Once load() runs, the editor shows the rows already stored for the booking.
        RecordEditor e(data.run, bookingChargesScreen(data.run, stay()));
        e.load();
        return e;
    }
    // "&Aggiungi", the fields typed and left one by one, "&Registra".
    bool addCharge(RecordEditor& e, const QString& day, const QString& code,
                   const QString& quantity, const QString& price = {}) {
        e.add();
        e.setValue(QStringLiteral("Data"), day);
        e.fieldLeft(QStringLiteral("Data"));
        e.setCode(code);
        // An empty code is not left, so no lookup runs and the save's own check finds the code
        // empty.
        if (!code.isEmpty()) {
            e.codeLeft();
        }
        // The numbers go straight to the save, which reads them again.
        e.setValue(QStringLiteral("Quantita"), quantity);
        // Without a price, the one filled in by the code lookup stays.
        if (!price.isNull()) {
            e.setValue(QStringLiteral("Importo"), price);
        }
        return e.save();
    }
    int charges() { return data.count(QStringLiteral("Alb_PrenotazioniADD")); }

    HotelData data;
    // The booking id assigned by the fixture, used by the captions and the charge totals.
    int booking_ = 0;
};

TEST_F(BookingChargesTest, TwoChargesOfOneArticleStayTwoRowsAndAddUpExactly) {
    RecordEditor e = editor();
    EXPECT_EQ(e.definition().title, QStringLiteral("Addebiti Prenotazione"));
    EXPECT_EQ(e.definition().frameCaption,
              QStringLiteral("Addebiti prenotazione Id: %1 Camera: 101 ROSSI").arg(booking_));
    // Captions and columns in the words of the reception.
    QStringList captions{e.definition().codeCaption};
    for (const EditorField& f : e.definition().fields) {
        captions << f.caption;
    }
    EXPECT_EQ(captions,
              (QStringList{QStringLiteral("Codice:"), QStringLiteral("Data:"),
                           QStringLiteral("Descrizione:"), QStringLiteral("Quantità:"),
                           QStringLiteral("Importo:"), QStringLiteral("Totale:"),
                           QStringLiteral("Conto ristorante:"), QStringLiteral("Prenotazione n.:"),
                           QStringLiteral("Arrivo:"), QStringLiteral("Partenza:")}));
    QStringList columns;
    for (const EditorColumn& c : e.definition().grid) {
        columns << c.caption;
    }
    EXPECT_EQ(columns, (QStringList{QStringLiteral("Data"), QStringLiteral("Codice"),
                                    QStringLiteral("Descrizione"), QStringLiteral("Quantità"),
                                    QStringLiteral("Importo"), QStringLiteral("Totale"),
                                    QStringLiteral("Conto ristorante")}));
    // The article fills the description and its first price.
    ASSERT_TRUE(
        addCharge(e, QStringLiteral("11/03/2027"), QStringLiteral("caffe"), QStringLiteral("2")));
    EXPECT_EQ(e.value(QStringLiteral("Desart")), QStringLiteral("CAFFE ESPRESSO"));
    // Traced: 2 coffees at the article price of 1,50 give 3,00.
    EXPECT_EQ(e.value(QStringLiteral("Totale")), QStringLiteral("3,00"));
    // Three times 0,10 on one line, and once more on another day.
    ASSERT_TRUE(
        addCharge(e, QStringLiteral("10/03/2027"), QStringLiteral("BAR"), QStringLiteral("3")));
    ASSERT_TRUE(
        addCharge(e, QStringLiteral("12/03/2027"), QStringLiteral("BAR"), QStringLiteral("1")));
    // The same article on the same day stays a row of its own.
    ASSERT_TRUE(addCharge(e, QStringLiteral("12/03/2027"), QStringLiteral("BAR"),
                          QStringLiteral("2"), QStringLiteral("3,5")));
    // The typed price of 3,5 replaces the article's 0,10, so 2 at 3,50 gives 7,00.
    EXPECT_EQ(e.value(QStringLiteral("Totale")), QStringLiteral("7,00"));
    // Four charges, none merged, although two are the same article on the same day.
    EXPECT_EQ(charges(), 4);
    ASSERT_EQ(e.rowCount(), 4);

    // By day, then as entered.
    const QStringList expected[] = {
        {QStringLiteral("10/03/2027"), QStringLiteral("BAR"), QStringLiteral("0,30")},
        {QStringLiteral("11/03/2027"), QStringLiteral("CAFFE"), QStringLiteral("3,00")},
        {QStringLiteral("12/03/2027"), QStringLiteral("BAR"), QStringLiteral("0,10")},
        {QStringLiteral("12/03/2027"), QStringLiteral("BAR"), QStringLiteral("7,00")},
    };
    // Rows sort by day and keep their entry order within a day; column 5 holds the line total.
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(e.gridText(row, 0), expected[row][0]);
        EXPECT_EQ(e.gridText(row, 1), expected[row][1]);
        EXPECT_EQ(e.gridText(row, 5), expected[row][2]);
    }
    // 0,30 + 3,00 + 0,10 + 7,00, with no binary remainder.
    const ScreenResult closed = bookingChargesClosed(data.run, booking_);
    // Closing the screen accepts and hands back the booking's charge total.
    EXPECT_TRUE(closed.accepted);
    // The total must come out as exactly 10,40, as a Decimal, and must agree with chargesTotal
    // read from the database.
    EXPECT_EQ(closed.values.value(QStringLiteral("total")).value<Decimal>(),
              HotelData::money("10.4"));
    EXPECT_EQ(bookings::chargesTotal(data.db(), booking_), HotelData::money("10.4"));
}

// The checks only move the focus, the last failing one winning; a day
// outside the stay is told. Nothing is written by a refused save.
TEST_F(BookingChargesTest, ChecksMoveTheFocusAndOnlyADayOutsideTheStayIsTold) {
    const struct {
        const char* what;
        const char* day;
        const char* code;
        const char* quantity;
        const char* price;
        const char* focus; // "" when saved
        // Whether the outside-stay message is shown.
        bool told;
    } cases[] = {
        {"no day", "", "BAR", "1", "1", "Data", false},
        {"not a day", "32/03/2027", "BAR", "1", "1", "Data", false},
        {"no code", "11/03/2027", "", "1", "1", "Codart", false},
        {"no quantity for a price", "11/03/2027", "BAR", "0", "5", "Quantita", false},
        {"a quantity without a price", "11/03/2027", "BAR", "2", "0", "Importo", false},
        {"not a number", "11/03/2027", "BAR", "due", "1", "Quantita", false},
        {"no day and no code: the code last", "", "", "1", "1", "Codart", false},
        {"the day before arrival", "09/03/2027", "BAR", "1", "1", "Data", true},
        {"the day after departure", "14/03/2027", "BAR", "1", "1", "Data", true},
        {"a zero line", "11/03/2027", "BAR", "0", "0", "", false},
        {"the departure day", "13/03/2027", "BAR", "1", "1", "", false},
    };
    RecordEditor e = editor();
    int saved = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a cancelled change, so a refused add from the case before leaves
        // nothing behind.
        e.cancelChange();
        const bool written = addCharge(e, QLatin1String(c.day), QLatin1String(c.code),
                                       QLatin1String(c.quantity), QLatin1String(c.price));
        const QString focus = QLatin1String(c.focus);
        EXPECT_EQ(written, focus.isEmpty());
        saved += written ? 1 : 0;
        // The focus request is consumed by this read and compared in lower case, so the check does
        // not depend on how the field name is capitalised.
        EXPECT_EQ(e.takeFocusRequest().toLower(), focus.toLower());
        EXPECT_EQ(data.dialogs.takeTexts(), c.told ? QStringList{kOutsideStay} : QStringList{});
        // The table count rises only with accepted saves, so a refused save writes nothing.
        EXPECT_EQ(charges(), saved);
    }
    // Only the zero line and the departure day are saved: 0 at 0 passes the quantity and price
    // checks, and the 13th counts as within the stay while the 14th does not.
    EXPECT_EQ(saved, 2);
}

// A code left unchanged keeps the typed price; an unknown one leaves the
// description and the price as typed.
TEST_F(BookingChargesTest, OnlyAChangedKnownCodeFillsDescriptionAndPrice) {
    RecordEditor e = editor();
    ASSERT_TRUE(addCharge(e, QStringLiteral("11/03/2027"), QStringLiteral("CAFFE"),
                          QStringLiteral("1"), QStringLiteral("1,20")));
    e.modify();
    // Leaving an unchanged code does not look it up again, so the typed 1,20 stays.
    ASSERT_TRUE(e.codeLeft());
    EXPECT_EQ(e.value(QStringLiteral("Importo")), QStringLiteral("1,20"));
    e.setValue(QStringLiteral("Desart"), QStringLiteral("CAFFE AL TAVOLO"));
    e.setCode(QStringLiteral("XYZ"));
    // An unknown code changes nothing already typed.
    ASSERT_TRUE(e.codeLeft());
    EXPECT_EQ(e.value(QStringLiteral("Desart")), QStringLiteral("CAFFE AL TAVOLO"));
    EXPECT_EQ(e.value(QStringLiteral("Importo")), QStringLiteral("1,20"));
    e.setCode(QStringLiteral("BAR"));
    // A known code that differs from the last one fills the description and the price from
    // Articoli.
    ASSERT_TRUE(e.codeLeft());
    EXPECT_EQ(e.value(QStringLiteral("Desart")), QStringLiteral("CONSUMAZIONE BAR"));
    EXPECT_EQ(e.value(QStringLiteral("Importo")), QStringLiteral("0,10"));
    ASSERT_TRUE(e.save());
    EXPECT_EQ(data.value(QStringLiteral("SELECT codart FROM Alb_PrenotazioniADD")),
              QStringLiteral("BAR"));
    // Saved as BAR with quantity 1 at 0,10, so the total is 0,10.
    EXPECT_EQ(bookings::chargesTotal(data.db(), booking_), HotelData::money("0.1"));
}

TEST_F(BookingChargesTest, TheDishSearchPutsTheArticle) {
    RecordEditor e = editor();
    e.add();
    e.setCode(QStringLiteral("CA"));
    // The scripted picker answers the next pick request with CAFFE.
    data.dialogs.answerPick(QStringLiteral("CAFFE"), QStringLiteral("CAFFE ESPRESSO"));
    EXPECT_TRUE(e.pickCode());
    const QList<PickRequest> picks = data.dialogs.takePickRequests();
    ASSERT_EQ(picks.size(), 1);
    EXPECT_EQ(picks[0].kind, PickerKind::DishSearch);
    // The typed partial code is passed to the dish search as its argument.
    EXPECT_EQ(picks[0].argument, QStringLiteral("CA"));
    EXPECT_EQ(e.code(), QStringLiteral("CAFFE"));
    // The picked article's price is filled in, as after leaving the code.
    EXPECT_EQ(e.value(QStringLiteral("Importo")), QStringLiteral("1,50"));
}

// A restaurant bill charged to the room shows its bill, keeps it when the
// charge is changed, and can be deleted here.
TEST_F(BookingChargesTest, AChargeFromARestaurantBillKeepsItsBill) {
    // A charge tied to restaurant bill 77 through IdConto, written straight into the table.
    data.db().insertRecord(
        QStringLiteral("Alb_PrenotazioniADD"),
        {{QStringLiteral("IdPrenotazione"), booking_},
         {QStringLiteral("Data"), data.db().dialect().date(HotelData::day("11/03/2027"))},
         {QStringLiteral("Codart"), QStringLiteral("PASTI")},
         {QStringLiteral("Desart"), QStringLiteral("PASTO 2 COPERTI")},
         {QStringLiteral("Quantita"), Decimal(1).toVariant()},
         {QStringLiteral("Importo"), Decimal(48).toVariant()},
         {QStringLiteral("Totale"), Decimal(48).toVariant()},
         {QStringLiteral("IdConto"), 77}});
    RecordEditor e = editor();
    ASSERT_EQ(e.rowCount(), 1);
    EXPECT_EQ(e.value(QStringLiteral("IdConto")), QStringLiteral("77"));
    EXPECT_EQ(e.gridText(0, 6), QStringLiteral("77"));
    // The bill field is read-only on this screen.
    EXPECT_TRUE(e.field(QStringLiteral("IdConto"))->readOnly);
    e.modify();
    e.setValue(QStringLiteral("Quantita"), QStringLiteral("2"));
    ASSERT_TRUE(e.save());
    EXPECT_EQ(data.value(QStringLiteral("SELECT idconto FROM Alb_PrenotazioniADD")),
              QStringLiteral("77"));
    // Quantity 2 at 48 gives 96, and the save keeps IdConto as 77.
    EXPECT_EQ(bookings::chargesTotal(data.db(), booking_), Decimal(96));
    // The deletion is confirmed by the scripted yes to the question it asks.
    data.dialogs.answerAsk(true);
    e.deleteOrCancel();
    // The recorded question is drained so it does not leak into later checks.
    data.dialogs.takeQuestions();
    data.dialogs.takeTexts(); // the list is empty now
    EXPECT_EQ(charges(), 0);
}

// The stay comes from the booking when the booking screen's dates do not
// read as days.
TEST_F(BookingChargesTest, TheStayFallsBackOnTheBooking) {
    // An empty date mask and an empty departure do not read as days, so both come from the
    // booking: arrival on the 10th, and departure on the 13th after the last night.
    const ChargedStay fromBooking = chargedStay(
        data.run, {.booking = booking_, .arrival = QStringLiteral("  /  /"), .departure = {}});
    EXPECT_EQ(fromBooking.arrival, HotelData::day("10/03/2027"));
    EXPECT_EQ(fromBooking.departure, HotelData::day("13/03/2027"));
}

// The booking screen opens the charges with the stay and, when they close,
// shows the new sum in "Addebiti:" and "TOTALE:".
TEST_F(BookingChargesTest, TheBookingScreenShowsTheNewChargesOnReturn) {
    BookingScreen s(data.run);
    s.open(booking_);
    EXPECT_EQ(s.totalText(), QStringLiteral("150,00")); // 3 nights at 50
    // The scripted screen plays the charges screen itself: it checks the booking it was opened
    // for, adds 4 coffees on the departure day and returns the closed result.
    data.dialogs.answerScreen([this](const ScreenRequest& request) {
        const auto opened = test::requestOf<BookingChargesRequest>(request);
        EXPECT_EQ(opened.booking, booking_);
        RecordEditor e(data.run, bookingChargesScreen(data.run, chargedStay(data.run, opened)));
        e.load();
        EXPECT_TRUE(addCharge(e, QStringLiteral("13/03/2027"), QStringLiteral("CAFFE"),
                              QStringLiteral("4")));
        return bookingChargesClosed(data.run, booking_);
    });
    s.charges();
    ASSERT_EQ(data.dialogs.takeScreenRequests().size(), 1);
    // Traced: 4 at 1,50 gives 6,00 in charges, and 150,00 plus 6,00 gives 156,00 in the total.
    EXPECT_EQ(s.chargesText(), QStringLiteral("6,00"));
    EXPECT_EQ(s.totalText(), QStringLiteral("156,00"));
}

} // namespace
} // namespace velmora
