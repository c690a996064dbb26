// A restaurant bill charged to a hotel booking: the bookings of the day, the
// one charge row, and taking it back.
#include "hotel/hotel_schema.h"
#include "hotel/room_charge_store.h"
#include "restaurant/bill_room_charge_store.h"
#include "restaurant/restaurant_fixture.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using test::RestaurantData;

// Each test gets its own RestaurantData, so bookings, bills and charge rows never carry over
// between tests; day is the date the bookings are built around and the dates are compared with.
class RoomChargeTest : public ::testing::Test {
protected:
    // A booking of the room from the first to the last night.
    int booking(const QString& room, const QDate& first, const QDate& last, int board = 0,
                int id = 0) {
        // Dates go through the dialect's conversion, so they are stored in the same form that the
        // store's date comparisons read.
        QVariantMap row{{QStringLiteral("camera"), room},
                        {QStringLiteral("datainizio"), data.db().dialect().date(first)},
                        {QStringLiteral("datafine"), data.db().dialect().date(last)},
                        {QStringLiteral("riferimento"), QStringLiteral("ROSSI ") + room},
                        {QStringLiteral("IDPENSIONE"), board}};
        // With id 0 the database assigns the key; a positive id fixes it, so a test can tie a bill
        // to a known booking number such as 12.
        if (id > 0) {
            row.insert(QStringLiteral("id"), id);
        }
        // The third argument names the key column whose value insertRecord returns; it becomes the
        // booking id.
        return data.db()
            .insertRecord(QStringLiteral("Alb_Prenotazioni"), row, QStringLiteral("id"))
            .toInt();
    }
    // Links a bill to a booking with a plain UPDATE, bypassing the bill store, so each test sets
    // up exactly the tie it needs.
    void tie(int bill, int bookingId) {
        data.db().execute(
            QStringLiteral("UPDATE risto_contitesta SET idprenotazione = ? WHERE id = ?"),
            {bookingId, bill});
    }
    // Splits the reference into its stored parts: the first four characters go to Anndoc, the next
    // two to TIPDOC, and the rest, read as a number, to Numdoc. NumBol carries the booking id,
    // which is how these tests give a stay its document.
    void bookingDocument(int bookingId, const QString& reference) {
        data.db().insertRecord(QStringLiteral("TABFAT01"),
                               {{QStringLiteral("Rifdoc"), reference},
                                {QStringLiteral("Anndoc"), reference.left(4)},
                                {QStringLiteral("TIPDOC"), reference.mid(4, 2)},
                                {QStringLiteral("Numdoc"), reference.mid(6).toInt()},
                                {QStringLiteral("NumBol"), bookingId}});
    }
    // Counts the charge rows that point to the bill through idconto; charges(0) counts the rows
    // that belong to no bill.
    int charges(int bill) {
        return data
            .value(QStringLiteral("SELECT count(*) FROM alb_prenotazioniadd WHERE idconto = ?"),
                   {bill})
            .toInt();
    }

    RestaurantData data;
    const QDate day{2026, 12, 12};
};

// A bill of 4 covers and 96.00 to pay, charged to booking 12.
TEST_F(RoomChargeTest, TheChargeRowCarriesTheMealOfTheBill) {
    // The ALB_CODPASTI setting names PASTI, the same code that is passed to charge and expected in
    // codart.
    data.setting(QStringLiteral("ALB_CODPASTI"), QString(), QStringLiteral("PASTI"));
    booking(QStringLiteral("101"), day.addDays(-1), day.addDays(2), 0, 12);
    // The cover price is 0.00, so the 96.00 line is the whole amount; the 4 covers show only in
    // the description.
    const int bill = data.bill(QStringLiteral("007"), QStringLiteral("1"), 4, "0.00");
    data.line(bill, QStringLiteral("CARB"), 1, "96.00");
    tie(bill, 12);

    // Besides writing the row, charge marks the bill's rifdoc, as the last check shows.
    ASSERT_EQ(roomcharge::charge(data.db(), bill, QStringLiteral("PASTI")),
              roomcharge::Charge::Charged);
    const auto row = data.db().selectRow(
        QStringLiteral("SELECT idprenotazione, data, codart, desart, quantita, importo, totale "
                       "FROM alb_prenotazioniadd WHERE idconto = ?"),
        {bill});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value(0).toInt(), 12);
    EXPECT_EQ(SqlDialect::toDate(row->value(1)), day);
    EXPECT_EQ(row->value(2).toString(), QStringLiteral("PASTI"));
    EXPECT_EQ(row->value(3).toString(), QStringLiteral("PASTO 4 COPERTI"));
    EXPECT_EQ(Decimal::fromVariant(row->value(4)), Decimal(1));
    EXPECT_EQ(Decimal::fromVariant(row->value(5)), RestaurantData::money("96.00"));
    EXPECT_EQ(Decimal::fromVariant(row->value(6)), RestaurantData::money("96.00"));
    EXPECT_EQ(bills::header(data.db(), bill)->rifdoc, QStringLiteral("ALBERGO"));
}

