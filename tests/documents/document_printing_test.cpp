// A receipt and an invoice saved from real bills, printed with the shipped
// layouts and compared with the HTML committed in tests/documents/golden.
// After a deliberate change, regenerate with VELMORA_UPDATE_GOLDEN=1 and
// review the difference before committing it.
#include "documents/document_fixture.h"

#include <QFile>

namespace velmora {
namespace {

void compareWithGolden(const QString& html, const QString& name) {
    const QString path =
        QStringLiteral(VELMORA_SOURCE_DIR) + QStringLiteral("/tests/documents/golden/") + name;
    QFile file(path);
    if (qEnvironmentVariable("VELMORA_UPDATE_GOLDEN") == QLatin1String("1")) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(html.toUtf8());
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly))
        << "manca " << path.toStdString() << ": generarlo con VELMORA_UPDATE_GOLDEN=1";
    EXPECT_EQ(html, QString::fromUtf8(file.readAll())) << name.toStdString();
}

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
        auto screen = data.editor({{QStringLiteral("mode"), QStringLiteral("N")},
                                   {QStringLiteral("id"), billId},
                                   {QStringLiteral("type"), QLatin1String(c.type)}});
        data.viewer.shown.clear();
        ASSERT_TRUE(screen->save())
            << data.dialogs.takeTexts().join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(data.viewer.shown.size(), 1);
        compareWithGolden(data.viewer.shown[0], QLatin1String(c.golden));
    }
}

} // namespace
} // namespace velmora
