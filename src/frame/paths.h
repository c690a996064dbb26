#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// The program's fixed places. On Windows they stay as the business has always
// had them (c:\norva2000\, c:\norva_loc\); elsewhere they live under
// VELMORA_HOME (default: the user's data folder). No other code spells a path.
namespace paths {

// The root under which both fixed folders live on this machine.
QString home();
// "c:\norva2000\" and "c:\norva_loc\" mapped; both end with a separator.
QString sharedDir();
QString localDir();

// Maps a path written the Windows way ("c:\norva2000\scontrino.inp") to this
// machine; any other path is returned with its separators normalised.
QString map(const QString& windowsPath);

QString tempDatabase();                  // c:\norva2000\temp_risto.mdb
QString municipalities();                // c:\norva2000\comuni.mdb
QString userFile();                      // c:\norva_loc\user.txt
QString reportDirFile();                 // c:\norva_loc\report.txt
QString startupScript();                 // c:\norva2000\aggrep.bat (aggrep.sh off Windows)
QString remoteAssistance();              // c:\norva2000\supremo.exe
QString exchangeInput();                 // c:\norva2000\scontrino.inp
QString exchangeOutput();                // c:\norva2000\scontrino.out
QString hotelExportModel();              // c:\norva2000\modelli\Albergo_dettaglio.xls
QString exportDir();                     // c:\norva2000\export
QString markerFile(const QString& name); // c:\norva2000\<name>

// Joins a directory that may or may not end with a separator and a file name.
QString join(const QString& dir, const QString& name);

// A file name taken from outside input: no separators, no "..", not empty.
bool isPlainFileName(const QString& name);

// The text of a local settings file as a Windows editor may have saved it:
// UTF-8 (with or without its mark), UTF-16 with its mark, otherwise the
// Windows code page of Western Europe (1252).
QString decodeLocalText(const QByteArray& bytes);
// The lines of such a file, without line ends; none when it cannot be read.
QStringList readLocalLines(const QString& path);

} // namespace paths
} // namespace velmora
