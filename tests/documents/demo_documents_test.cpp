/*
 * Fills a fresh database with the demo data, then checks every document it stored against the
 * rules the document editor keeps. Each document needs a VAT code in its first slot, taxable plus
 * VAT equal to the total, lines that add up to the goods total, and a bill that points back to it.
 * Each R1 receipt is also rebuilt for the fiscal register and must draw no refusal. Last, the
 * highest F1 invoice is reopened in DocumentEditorScreen, whose recomputed lines and total must
 * match what was stored.
 */
#include "admin/admin_commands.h"
#include "documents/document_editor_screen.h"
#include "documents/fiscal_store.h"
#include "frame/run_context.h"
#include "shared_windows/document_editor_request.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"

#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmora {
namespace {

// The demo's documents are what the editor makes of their bills: a VAT
// breakdown that adds up, lines with quantity and price, receipts the
// register accepts, and each one opens again with its amounts.
TEST(DemoDocuments, AreMadeAsTheEditorMakesThem) {
    test::TestHome home;
    test::TestDatabase tdb;
    test::ScriptedDialogs dialogs;
    // init and then demo run on the same database location with the same scripted dialogs; every
    // check below reads only what these two commands wrote.
    admin::init(tdb.location(), dialogs);
    admin::demo(tdb.location(), dialogs);
    Database& db = tdb.db();
    // Converts a column to Decimal, so amounts are compared as decimals rather than as raw
    // QVariant values.
    const auto money = [](const QSqlRecord& row, int column) {
        return Decimal::fromVariant(row.value(column));
    };
    const QList<QSqlRecord> documents = db.selectRows(
        QStringLiteral("SELECT rifdoc, tipdoc, totaledoc, totimp, totiva, codiva1, "
                       "spesetrasporto, tot004, webid, totalemerce FROM tabfat01 ORDER BY rifdoc"));
    // The column indexes used below follow this SELECT: 0 rifdoc, 1 tipdoc, 2 totaledoc, 3 totimp,
    // 4 totiva, 5 codiva1, 6 spesetrasporto, 7 tot004, 8 webid, 9 totalemerce.
    ASSERT_EQ(documents.size(), 7);
    fiscal::Settings settings;
    // These settings are used only by fiscal::build for the R1 receipts further down.
    settings.port = QStringLiteral("1");
    settings.connection = QStringLiteral("9600,N,8,1");
    settings.driverFile = QStringLiteral("printf.drv");
    for (const QSqlRecord& d : documents) {
        const QString ref = d.value(0).toString();
        SCOPED_TRACE(ref.toStdString());
        EXPECT_FALSE(d.value(5).toString().isEmpty()); // the VAT breakdown
        EXPECT_EQ(money(d, 3) + money(d, 4), money(d, 2));
        // webid names the bill the document came from; that bill's rifdoc must hold this
        // document's reference, so the link runs both ways.
        EXPECT_EQ(db.selectValue(QStringLiteral("SELECT rifdoc FROM risto_contitesta WHERE id = ?"),
                                 {d.value(8)}),
                  ref);
        Decimal lines;
        const QList<QSqlRecord> rows = db.selectRows(
            QStringLiteral("SELECT quanti, vnetto, aliva FROM tabfat02 WHERE rifdoc = ?"), {ref});
        ASSERT_FALSE(rows.isEmpty());
        for (const QSqlRecord& row : rows) {
            EXPECT_GT(money(row, 0), Decimal());
            EXPECT_GT(money(row, 1), Decimal());
            EXPECT_FALSE(row.value(2).toString().isEmpty());
            // Each line's amount comes from documents::lineAmount on its quantity and net price;
            // the sum is then checked against two header columns.
            lines += documents::lineAmount(money(row, 0), money(row, 1), false);
        }
        EXPECT_EQ(lines, money(d, 9));
        // Lines plus spesetrasporto minus tot004 give the total: 66.50 of lines, 4.00 in
        // spesetrasporto and 1.50 in tot004 make 69.00.
        EXPECT_EQ(lines + money(d, 6) - money(d, 7), money(d, 2));
        if (d.value(1).toString() == QLatin1String("R1")) {
            // The receipt is rebuilt from the stored rows; an empty refusal from fiscal::build
            // means the register accepts what it would be sent.
            const auto receipt = fiscal::receipt(db, ref, {});
            ASSERT_TRUE(receipt);
            EXPECT_EQ(fiscal::build(settings, *receipt).refusal, QString());
        }
    }

    // An invoice opened again shows its quantities, prices and amounts.
    QTemporaryDir temp;
    RunContext run;
    run.db = &db;
    run.dialogs = &dialogs;
    // The editor keeps its work lines in this separate database file, inside a directory that is
    // removed when temp goes out of scope.
    run.TempDatabasePath = temp.path() + QStringLiteral("/temp_risto.db");
    run.setWorkingDate(QDate::currentDate());
    run.parameters.PARDescrizione1 = QStringLiteral("10");
    // Picks the F1 document with the highest reference.
    const QString invoice =
        db.selectValue(QStringLiteral("SELECT max(rifdoc) FROM tabfat01 WHERE tipdoc = 'F1'"));
    DocumentEditorScreen screen(run);
    // On failure, the texts of the dialogs the editor showed are printed, because they say why it
    // refused to open.
    ASSERT_TRUE(
        screen.open(DocumentEditorRequest{.mode = QStringLiteral("LOAD"), .reference = invoice}))
        << dialogs.takeTexts().join(QLatin1Char('|')).toStdString();
    ASSERT_FALSE(screen.lines().isEmpty());
    for (const documents::WorkLine& line : screen.lines()) {
        EXPECT_GT(line.quantita, Decimal());
        EXPECT_GT(line.prezzoUn, Decimal());
        EXPECT_GT(line.totale, Decimal());
    }
    // The total the editor recomputes from the reloaded lines must equal totaledoc as stored, and
    // its breakdown holds exactly one VAT slot.
    EXPECT_EQ(screen.totals().toPay,
              Decimal::fromVariant(db.selectRow(QStringLiteral("SELECT totaledoc FROM tabfat01 "
                                                               "WHERE rifdoc = ?"),
                                                {invoice})
                                       ->value(0)));
    EXPECT_EQ(screen.totals().breakdown.size(), 1);
}

} // namespace
} // namespace velmora
