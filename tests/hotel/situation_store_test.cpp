// The hotel situation's list, its filters and its totals by payment.
#include "hotel/hotel_fixture.h"
#include "hotel/situation_store.h"

#include <functional>
#include <gtest/gtest.h>

namespace velmora {
namespace {

using test::HotelData;

// Builds seven bookings in December 2026, one per room, each set up to fall into a different state
// or filter. Only five of them get a letter, so if any other booking reached a listing it would
// show as "?" and break the expected string.
class SituationStoreTest : public ::testing::Test {
protected:
    SituationStoreTest() {
        // Every room is priced first, because the stays below book these rooms.
        for (const char* room : {"101", "102", "103", "104", "105", "106", "107"}) {
            data.pricedRoom(QLatin1String(room));
        }
        // A is the plain open stay: 1 to 9 December are its first and last nights, so it departs
        // on 10 December.
        a = stay("101", "01/12/2026", "09/12/2026", "ROSSI");
        // Two charges at 10 each give the 20 in charges checked for A below.
        data.charge(a, QStringLiteral("BAR"), "2", "10");
        b = stay("102", "05/12/2026", "10/12/2026", "BIANCHI");
        // Status 'P' makes B the pre-billed stay. B departs on 11 December, one day past the
        // default period.
        data.db().execute(QStringLiteral("UPDATE alb_prenotazioni SET status = 'P' WHERE id = ?"),
                          {b});
        c = stay("103", "01/12/2026", "04/12/2026", "VERDI");
        // issue splits this reference into year "2026", type "R2" and number 1, and links the
        // document to C through NumBol.
        issue(c, "2026R200000001", "CONT");
        d = stay("104", "03/12/2026", "08/12/2026", "NERI");
        issue(d, "2026O200000002", "RDVF");
        // This booking is flagged to be confirmed, and no case's expected string lists it.
        const int toConfirm = stay("105", "01/12/2026", "06/12/2026", "GIALLI");
        data.db().execute(
            QStringLiteral("UPDATE alb_prenotazioni SET daconfermare = ? WHERE id = ?"),
            {true, toConfirm});
        // With an empty reference, this booking is expected in no listing either.
        stay("106", "01/12/2026", "02/12/2026", ""); // nobody's
        // G is the only booking made with the extra price and flag arguments, and the "test only"
        // case lists G alone.
        g = data.booking(QStringLiteral("107"), "02/12/2026", "03/12/2026", "50", true);
        data.db().execute(
            QStringLiteral("UPDATE alb_prenotazioni SET riferimento = 'PROVA' WHERE id = ?"), {g});
        names = {{a, "A"}, {b, "B"}, {c, "C"}, {d, "D"}, {g, "G"}};
    }
    // Books the room from its first to its last night, stores the reference on the new row and
    // returns the row's id.
    int stay(const char* room, const char* first, const char* last, const char* reference) {
        const int id = data.booking(QLatin1String(room), first, last);
        data.db().execute(
            QStringLiteral("UPDATE alb_prenotazioni SET riferimento = ? WHERE id = ?"),
            {QLatin1String(reference), id});
        return id;
    }
    // Writes a document row for the booking from one reference; for "2026O200000002" the row gets
    // year "2026", type "O2" and number 2.
    void issue(int booking, const char* reference, const char* payment) {
        const QString ref = QLatin1String(reference);
        data.db().insertRecord(QStringLiteral("TABFAT01"),
                               {{QStringLiteral("Rifdoc"), ref},
                                {QStringLiteral("Anndoc"), ref.left(4)},
                                {QStringLiteral("TIPDOC"), ref.mid(4, 2)},
                                {QStringLiteral("Numdoc"), ref.mid(6).toInt()},
                                {QStringLiteral("Codpag"), QLatin1String(payment)},
                                {QStringLiteral("NumBol"), booking}});
    }
    // Joins the letters of the rows in the order situation::list returns them, so each case checks
    // both which rows are listed and their order.
    QString listed(const SituationFilter& f) {
        QString out;
        for (const SituationRow& r : situation::list(data.db(), f)) {
            out += QLatin1String(names.value(r.id, "?"));
        }
        return out;
    }

