// The comparison every golden test goes through: a difference, a missing file
// and an update must each fail, and only identical bytes pass.
#include "support/golden.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmora {
namespace {

// Every test works on the single file path_ inside a fresh temporary folder, with the update
// switch unset around it.
class GoldenFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // Clearing the switch before and after each test keeps a value set in the run's
        // environment from turning comparisons into rewrites.
        qunsetenv("VELMORA_UPDATE_GOLDEN");
    }
    void TearDown() override { qunsetenv("VELMORA_UPDATE_GOLDEN"); }

    // Truncate replaces any earlier content. The open fails unless the "area" folder was made
    // first, and EXPECT_TRUE reports that failure.
    QString write(const QByteArray& content) {
        QFile file(path_);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        return path_;
    }
    QByteArray read() const {
        QFile file(path_);
        // A missing file reads as empty bytes, not as an error.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static std::string message(const ::testing::AssertionResult& r) { return r.message(); }

    QTemporaryDir dir_;
    // path_ is initialised from dir_, which is declared first. Its "area" folder does not exist
    // until a test makes it.
    const QString path_ = dir_.filePath(QStringLiteral("area/atteso.html"));
};

TEST_F(GoldenFile, OnlyTheSameBytesPass) {
    // QFile does not create folders, so this test makes "area" before writing the golden file.
    QDir().mkpath(dir_.filePath(QStringLiteral("area")));
    const QByteArray golden = QStringLiteral("<p>Caffè</p>\n<p>1,50</p>\n").toUtf8();
    write(golden);
    const struct {
        const char* rendered;
        bool passes;
    } cases[] = {
        {"<p>Caffè</p>\n<p>1,50</p>\n", true},
        {"<p>Caffè</p>\n<p>1,60</p>\n", false}, // one character
        {"<p>Caffè</p>\n<p>1,50</p>", false},   // the last newline only
        {"<p>Caffe</p>\n<p>1,50</p>\n", false}, // an accent
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rendered);
        // Only the first case is byte-identical to the golden UTF-8 text. A single changed
        // character, a dropped final newline, a missing accent or an empty text each fail.
        const auto result = test::matchesGoldenFile(path_, QString::fromUtf8(c.rendered));
        EXPECT_EQ(bool(result), c.passes) << result.message();
    }
    EXPECT_EQ(read(), golden); // comparing never writes
}

TEST_F(GoldenFile, ADifferenceNamesTheFileAndTheLines) {
    QDir().mkpath(dir_.filePath(QStringLiteral("area")));
    write("uno\ndue\ntre\nquattro\ncinque\nsei\n");
    const auto result =
        test::matchesGoldenFile(path_, QStringLiteral("uno\ndue\ntre\nQUATTRO\ncinque\nsei\n"));
    ASSERT_FALSE(result);
    const std::string text = message(result);
    EXPECT_NE(text.find(path_.toStdString()), std::string::npos) << text;
    // The hunk header names 4, the first differing line. Two unchanged lines on each side are
    // shown with two spaces, the golden line with "- " and the rendered one with "+ ".
    EXPECT_NE(text.find("@@ line 4 @@\n  due\n  tre\n- quattro\n+ QUATTRO\n  cinque\n  sei\n"),
              std::string::npos)
        << text;
}

TEST_F(GoldenFile, ALongDifferenceIsCut) {
    QStringList expected;
    QStringList actual;
    for (int i = 0; i < 30; ++i) {
        expected << QStringLiteral("riga %1").arg(i);
        actual << QStringLiteral("altra %1").arg(i);
    }
    const QString diff =
        test::goldenDifference(expected.join(QLatin1Char('\n')), actual.join(QLatin1Char('\n')));
    EXPECT_TRUE(diff.startsWith(QStringLiteral("@@ line 1 @@\n- riga 0\n"))) << diff.toStdString();
    // With 30 different lines on each side, 12 are shown (riga 0 to riga 11) and the other 18 are
    // summed up in one line: 12 + 18 = 30. The rendered side is cut the same way.
    EXPECT_TRUE(diff.contains(QStringLiteral("- riga 11\n- ... 18 more lines\n+ altra 0\n")))
        << diff.toStdString();
    EXPECT_TRUE(diff.endsWith(QStringLiteral("+ altra 11\n+ ... 18 more lines\n")))
        << diff.toStdString();
}

TEST_F(GoldenFile, AMissingFileFailsAndSaysHowToWriteIt) {
    const auto result = test::matchesGoldenFile(path_, QStringLiteral("<p/>"));
    ASSERT_FALSE(result);
    // The message names the missing path and the variable that writes it.
    EXPECT_NE(message(result).find("missing " + path_.toStdString()), std::string::npos);
    EXPECT_NE(message(result).find("VELMORA_UPDATE_GOLDEN=1"), std::string::npos);
    // A failed comparison against a missing file does not create it.
    EXPECT_FALSE(QFile::exists(path_));
}

// The switch writes the file (making its folder) and still fails, whether the
// content changed or not; the next run without it passes.
TEST_F(GoldenFile, UpdatingRewritesTheFileAndFails) {
    qputenv("VELMORA_UPDATE_GOLDEN", "1");
    // The same text is passed twice. The second call still fails although the file already holds
    // that text, so an update always fails.
    for (const char* rendered : {"<p>nuovo</p>\n", "<p>nuovo</p>\n"}) {
        const auto result = test::matchesGoldenFile(path_, QString::fromUtf8(rendered));
        EXPECT_FALSE(result);
        EXPECT_NE(message(result).find(path_.toStdString()), std::string::npos);
        EXPECT_EQ(read(), QByteArray(rendered));
    }
    qunsetenv("VELMORA_UPDATE_GOLDEN");
    EXPECT_TRUE(test::matchesGoldenFile(path_, QStringLiteral("<p>nuovo</p>\n")));
    // Once the switch is unset, the comparison is byte-exact again.
    EXPECT_FALSE(test::matchesGoldenFile(path_, QStringLiteral("<p>vecchio</p>\n")));
}

} // namespace
} // namespace velmora
