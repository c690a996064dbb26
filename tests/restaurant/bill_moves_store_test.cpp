// Moving a bill to another table and splitting one in two: one transaction
// each, on the bill as it is then, on both engines and two workstations.
#include "restaurant/bill_moves_store.h"
#include "restaurant/bill_print_store.h"
#include "restaurant/bill_printing.h"
#include "restaurant/board_data.h"
#include "restaurant/restaurant_fixture.h"
#include "support/workstation.h"

#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace velmora {
namespace {

using bills::MoveOutcome;
using test::RestaurantData;

// Fixture for each test in this file. Google Test builds a fresh one per test, so every test
// starts from its own `RestaurantData` with hall 1 and tables 001 to 003 only.
class BillMoves : public ::testing::Test {
protected:
    // Table 009 is never created, which is what makes a move there come back as `NoSuchTable`.
    BillMoves() {
        data.hall(QStringLiteral("1"));
        for (const char* code : {"001", "002", "003"}) {
            data.table(QLatin1String(code), QStringLiteral("1"));
        }
    }
    // Stores one line on the bill and returns it with the id the store gave it. The unit price is
    // not passed in; it is derived from the total and the quantity.
    BillLine addLine(int billId, const char* code, const char* quantity, const char* total) {
        BillLine l;
        l.idtesta = billId;
        l.codart = QLatin1String(code);
        l.desart = QLatin1String(code);
        l.quantita = RestaurantData::money(quantity);
        l.totale = RestaurantData::money(total);
        l.prezzoun = l.totale.timesOver(Decimal(1), l.quantita, 2);
        l.id = bills::saveLine(data.db(), l).id;
        EXPECT_GT(l.id, 0);
        return l;
    }
    // Fails the test when the bill is gone, but still returns a default header so the caller's
    // later checks can run.
    BillHeader stored(int id) {
        const auto h = bills::header(data.db(), id);
        EXPECT_TRUE(h.has_value()) << id;
        return h.value_or(BillHeader{});
    }
    // "code quantity total" of the bill's lines.
    QStringList linesOf(int id) {
        // Quantity is printed with no decimals and total with two in Italian form, so a line reads
        // like "CARB 1 9,50".
        QStringList out;
        for (const BillLine& l : bills::lines(data.db(), id)) {
            out << QStringLiteral("%1 %2 %3")
                       .arg(l.codart, l.quantita.toItalian(0), l.totale.toItalian(2));
        }
        return out;
    }

