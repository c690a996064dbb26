/*
 * Tests the fiscal store's database functions without running a driver. fiscal::receipt reads a
 * document into the fields the register prints. markInFlight, inFlight, inFlightAt and
 * clearInFlight keep one in-flight record per receipt. storeNumber writes the register's number
 * only once, and document_search::refusal blocks deleting a receipt while it is in flight. Each
 * test starts from a fresh FiscalData database holding the receipts it creates.
 */
#include "documents/document_search_store.h"
#include "documents/fiscal_fixture.h"
#include "hotel/duties/tourist_tax_store.h"

namespace velmora {
namespace {

class FiscalStore : public ::testing::Test {
protected:
    test::FiscalData data;
};

TEST_F(FiscalStore, TheReceiptAsTheRegisterPrintsIt) {
    const QString ref = data.receipt(7);
    // Header fields are overwritten so each can be traced to the result: transport costs become
    // the cover total, tot004 the discount, vsrifer the reference, and destinatario2 the second
    // heading.
    data.db().updateRecords(QStringLiteral("TABFAT01"), {{QStringLiteral("rifdoc"), ref}},
                            {{QStringLiteral("spesetrasporto"), data.money("4.00").toVariant()},
                             {QStringLiteral("tot004"), data.money("1.50").toVariant()},
                             {QStringLiteral("vsrifer"), QStringLiteral("TAVOLO 7")},
                             {QStringLiteral("destinatario2"), QStringLiteral("VIA ROMA 1")}});
    data.db().updateRecords(QStringLiteral("TABFAT02"),
                            {{QStringLiteral("rifdoc"), ref}, {QStringLiteral("numrig"), 1}},
                            {{QStringLiteral("unmis"), QStringLiteral("FO")}});
    const auto r = fiscal::receipt(data.db(), ref, QStringLiteral("CHIA"));
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->type, QStringLiteral("R1"));
    EXPECT_EQ(r->number, 7);
    EXPECT_EQ(r->covers, 2);
    EXPECT_EQ(r->coverTotal, data.money("4.00"));
    EXPECT_EQ(r->coverVatCode, QStringLiteral("10"));
    EXPECT_EQ(r->coverDepartment, QStringLiteral("1"));
    EXPECT_EQ(r->discount, data.money("1.50"));
    EXPECT_EQ(r->paymentType, QStringLiteral("C"));
    EXPECT_EQ(r->total, data.money("43.00"));
    EXPECT_EQ(r->riferimento, QStringLiteral("TAVOLO 7"));
    EXPECT_EQ(r->headings[1], QStringLiteral("VIA ROMA 1"));
    ASSERT_EQ(r->lines.size(), 2);
    EXPECT_EQ(r->lines[0].department, QStringLiteral("1"));
    EXPECT_TRUE(r->lines[0].flatRate); // "FO"
    EXPECT_EQ(r->lines[1].department, QStringLiteral("2"));
    EXPECT_TRUE(r->lines[1].flatRate); // the fixed menu's article
    EXPECT_EQ(r->lines[1].quantity, data.money("1"));
    EXPECT_EQ(r->lines[1].price, data.money("24.00"));
    // An unknown reference yields no receipt.
    EXPECT_FALSE(fiscal::receipt(data.db(), QStringLiteral("2026R199999999"), {}).has_value());
}

// The tourist tax is rung up on the register's department for amounts
// outside VAT, the one of its VAT code.
TEST_F(FiscalStore, TheTouristTaxGoesToTheDepartmentOutsideVat) {
    const QString ref = data.receipt(3);
    hotel::tax::ensureVatCode(data.db(), data.dialogs);
    data.db().updateRecords(QStringLiteral("TABFAT02"),
                            {{QStringLiteral("rifdoc"), ref}, {QStringLiteral("numrig"), 2}},
                            {{QStringLiteral("aliva"), QStringLiteral("N1")}});
    const auto r = fiscal::receipt(data.db(), ref, {});
    ASSERT_TRUE(r.has_value());
    ASSERT_EQ(r->lines.size(), 2);
    EXPECT_EQ(r->lines[1].vatCode, QStringLiteral("N1"));
    EXPECT_EQ(r->lines[1].department, QStringLiteral("5"));
}

TEST_F(FiscalStore, TheNumberIsStoredOnceWithTheDayOfPrinting) {
    const QString ref = data.receipt(1);
    fiscal::InFlight record;
    record.reference = ref;
    record.workstation = QLatin1String(test::FiscalData::kWorkstation);
    record.sentAt = QDateTime(QDate(2026, 12, 12), QTime(20, 30, 15));
    record.digest = QStringLiteral("ab");
    ASSERT_TRUE(fiscal::markInFlight(data.db(), record));
    EXPECT_FALSE(fiscal::markInFlight(data.db(), record)); // never twice
    const auto read = fiscal::inFlight(data.db(), ref);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->sentAt, record.sentAt);
    // Type and number are read back from the document the reference names; the record never set
    // them.
    EXPECT_EQ(read->type, QStringLiteral("R1"));
    EXPECT_EQ(read->number, 1);
    // Asked for another workstation, the list is empty.
    EXPECT_EQ(fiscal::inFlightAt(data.db(), QStringLiteral("ALTRA")).size(), 0);

    // Storing sets the number, moves the document date to the printing day and clears the
    // in-flight record.
    EXPECT_EQ(fiscal::storeNumber(data.db(), ref, QStringLiteral("15"), QDate(2026, 12, 13)),
              fiscal::Stored::Stored);
    EXPECT_EQ(fiscal::receiptNumber(data.db(), ref), QStringLiteral("15"));
    EXPECT_EQ(SqlDialect::toDate(data.db()
                                     .selectRow(QStringLiteral("SELECT datdoc FROM tabfat01 WHERE "
                                                               "rifdoc = ?"),
                                                {ref})
                                     ->value(0)),
              QDate(2026, 12, 13));
    EXPECT_FALSE(fiscal::inFlight(data.db(), ref).has_value());

    // A second answer never replaces the first number.
    EXPECT_EQ(fiscal::storeNumber(data.db(), ref, QStringLiteral("16"), QDate(2026, 12, 14)),
              fiscal::Stored::AlreadyNumbered);
    EXPECT_EQ(fiscal::receiptNumber(data.db(), ref), QStringLiteral("15"));
    // A reference with no document behind it gives DocumentGone.
    EXPECT_EQ(fiscal::storeNumber(data.db(), QStringLiteral("2026R199999999"), QStringLiteral("1"),
                                  QDate(2026, 12, 14)),
              fiscal::Stored::DocumentGone);
}

TEST_F(FiscalStore, AReceiptInFlightCannotBeDeleted) {
    const QString ref = data.receipt(3);
    fiscal::InFlight record;
    record.reference = ref;
    record.workstation = QLatin1String(test::FiscalData::kWorkstation);
    record.sentAt = QDateTime::currentDateTime();
    ASSERT_TRUE(fiscal::markInFlight(data.db(), record));
    // The refusal is asked by year, type and number, the parts the reference is built from.
    EXPECT_EQ(document_search::refusal(data.db(), QStringLiteral("2026"), QStringLiteral("R1"), 3),
              document_search::Deletion::ReceiptInFlight);
    fiscal::clearInFlight(data.db(), ref);
    EXPECT_EQ(document_search::refusal(data.db(), QStringLiteral("2026"), QStringLiteral("R1"), 3),
              std::nullopt);
}

} // namespace
} // namespace velmora
