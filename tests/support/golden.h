#pragma once

// Rendered output compared with the file committed for it under tests/golden/<area>/.
//
// A difference fails with the file's path and the differing lines. With
// VELMORA_UPDATE_GOLDEN=1 the file is written with the output and the check
// still fails, so that an update is never taken silently: review the
// difference (git diff tests/golden) and run again without the switch.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

namespace velmora::test {

inline bool updatingGoldenFiles() {
    return qEnvironmentVariable("VELMORA_UPDATE_GOLDEN") == QLatin1String("1");
}

// The lines where two texts differ, as one hunk of a unified diff: a few lines
// of context, then the expected lines ("-") and the rendered ones ("+").
inline QString goldenDifference(const QString& expected, const QString& actual) {
    const QStringList a = expected.split(QLatin1Char('\n'));
    const QStringList b = actual.split(QLatin1Char('\n'));
    qsizetype first = 0;
    while (first < a.size() && first < b.size() && a[first] == b[first]) {
        ++first;
    }
    qsizetype endA = a.size();
    qsizetype endB = b.size();
    while (endA > first && endB > first && a[endA - 1] == b[endB - 1]) {
        --endA;
        --endB;
    }
    constexpr qsizetype kContext = 2;
    constexpr qsizetype kShown = 12; // lines of each side, the rest counted
    const qsizetype from = std::max<qsizetype>(0, first - kContext);
    QString out = QStringLiteral("@@ line %1 @@\n").arg(first + 1);
    for (qsizetype i = from; i < first; ++i) {
        out += QStringLiteral("  ") + a[i] + QLatin1Char('\n');
    }
    const auto side = [&](const QStringList& lines, qsizetype end, QChar mark) {
        for (qsizetype i = first; i < end && i < first + kShown; ++i) {
            out += mark + QLatin1Char(' ') + lines[i] + QLatin1Char('\n');
        }
        if (end - first > kShown) {
            out += mark + QStringLiteral(" ... %1 more lines\n").arg(end - first - kShown);
        }
    };
    side(a, endA, QLatin1Char('-'));
    side(b, endB, QLatin1Char('+'));
    for (qsizetype i = endA; i < a.size() && i < endA + kContext; ++i) {
        out += QStringLiteral("  ") + a[i] + QLatin1Char('\n');
    }
    return out;
}

// Compares the output with the golden file at `path` byte for byte (UTF-8).
inline ::testing::AssertionResult matchesGoldenFile(const QString& path, const QString& actual) {
    const QByteArray rendered = actual.toUtf8();
    QFile file(path);
    const bool present = file.open(QIODevice::ReadOnly);
    const QByteArray expected = present ? file.readAll() : QByteArray();
    file.close();
    if (updatingGoldenFiles()) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(rendered) != rendered.size()) {
            return ::testing::AssertionFailure() << "cannot write " << path.toStdString();
        }
        return ::testing::AssertionFailure()
               << (present && expected == rendered ? "rewrote (unchanged) " : "rewrote ")
               << path.toStdString()
               << "; review the difference, then run again without VELMORA_UPDATE_GOLDEN";
    }
    if (!present) {
        return ::testing::AssertionFailure()
               << "missing " << path.toStdString() << ": write it with VELMORA_UPDATE_GOLDEN=1";
    }
    if (expected == rendered) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "output differs from " << path.toStdString() << " (" << expected.size()
           << " bytes expected, " << rendered.size() << " rendered)\n--- " << path.toStdString()
           << "\n+++ rendered\n"
           << goldenDifference(QString::fromUtf8(expected), actual).toStdString();
}

#ifdef VELMORA_SOURCE_DIR
// The folder of an area's golden files: tests/golden/report.
inline QString goldenDir(const QString& area) {
    return QStringLiteral(VELMORA_SOURCE_DIR "/tests/golden/") + area;
}

// The golden file of `name` in `area`: tests/golden/report/fattura.html.
inline QString goldenPath(const QString& area, const QString& name) {
    return goldenDir(area) + QLatin1Char('/') + name;
}

// EXPECT_TRUE(test::matchesGolden("documents", "fattura.html", html));
inline ::testing::AssertionResult matchesGolden(const QString& area, const QString& name,
                                                const QString& actual) {
    return matchesGoldenFile(goldenPath(area, name), actual);
}
#endif

} // namespace velmora::test
