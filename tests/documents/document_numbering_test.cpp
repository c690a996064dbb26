/*
 * Tests document numbering over a schema database. reference() builds a document key from year,
 * type and an eight-digit number, and numberingSeries() picks the series a type counts in from its
 * DOC_NUMAUTO setting and the shared letters. proposedNumber() and numberTaken() read stored
 * TABFAT01 rows, while takeNextNumber() advances a counter and must run inside a Transaction. The
 * fixture writes header and configuration rows directly, and take() wraps each number in its own
 * committed transaction. The last test runs two threads, each with its own connection, to show
 * that concurrent saves get distinct numbers.
 */
#include "documents/document_store.h"
#include "frame/database.h"
#include "support/schema_database.h"
#include "support/test_database.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace velmora {
namespace {

using documents::NumberingSeries;

class DocumentNumbering : public ::testing::Test {
protected:
    // Stands for a document already stored: it inserts a header row whose rifdoc is built the same
    // way reference() builds it.
    void document(const char* type, const char* year, int number) {
        data.db().insertRecord(
            QStringLiteral("TABFAT01"),
            {{QStringLiteral("tipdoc"), QLatin1String(type)},
             {QStringLiteral("anndoc"), QLatin1String(year)},
             {QStringLiteral("numdoc"), number},
             {QStringLiteral("rifdoc"),
              documents::reference(QLatin1String(year), QLatin1String(type), number)}});
    }
    // Configuration rows are COMANDO/PARAMETRO pairs; a per-type key is the setting name followed
    // by the type, as in "DOC_NUMAUTOF2".
    void setting(const QString& key, const QString& value) {
        data.db().insertRecord(
            QStringLiteral("Configurazione"),
            {{QStringLiteral("COMANDO"), key}, {QStringLiteral("PARAMETRO"), value}});
    }
    // The commit is needed because takeNextNumber throws DbError outside a transaction, as a later
    // test shows; the year defaults to 2026.
    int take(const NumberingSeries& series, const QString& year = QStringLiteral("2026")) {
        Transaction tx(data.db());
        const int number = documents::takeNextNumber(data.db(), series, year);
        tx.commit();
        return number;
    }

