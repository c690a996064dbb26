// A receipt and an invoice saved from real bills, printed with the shipped
// layouts and compared with the HTML committed in tests/golden/documents.
#include "documents/document_fixture.h"
#include "shared_windows/document_editor_request.h"
#include "support/golden.h"

namespace velmora {
namespace {

TEST(DocumentPrinting, AReceiptAndAnInvoicePrintFromTheirSavedRows) {
    test::DocumentData data;
    const struct {
        const char* type;
        const char* customer;
        const char* golden;
    } cases[] = {{"R1", "", "ricevuta.html"}, {"F1", "02010001", "fattura.html"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const int billId = data.bill(QLatin1String(c.customer), "2.00");
        data.line(billId, "CARB", "2", "19.00");
        data.line(billId, "AMAT", "0.5", "5.50");
        data.line(billId, "CHIA", "1", "24.00");
        auto screen = data.editor(DocumentEditorRequest{
            .mode = QStringLiteral("N"), .id = billId, .type = QLatin1String(c.type)});
        data.viewer.shown.clear();
        ASSERT_TRUE(screen->save())
            << data.dialogs.takeTexts().join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(data.viewer.shown.size(), 1);
        EXPECT_TRUE(test::matchesGolden(QStringLiteral("documents"), QLatin1String(c.golden),
                                        data.viewer.shown[0]));
    }
}

} // namespace
} // namespace velmora
