// Where a screen finds the layout it prints: the operator's own folder of
// report.txt first, then the installation folder, then the layouts shipped
// beside the programs, so that a fresh installation prints without settings.
#include "frame/report/print_report.h"
#include "frame/run_context.h"
#include "support/test_database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmora {
namespace {

// The four places a layout can be; "program" holds the programs.
class LayoutPlaces {
public:
    LayoutPlaces() {
        for (const char* folder : {"mine", "install", "program/layouts", "share/velmora/layouts"}) {
            QDir(root_.path()).mkpath(QLatin1String(folder));
        }
    }
    QString folder(const char* relative) const {
        return root_.path() + QLatin1Char('/') + QLatin1String(relative);
    }
    void put(const char* relative, const QString& layout) const {
        QFile file(folder(relative) + QLatin1Char('/') + layout);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<!--velmora\ntitle: Prova\n-->\n");
    }
    QString programDir() const { return folder("program"); }

private:
    QTemporaryDir root_;
};

TEST(LayoutLookup, TheFirstFolderHoldingTheLayoutWins) {
    struct Case {
        const char* what;
        bool reportDirSet;
        std::vector<const char*> holding;
        const char* expected; // folder of the file found
    };
    const Case cases[] = {
        {"fresh installation: beside the programs", false, {"program/layouts"}, "program/layouts"},
        {"installed under share", false, {"share/velmora/layouts"}, "share/velmora/layouts"},
        {"report.txt names a folder that has it", true, {"mine", "program/layouts"}, "mine"},
        {"report.txt names a folder that lacks it", true, {"program/layouts"}, "program/layouts"},
        {"the installation folder before the shipped one",
         false,
         {"install", "program/layouts"},
         "install"},
        {"report.txt before the installation folder", true, {"install", "mine"}, "mine"},
        {"found nowhere: named in report.txt's folder", true, {}, "mine"},
        {"found nowhere, no report.txt: the installation folder", false, {}, "install"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LayoutPlaces places;
        for (const char* folder : c.holding) {
            places.put(folder, QStringLiteral("risto_comanda.rpt"));
        }
        const QStringList folders =
            layouts::folders(c.reportDirSet ? places.folder("mine") : QString(),
                             places.folder("install"), places.programDir());
        EXPECT_EQ(
            QDir::cleanPath(layouts::find(folders, QStringLiteral("risto_comanda.rpt"))),
            QDir::cleanPath(places.folder(c.expected) + QStringLiteral("/risto_comanda.rpt")));
    }
}

TEST(LayoutLookup, ANameThatIsNotAPlainFileNameIsNotLookedFor) {
    const LayoutPlaces places;
    places.put("program/layouts", QStringLiteral("risto_comanda.rpt"));
    const QStringList folders =
        layouts::folders(QString(), places.folder("install"), places.programDir());
    EXPECT_EQ(layouts::find(folders, QStringLiteral("../program/layouts/risto_comanda.rpt")),
              places.folder("install") + QStringLiteral("/../program/layouts/risto_comanda.rpt"));
}

// The operator may point report.txt at another folder while the program runs.
TEST(LayoutLookup, ReportTxtIsReadAgainAtEveryPrint) {
    test::TestHome home;
    const LayoutPlaces places;
    places.put("install", QStringLiteral("risto_comanda.rpt"));
    places.put("mine", QStringLiteral("risto_comanda.rpt"));
    RunContext run;
    run.AccessLevel = 1;
    run.InstallDir = places.folder("install") + QLatin1Char('/');
    const QString inInstall = places.folder("install") + QStringLiteral("/risto_comanda.rpt");
    const QString inMine = places.folder("mine") + QStringLiteral("/risto_comanda.rpt");

    EXPECT_EQ(layouts::file(run, QStringLiteral("risto_comanda.rpt")), inInstall);
    home.write(QStringLiteral("norva_loc/report.txt"), (places.folder("mine") + "\r\n").toUtf8());
    EXPECT_EQ(layouts::file(run, QStringLiteral("risto_comanda.rpt")), inMine);
    // At level 3 the installation folder comes from the database chosen at access.
    run.AccessLevel = 3;
    EXPECT_EQ(layouts::file(run, QStringLiteral("risto_comanda.rpt")), inInstall);
}

// The preview names the paper, not the file it was drawn from.
TEST(LayoutLookup, AScreensRequestIsTitledWithThePapersName) {
    const LayoutPlaces places;
    places.put("install", QStringLiteral("risto_comanda.rpt"));
    RunContext run;
    run.InstallDir = places.folder("install") + QLatin1Char('/');
    const ReportRequest request = layoutRequest(run, QStringLiteral("risto_comanda.rpt"));
    EXPECT_EQ(report::render(request).windowTitle, QStringLiteral("Prova"));
}

} // namespace
} // namespace velmora
