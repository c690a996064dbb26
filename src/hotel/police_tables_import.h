#pragma once

#include "hotel/police_tables_store.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace velmora {

class Database;
struct RunContext;

namespace hotel::police {

// What a file of the portal holds, known by its header line.
enum class TableKind { Places, DocumentTypes };

// A file read and checked whole: its rows, or why it is refused (the line
// and the field), with no row kept.
struct ParsedTable {
    TableKind kind = TableKind::Places;
    QList<Place> places;
    QList<DocumentType> documentTypes;
    QString refusal; // "" when every row is good

    int rows() const {
        return static_cast<int>(kind == TableKind::Places ? places.size() : documentTypes.size());
    }
};

// Reads a table file of the portal: semicolon-separated, a header naming the
// columns, one code a line; UTF-8, or Latin-1 when it is not UTF-8.
ParsedTable parseTable(const QByteArray& content);

struct ImportOutcome {
    bool done = false;
    QString message; // the rows imported, or the refusal
};

// Reads the file and, when every row is good, replaces the rows of its table.
ImportOutcome importTable(Database& db, const QString& path);

// "Tabelle Alloggiati": the operator chooses a file of the portal, and is
// told the rows imported or why the file was refused.
void importTableChosen(RunContext& run);

} // namespace hotel::police
} // namespace velmora
