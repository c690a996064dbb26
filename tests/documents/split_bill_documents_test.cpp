// A bill split in two closes into two receipts, each of its own bill, which
// together take what the one bill would have.
#include "documents/document_fixture.h"
#include "restaurant/bill_moves_store.h"
#include "shared_windows/document_editor_request.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(SplitBillDocuments, EachHalfClosesIntoItsOwnReceipt) {
    test::DocumentData data;
    data.dish("CAFF", "CAFFE", "VINI", "22", "1.20");
    const int id = data.bill();
    // Three covers make the cover charge part of the amount due.
    data.db().execute(QStringLiteral("UPDATE risto_contitesta SET coperti = 3 WHERE id = ?"), {id});
    BillLine coffee;
    coffee.idtesta = id;
    coffee.codart = QStringLiteral("CAFF");
    coffee.desart = QStringLiteral("CAFFE");
    coffee.quantita = Decimal(4);
    coffee.prezzoun = data.money("1.20");
    coffee.totale = data.money("4.80");
    // The saved line's id is kept so split can move part of that line.
    coffee.id = bills::saveLine(data.db(), coffee).id;
    data.line(id, "CARB", "1", "9.50");
    ASSERT_TRUE(bills::storeDiscount(data.db(), id, data.money("1.00")));
    const Decimal whole = bills::header(data.db(), id)->apagare;
    EXPECT_EQ(whole, data.money("19.30")); // 4.80 + 9.50 + 3 × 2.00 − 1.00

    // Moves 2 of the 4 coffees to a new bill, whose id comes back in split.id.
    const bills::MoveResult split = bills::split(data.db(), id, {{coffee, Decimal(2)}}, 1);
    ASSERT_EQ(split.outcome, bills::MoveOutcome::Split);
    QStringList references;
    Decimal documented;
    // Each bill, the original and the new one, is closed into an R1 receipt of its own.
    for (const int bill : {id, split.id}) {
        SCOPED_TRACE(bill);
        auto editor = data.editor(DocumentEditorRequest{
            .mode = QStringLiteral("N"), .id = bill, .type = QStringLiteral("R1")});
        ASSERT_TRUE(editor->save())
            << data.dialogs.takeTexts().join(QLatin1Char('|')).toStdString();
        references << editor->reference();
        EXPECT_EQ(
            data.value(QStringLiteral("SELECT rifdoc FROM risto_contitesta WHERE id = ?"), {bill}),
            editor->reference());
        const auto head = data.db().selectRow(
            QStringLiteral("SELECT webid, totaledoc FROM tabfat01 WHERE rifdoc = ?"),
            {editor->reference()});
        ASSERT_TRUE(head);
        EXPECT_EQ(head->value(0).toInt(), bill);
        // Each receipt's total equals its own bill's amount due.
        EXPECT_EQ(Decimal::fromVariant(head->value(1)), bills::header(data.db(), bill)->apagare);
        documented += Decimal::fromVariant(head->value(1));
    }
    // The references are consecutive, one per bill.
    EXPECT_EQ(references,
              (QStringList{QStringLiteral("2026R100000001"), QStringLiteral("2026R100000002")}));
    // Together the two receipts document the whole 19.30, with covers and discount neither lost
    // nor counted twice.
    EXPECT_EQ(documented, whole);
    data.viewer.shown.clear();
}

} // namespace
} // namespace velmora
