// Every shipped layout rendered from its fixture and compared with the HTML
// committed in tests/golden/report (see support/golden.h to regenerate it).
#include "frame/report/report_engine.h"
#include "report_fixture.h"
#include "support/golden.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace velmora {
namespace {

class ReportGolden : public ::testing::TestWithParam<test::GoldenCase> {
protected:
    static void SetUpTestSuite() {
        // Built once for the whole suite and shared by every case: requestFor points each
        // request's settings at it, and cases whose fixture is main.sql also read it as their
        // data.
        main_ = new test::FixtureDatabase(test::FixtureDatabase::Kind::Main, {"main.sql"});
    }
    static void TearDownTestSuite() {
        delete main_;
        main_ = nullptr;
    }
    static test::FixtureDatabase* main_;
};

test::FixtureDatabase* ReportGolden::main_ = nullptr;

TEST_P(ReportGolden, RendersTheExpectedHtml) {
    // The returned struct owns any work database the case needs, so keeping it in this local holds
    // that database open until render has read it.
    test::CaseRequest prepared = test::requestFor(GetParam(), *main_);
    // A fixed print date keeps the rendered HTML, and so the golden file, the same on every day
    // the test runs.
    prepared.request.printDate = QDate(2026, 3, 15);
    const QString html = report::render(prepared.request).html;
    // Golden files are named by the layout's complete base name, so risto_comanda.rpt is compared
    // with risto_comanda.html.
    EXPECT_TRUE(test::matchesGolden(
        QStringLiteral("report"),
        QFileInfo(prepared.request.reportFile).completeBaseName() + QStringLiteral(".html"), html));
}

std::string caseName(const ::testing::TestParamInfo<test::GoldenCase>& info) {
    std::string name = QFileInfo(QLatin1String(info.param.layout)).completeBaseName().toStdString();
    for (char& ch : name) {
        // Test names may hold only letters, digits and underscores, so alb-conto.rpt runs as
        // alb_conto.
        if (!std::isalnum(static_cast<unsigned char>(ch))) {
            ch = '_';
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(ShippedLayouts, ReportGolden, ::testing::ValuesIn(test::goldenCases()),
                         caseName);

// A layout shipped without an expected rendering would go untested.
TEST(ReportGoldenCoverage, EveryShippedLayoutHasACase) {
    QStringList covered;
    for (const test::GoldenCase& c : test::goldenCases()) {
        covered << QLatin1String(c.layout);
    }
    const QStringList shipped =
        QDir(test::layoutsDir()).entryList({QStringLiteral("*.rpt")}, QDir::Files);
    // Without this, an empty or wrong layouts directory would let the loop pass with nothing
    // checked.
    ASSERT_FALSE(shipped.isEmpty());
    for (const QString& layout : shipped) {
        EXPECT_TRUE(covered.contains(layout)) << layout.toStdString();
    }
}

// A golden file no case renders any more would stay behind unnoticed.
TEST(ReportGoldenCoverage, EveryGoldenFileHasACase) {
    QStringList expected;
    for (const test::GoldenCase& c : test::goldenCases()) {
        expected << QFileInfo(QLatin1String(c.layout)).completeBaseName() + QStringLiteral(".html");
    }
    // Every file in the directory is listed, not only HTML, so any stray file there also fails.
    const QStringList files =
        QDir(test::goldenDir(QStringLiteral("report"))).entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        EXPECT_TRUE(expected.contains(file)) << file.toStdString();
    }
}

} // namespace
} // namespace velmora
