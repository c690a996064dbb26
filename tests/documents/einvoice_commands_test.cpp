// The electronic invoice from the document list, from velmora-admin and on
// paper as its courtesy copy.
#include "admin/admin_commands.h"
#include "documents/document_search_screen.h"
#include "documents/einvoice/einvoice_report.h"
#include "documents/einvoice_fixture.h"
#include "frame/process_launcher.h"
#include "support/golden.h"
#include "support/test_database.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlRecord>

namespace velmora {
namespace {

// Opens nothing; remembers what it was asked to open.
class RecordingOpener : public FileOpener {
public:
    bool open(const QString& path) override {
        opened << path;
        return true;
    }
    QStringList opened;
};

class EInvoiceCommands : public ::testing::Test, public test::EInvoiceData {
protected:
    // The document list on the invoices of the restaurant, the first selected.
    void listInvoices(DocumentSearchScreen& screen) {
        screen.typeIndex = 1; // F1
        ASSERT_TRUE(screen.extract());
        ASSERT_EQ(screen.rows().size(), 1);
        screen.select(0);
    }
};

// The list writes the selected invoice's file into the folder of the setting,
// marks it as written, writes it again only when the operator says so, opens
// the folder, and deletes an invoice whose file was written only after asking.
TEST_F(EInvoiceCommands, TheListWritesTheFileMarksItAndAsksBeforeDeletingTheInvoice) {
    data.setting(QStringLiteral("FATTPA_CARTELLA"), folder.path());
    const QString reference = dinnerInvoice();
    // The schema as an installation keeps it, beside its layouts.
    data.run.InstallDir =
        QStringLiteral(VELMORA_SOURCE_DIR) + QStringLiteral("/tests/data/fatturapa/");
    RecordingOpener opener;
    DocumentSearchScreen screen(data.run);
    screen.setFileOpener(&opener);
    listInvoices(screen);
    EXPECT_FALSE(screen.rows()[0].einvoiceWritten);

    screen.writeElectronicInvoice();
    const QString path = QDir(folder.path()).filePath(QStringLiteral("IT01234567890_00001.xml"));
    EXPECT_EQ(
        data.dialogs.takeTexts(),
        QStringList{QStringLiteral("Fattura elettronica del documento F1 num. 1 scritta in ") +
                    QDir::toNativeSeparators(path)});
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(screen.rows()[0].einvoiceWritten);

    // Written before: only on the operator's yes, under the same name.
    QFile::remove(path);
    data.dialogs.answerAsk(false);
    screen.writeElectronicInvoice();
    EXPECT_EQ(data.dialogs.takeQuestions(),
              QStringList{QStringLiteral("Il file della fattura elettronica del documento F1 num. "
                                         "1 è già stato scritto (IT01234567890_00001.xml). "
                                         "Scriverlo di nuovo con lo stesso nome?")});
    EXPECT_FALSE(QFile::exists(path));
    data.dialogs.answerAsk(true);
    screen.writeElectronicInvoice();
    EXPECT_EQ(data.dialogs.takeQuestions().size(), 1);
    EXPECT_EQ(data.dialogs.takeTexts().size(), 1); // written
    EXPECT_TRUE(QFile::exists(path));

    screen.openInvoiceFolder();
    EXPECT_EQ(opener.opened, QStringList{folder.path()});

    // Deleting asks first; a no keeps the document and asks no password.
    data.dialogs.answerAsk(false);
    screen.remove();
    EXPECT_EQ(data.dialogs.takeQuestions(),
              QStringList{QStringLiteral("Per il documento F1 num. 1 è stato scritto il file della "
                                         "fattura elettronica IT01234567890_00001.xml. Eliminare "
                                         "lo stesso il documento?")});
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM tabfat01 WHERE rifdoc = ?"), {reference}),
              QStringLiteral("1"));
    data.dialogs.answerAsk(true);
    data.dialogs.answerPrompt(QStringLiteral("CANVERO"));
    screen.remove();
    data.dialogs.takeTexts();
    data.dialogs.takeQuestions();
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM tabfat01 WHERE rifdoc = ?"), {reference}),
              QStringLiteral("0"));
}

