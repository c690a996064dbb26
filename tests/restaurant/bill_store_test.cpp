/*
 * Tests three bill store routines against a schema-backed test database. The first finds the
 * issued document of a bill or of a booking in TABFAT01. The second writes a reference into a
 * bill's rifdoc. The third empties the printing-copy tables of the workstation's temporary SQLite
 * file. The fixture inserts bare bill rows and TABFAT01 rows linked through a chosen column, then
 * reads rifdoc back to check what was stored.
 */
#include "frame/database.h"
#include "frame/schema.h"
#include "hotel/hotel_store.h"
#include "hotel/printing_copies_store.h"
#include "restaurant/bill_store.h"
#include "support/schema_database.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmora {
namespace {

class BillRoutinesTest : public ::testing::Test {
protected:
    // Inserts a bill with only its table set and returns the id the insert hands back, so
    // successive calls give distinct ids for document rows to point at.
    int bill() {
        return data.db()
            .insertRecord(QStringLiteral("risto_contitesta"),
                          {{QStringLiteral("tavolo"), QStringLiteral("007")}}, QStringLiteral("id"))
            .toInt();
    }
    // column names the TABFAT01 field that carries owner; in these tests WebId links a document to
    // a bill and NumBol links it to a booking.
    void document(const char* reference, const char* column, int owner) {
        data.db().insertRecord(
            QStringLiteral("TABFAT01"),
            {{QStringLiteral("Rifdoc"), QLatin1String(reference)}, {QLatin1String(column), owner}});
    }
    QString state(int id) {
        return data.db().selectValue(
            QStringLiteral("SELECT rifdoc FROM risto_contitesta WHERE id = ?"), {id});
    }

    test::SchemaDatabase data;
};

TEST_F(BillRoutinesTest, TheDocumentOfABillOrABookingCountsWhenLongerThanFiveCharacters) {
    const int first = bill();
    const int second = bill();
    const int third = bill();
    document("2026RI00000012", "WebId", first);
    document("2026", "WebId", second); // too short to be a document
    document("2026FA00000003", "NumBol", third);
    EXPECT_EQ(bills::documentFor(data.db(), first), QStringLiteral("2026RI00000012"));
    EXPECT_EQ(bills::documentFor(data.db(), second), QString());
    // The third document is linked through NumBol, not WebId, so documentFor finds nothing for the
    // bill while bookingDocument below finds it for the booking of the same number.
    EXPECT_EQ(bills::documentFor(data.db(), third), QString());
    EXPECT_EQ(hotel::bookingDocument(data.db(), third), QStringLiteral("2026FA00000003"));
    // No document row names 999, so the lookup yields an empty string rather than failing.
    EXPECT_EQ(hotel::bookingDocument(data.db(), 999), QString());
}

TEST_F(BillRoutinesTest, TheReferenceGoesToTheBill) {
    const int id = bill();
    EXPECT_TRUE(bills::setReference(data.db(), id, QStringLiteral("PRE-CONTO")));
    EXPECT_EQ(state(id), QStringLiteral("PRE-CONTO"));
    // An id with no row makes setReference report false instead of succeeding with nothing
    // updated.
    EXPECT_FALSE(bills::setReference(data.db(), id + 100, QStringLiteral("X")));
}

// The printing copies live in the workstation's own SQLite file.
TEST(BillRoutines, ThePrintingCopiesAreEmptied) {
    QTemporaryDir dir;
    const auto file = Database::open(dir.filePath(QStringLiteral("temp_risto.db")),
                                     Database::OpenMode::CreateIfMissing);
    Database& temp = *file;
    schema::createTemp(temp);
    // One default row per table gives empty() something to remove in each of the four tables, so a
    // zero count afterwards proves each one was cleared.
    for (const char* table :
         {"risto_contitesta", "risto_contiriga", "riep_catme", "risto_raggrrigo"}) {
        temp.execute(QStringLiteral("INSERT INTO ") + QLatin1String(table) +
                     QStringLiteral(" DEFAULT VALUES"));
    }
    printcopies::empty(temp);
    for (const char* table :
         {"risto_contitesta", "risto_contiriga", "riep_catme", "risto_raggrrigo"}) {
        EXPECT_EQ(temp.selectValue(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(table)),
                  QStringLiteral("0"))
            << table;
    }
}

} // namespace
} // namespace velmora
