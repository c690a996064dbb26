// Every shipped layout rendered from its fixture and compared with the HTML
// committed in tests/frame/report/golden. After a deliberate change of a layout or of
// the engine, regenerate the expected files with VELMORA_UPDATE_GOLDEN=1 and
// review the difference before committing it.
#include "frame/report/report_engine.h"
#include "report_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <gtest/gtest.h>

namespace velmora {
namespace {

bool updating() {
    return qEnvironmentVariable("VELMORA_UPDATE_GOLDEN") == QLatin1String("1");
}

// The first line where two texts part, for a readable failure.
QString firstDifference(const QString& expected, const QString& actual) {
    const QStringList a = expected.split(QLatin1Char('\n'));
    const QStringList b = actual.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        if (a.value(i) != b.value(i)) {
            return QStringLiteral("riga %1\n  attesa:  %2\n  ottenuta: %3")
                .arg(i + 1)
                .arg(a.value(i), b.value(i));
        }
    }
    return {};
}

class ReportGolden : public ::testing::TestWithParam<test::GoldenCase> {
protected:
    static void SetUpTestSuite() {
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
    const test::GoldenCase& c = GetParam();
    std::unique_ptr<test::FixtureDatabase> work;
    QString dataFile = main_->path();
    if (QLatin1String(c.fixture) != QLatin1String("main.sql")) {
        work = std::make_unique<test::FixtureDatabase>(test::FixtureDatabase::Kind::Temp,
                                                       QStringList{QLatin1String(c.fixture)});
        dataFile = work->path();
    }
    ReportRequest request;
    request.reportFile = test::layoutsDir() + QLatin1Char('/') + QLatin1String(c.layout);
    request.dataFile = dataFile;
    if (c.selection.table != nullptr) {
        request.selection = {{QLatin1String(c.selection.table), QLatin1String(c.selection.column),
                              QLatin1String(c.selection.value)}};
    }
    for (const char* formula : c.formulas) {
        request.formulas << QString::fromUtf8(formula);
    }
    request.settingsDb = &main_->db();
    request.printDate = QDate(2026, 3, 15);

    const QString html = report::render(request).html;
    const QString expectedFile = test::goldenDir() + QLatin1Char('/') +
                                 QFileInfo(request.reportFile).completeBaseName() +
                                 QStringLiteral(".html");
    if (updating()) {
        QFile out(expectedFile);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(html.toUtf8());
        GTEST_SKIP() << "scritto " << expectedFile.toStdString();
    }
    QFile in(expectedFile);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly))
        << "manca " << expectedFile.toStdString() << ": generarlo con VELMORA_UPDATE_GOLDEN=1";
    const QString expected = QString::fromUtf8(in.readAll());
    EXPECT_TRUE(html == expected) << firstDifference(expected, html).toStdString();
}

std::string caseName(const ::testing::TestParamInfo<test::GoldenCase>& info) {
    std::string name = QFileInfo(QLatin1String(info.param.layout)).completeBaseName().toStdString();
    for (char& ch : name) {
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
    ASSERT_FALSE(shipped.isEmpty());
    for (const QString& layout : shipped) {
        EXPECT_TRUE(covered.contains(layout)) << layout.toStdString();
    }
}

} // namespace
} // namespace velmora