// Two workstations charging one bill: the second finds the row, and should
// it not look first, the database refuses the second row itself.
TEST_F(RoomChargeTest, ABillIsChargedOnce) {
    const int b = booking(QStringLiteral("101"), day, day);
    const int bill = data.bill();
    data.line(bill, QStringLiteral("CARB"), 1, "30.00");
    tie(bill, b);
    // An empty meal code still lets the bill be charged.
    ASSERT_EQ(roomcharge::charge(data.db(), bill, {}), roomcharge::Charge::Charged);
    EXPECT_EQ(roomcharge::charge(data.db(), bill, {}), roomcharge::Charge::AlreadyCharged);
    EXPECT_EQ(charges(bill), 1);
    // The raw insert skips the store's own check, so only a database constraint can stop it;
    // reaching ADD_FAILURE means the row was written.
    try {
        data.db().insertRecord(
            QStringLiteral("Alb_PrenotazioniADD"),
            {{QStringLiteral("IdPrenotazione"), b}, {QStringLiteral("IdConto"), bill}});
        ADD_FAILURE() << "a second charge row of the bill was written";
    } catch (const DbError& error) {
        EXPECT_TRUE(error.isConstraintViolation()) << error.description().toStdString();
    }
    EXPECT_EQ(charges(bill), 1);
    // Charges entered by hand carry no bill and repeat freely.
    for (int i = 0; i < 2; ++i) {
        data.db().insertRecord(
            QStringLiteral("Alb_PrenotazioniADD"),
            {{QStringLiteral("IdPrenotazione"), b}, {QStringLiteral("IdConto"), 0}});
    }
    EXPECT_EQ(charges(0), 2);
}

TEST_F(RoomChargeTest, ABillWithoutItsBookingIsNotCharged) {
    const int bill = data.bill();
    data.line(bill, QStringLiteral("CARB"), 1, "30.00");
    // A bill tied to no booking, and one tied to a booking id that does not exist (999), both give
    // NoBooking; a bill id with no header (4242) gives BillMissing.
    EXPECT_EQ(roomcharge::charge(data.db(), bill, {}), roomcharge::Charge::NoBooking);
    tie(bill, 999);
    EXPECT_EQ(roomcharge::charge(data.db(), bill, {}), roomcharge::Charge::NoBooking);
    EXPECT_EQ(roomcharge::charge(data.db(), 4242, {}), roomcharge::Charge::BillMissing);
    EXPECT_EQ(charges(bill), 0);
    // A refused charge leaves the bill's rifdoc empty.
    EXPECT_EQ(bills::header(data.db(), bill)->rifdoc, QString());
}

// Detaching or reopening a charged bill takes its row out of the booking,
// unless the stay's document already counts the meal.
TEST_F(RoomChargeTest, ReleasingTakesTheChargeBackUntilTheStayHasItsDocument) {
    const int b = booking(QStringLiteral("101"), day, day);
    const int bill = data.bill();
    data.line(bill, QStringLiteral("CARB"), 1, "30.00");
    tie(bill, b);
    // The room is set by hand so that release can be seen clearing it.
    data.db().execute(QStringLiteral("UPDATE risto_contitesta SET camera = '101' WHERE id = ?"),
                      {bill});
    ASSERT_EQ(roomcharge::charge(data.db(), bill, {}), roomcharge::Charge::Charged);

    // Once the booking has a document, release refuses and hands back that document's reference
    // through the out pointer, leaving the charge row and the tie in place.
    bookingDocument(b, QStringLiteral("2026R200000004"));
    QString document;
    EXPECT_EQ(roomcharge::release(data.db(), bill, &document),
              roomcharge::Release::BookingHasDocument);
    EXPECT_EQ(document, QStringLiteral("2026R200000004"));
    EXPECT_EQ(charges(bill), 1);
    EXPECT_EQ(bills::header(data.db(), bill)->idprenotazione, b);

    // With every document gone, release deletes the row and clears idprenotazione, camera and
    // rifdoc; this call also shows that the out pointer may be left out.
    data.db().execute(QStringLiteral("DELETE FROM tabfat01"));
    EXPECT_EQ(roomcharge::release(data.db(), bill), roomcharge::Release::Released);
    EXPECT_EQ(charges(bill), 0);
    const BillHeader h = *bills::header(data.db(), bill);
    EXPECT_EQ(h.idprenotazione, 0);
    EXPECT_EQ(h.camera, QString());
    EXPECT_EQ(h.rifdoc, QString());
    // Charged again later, it gets its one row again.
    tie(bill, b);
    EXPECT_EQ(roomcharge::charge(data.db(), bill, {}), roomcharge::Charge::Charged);
    EXPECT_EQ(charges(bill), 1);
    EXPECT_EQ(roomcharge::release(data.db(), 4242), roomcharge::Release::BillMissing);
}

