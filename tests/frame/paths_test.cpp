/*
 * Checks paths::readLocalLines on a small per-user text file saved in five encodings, then on a
 * file without a last line end and on a file that was removed. Every encoding must give the same
 * lines. TestHome supplies the folder the file is written under.
 */
#include "frame/paths.h"
#include "support/test_database.h"

#include <QFile>
#include <QStringEncoder>
#include <gtest/gtest.h>

namespace velmora {
namespace {

// With default flags the encoder writes no byte-order mark, so the mark passed in is the only one
// at the start.
QByteArray utf16(const QString& text, QStringConverter::Encoding encoding, const char* mark) {
    QStringEncoder encoder(encoding);
    return QByteArray(mark) + QByteArray(encoder.encode(text));
}

TEST(LocalFiles, UserFileReadsAsAWindowsEditorSavedIt) {
    // "C:\Società\Caffè.mdb", a line end, the operator; in every form an editor may use.
    const QString text = QStringLiteral("C:\\Società\\Caffè €.mdb\r\n01\r\n");
    const QStringList expected{QStringLiteral("C:\\Società\\Caffè €.mdb"), QStringLiteral("01")};
    const struct {
        const char* form;
        QByteArray bytes;
    } forms[] = {
        {"UTF-8", text.toUtf8()},
        {"UTF-8 with mark", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
        {"UTF-16 LE with mark", utf16(text, QStringConverter::Utf16LE, "\xFF\xFE")},
        {"UTF-16 BE with mark", utf16(text, QStringConverter::Utf16BE, "\xFE\xFF")},
        {"Windows-1252", QByteArray("C:\\Societ\xE0\\Caff\xE8 \x80.mdb\r\n01\r\n")},
    };
    test::TestHome home;
    for (const auto& f : forms) {
        const QString path = home.write(QStringLiteral("norva_loc/user.txt"), f.bytes);
        // Every form gives the same two lines, with the CR LF line ends removed.
        EXPECT_EQ(paths::readLocalLines(path), expected) << f.form;
    }
    // A file without a last line end, and one that is not there.
    const QString path = home.write(QStringLiteral("norva_loc/report.txt"), "/opt/layout");
    EXPECT_EQ(paths::readLocalLines(path), QStringList{QStringLiteral("/opt/layout")});
    QFile::remove(path);
    // A file that is not there gives an empty list.
    EXPECT_TRUE(paths::readLocalLines(path).isEmpty());
}

} // namespace
} // namespace velmora
