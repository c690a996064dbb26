/*
 * Resolves the program's fixed file locations and reads its small local text files. Every named
 * location is written once in its Windows form and passed through map, which on Windows returns it
 * untouched and elsewhere swaps the two known drive-c roots for sharedDir or localDir under
 * home(), turning backslashes into slashes. decodeLocalText chooses an encoding from a leading
 * byte-order mark, then from whether the bytes are valid UTF-8, and otherwise falls back to a
 * table-driven code page 1252 reading; readLocalLines splits that text into lines.
 */
#include "frame/paths.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStringDecoder>

namespace velmora::paths {

namespace {

// Appends '/' unless the text already ends with either separator, so "a/b" becomes "a/b/" while
// "c:\x\" is kept as it is; an empty text becomes "/".
QString withSlash(QString dir) {
    if (!dir.endsWith(QLatin1Char('/')) && !dir.endsWith(QLatin1Char('\\'))) {
        dir += QLatin1Char('/');
    }
    return dir;
}

// Windows-1252 from 0x80 to 0x9F; the five unassigned bytes keep their value,
// as Windows itself reads them.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Turns each byte into exactly one UTF-16 unit, so the output is always as long as the input:
// bytes 0x80 to 0x9F are looked up in kCp1252High, and every other byte keeps its value as the
// code point.
QString fromCp1252(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        out += QChar(byte >= 0x80 && byte < 0xA0 ? kCp1252High[byte - 0x80] : char16_t(byte));
    }
    return out;
}

// Decided at compile time, so each branch that depends on it in sharedDir, localDir, map and
// startupScript is fixed for a given build.
bool onWindows() {
#ifdef Q_OS_WIN
    return true;
#else
    return false;
#endif
}

} // namespace

// A non-empty VELMORA_HOME wins; otherwise the generic data location plus "velmora" is used. Both
// are cleaned and given a trailing '/', so callers can append names directly: VELMORA_HOME=/srv/v/
// cleans to "/srv/v" and comes back as "/srv/v/".
QString home() {
    const QString fromEnv = qEnvironmentVariable("VELMORA_HOME");
    if (!fromEnv.isEmpty()) {
        return withSlash(QDir::cleanPath(fromEnv));
    }
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return withSlash(QDir::cleanPath(data + QStringLiteral("/velmora")));
}

QString sharedDir() {
    // Off Windows the folder sits directly under home() and ends with '/', just as the Windows
    // form ends with a backslash, so names can be appended to either.
    return onWindows() ? QStringLiteral("c:\\norva2000\\") : home() + QStringLiteral("norva2000/");
}

QString localDir() {
    return onWindows() ? QStringLiteral("c:\\norva_loc\\") : home() + QStringLiteral("norva_loc/");
}

// Prefixes are matched without regard to case. What follows the prefix has its backslashes turned
// into slashes and is appended to the mapped root, so a Windows path under the shared root ending
// in "modelli\x.xls" becomes sharedDir() + "modelli/x.xls". A path under neither root only has its
// separators swapped: "d:\a\b" becomes "d:/a/b".
QString map(const QString& windowsPath) {
    if (onWindows()) {
        return windowsPath;
    }
    // Each Windows prefix is paired with the function that gives its folder on this machine; the
    // prefixes are the exact strings that sharedDir and localDir return on Windows.
    static const struct {
        QLatin1StringView prefix;
        QString (*dir)();
    } roots[] = {{QLatin1StringView("c:\\norva2000\\"), sharedDir},
                 {QLatin1StringView("c:\\norva_loc\\"), localDir}};
    for (const auto& root : roots) {
        if (windowsPath.startsWith(root.prefix, Qt::CaseInsensitive)) {
            QString rest = windowsPath.mid(root.prefix.size());
            rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
            return root.dir() + rest;
        }
    }
    QString path = windowsPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

QString tempDatabase() {
    return map(QStringLiteral("c:\\norva2000\\temp_risto.mdb"));
}
QString municipalities() {
    return map(QStringLiteral("c:\\norva2000\\comuni.mdb"));
}
QString userFile() {
    return map(QStringLiteral("c:\\norva_loc\\user.txt"));
}
QString reportDirFile() {
    return map(QStringLiteral("c:\\norva_loc\\report.txt"));
}
// On Windows the .bat name passes through map unchanged; elsewhere a script with a different
// extension is looked for in the mapped shared folder.
QString startupScript() {
    return map(onWindows() ? QStringLiteral("c:\\norva2000\\aggrep.bat")
                           : QStringLiteral("c:\\norva2000\\aggrep.sh"));
}
QString remoteAssistance() {
    return map(QStringLiteral("c:\\norva2000\\supremo.exe"));
}
QString exchangeInput() {
    return map(QStringLiteral("c:\\norva2000\\scontrino.inp"));
}
QString exchangeOutput() {
    return map(QStringLiteral("c:\\norva2000\\scontrino.out"));
}
QString hotelExportModel() {
    return map(QStringLiteral("c:\\norva2000\\modelli\\Albergo_dettaglio.xls"));
}
// Unlike sharedDir and localDir, this result has no trailing separator.
QString exportDir() {
    return map(QStringLiteral("c:\\norva2000\\export"));
}
// Joined under sharedDir() as mapped on this machine, so off Windows a name "x" gives home() + the
// shared folder + "x".
QString markerFile(const QString& name) {
    return join(sharedDir(), name);
}

// An empty dir returns the name alone, so a relative name stays relative. Otherwise exactly one
// separator ends up between the two parts: join("a", "b") and join("a/", "b") both give "a/b".
QString join(const QString& dir, const QString& name) {
    if (dir.isEmpty()) {
        return name;
    }
    return withSlash(dir) + name;
}

// Refuses blank or whitespace-only names, any name containing either separator, and the exact
// names "." and ".."; a name such as "..x" passes, because only exact matches are refused.
bool isPlainFileName(const QString& name) {
    return !name.trimmed().isEmpty() && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\')) && name != QLatin1String("..") &&
           name != QLatin1String(".");
}

// The three marks are checked in turn, and each mark's bytes are skipped before decoding. Without
// a mark the whole text is tried as UTF-8 and, on any invalid sequence, read again byte by byte as
// code page 1252.
QString decodeLocalText(const QByteArray& bytes) {
    // A stateless decoder keeps no partial sequence between calls, so each decode starts fresh.
    const auto decodeAs = [&](QStringConverter::Encoding encoding, qsizetype markSize) {
        QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
        return QString(decoder.decode(QByteArrayView(bytes).sliced(markSize)));
    };
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        return decodeAs(QStringConverter::Utf8, 3);
    }
    if (bytes.startsWith("\xFF\xFE")) {
        return decodeAs(QStringConverter::Utf16LE, 2);
    }
    if (bytes.startsWith("\xFE\xFF")) {
        return decodeAs(QStringConverter::Utf16BE, 2);
    }
    // Text in the ANSI code page is almost never valid UTF-8 once it holds an
    // accented letter, so UTF-8 is tried first.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? fromCp1252(bytes) : text;
}

// A file that cannot be opened gives an empty list, and so does an empty file, because its single
// empty piece is dropped below.
QStringList readLocalLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QStringList lines = decodeLocalText(file.readAll()).split(QLatin1Char('\n'));
    for (QString& line : lines) {
        // Removing every '\r' handles Windows line ends; a lone '\r' inside a line is removed as
        // well.
        line.remove(QLatin1Char('\r'));
    }
    // The last line end closes a line; it does not open another.
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

} // namespace velmora::paths