// The bookings whose nights cover the day and that have no document, by room.
TEST_F(RoomChargeTest, TheBookingsOfTheDay) {
    // Each booking tests one edge: ends the night before, ends on the day, starts on the day,
    // starts the day after, and covers the day but already has a document. Only the two whose
    // nights include the day and that have no document come back, ordered by room (102 before
    // 104), each with its board.
    const int endsBefore = booking(QStringLiteral("100"), day.addDays(-3), day.addDays(-1));
    const int lastNight = booking(QStringLiteral("104"), day.addDays(-3), day, 2);
    const int arrives = booking(QStringLiteral("102"), day, day.addDays(3), 1);
    const int later = booking(QStringLiteral("101"), day.addDays(1), day.addDays(3));
    const int documented = booking(QStringLiteral("103"), day, day);
    bookingDocument(documented, QStringLiteral("2026R200000009"));
    QList<int> ids;
    QStringList rooms;
    for (const ChargeableBooking& b : roomcharge::bookingsOn(data.db(), day)) {
        ids << b.id;
        rooms << b.room + QLatin1Char('/') + QString::number(b.board);
    }
    EXPECT_EQ(ids, (QList<int>{arrives, lastNight}));
    EXPECT_EQ(rooms, (QStringList{QStringLiteral("102/1"), QStringLiteral("104/2")}));
    (void)endsBefore;
    (void)later;
}

// An older database whose charges repeat a bill keeps working, unguarded,
// and says which bills; once mended it is guarded.
TEST_F(RoomChargeTest, TheGuardComesOnceTheStoredChargesAllowIt) {
    // Dropping the unique index lets two charge rows for bill 77 be stored, as in an older
    // database.
    data.db().execute(QStringLiteral("DROP INDEX alb_prenotazioniadd_conto_unico"));
    const int stay = booking(QStringLiteral("101"), day, day);
    for (int i = 0; i < 2; ++i) {
        data.db().insertRecord(
            QStringLiteral("Alb_PrenotazioniADD"),
            {{QStringLiteral("IdPrenotazione"), stay}, {QStringLiteral("IdConto"), 77}});
    }
    // While duplicates exist, guardRoomCharges does not create the index; it returns the offending
    // bill ids, and unguardedFindings reports the same ids in its message.
    EXPECT_EQ(schema::guardRoomCharges(data.db()), QStringList{QStringLiteral("77")});
    EXPECT_EQ(schema::unguardedFindings(data.db()),
              QStringList{QStringLiteral("conti addebitati più volte alle camere (id conto): 77")});
    EXPECT_FALSE(data.db().indexExists(QStringLiteral("alb_prenotazioniadd_conto_unico")));
    // Deleting the newest of the two rows leaves bill 77 with one charge, so the next guard call
    // returns nothing and creates the index.
    data.db().execute(QStringLiteral("DELETE FROM alb_prenotazioniadd WHERE id = (SELECT "
                                     "max(id) FROM alb_prenotazioniadd)"));
    EXPECT_TRUE(schema::guardRoomCharges(data.db()).isEmpty());
    EXPECT_TRUE(data.db().indexExists(QStringLiteral("alb_prenotazioniadd_conto_unico")));
}

// A charge always has its booking: the database refuses a charge of a
// booking that is not there and the deletion of a booking with charges.
TEST_F(RoomChargeTest, TheDatabaseKeepsEveryChargeWithItsBooking) {
    // One valid charge gives the UPDATE a row to move and makes the booking one that has charges.
    const int stay = booking(QStringLiteral("101"), day, day);
    data.db().insertRecord(QStringLiteral("Alb_PrenotazioniADD"),
                           {{QStringLiteral("IdPrenotazione"), stay}});
    // Each entry is a statement the database must refuse; stay + 1000 is an id with no booking
    // behind it.
    const struct {
        const char* what;
        QString sql;
        QVariantList params;
    } refused[] = {
        {"orphan charge",
         QStringLiteral("INSERT INTO alb_prenotazioniadd (idprenotazione) VALUES (?)"),
         {stay + 1000}},
        {"charge moved to nobody",
         QStringLiteral("UPDATE alb_prenotazioniadd SET idprenotazione = ?"),
         {stay + 1000}},
        {"booking with charges",
         QStringLiteral("DELETE FROM alb_prenotazioni WHERE id = ?"),
         {stay}},
    };
    // Every statement must throw a DbError that is a constraint violation; reaching ADD_FAILURE
    // means it was applied.
    for (const auto& r : refused) {
        try {
            data.db().execute(r.sql, r.params);
            ADD_FAILURE() << r.what << " was written";
        } catch (const DbError& error) {
            EXPECT_TRUE(error.isConstraintViolation()) << r.what;
        }
    }
    // The counts are unchanged, so none of the refused statements left anything behind.
    EXPECT_EQ(data.count(QStringLiteral("alb_prenotazioniadd")), 1);
    EXPECT_EQ(data.count(QStringLiteral("alb_prenotazioni")), 1);
    // Once its charges are gone the booking goes too.
    data.db().execute(QStringLiteral("DELETE FROM alb_prenotazioniadd"));
    // execute returns the number of rows affected, so 1 means the booking was deleted once it had
    // no charges.
    EXPECT_EQ(
        data.db().execute(QStringLiteral("DELETE FROM alb_prenotazioni WHERE id = ?"), {stay}), 1);
}

} // namespace
} // namespace velmora
