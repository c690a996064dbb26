/*
 * Tests the document search store: listing one type of a working year within a date range, page by
 * page, and its exact totals. It also covers the refusals that keep a document from being deleted,
 * and the deletion itself, which removes header and lines, reopens the bill that named the
 * document, and may lower the numbering counter. Helpers add documents by taking real numbers from
 * a series inside a transaction, so the counter tests see the same counter that saves use. The
 * last test runs a deletion on a second connection while a save holds the series.
 */
#include "documents/document_data.h"
#include "documents/document_search_store.h"
#include "documents/document_store.h"
#include "frame/database.h"
#include "restaurant/board_data.h"
#include "support/schema_database.h"
#include "support/test_database.h"

#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

namespace velmora {
namespace {

using document_search::Deletion;
using test::addDocumentWithLines;
using test::count;
using test::DocumentSpec;

class DocumentSearchStore : public ::testing::Test {
protected:
    Database& db() { return data.db(); }
    // Every filter is for working year 2026 and defaults to the whole calendar year with no
    // customer.
    DocumentFilter filter(const QString& type, QDate from = QDate(2026, 1, 1),
                          QDate to = QDate(2026, 12, 31), const QString& customer = {}) {
        return {QStringLiteral("2026"), type, from, to, customer};
    }
    // "type number" of every listed row, in the list's order.
    QStringList listed(const DocumentFilter& f, int offset = 0, int limit = 100) {
        QStringList out;
        for (const DocumentListRow& r : document_search::list(db(), f, offset, limit)) {
            out << r.type + QLatin1Char(' ') + (r.number ? QString::number(*r.number) : "-");
        }
        return out;
    }
    // Takes the series' next number and adds the document with it in the same transaction, as a
    // save would. shared names the letter whose series several types use.
    int take(const QString& type, const QString& shared = {}) {
        Transaction tx(db());
        const int n = documents::takeNextNumber(
            db(), documents::numberingSeries(db(), type, shared), QStringLiteral("2026"));
        addDocumentWithLines(db(), {.type = type, .number = n});
        tx.commit();
        return n;
    }
    Deletion remove(const QString& type, int number, const QString& shared = {}) {
        return document_search::deleteDocument(db(), QStringLiteral("2026"), type, number, shared);
    }
    // Row counts of the header and line tables, used to show what a deletion took or left.
    int headers() { return count(db(), QStringLiteral("SELECT count(*) FROM tabfat01")); }
    int lines() { return count(db(), QStringLiteral("SELECT count(*) FROM tabfat02")); }
    QStringList rifdocs(const QString& table) {
        QStringList out;
        for (const auto& row :
             db().selectRows(QStringLiteral("SELECT rifdoc FROM %1 ORDER BY rifdoc").arg(table))) {
            out << row.value(0).toString();
        }
        return out;
    }

