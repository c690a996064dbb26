/*
 * Imports the police portal's code tables from semicolon-separated text files. parseTable decodes
 * the bytes and recognises the kind of table by its header line. It then checks each data line
 * through readRow, stops at the first refusal and keeps no rows. importTable adds file size and
 * read checks, then hands a fully accepted table to the store, which replaces the matching
 * database table. importTableChosen wraps this with a file chooser and a message to the operator.
 */
#include "hotel/police_tables_import.h"

#include "frame/database.h"
#include "frame/dialogs.h"
#include "frame/run_context.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

namespace velmora::hotel::police {

namespace {

// Limits for every row: a description of at most 60 characters, and a document code of 1 to 5
// characters.
constexpr int kDescriptionLength = 60;
constexpr int kDocumentCodeLength = 5;
// The portal's places table is well under a megabyte; anything far larger is
// not one of its files.
constexpr qint64 kLargestFile = 16 * 1024 * 1024;

const QStringList kPlaceColumns{QStringLiteral("Codice"), QStringLiteral("Descrizione"),
                                QStringLiteral("Provincia"), QStringLiteral("DataFineVal")};
const QStringList kDocumentColumns{QStringLiteral("Codice"), QStringLiteral("Descrizione")};

QString decoded(const QByteArray& content) {
    // Strict UTF-8 is tried first; any invalid sequence makes the whole content read again as
    // Latin-1, which accepts every byte.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(content);
    if (utf8.hasError()) {
        text = QString::fromLatin1(content);
    }
    // A leading byte order mark is dropped, so the first header name still compares equal.
    if (text.startsWith(QChar(0xFEFF))) {
        text.remove(0, 1);
    }
    return text;
}

// The fields of a line; a field in double quotes may hold semicolons, and
// doubles its own quotes.
QStringList splitLine(const QString& line) {
    // A quote opens a quoted field only when the field so far is blank; a quote in mid-field is
    // kept as text. For a;"b;c";"d""e" the fields are a, b;c and d"e. An unclosed quote runs to
    // the end of the line, and every field is trimmed, even quoted ones.
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < line.size() && line.at(i + 1) == c) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"') && field.trimmed().isEmpty()) {
            field.clear();
            quoted = true;
        } else if (c == QLatin1Char(';')) {
            fields << field.trimmed();
            field.clear();
        } else {
            field += c;
        }
    }
    fields << field.trimmed();
    return fields;
}

bool sameColumns(const QStringList& found, const QStringList& wanted) {
    // The header must list the same number of columns, in the same order; case is ignored.
    if (found.size() != wanted.size()) {
        return false;
    }
    for (qsizetype i = 0; i < found.size(); ++i) {
        if (found[i].compare(wanted[i], Qt::CaseInsensitive) != 0) {
            return false;
        }
    }
    return true;
}

QString atField(int line, const QString& field) {
    return QStringLiteral("Riga %1, campo %2: ").arg(line).arg(field);
}

// The refusal of a row's code and description ("" when both are good).
QString codeAndNameRefusal(int line, const QString& code, const QString& name, TableKind kind) {
    // Compiled once and shared by every call.
    static const QRegularExpression nineDigits(QStringLiteral("^[0-9]{9}$"));
    static const QRegularExpression documentCode(QStringLiteral("^[A-Z0-9]{1,5}$"));
    // Place codes must be exactly 9 digits as written; document codes are matched upper-cased, so
    // "ab1" passes.
    if (kind == TableKind::Places && !nineDigits.match(code).hasMatch()) {
        return atField(line, QStringLiteral("Codice")) +
               QStringLiteral("\"%1\" non è un codice di 9 cifre").arg(code);
    }
    if (kind == TableKind::DocumentTypes && !documentCode.match(code.toUpper()).hasMatch()) {
        return atField(line, QStringLiteral("Codice")) +
               QStringLiteral("\"%1\" non è un codice di 1-%2 lettere o cifre")
                   .arg(code)
                   .arg(kDocumentCodeLength);
    }
    // The description is checked only after the code passes. Since splitLine trims it, a field of
    // spaces is refused as empty.
    if (name.isEmpty()) {
        return atField(line, QStringLiteral("Descrizione")) + QStringLiteral("vuota");
    }
    if (name.size() > kDescriptionLength) {
        return atField(line, QStringLiteral("Descrizione")) +
               QStringLiteral("più lunga di %1 caratteri").arg(kDescriptionLength);
    }
    return {};
}

// A place's row: the refusal, or "" with the place filled.
QString readPlace(int line, const QStringList& fields, Place& place) {
    static const QRegularExpression twoLetters(QStringLiteral("^[A-Z]{2}$"));
    // The fields are stored before the checks, so a refused row leaves a partly filled place,
    // which readRow discards.
    place.code = fields[0];
    place.description = fields[1];
    place.province = fields[2].toUpper();
    // The province is upper-cased first, so a lower-case state marker is still recognised.
    place.state = place.province == kStateProvince;
    if (!twoLetters.match(place.province).hasMatch()) {
        return atField(line, QStringLiteral("Provincia")) +
               QStringLiteral("\"%1\" non è una sigla di 2 lettere").arg(fields[2]);
    }
    // An empty end of validity leaves validUntil null; a non-empty one must parse strictly as
    // dd/MM/yyyy.
    if (!fields[3].isEmpty()) {
        place.validUntil = QDate::fromString(fields[3], QStringLiteral("dd/MM/yyyy"));
        if (!place.validUntil.isValid()) {
            return atField(line, QStringLiteral("DataFineVal")) +
                   QStringLiteral("\"%1\" non è una data gg/mm/aaaa").arg(fields[3]);
        }
    }
    return {};
}

