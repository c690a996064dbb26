/*
 * Tests document_report::print(), which finds a document by reference, takes the layout that
 * Tipodoc names for the document's type from the install folder, and passes the rendered HTML to a
 * ReportViewer. The fixture points the run's install folder at a temporary directory holding one
 * layout, fattura.rpt. That layout's header comment names SQL queries, and its body uses {{#name}}
 * sections over their rows. RecordingViewer keeps each HTML page instead of showing it, so the
 * tests read the output directly.
 */
#include "documents/document_report.h"
#include "support/schema_database.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmora {
namespace {

class RecordingViewer : public ReportViewer {
public:
    // Returning true reports the preview as shown, so print can succeed.
    bool preview(const RenderedReport& report) override {
        shown.append(report.html);
        return true;
    }
    QStringList shown;
};

// Two documents in the main database and a layout folder with one layout.
class DocumentReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        data.run.DatabasePath = data.tdb.location();
        // The trailing slash matters: the missing-file message joins InstallDir straight to the
        // file name.
        data.run.InstallDir = layouts.path() + QLatin1Char('/');
        QFile layout(layouts.filePath(QStringLiteral("fattura.rpt")));
        ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
        // doc and righe are the query names the body's sections use; the indented line continues
        // the righe query.
        layout.write("<!--velmora\n"
                     "doc = SELECT * FROM TABFAT01\n"
                     "righe = SELECT r.* FROM TABFAT02 r JOIN TABFAT01 t ON t.Rifdoc = r.Rifdoc\n"
                     "  ORDER BY r.Numrig\n"
                     "-->\n"
                     "{{#doc}}{{descrtipodoc}} {{numdoc}} {{totaledoc}}{{/doc}}"
                     "{{#righe}}|{{desart}}{{/righe}}");
        layout.close();
        Database& db = data.db();
        for (const auto& [type, number, name, total] :
             {std::tuple{"F1", 1, "FATTURA RISTORANTE", "231.00"},
              std::tuple{"R1", 3, "RICEVUTA RISTORANTE", "45.00"}}) {
            // Example: F1 with number 1 gives "2026" + "F1" + "00000001" = 2026F100000001.
            const QString rifdoc = QStringLiteral("2026%1%2")
                                       .arg(QLatin1String(type))
                                       .arg(number, 8, 10, QLatin1Char('0'));
            db.insertRecord(QStringLiteral("TABFAT01"),
                            {{QStringLiteral("TIPDOC"), QLatin1String(type)},
                             {QStringLiteral("Anndoc"), QStringLiteral("2026")},
                             {QStringLiteral("Numdoc"), number},
                             {QStringLiteral("Descrtipodoc"), QLatin1String(name)},
                             {QStringLiteral("Totaledoc"), QLatin1String(total)},
                             {QStringLiteral("Rifdoc"), rifdoc}});
            db.insertRecord(QStringLiteral("TABFAT02"),
                            {{QStringLiteral("Tipdoc"), QLatin1String(type)},
                             {QStringLiteral("Anndoc"), QStringLiteral("2026")},
                             {QStringLiteral("Numdoc"), number},
                             {QStringLiteral("Numrig"), 1},
                             {QStringLiteral("Desart"), QStringLiteral("RIGA ") + rifdoc},
                             {QStringLiteral("Rifdoc"), rifdoc}});
        }
        // F1 names the layout file, R1 has an empty report name with direct printing, and O1 names
        // a file that does not exist.
        const struct {
            const char* code;
            const char* report;
            bool direct;
        } types[] = {{"F1", "fattura.rpt", false}, {"R1", "", true}, {"O1", "manca.rpt", false}};
        for (const auto& t : types) {
            db.insertRecord(QStringLiteral("Tipodoc"),
                            {{QStringLiteral("Codice"), QLatin1String(t.code)},
                             {QStringLiteral("Nomereport"), QLatin1String(t.report)},
                             {QStringLiteral("StampaDiretta"), t.direct}});
        }
    }

    test::SchemaDatabase data;
    QTemporaryDir layouts;
    RecordingViewer viewer;
};

TEST_F(DocumentReportTest, PrintsTheDocumentWithTheLayoutOfItsType) {
    // Both queries read every document, yet only F1 appears, so print limits them to the selected
    // reference; 231.00 shows as "231,00".
    ASSERT_TRUE(document_report::print(data.run, QStringLiteral("2026F100000001"), false, &viewer));
    // Only the selected document, header and lines, from the main database.
    EXPECT_EQ(viewer.shown,
              QStringList{QStringLiteral("FATTURA RISTORANTE 1 231,00|RIGA 2026F100000001")});
}

TEST_F(DocumentReportTest, TypesWithoutALayoutOrFileAreTold) {
    // R1's empty report name is reported as "Nome report inconsistente".
    EXPECT_FALSE(
        document_report::print(data.run, QStringLiteral("2026R100000003"), false, &viewer));
    auto messages = data.dialogs.takeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, QStringLiteral("Nome report inconsistente "));
    EXPECT_EQ(messages[0].title, QStringLiteral("Attenzione!"));

    // The secondary report of a type is its FINCato2, empty here.
    EXPECT_FALSE(document_report::print(data.run, QStringLiteral("2026F100000001"), true, &viewer));
    // Passing true asks for the secondary report, which is empty for F1, so the same message comes
    // back.
    EXPECT_EQ(data.dialogs.takeTexts(), QStringList{QStringLiteral("Nome report inconsistente ")});

    // No O1 document is stored, yet the message names the missing file under InstallDir.
    EXPECT_FALSE(
        document_report::print(data.run, QStringLiteral("2026O100000002"), false, &viewer));
    messages = data.dialogs.takeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, QStringLiteral("il file ") + data.run.InstallDir +
                                    QStringLiteral("manca.rpt non esiste"));
    EXPECT_EQ(messages[0].title, QStringLiteral("Attenzione !"));

    // A reference of 10 characters or fewer prints nothing and says nothing.
    EXPECT_FALSE(document_report::print(data.run, QStringLiteral("2026F10000"), false, &viewer));
    // None of the failing calls reached the viewer.
    EXPECT_TRUE(viewer.shown.isEmpty());
}

} // namespace
} // namespace velmora
