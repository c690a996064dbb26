// velmora-admin print, run as the administrator runs it: the kitchen ticket of
// one bill becomes a PDF whose text can be read back (pdfinfo and pdftotext,
// from poppler-utils).
#include "frame/report/report_engine.h"
#include "report_fixture.h"
#include "support/test_database.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace velmora {
namespace {

struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Waits up to 120000 ms, two minutes; a run that does not finish in time is killed and keeps
// exitCode -1, so the caller's exit code assertion fails and prints err.
ProgramRun runProgram(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    ProgramRun run;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        run.err = QStringLiteral("timeout");
        return run;
    }
    // A crash also reports -1, so only a normal exit with status 0 passes the callers' checks.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QString poppler(const char* tool) {
    const QString path = QStandardPaths::findExecutable(QLatin1String(tool));
    // The check is non-fatal and the empty path is still returned; starting an empty program then
    // fails, which the caller's exit code assertion catches.
    EXPECT_FALSE(path.isEmpty()) << tool << " manca: scripts/install-deps installa poppler-utils";
    return path;
}

// Headless prints of one layout in the same second each keep their file.
TEST(ReportPdf, PrintsOfOneSecondEachHaveTheirFile) {
    test::TestHome home;
    ReportRequest request;
    request.reportFile = QStringLiteral("risto_comanda.rpt");
    QStringList names;
    // Three calls in quick succession normally fall in the same second; after removeDuplicates a
    // size of 3 means every name was distinct, and the loop below expects each file to exist
    // already under the test home.
    for (int i = 0; i < 3; ++i) {
        names << report::defaultPdfFile(request);
    }
    names.removeDuplicates();
    EXPECT_EQ(names.size(), 3) << names.join(QLatin1Char(' ')).toStdString();
    for (const QString& name : names) {
        EXPECT_TRUE(QFileInfo::exists(name)) << name.toStdString();
        EXPECT_TRUE(name.startsWith(home.path())) << name.toStdString();
    }
}

TEST(ReportPdf, AdminPrintsAReadableKitchenTicket) {
    test::TestHome home; // no report.txt: the layouts beside the program
    // A work database filled from bill.sql, handed to the program with --data.
    test::FixtureDatabase bill(test::FixtureDatabase::Kind::Temp, {"bill.sql"});
    const QString pdf = home.path() + QStringLiteral("/stampe/comanda.pdf");

    const ProgramRun print =
        runProgram(QStringLiteral(VELMORA_ADMIN_PROGRAM),
                   {QStringLiteral("print"), QStringLiteral("risto_comanda.rpt"),
                    QStringLiteral("--data"), bill.path(), QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(print.exitCode, 0) << print.err.toStdString();
    EXPECT_TRUE(print.out.contains(pdf)) << print.out.toStdString();

    const ProgramRun info = runProgram(poppler("pdfinfo"), {pdf});
    ASSERT_EQ(info.exitCode, 0) << info.err.toStdString();
    // pdfinfo prints a line such as Pages: 1, and the captured number must be positive.
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info.out);
    ASSERT_TRUE(pages.hasMatch()) << info.out.toStdString();
    EXPECT_GT(pages.captured(1).toInt(), 0);
    // An 80 mm roll, as long as the ticket.
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"))
            .match(info.out);
    ASSERT_TRUE(size.hasMatch()) << info.out.toStdString();
    // 80 mm is 80 / 25.4 inches, times 72 points per inch, about 226.8 pts, with one point allowed
    // either way.
    EXPECT_NEAR(size.captured(1).toDouble(), 80 / 25.4 * 72, 1.0);
    EXPECT_GT(size.captured(2).toDouble(), size.captured(1).toDouble());

    const ProgramRun text = runProgram(poppler("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    // simplified turns every run of whitespace, newlines included, into one space, so the checks
    // do not depend on how pdftotext breaks lines.
    const QString printed = text.out.simplified();
    // The last two entries hold &, quotes and angle brackets, which must come out as these very
    // characters in the printed text.
    for (const char* line : {"COMANDA", "SPAGHETTI ALLA CARBONARA", "2ª PORTATA",
                             "Pasta & \"fagioli\" <al forno>", ">> al sangue"}) {
        EXPECT_TRUE(printed.contains(QString::fromUtf8(line))) << line << "\n"
                                                               << printed.toStdString();
    }
}

// The command line is where a selection is still a formula.
TEST(ReportPdf, AdminPrintsTheDocumentOfTheSelectionFormula) {
    test::TestHome home;
    test::FixtureDatabase main(test::FixtureDatabase::Kind::Main, {"main.sql"});
    const QString pdf = home.path() + QStringLiteral("/ricevuta.pdf");
    const QStringList command{QStringLiteral("print"),   QStringLiteral("ricevuta.rpt"),
                              QStringLiteral("--data"),  main.path(),
                              QStringLiteral("--pdf"),   pdf,
                              QStringLiteral("--select")};

    // The selection is passed as a formula after --select; the text must contain RICEVUTA and not
    // FATTURA, showing that only the selected document was printed.
    const ProgramRun print =
        runProgram(QStringLiteral(VELMORA_ADMIN_PROGRAM),
                   command + QStringList{QStringLiteral("{TABFAT01.Rifdoc}='2026R100000003'")});
    ASSERT_EQ(print.exitCode, 0) << print.err.toStdString();
    const ProgramRun text = runProgram(poppler("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    EXPECT_TRUE(text.out.contains(QStringLiteral("RICEVUTA"))) << text.out.toStdString();
    EXPECT_FALSE(text.out.contains(QStringLiteral("FATTURA"))) << text.out.toStdString();
    // Removing the first run's PDF lets the final existence check speak for the second run alone.
    QFile::remove(pdf);

    // An equality with no value is expected to be rejected with exit code 2 and an error that
    // quotes the formula.
    const ProgramRun bad = runProgram(QStringLiteral(VELMORA_ADMIN_PROGRAM),
                                      command + QStringList{QStringLiteral("{TABFAT01.Rifdoc}=")});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(
        bad.err.contains(QStringLiteral("formula di selezione non valida: {TABFAT01.Rifdoc}=")))
        << bad.err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST(ReportPdf, AdminTellsAMissingLayoutAndWritesNothing) {
    test::TestHome home;
    test::FixtureDatabase bill(test::FixtureDatabase::Kind::Temp, {"bill.sql"});
    const QString pdf = home.path() + QStringLiteral("/niente.pdf");
    const QString layout = home.path() + QStringLiteral("/manca.rpt");
    const ProgramRun print = runProgram(QStringLiteral(VELMORA_ADMIN_PROGRAM),
                                        {QStringLiteral("print"), layout, QStringLiteral("--data"),
                                         bill.path(), QStringLiteral("--pdf"), pdf});
    // A missing layout ends with exit code 1, unlike the 2 of an invalid selection formula, and no
    // PDF is written.
    EXPECT_EQ(print.exitCode, 1);
    EXPECT_TRUE(print.err.contains(QStringLiteral("Attenzione !: il file ") + layout +
                                   QStringLiteral(" non esiste")))
        << print.err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
}

} // namespace
} // namespace velmora