    test::SchemaDatabase data;
};

// Document 3 is one day after the period and document 4 one day before. Document 5 is an F1, and
// document 9 is dated inside the period but numbered in 2025, so it is left out.
TEST_F(DocumentSearchStore, ListsOneTypeOfTheYearInThePeriodNewestNumberFirst) {
    test::addCustomer(db(), QStringLiteral("02010001"), QStringLiteral("ROSSI SRL"));
    addDocumentWithLines(db(), {.number = 1, .date = QDate(2026, 7, 1)});
    addDocumentWithLines(db(), {.number = 2, .date = QDate(2026, 9, 30)});
    addDocumentWithLines(db(), {.number = 3, .date = QDate(2026, 10, 1)}); // after the period
    addDocumentWithLines(db(), {.number = 4, .date = QDate(2026, 6, 30)}); // before
    addDocumentWithLines(db(), {.type = QStringLiteral("F1"),
                                .number = 5,
                                .date = QDate(2026, 8, 1),
                                .customer = QStringLiteral("02010001")});
    // The year of the numbering counts, not the date's.
    addDocumentWithLines(db(),
                         {.number = 9, .year = QStringLiteral("2025"), .date = QDate(2026, 8, 1)});
    addDocumentWithLines(db(), {.number = 7,
                                .date = QDate(2026, 8, 15),
                                .customer = QStringLiteral("02010001"),
                                .total = QStringLiteral("1234,56"),
                                .payment = QStringLiteral("CONT"),
                                .reference = QStringLiteral("TAVOLO 7"),
                                .receipt = QStringLiteral("42")});

    const DocumentFilter third = filter(QStringLiteral("R1"), {2026, 7, 1}, {2026, 9, 30});
    // Newest number first: 7, 2, 1, whatever their dates.
    EXPECT_EQ(listed(third), (QStringList{"R1 7", "R1 2", "R1 1"}));
    EXPECT_EQ(listed(filter(QStringLiteral("F1"))), QStringList{"F1 5"});
    // Pages follow one another.
    EXPECT_EQ(listed(third, 1, 1), QStringList{"R1 2"});
    EXPECT_EQ(listed(third, 3, 10), QStringList{});

    const DocumentListRow row = document_search::list(db(), third, 0, 1).at(0);
    EXPECT_EQ(row.year, QStringLiteral("2026"));
    EXPECT_EQ(row.date, QDate(2026, 8, 15));
    EXPECT_EQ(row.payment, QStringLiteral("CONT"));
    EXPECT_EQ(row.customer, QStringLiteral("02010001"));
    // The company name comes from the customer table, matched by the customer code on the header.
    EXPECT_EQ(row.company, QStringLiteral("ROSSI SRL"));
    EXPECT_EQ(row.total, *Decimal::parse(QStringLiteral("1234,56")));
    EXPECT_EQ(row.reference, QStringLiteral("TAVOLO 7"));
    EXPECT_EQ(row.receipt, QStringLiteral("42"));
    EXPECT_EQ(row.rifdoc, QStringLiteral("2026R100000007"));
}

// The type clause is always there: a customer without a type lists nothing.
TEST_F(DocumentSearchStore, TheCustomerFilterKeepsTheTypeClause) {
    const QString customer = QStringLiteral("02010001");
    addDocumentWithLines(db(), {.number = 1, .customer = customer});
    addDocumentWithLines(db(), {.number = 2, .customer = QStringLiteral("02010002")});
    addDocumentWithLines(db(), {.type = QStringLiteral("F1"), .number = 3, .customer = customer});
    addDocumentWithLines(db(), {.number = 4});
    const QDate from(2026, 1, 1);
    const QDate to(2026, 12, 31);
    EXPECT_EQ(listed(filter(QStringLiteral("R1"), from, to, customer)), QStringList{"R1 1"});
    // An empty type is still compared, so both list and totals find nothing even though the
    // customer has documents.
    EXPECT_EQ(listed(filter(QString(), from, to, customer)), QStringList{});
    EXPECT_EQ(document_search::totals(db(), filter(QString(), from, to, customer)).count, 0);
    EXPECT_EQ(listed(filter(QStringLiteral("R1"))), (QStringList{"R1 4", "R1 2", "R1 1"}));
}

// Sums beyond the fifteen digits a binary number keeps stay exact, each of
// its own column, over the same selection as the list.
TEST_F(DocumentSearchStore, TheTotalsAreExact) {
    // Three equal documents with sixteen significant digits each. A double could not keep them, so
    // the sums are expected exact to the last decimal.
    for (int n = 1; n <= 3; ++n) {
        addDocumentWithLines(db(), {.number = n,
                                    .total = QStringLiteral("99999999999,9999"),
                                    .taxable = QStringLiteral("81967213114,7540"),
                                    .vat = QStringLiteral("0,01"),
                                    .lines = 0});
    }
    // Document 4 falls before the December range and document 5 is another type. Neither is in the
    // totals.
    addDocumentWithLines(db(), {.number = 4, .date = QDate(2026, 1, 5), .total = "7", .lines = 0});
    addDocumentWithLines(db(),
                         {.type = QStringLiteral("F1"), .number = 5, .total = QStringLiteral("5")});
    const DocumentTotals t =
        document_search::totals(db(), filter(QStringLiteral("R1"), {2026, 12, 1}, {2026, 12, 31}));
    EXPECT_EQ(t.count, 3);
    // Worked sums: 3 × 99999999999,9999 = 299999999999,9997, and 3 × 81967213114,7540 =
    // 245901639344,2620, which compares equal to 245901639344.262.
    EXPECT_EQ(t.total, *Decimal::parse(QStringLiteral("299999999999.9997")));
    EXPECT_EQ(t.taxable, *Decimal::parse(QStringLiteral("245901639344.262")));
    EXPECT_EQ(t.vat, *Decimal::parse(QStringLiteral("0.03")));
    // An empty selection gives a count of zero and a zero Decimal, not an error.
    const DocumentTotals none =
        document_search::totals(db(), filter(QStringLiteral("R2"), {2026, 12, 1}, {2026, 12, 31}));
    EXPECT_EQ(none.count, 0);
    EXPECT_EQ(none.total, Decimal());
}

TEST_F(DocumentSearchStore, ADocumentThatWasSentPrintedOrRegisteredStays) {
    addDocumentWithLines(db(), {.number = 1, .idsdi = 1});
    addDocumentWithLines(db(), {.number = 2, .receipt = QStringLiteral("12")});
    addDocumentWithLines(db(), {.number = 3, .receipt = QStringLiteral("0")});
    addDocumentWithLines(db(), {.number = 4, .receipt = QStringLiteral(" ")});
    addDocumentWithLines(
        db(), {.type = QStringLiteral("F1"), .number = 5, .receipt = QStringLiteral("12")});
    addDocumentWithLines(db(), {.type = QStringLiteral("F1"), .number = 6});
    test::addAccountMovement(db(), QStringLiteral("2026"), QStringLiteral("F1"), 6);
    // The same number in another year or type is no registration of this one.
    test::addAccountMovement(db(), QStringLiteral("2025"), QStringLiteral("R1"), 3);
    test::addAccountMovement(db(), QStringLiteral("2026"), QStringLiteral("F1"), 4);
    const struct {
        const char* type;
        int number;
        std::optional<Deletion> refusal;
    } cases[] = {
        {"R1", 1, Deletion::SentToExchange},
        {"R1", 2, Deletion::ReceiptPrinted},
        {"R1", 3, Deletion::ReceiptPrinted}, // any fiscal number stored
        {"R1", 4, std::nullopt},             // blanks are none
        // Only a receipt has a fiscal receipt.
        {"F1", 5, std::nullopt},
        {"F1", 6, Deletion::InAccounts},
        {"R1", 8, Deletion::Missing},
    };
    // refusal() answers without changing anything. Each refused document is then offered to
    // deleteDocument(), which must give the same answer and keep it.
    for (const auto& c : cases) {
        const QString type = QLatin1String(c.type);
        EXPECT_EQ(document_search::refusal(db(), QStringLiteral("2026"), type, c.number), c.refusal)
            << c.type << " " << c.number;
        if (c.refusal) {
            EXPECT_EQ(remove(type, c.number), *c.refusal) << c.type << " " << c.number;
        }
    }
    // The six headers that exist are all still there, with two lines each.
    EXPECT_EQ(headers(), 6);
    EXPECT_EQ(lines(), 12);
    EXPECT_TRUE(document_search::sentToExchange(db(), QStringLiteral("2026R100000001")));
    EXPECT_FALSE(document_search::sentToExchange(db(), QStringLiteral("2026R100000002")));
    // With no refusal, R1 4 and F1 5 are deleted along with their lines: two headers and four
    // lines fewer.
    EXPECT_EQ(remove(QStringLiteral("R1"), 4), Deletion::Deleted);
    EXPECT_EQ(remove(QStringLiteral("F1"), 5), Deletion::Deleted);
    EXPECT_EQ(headers(), 4);
    EXPECT_EQ(lines(), 8);
}

// The bill that named the deleted document goes back to open; the other
// documents, their lines and bills stay.
TEST_F(DocumentSearchStore, DeletingTakesHeaderLinesAndTheBillsLink) {
    // Two bills each name one R1 document, and an F1 has the same number as the one deleted.
    const int bill = test::addBill(db(), {.state = QStringLiteral("2026R100000001")});
    const int other = test::addBill(db(), {.state = QStringLiteral("2026R100000002")});
    addDocumentWithLines(db(), {.number = 1, .bill = bill});
    addDocumentWithLines(db(), {.number = 2, .bill = other});
    addDocumentWithLines(db(), {.type = QStringLiteral("F1"), .number = 1});

    ASSERT_EQ(remove(QStringLiteral("R1"), 1), Deletion::Deleted);
    // Only R1 1 is gone, from both tables. F1 1 stays although it has the same number.
    EXPECT_EQ(rifdocs(QStringLiteral("tabfat01")),
              (QStringList{"2026F100000001", "2026R100000002"}));
    EXPECT_EQ(
        rifdocs(QStringLiteral("tabfat02")),
        (QStringList{"2026F100000001", "2026F100000001", "2026R100000002", "2026R100000002"}));
    EXPECT_EQ(db().selectValue(QStringLiteral("SELECT rifdoc FROM risto_contitesta WHERE id = ?"),
                               {bill}),
              QString());
    EXPECT_EQ(db().selectValue(QStringLiteral("SELECT rifdoc FROM risto_contitesta WHERE id = ?"),
                               {other}),
              QStringLiteral("2026R100000002"));
    // A second deletion of the same document finds nothing and reports Missing.
    EXPECT_EQ(remove(QStringLiteral("R1"), 1), Deletion::Missing);
}

// A deletion that fails on its last write leaves header, lines and counter
// as they were.
TEST_F(DocumentSearchStore, ADeletionIsAllOrNothing) {
    EXPECT_EQ(take(QStringLiteral("R1")), 1);
    EXPECT_EQ(take(QStringLiteral("R1")), 2);
    // Dropping the bill table makes the deletion's write to it fail. The DbError is expected to
    // undo the header, line and counter changes made before it.
    db().execute(QStringLiteral("DROP TABLE risto_contitesta"));
    EXPECT_THROW(remove(QStringLiteral("R1"), 2), DbError);
    EXPECT_EQ(headers(), 2);
    EXPECT_EQ(lines(), 4);
    // Number 3 comes next, so the counter was not lowered by the failed deletion.
    EXPECT_EQ(take(QStringLiteral("R1")), 3);
}

// The number of the last document deleted is given again; an earlier one
// leaves its gap, until the numbers after it are gone too.
TEST_F(DocumentSearchStore, TheCounterGivesBackTheLastNumberDeleted) {
    for (int n = 1; n <= 3; ++n) {
        ASSERT_EQ(take(QStringLiteral("R1")), n);
    }
    take(QStringLiteral("F1"));
    // Removing the top number 3 lowers the counter, so 3 is given again. Removing 2 while 3 exists
    // leaves a gap, so 4 follows.
    ASSERT_EQ(remove(QStringLiteral("R1"), 3), Deletion::Deleted);
    EXPECT_EQ(take(QStringLiteral("R1")), 3);
    ASSERT_EQ(remove(QStringLiteral("R1"), 2), Deletion::Deleted);
    EXPECT_EQ(take(QStringLiteral("R1")), 4);
    // After removing 4 and then 3, the highest number left is 1. The counter drops to it, so the
    // gap at 2 is filled next.
    ASSERT_EQ(remove(QStringLiteral("R1"), 4), Deletion::Deleted);
    ASSERT_EQ(remove(QStringLiteral("R1"), 3), Deletion::Deleted);
    EXPECT_EQ(take(QStringLiteral("R1")), 2);
    // Another type's series is not touched.
    EXPECT_EQ(take(QStringLiteral("F1")), 2);
}

// Types that share their letter's numbering give the number back to the
// letter's series only when no type of the letter has a higher one.
TEST_F(DocumentSearchStore, ASharedSeriesGivesBackItsLastNumber) {
    // F1 and F2 draw from the letter F's series: F1 1, F2 2, F1 3.
    const QString shared = QStringLiteral("F");
    EXPECT_EQ(take(QStringLiteral("F1"), shared), 1);
    EXPECT_EQ(take(QStringLiteral("F2"), shared), 2);
    EXPECT_EQ(take(QStringLiteral("F1"), shared), 3);
    // Removing F2 2 keeps the counter because F1 3 is higher, so F2 gets 4. Removing F2 4 leaves 3
    // as the highest of the letter, so F1 gets 4.
    ASSERT_EQ(remove(QStringLiteral("F2"), 2, shared), Deletion::Deleted);
    EXPECT_EQ(take(QStringLiteral("F2"), shared), 4);
    ASSERT_EQ(remove(QStringLiteral("F2"), 4, shared), Deletion::Deleted);
    EXPECT_EQ(take(QStringLiteral("F1"), shared), 4);
}

// A deletion waits while a save of the same series holds the counter, and
// then finds the saved number above its own: the counter stays.
TEST_F(DocumentSearchStore, ADeletionWaitsForASaveOfTheSameSeries) {
    // A write-ahead log lets the deleting connection read while the saving one holds a write
    // transaction. Otherwise the wait would not come from the counter.
    if (!test::TestDatabase::onPostgres()) {
        db().useWriteAheadLog();
    }
    ASSERT_EQ(take(QStringLiteral("R1")), 1);
    ASSERT_EQ(take(QStringLiteral("R1")), 2);
    // A second connection takes number 3 and adds its document but does not commit, so the series
    // stays held.
    auto saving = Database::open(data.tdb.location());
    saving->begin();
    const int saved =
        documents::takeNextNumber(*saving, {QStringLiteral("R1"), false}, QStringLiteral("2026"));
    ASSERT_EQ(saved, 3);
    addDocumentWithLines(*saving, {.number = saved});

    std::atomic<bool> done{false};
    Deletion outcome = Deletion::Missing;
    QString failure;
    // The deletion runs on its own connection in another thread. Outcome and failure are set there
    // and read only after wait(), and done records whether it has finished.
    std::unique_ptr<QThread> deleting(QThread::create([&] {
        try {
            auto db = Database::open(data.tdb.location());
            outcome = document_search::deleteDocument(*db, QStringLiteral("2026"),
                                                      QStringLiteral("R1"), 2, {});
        } catch (const DbError& error) {
            failure = error.description();
        }
        done = true;
    }));
    deleting->start();
    // Once the deleting connection is seen held up, it must not have finished before the save
    // commits.
    test::waitUntilHeldUp(data.tdb.location());
    EXPECT_FALSE(done.load());
    saving->commit();
    deleting->wait();
    EXPECT_EQ(failure, QString());
    EXPECT_EQ(outcome, Deletion::Deleted);
    // The deletion found the saved 3 above its own 2 and left the counter at 3, so the next number
    // is 4.
    EXPECT_EQ(take(QStringLiteral("R1")), 4);
}

} // namespace
} // namespace velmora