// Checks one data line into the table; the refusal, or "".
QString readRow(int line, const QStringList& fields, ParsedTable& table,
                QHash<QString, int>& seen) {
    // The field count must equal the header's: 4 for places, 2 for document types.
    const int columns = static_cast<int>(
        (table.kind == TableKind::Places ? kPlaceColumns : kDocumentColumns).size());
    if (fields.size() != columns) {
        return QStringLiteral("Riga %1: attesi %2 campi, trovati %3")
            .arg(line)
            .arg(columns)
            .arg(fields.size());
    }
    // Document codes are upper-cased before the duplicate check, so "pp" and "PP" clash; place
    // codes are compared as written.
    const QString code = table.kind == TableKind::Places ? fields[0] : fields[0].toUpper();
    QString refusal = codeAndNameRefusal(line, code, fields[1], table.kind);
    // The duplicate check runs only for a row whose code and description passed; its message names
    // the line of the first occurrence.
    if (refusal.isEmpty() && seen.contains(code)) {
        refusal = atField(line, QStringLiteral("Codice")) +
                  QStringLiteral("\"%1\" già presente alla riga %2").arg(code).arg(seen[code]);
    }
    if (!refusal.isEmpty()) {
        return refusal;
    }
    seen.insert(code, line);
    if (table.kind == TableKind::DocumentTypes) {
        table.documentTypes.append({code, fields[1]});
        return {};
    }
    Place place;
    refusal = readPlace(line, fields, place);
    if (refusal.isEmpty()) {
        table.places.append(place);
    }
    return refusal;
}

QString kindName(TableKind kind) {
    return kind == TableKind::Places ? QStringLiteral("luoghi (comuni e stati)")
                                     : QStringLiteral("tipi documento");
}

} // namespace

ParsedTable parseTable(const QByteArray& content) {
    ParsedTable table;
    // The text is split on \n alone; a \r ending is removed because every line is trimmed before
    // use.
    const QStringList lines = decoded(content).split(QLatin1Char('\n'));
    const QStringList header = splitLine(lines.value(0).trimmed());
    if (sameColumns(header, kPlaceColumns)) {
        table.kind = TableKind::Places;
    } else if (sameColumns(header, kDocumentColumns)) {
        table.kind = TableKind::DocumentTypes;
    } else {
        table.refusal =
            QStringLiteral("Riga 1: intestazione non riconosciuta, attesa \"%1\" "
                           "oppure \"%2\"")
                .arg(kPlaceColumns.join(QLatin1Char(';')), kDocumentColumns.join(QLatin1Char(';')));
        return table;
    }
    QHash<QString, int> seen;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty()) {
            continue;
        }
        table.refusal = readRow(static_cast<int>(i + 1), splitLine(line), table, seen);
        // At the first refusal every row kept so far is dropped, so no partial table ever leaves
        // the parser.
        if (!table.refusal.isEmpty()) {
            table.places.clear();
            table.documentTypes.clear();
            return table;
        }
    }
    // A header with no data rows is refused, so an import never empties a table.
    if (table.rows() == 0) {
        table.refusal = QStringLiteral("Il file non contiene righe dopo l'intestazione");
    }
    return table;
}

ImportOutcome importTable(Database& db, const QString& path) {
    const QFileInfo info(path);
    // Only a regular file is measured; anything else fails the read check below.
    if (info.isFile() && info.size() > kLargestFile) {
        return {false, QStringLiteral("Il file è troppo grande per una tabella: ") + path};
    }
    QFile file(path);
    // A path that is not a file and a file that will not open get the same message.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        return {false, QStringLiteral("Impossibile leggere il file ") + path};
    }
    const ParsedTable table = parseTable(file.readAll());
    if (!table.refusal.isEmpty()) {
        return {false, QStringLiteral("Tabella non importata. ") + table.refusal};
    }
    // Only a table with no refusal gets here; its kind decides which database table is replaced
    // whole.
    if (table.kind == TableKind::Places) {
        replacePlaces(db, table.places);
    } else {
        replaceDocumentTypes(db, table.documentTypes);
    }
    return {true, QStringLiteral("Tabella %1: importate %2 righe")
                      .arg(kindName(table.kind))
                      .arg(table.rows())};
}

void importTableChosen(RunContext& run) {
    const QString title = QStringLiteral("Tabelle Alloggiati");
    const QString path = run.dialogs->chooseFile(
        title, QString(), QStringLiteral("Tabelle (*.csv *.txt);;Tutti i file (*)"));
    // An empty path is a cancelled chooser, and nothing is read.
    if (path.isEmpty()) {
        return;
    }
    const ImportOutcome outcome = importTable(*run.db, path);
    // Success shows the screen title and an information icon; failure shows a warning under a
    // generic title.
    run.dialogs->tell(outcome.message, outcome.done ? title : QStringLiteral("Attenzione!"),
                      outcome.done ? MessageIcon::Information : MessageIcon::Warning);
}

} // namespace velmora::hotel::police