    RestaurantData data;
};

TEST_F(BillMoves, ABillMovesToAFreeTableOrJoinsTheOpenBillThere) {
    // Table 001, hall 1, two covers at 2.00 each; the line and the discount give the bill
    // something to carry when it moves.
    const int moving = data.bill(QStringLiteral("001"), QStringLiteral("1"), 2, "2.00");
    addLine(moving, "CARB", "1", "9.50");
    bills::storeDiscount(data.db(), moving, RestaurantData::money("1.00"));
    // On 002 only the lunch, already paid: the table is free for the bill.
    const int lunch = data.bill(QStringLiteral("002"));
    // Giving the lunch a document closes it, so 002 holds no open bill and the move is a plain
    // change of table.
    data.document(lunch, QStringLiteral("2026R100000001"));
    EXPECT_EQ(
        bills::moveToTable(data.db(), moving, QStringLiteral("1"), QStringLiteral("002")).outcome,
        MoveOutcome::Moved);
    EXPECT_EQ(stored(moving).tavolo, QStringLiteral("002"));

    // An open bill with three covers already sits on 003, so moving there merges into it instead
    // of changing table.
    const int there = data.bill(QStringLiteral("003"), QStringLiteral("1"), 3, "2.00");
    addLine(there, "TAGL", "1", "18.00");
    const bills::MoveResult joined =
        bills::moveToTable(data.db(), moving, QStringLiteral("1"), QStringLiteral("003"));
    EXPECT_EQ(joined.outcome, MoveOutcome::Joined);
    EXPECT_EQ(joined.id, there);
    EXPECT_FALSE(bills::header(data.db(), moving).has_value());
    const BillHeader h = stored(there);
    // The covers add up to 2 + 3, and the 1.00 discount comes across with the moving bill: 37.50 −
    // 1.00 = 36.50 to pay.
    EXPECT_EQ(h.coperti, 5);
    EXPECT_EQ(h.totale, RestaurantData::money("37.50")); // 9.50 + 18.00 + 5 × 2.00
    EXPECT_EQ(h.totsconto, RestaurantData::money("1.00"));
    EXPECT_EQ(h.apagare, RestaurantData::money("36.50"));
    EXPECT_EQ(linesOf(there), (QStringList{"CARB 1 9,50", "TAGL 1 18,00"}));

    for (const auto& [table, outcome] :
         {std::pair{"003", MoveOutcome::SameTable}, std::pair{"009", MoveOutcome::NoSuchTable}}) {
        EXPECT_EQ(
            bills::moveToTable(data.db(), there, QStringLiteral("1"), QLatin1String(table)).outcome,
            outcome)
            << table;
    }
    EXPECT_EQ(stored(there).tavolo, QStringLiteral("003"));
}

// Two of four coffees and one of three covers go to a new bill: the two bills
// add up to the one they were, to the cent, discount included.
TEST_F(BillMoves, ASplitSharesLinesCoversAndDiscountToTheCent) {
    // Each case gives a coffee line, how many to move, and the expected text of the new and kept
    // coffee lines.
    const struct {
        const char* quantity;
        const char* total;
        const char* moved;
        const char* newLines;
        const char* keptLines;
    } cases[] = {
        {"4", "4.80", "2", "CAFFE 2 2,40", "CAFFE 2 2,40"},
        {"3", "10.00", "1", "CAFFE 1 3,33", "CAFFE 2 6,67"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        // Three covers at 2.00, plus a 10% service charge and a 1.00 discount, so the split must
        // divide covers, service and discount as well as lines.
        const int id = data.bill(QStringLiteral("001"), QStringLiteral("1"), 3, "2.00");
        const BillLine coffee = addLine(id, "CAFFE", c.quantity, c.total);
        addLine(id, "CARB", "1", "9.50");
        bills::storeServicePercent(data.db(), id, Decimal(10));
        bills::storeDiscount(data.db(), id, RestaurantData::money("1.00"));
        const Decimal before = stored(id).apagare;

        const bills::MoveResult done =
            bills::split(data.db(), id, {{coffee, RestaurantData::money(c.moved)}}, 1);
        ASSERT_EQ(done.outcome, MoveOutcome::Split);
        const BillHeader kept = stored(id);
        const BillHeader made = stored(done.id);
        EXPECT_EQ(linesOf(done.id), QStringList{QLatin1String(c.newLines)});
        EXPECT_EQ(linesOf(id), (QStringList{QLatin1String(c.keptLines), "CARB 1 9,50"}));
        EXPECT_EQ(kept.coperti, 2);
        EXPECT_EQ(made.coperti, 1);
        // The new bill is on the same table, hall and time as the one it came from.
        EXPECT_EQ((QStringList{made.tavolo, made.sala, made.orario}),
                  (QStringList{"001", "1", "20:15"}));
        EXPECT_EQ(made.percserv, Decimal(10));
        // The cent that rounding takes from one bill must show up on the other, so the two amounts
        // to pay sum exactly to the original.
        EXPECT_EQ(made.apagare + kept.apagare, before);
        EXPECT_EQ(made.totsconto + kept.totsconto, RestaurantData::money("1.00"));
        EXPECT_EQ(made.totale, made.totsconto + made.apagare);
        EXPECT_GT(made.totservizio, Decimal(0));
    }
}

TEST_F(BillMoves, TheKitchenTicketsAlreadySentFollowTheLines) {
    const int id = data.bill(QStringLiteral("001"));
    const BillLine coffee = addLine(id, "CAFFE", "4", "4.80");
    const BillLine water = addLine(id, "ACQUA", "1", "2.00");
    const QDateTime sent(QDate(2026, 12, 12), QTime(20, 30));
    // Only the coffee line is recorded as sent to the kitchen, along with its kitchen print; the
    // water is left unsent.
    billprint::markSent(data.db(), id, {{coffee.id, false}},
                        {{coffee.id, billprint::kitchenPrint(coffee)}}, sent);
    const bills::MoveResult done =
        bills::split(data.db(), id, {{coffee, RestaurantData::money("2")}, {water, Decimal(1)}}, 0);
    ASSERT_EQ(done.outcome, MoveOutcome::Split);
    // Both halves of the coffees were sent and are as they were sent; the
    // water, never sent, moved whole and is still to send.
    for (const int bill : {id, done.id}) {
        const auto rows = data.db().selectRows(
            QStringLiteral("SELECT id, codart, inviocomanda FROM risto_contiriga WHERE "
                           "idtesta = ? ORDER BY id"),
            {bill});
        for (const auto& row : rows) {
            const auto line = bills::line(data.db(), row.value(0).toInt());
            ASSERT_TRUE(line);
            // For a sent line, the stored print must equal the print of the line as it is now
            // after the split. So each half keeps a print matching its own quantity, not the print
            // of the original four.
            const QString print = data.value(
                QStringLiteral("SELECT improntacomanda FROM risto_contiriga WHERE id = ?"),
                {line->id});
            if (line->codart == QLatin1String("CAFFE")) {
                EXPECT_FALSE(row.value(2).isNull()) << bill;
                EXPECT_EQ(print, billprint::kitchenPrint(*line)) << bill;
            } else {
                // The water kept no send mark, and having moved whole it now exists only on the
                // new bill.
                EXPECT_TRUE(row.value(2).isNull());
                EXPECT_EQ(bill, done.id);
            }
        }
    }
}

// Closed by another workstation after this one read it: neither a move nor a
// split touches it, and the operator's store tells why.
TEST_F(BillMoves, ABillClosedElsewhereIsNeitherMovedNorSplit) {
    const struct {
        const char* how;
        // Each case closes the bill through a second workstation's connection, in one of three
        // ways, after this one has created it.
        std::function<void(Database&, int)> close;
    } cases[] = {
        {"pre-bill", [](Database& db, int id) { billprint::markPreBilled(db, id); }},
        {"receipt",
         [](Database& db, int id) { test::addDocument(db, id, QStringLiteral("2026R100000004")); }},
        {"room", [](Database& db, int id) { test::addRoomCharge(db, id, 3); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        const int id = data.bill(QStringLiteral("001"));
        const BillLine coffee = addLine(id, "CAFFE", "4", "4.80");
        // A separate workstation on the same database, standing in for the cash desk that closes
        // the bill.
        test::Workstation cashDesk(data.tdb.location());
        c.close(cashDesk.db(), id);
        EXPECT_EQ(
            bills::moveToTable(data.db(), id, QStringLiteral("1"), QStringLiteral("002")).outcome,
            MoveOutcome::BillClosed);
        EXPECT_EQ(bills::split(data.db(), id, {{coffee, Decimal(1)}}, 1).outcome,
                  MoveOutcome::BillClosed);
        // Both refusals leave everything as it was: still on 001, same line, and no extra header
        // made by the split.
        EXPECT_EQ(stored(id).tavolo, QStringLiteral("001"));
        EXPECT_EQ(linesOf(id), QStringList{"CAFFE 4 4,80"});
        EXPECT_EQ(data.count(QStringLiteral("risto_contitesta")), 1);
        // Clears the bill and `tabfat01` so the next case again starts with exactly one header.
        data.db().execute(QStringLiteral("DELETE FROM risto_contitesta"));
        data.db().execute(QStringLiteral("DELETE FROM tabfat01"));
    }
}

TEST_F(BillMoves, ALineChangedMeanwhileIsNotSplit) {
    const int id = data.bill(QStringLiteral("001"));
    const BillLine coffee = addLine(id, "CAFFE", "4", "4.80");
    BillLine changed = coffee;
    changed.quantita = Decimal(5);
    changed.totale = RestaurantData::money("6.00");
    test::Workstation waiter(data.tdb.location());
    // The waiter saves the line with `coffee` as the version it replaces, so the store accepts it.
    // The copy this workstation holds is now stale.
    ASSERT_EQ(bills::saveLine(waiter.db(), changed, coffee).outcome, bills::LineWrite::Saved);
    // Splitting from the stale copy is refused rather than applied to the changed line.
    EXPECT_EQ(bills::split(data.db(), id, {{coffee, Decimal(2)}}, 0).outcome,
              MoveOutcome::LineChanged);
    EXPECT_EQ(bills::split(data.db(), id, {}, 0).outcome, MoveOutcome::NothingToSplit);
    // Even the current line is refused when asked to move 6 of the 5 it holds; the result is
    // reported as `LineChanged` too.
    EXPECT_EQ(bills::split(data.db(), id, {{changed, Decimal(6)}}, 0).outcome,
              MoveOutcome::LineChanged);
    EXPECT_EQ(data.count(QStringLiteral("risto_contitesta")), 1);
    EXPECT_EQ(linesOf(id), QStringList{"CAFFE 5 6,00"});
}

// One workstation splits while another adds a line to the same bill: the
// second waits for the first, and every line is on one of the two bills.
TEST_F(BillMoves, ASplitWhileAnotherWorkstationAddsALineLosesNothing) {
    // Outside Postgres, the write-ahead log lets the second workstation's connection work
    // alongside one holding a write transaction, so it can reach the point where it waits.
    if (!test::TestDatabase::onPostgres()) {
        data.db().useWriteAheadLog();
    }
    // Runs the race in both orders; either way the new line must end up on the original bill.
    for (const bool splitFirst : {true, false}) {
        SCOPED_TRACE(splitFirst ? "split first" : "line first");
        const int id = data.bill(QStringLiteral("001"), QStringLiteral("1"), 3, "2.00");
        const BillLine coffee = addLine(id, "CAFFE", "4", "4.80");
        addLine(id, "CARB", "1", "9.50");
        BillLine added;
        added.idtesta = id;
        added.codart = QStringLiteral("TAGL");
        added.desart = QStringLiteral("TAGLIATA");
        added.quantita = Decimal(1);
        added.prezzoun = added.totale = RestaurantData::money("18.00");
        bills::MoveResult split;
        // Starts as a value the save never reports here, so a thread that did not run the save
        // fails the check below.
        bills::LineWrite write = bills::LineWrite::BillMissing;
        const std::function<void(Database&)> doSplit = [&](Database& db) {
            split = bills::split(db, id, {{coffee, Decimal(2)}}, 1);
        };
        const std::function<void(Database&)> doLine = [&](Database& db) {
            write = bills::saveLine(db, added).outcome;
        };
        {
            // The first operation runs inside a transaction held open on this connection. The
            // second starts on another workstation in a thread and must wait for the commit.
            Transaction holding(data.db());
            (splitFirst ? doSplit : doLine)(data.db());
            std::thread other([&] {
                test::Workstation second(data.tdb.location());
                (splitFirst ? doLine : doSplit)(second.db());
            });
            // Commit only once the other workstation is held up, so the two operations really
            // overlap instead of running one after the other.
            test::waitUntilHeldUp(data.tdb.location());
            holding.commit();
            other.join();
        }
        // Whichever ran first, the split still succeeds, and the added line is saved, not lost
        // between the bills.
        ASSERT_EQ(split.outcome, MoveOutcome::Split);
        EXPECT_EQ(write, bills::LineWrite::Saved);
        EXPECT_EQ(linesOf(split.id), QStringList{"CAFFE 2 2,40"});
        EXPECT_EQ(linesOf(id), (QStringList{"CAFFE 2 2,40", "CARB 1 9,50", "TAGL 1 18,00"}));
        EXPECT_EQ(stored(id).apagare + stored(split.id).apagare,
                  RestaurantData::money("38.30")); // 4.80 + 9.50 + 18.00 + 3 × 2.00
        // Clears lines and headers so the second order starts from an empty store.
        data.db().execute(QStringLiteral("DELETE FROM risto_contiriga"));
        data.db().execute(QStringLiteral("DELETE FROM risto_contitesta"));
    }
}

} // namespace
} // namespace velmora