    HotelData data;
    int a = 0, b = 0, c = 0, d = 0, g = 0;
    QMap<int, const char*> names;
};

TEST_F(SituationStoreTest, TheFiltersAndStates) {
    const struct {
        const char* name;
        std::function<void(SituationFilter&)> set;
        const char* listed; // by departure, then room
    } cases[] = {
        {"any state, every booking", [](SituationFilter&) {}, "GCDA"},
        {"the ordinary level sees the documents",
         [](SituationFilter& f) { f.everyBooking = false; }, "CD"},
        {"departing the day after the period: not listed",
         [](SituationFilter& f) { f.to = HotelData::day("09/12/2026"); }, "GCD"},
        {"one day more", [](SituationFilter& f) { f.to = HotelData::day("11/12/2026"); }, "GCDAB"},
        {"open", [](SituationFilter& f) { f.state = SituationState::Open; }, "GA"},
        {"pre-bill",
         [](SituationFilter& f) {
             // B departs on 11 December, so the period must reach that day for the pre-bill case
             // to list it.
             f.state = SituationState::PreBill;
             f.to = HotelData::day("11/12/2026");
         },
         "B"},
        {"receipt or invoice", [](SituationFilter& f) { f.state = SituationState::Issued; }, "C"},
        {"deferred", [](SituationFilter& f) { f.state = SituationState::Deferred; }, "D"},
        {"no test", [](SituationFilter& f) { f.test = SituationTest::NoTest; }, "CDA"},
        {"test only", [](SituationFilter& f) { f.test = SituationTest::TestOnly; }, "G"},
        {"room", [](SituationFilter& f) { f.room = QStringLiteral("101"); }, "A"},
        {"reference inside", [](SituationFilter& f) { f.reference = QStringLiteral("oss"); }, "A"},
        {"a reference with a wildcard",
         [](SituationFilter& f) { f.reference = QStringLiteral("%"); }, ""},
        {"room type", [](SituationFilter& f) { f.roomType = 3; }, ""},
        {"no period", [](SituationFilter& f) { f.from = f.to = QDate(); }, "GCDAB"},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.name);
        // Each case starts from 1 to 10 December with every booking and changes one thing.
        // Departures sort G (4/12), C (5/12), D (9/12), A (10/12) and B (11/12), so the default
        // drops only B, and ending on 9 December also drops A.
        SituationFilter f;
        f.from = HotelData::day("01/12/2026");
        f.to = HotelData::day("10/12/2026");
        f.everyBooking = true;
        one.set(f);
        EXPECT_EQ(listed(f), QLatin1String(one.listed));
    }
}

// Reads one row of each kind over 1 to 11 December, keyed by the letter of its id.
TEST_F(SituationStoreTest, EachRowCarriesItsStayChargesAndDocument) {
    SituationFilter f;
    f.from = HotelData::day("01/12/2026");
    f.to = HotelData::day("11/12/2026");
    f.everyBooking = true;
    QMap<QString, SituationRow> byName;
    for (const SituationRow& r : situation::list(data.db(), f)) {
        byName.insert(QLatin1String(names.value(r.id)), r);
    }
    const SituationRow& ra = byName[QStringLiteral("A")];
    // 1 to 9 December inclusive is nine nights; the departure is the day after the last night.
    EXPECT_EQ(ra.nights(), 9);
    EXPECT_EQ(ra.departure(), HotelData::day("10/12/2026"));
    EXPECT_EQ(ra.charges, Decimal(20));
    // 450 over nine nights is 50 a night, and the total adds the 20 in charges.
    EXPECT_EQ(ra.stay(), Decimal(450));
    EXPECT_EQ(ra.total(), Decimal(470));
    EXPECT_EQ(ra.roomType(), QStringLiteral("Matrimoniale"));
    // A has no document and is not pre-billed, so it shows no reference. B shows the pre-bill
    // marker and C shows its document.
    EXPECT_EQ(ra.shownReference(), QString());
    EXPECT_EQ(byName[QStringLiteral("B")].shownReference(), QStringLiteral("PRE-CONTO ***"));
    EXPECT_EQ(byName[QStringLiteral("C")].shownReference(), QStringLiteral("2026R200000001"));
    EXPECT_EQ(byName[QStringLiteral("C")].payment, QStringLiteral("CONT"));
    EXPECT_TRUE(byName[QStringLiteral("D")].deferred());
}

// Rows are totalled by payment, with pre-billed rows and rows with nothing issued in groups of
// their own. Descriptions come from the map passed in for the codes it holds.
TEST(SituationTotals, ByPaymentKind) {
    auto row = [](const char* payment, const char* document, const char* status, int nights,
                  int price) {
        SituationRow r;
        r.arrival = QDate(2026, 12, 1);
        // The last night is the arrival plus nights minus one; with 2 nights, the stay covers 1
        // and 2 December.
        r.lastNight = r.arrival.addDays(nights - 1);
        r.dailyPrice = Decimal(price);
        r.payment = QLatin1String(payment);
        r.document = QLatin1String(document);
        r.status = bookingstatus::fromStored(QLatin1String(status));
        return r;
    };
    const QList<SituationRow> rows{
        row("CONT", "2026R200000001", "", 2, 50), // 100
        row("cont", "2026F200000003", "", 3, 40), // 120, the same payment
        row("RDVF", "2026O200000002", "", 1, 70), // deferred
        row("", "", "P", 4, 30),                  // pre-billed
        row("", "", "", 5, 10),                   // nothing yet
    };
    QStringList shown;
    for (const RoomTotal& t :
         situation::roomTotals(rows, {{QStringLiteral("CONT"), QStringLiteral("CONTANTI")}})) {
        shown << QStringLiteral("%1 %2 %3 %4")
                     .arg(t.code, t.description)
                     .arg(t.days)
                     .arg(t.total.toItalian());
    }
    // CONT gathers "CONT" and "cont": 2×50 + 3×40 = 220 over 5 days. The other groups hold the
    // deferred 70, the pre-billed 4×30 = 120 and the 5×10 = 50 with nothing issued.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("CONT CONTANTI 5 220,00"),
                                  QStringLiteral("DIFF DIFFERITI 1 70,00"),
                                  QStringLiteral("PRE PRE-CONTO 4 120,00"),
                                  QStringLiteral("XXX SOSPESI 5 50,00")}));
}

} // namespace
} // namespace velmora