    test::SchemaDatabase data;
};

TEST_F(DocumentNumbering, TheReferenceIsYearTypeAndEightDigits) {
    // Example: year "2026", type "F2" and number 1 give "2026" + "F2" + "00000001".
    EXPECT_EQ(documents::reference(QStringLiteral("2026"), QStringLiteral("F2"), 1),
              QStringLiteral("2026F200000001"));
    EXPECT_EQ(documents::reference(QStringLiteral("2026"), QStringLiteral("R1"), 37),
              QStringLiteral("2026R100000037"));
}

// The letter is "@" when the type's DOC_NUMAUTO is "S", else the type's
// first; the series is the letter only when the installation shares it.
TEST_F(DocumentNumbering, ASeriesIsTheTypeOrItsSharedLetter) {
    // Only F2 is set to "S", so only F2 takes the letter "@"; every other type here uses its first
    // letter.
    setting(QStringLiteral("DOC_NUMAUTO") + QStringLiteral("F2"), QStringLiteral("S"));
    // R's letter is not in "FO", so R1 counts alone. F1 and O2 count by their shared letters F and
    // O. F2's letter is "@", so it counts by letter only when "@" is the shared string.
    const struct {
        const char* type;
        const char* shared;
        const char* key;
        bool byLetter;
    } cases[] = {
        {"R1", "", "R1", false}, {"R1", "FO", "R1", false}, {"F1", "FO", "F", true},
        {"O2", "FO", "O", true}, {"F2", "FO", "F2", false}, {"F2", "@", "@", true},
    };
    for (const auto& c : cases) {
        const NumberingSeries s =
            documents::numberingSeries(data.db(), QLatin1String(c.type), QLatin1String(c.shared));
        EXPECT_EQ(s.key, QLatin1String(c.key)) << c.type << " " << c.shared;
        EXPECT_EQ(s.byLetter, c.byLetter) << c.type << " " << c.shared;
    }
}

// Stored: R1 7 in 2026 and 40 in 2025, F1 12 and O1 3 in 2026. Receipts propose 8 for 2026 and 1
// for 2027, because the 2025 row counts only in its own year. The shared F series reads F1's 12
// and proposes 13.
TEST_F(DocumentNumbering, NumbersFollowTheStoredOnesOfTheirSeriesAndYear) {
    document("R1", "2026", 7);
    document("R1", "2025", 40);
    document("F1", "2026", 12);
    document("O1", "2026", 3);
    const NumberingSeries receipts{QStringLiteral("R1"), false};
    const NumberingSeries shared{QStringLiteral("F"), true};
    EXPECT_EQ(documents::proposedNumber(data.db(), receipts, QStringLiteral("2026")), 8);
    EXPECT_EQ(documents::proposedNumber(data.db(), receipts, QStringLiteral("2027")), 1);
    EXPECT_EQ(documents::proposedNumber(data.db(), shared, QStringLiteral("2026")), 13);
    EXPECT_TRUE(documents::numberTaken(data.db(), receipts, QStringLiteral("2026"), 7));
    // Number 12 belongs to F1, which is outside the R1 series.
    EXPECT_FALSE(documents::numberTaken(data.db(), receipts, QStringLiteral("2026"), 12));
    EXPECT_TRUE(documents::numberTaken(data.db(), shared, QStringLiteral("2026"), 12));
    // A letter series reads the types of that letter only: "%" and "_" in a
    // letter are no wildcards.
    EXPECT_FALSE(
        documents::numberTaken(data.db(), {QStringLiteral("_"), true}, QStringLiteral("2026"), 7));

    // Taking continues from the stored maximum, 7, giving 8 and then 9.
    EXPECT_EQ(take(receipts), 8);
    EXPECT_EQ(take(receipts), 9);
    // A number typed by hand beyond the counter is passed over.
    document("R1", "2026", 15);
    // The counter stood at 9 but 15 is stored, so the next number is 16, not 10.
    EXPECT_EQ(take(receipts), 16);
    // Each year keeps its own count, so 2027 starts at 1.
    EXPECT_EQ(take(receipts, QStringLiteral("2027")), 1);
    EXPECT_EQ(take(shared), 13);
}

TEST_F(DocumentNumbering, ANumberIsTakenOnlyInsideTheSavingTransaction) {
    // Outside any transaction the call throws DbError and takes nothing.
    EXPECT_THROW(
        documents::takeNextNumber(data.db(), {QStringLiteral("R1"), false}, QStringLiteral("2026")),
        DbError);
    // A save that fails gives its number back with the rest of its writes.
    {
        // No commit here: when the transaction goes out of scope, the counter change is discarded
        // and the next take gets 1 again.
        Transaction tx(data.db());
        EXPECT_EQ(documents::takeNextNumber(data.db(), {QStringLiteral("R1"), false},
                                            QStringLiteral("2026")),
                  1);
    }
    EXPECT_EQ(take({QStringLiteral("R1"), false}), 1);
}

// Two workstations saving at once: the second waits for the first's counter
// row and takes the number after it, whichever commits first.
TEST_F(DocumentNumbering, TwoWorkstationsNeverTakeTheSameNumber) {
    // The write-ahead log is switched on only when the test is not running on Postgres, before the
    // threads open their connections.
    if (!test::TestDatabase::onPostgres()) {
        data.db().useWriteAheadLog();
    }
    const NumberingSeries receipts{QStringLiteral("R1"), false};
    constexpr int kEach = 15;
    // Each thread appends only to its own list, and the lists are read only after wait(), so no
    // lock is needed.
    QList<int> taken[2];
    std::atomic<int> failed{0};
    std::vector<std::unique_ptr<QThread>> workstations;
    for (int index = 0; index < 2; ++index) {
        workstations.emplace_back(QThread::create([&, index] {
            try {
                // Each thread opens its own connection on the same database, as a separate
                // workstation would.
                auto db = Database::open(data.tdb.location());
                for (int i = 0; i < kEach; ++i) {
                    Transaction tx(*db);
                    const int number =
                        documents::takeNextNumber(*db, receipts, QStringLiteral("2026"));
                    db->insertRecord(QStringLiteral("TABFAT01"),
                                     {{QStringLiteral("tipdoc"), QStringLiteral("R1")},
                                      {QStringLiteral("anndoc"), QStringLiteral("2026")},
                                      {QStringLiteral("numdoc"), number}});
                    tx.commit();
                    // A number is recorded only after its commit has succeeded.
                    taken[index].append(number);
                }
            } catch (...) {
                // Any exception counts as a failure; the test expects none.
                ++failed;
            }
        }));
        workstations.back()->start();
    }
    for (auto& w : workstations) {
        w->wait();
    }
    EXPECT_EQ(failed.load(), 0);
    // The sorted union must be exactly 1 to 30, which rules out both duplicates and gaps.
    QList<int> all = taken[0] + taken[1];
    std::sort(all.begin(), all.end());
    ASSERT_EQ(all.size(), 2 * kEach);
    for (int i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i], i + 1);
    }
}

} // namespace
} // namespace velmora
