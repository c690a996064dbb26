/*
 * Helpers for tests that check files written by screens. RecordingOpener captures the paths a
 * screen asks a FileOpener to open. zipMember extracts one archive member through a python3
 * subprocess. cells uses it to read an xlsx sheet's XML, resolving shared strings, into a map from
 * cell reference to typed value, plus the frozen pane's top-left cell.
 */
#pragma once

// Reading back the workbooks and files the screens write.
#include "frame/process_launcher.h"

#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace velmora::test {

// Keeps the files a screen opens instead of opening them.
struct RecordingOpener : FileOpener {
    bool open(const QString& path) override {
        opened << path;
        // Reports success so the screen carries on as if the file had opened.
        return true;
    }
    QStringList opened;
};

inline QByteArray zipMember(const QString& file, const QString& member) {
    QProcess unzip;
    unzip.start(
        QStringLiteral("python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import sys, zipfile; "
                        "sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]))"),
         file, member});
    // On timeout or a nonzero exit, a non-fatal test failure is recorded and empty bytes are
    // returned, so the reader finds no elements.
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0) {
        ADD_FAILURE() << "cannot read " << member.toStdString();
        return {};
    }
    return unzip.readAllStandardOutput();
}

// A sheet's cells: reference → "type:value" (t="s" strings resolved, "n" for
// numbers, with "@style" when the cell has a format).
inline QMap<QString, QString> cells(const QString& file, int sheet) {
    QStringList strings;
    QXmlStreamReader shared(zipMember(file, QStringLiteral("xl/sharedStrings.xml")));
    while (!shared.atEnd()) {
        shared.readNext();
        // Strings are kept in file order, so a cell's shared-string index is its position in this
        // list.
        if (shared.isStartElement() && shared.name() == QLatin1String("t")) {
            strings << shared.readElementText();
        }
    }
    QMap<QString, QString> out;
    QXmlStreamReader xml(zipMember(file, QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet)));
    QString ref;
    bool string = false;
    bool styled = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            continue;
        }
        if (xml.name() == QLatin1String("c")) {
            ref = xml.attributes().value(QLatin1String("r")).toString();
            // These flags carry over to the next v element, which belongs to this cell.
            string = xml.attributes().value(QLatin1String("t")) == QLatin1String("s");
            styled = xml.attributes().hasAttribute(QLatin1String("s"));
        } else if (xml.name() == QLatin1String("v")) {
            const QString v = xml.readElementText();
            // For example, c r="B2" t="s" with v 3 gives "s:" plus the fourth string, while c
            // r="C4" s="1" with v 12.5 gives "n:12.5@".
            out[ref] = string
                           ? QStringLiteral("s:") + strings.value(v.toInt())
                           : QStringLiteral("n:") + v + (styled ? QStringLiteral("@") : QString());
        } else if (xml.name() == QLatin1String("pane")) {
            // Stored under the key "pane" alongside the cell references.
            out[QStringLiteral("pane")] =
                xml.attributes().value(QLatin1String("topLeftCell")).toString();
        }
    }
    return out;
}

} // namespace velmora::test