// velmora-admin writes the file headless with the schema it ships, and stops
// with the refusal and an exit code other than 0.
TEST_F(EInvoiceCommands, TheAdministratorsCommandWritesOrSaysWhyNot) {
    const QString reference = dinnerInvoice();
    const auto run = [&](QString* out, QString* err) {
        QProcess admin;
        admin.start(QStringLiteral(VELMORA_ADMIN_PROGRAM),
                    {QStringLiteral("fatturapa"), reference, QStringLiteral("--db"),
                     data.tdb.location(), QStringLiteral("--out"), folder.path()});
        EXPECT_TRUE(admin.waitForFinished(30000));
        *out = QString::fromUtf8(admin.readAllStandardOutput()).trimmed();
        *err = QString::fromUtf8(admin.readAllStandardError()).trimmed();
        return admin.exitCode();
    };
    QString out;
    QString err;
    data.db().execute(QStringLiteral("UPDATE piacon SET codicedestinatario = ''"));
    EXPECT_NE(run(&out, &err), 0);
    EXPECT_TRUE(err.contains(QStringLiteral("Il cliente non ha né il codice destinatario né "
                                            "l'indirizzo PEC")))
        << err.toStdString();
    EXPECT_TRUE(QDir(folder.path()).isEmpty());

    data.db().execute(QStringLiteral("UPDATE piacon SET pec = 'bianchi@pec.it'"));
    EXPECT_EQ(run(&out, &err), 0) << err.toStdString();
    EXPECT_EQ(out, QDir::toNativeSeparators(
                       QDir(folder.path()).filePath(QStringLiteral("IT01234567890_00001.xml"))));
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("<PECDestinatario>bianchi@pec.it</PECDestinatario>"));
}

// The courtesy copy prints what the file holds: the lines net of VAT, the
// covers and the discount, the summaries with their rounding, and the file's name.
TEST_F(EInvoiceCommands, TheCourtesyCopyPrintsWhatTheFileHolds) {
    const QString reference = dinnerInvoice();
    ASSERT_EQ(write(reference).error, QString());
    data.viewer.shown.clear();
    ASSERT_TRUE(einvoice::printCourtesyCopy(data.run, reference))
        << data.dialogs.takeTexts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(data.viewer.shown.size(), 1);
    EXPECT_TRUE(test::matchesGolden(QStringLiteral("documents"),
                                    QStringLiteral("fattura_elettronica.html"),
                                    data.viewer.shown[0]));
}

// Every invoice of the demo database is written and passes the schema with
// the demo's own fiscal data, payments and customers.
TEST(EInvoiceDemo, EveryInvoiceOfTheDemoIsWritten) {
    test::TestHome home;
    test::TestDatabase tdb;
    test::ScriptedDialogs dialogs;
    admin::init(tdb.location(), dialogs);
    admin::demo(tdb.location(), dialogs);
    QTemporaryDir folder;
    const auto invoices = tdb.db().selectRows(QStringLiteral(
        "SELECT rifdoc FROM tabfat01 WHERE tipdoc IN ('F1', 'F2', 'FD') ORDER BY rifdoc"));
    ASSERT_FALSE(invoices.isEmpty());
    for (const auto& row : invoices) {
        const QString reference = row.value(0).toString();
        SCOPED_TRACE(reference.toStdString());
        const auto outcome = einvoice::writeFile(tdb.db(), dialogs, test::officialSchema(),
                                                 reference, folder.path());
        EXPECT_EQ(outcome.error, QString());
        EXPECT_TRUE(QFile::exists(outcome.path));
    }
}

} // namespace
} // namespace velmora
