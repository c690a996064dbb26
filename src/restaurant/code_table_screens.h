#pragma once

#include "shared_windows/record_editor.h"

#include <QList>
#include <QPair>

namespace velmora {

struct RunContext;

// Opens the code table of halls, tables or waiters.
struct CodeTableRequest {
    static constexpr const char* kScreenName = "Tabelle";
    int mode = 0;   // code_tables::kHalls, kTables or kWaiters
    QString hall{}; // the hall whose tables are shown
    bool operator==(const CodeTableRequest&) const = default;
};

// Opens the generator of a hall's tables; hands back "added", the tables made.
struct TableGeneratorRequest {
    static constexpr const char* kScreenName = "Generazione tavoli";
    QString hall{};
    bool operator==(const TableGeneratorRequest&) const = default;
};

// The restaurant's code tables in `multicodici`: halls (21), the tables of
// one hall (23) and waiters (24), each a mode of one maintenance screen.
namespace code_tables {

constexpr int kHalls = 21;
constexpr int kTables = 23;
constexpr int kWaiters = 24;

// The screen for a mode; mode 23 shows the tables of the given hall (when
// none is given, of the hall in PickedText). Tells
// "Impossibile leggere tabella sala =" when the hall cannot be read.
EditorDefinition screenFor(RunContext& run, int mode, const QString& hall = {});

// "Seleziona Sala": the halls with code and description.
QList<QPair<QString, QString>> halls(RunContext& run);

// "&Modifica" of the hall selection: the tables of the hall, in the
// code-table screen opened over it. The hall also goes into PickedText, where
// the table screens read it.
void openHallTables(RunContext& run, const QString& hall);

} // namespace code_tables

// "Genera Tavoli per la sala": a numbered run of tables for one hall.
class TableGenerator {
public:
    TableGenerator(RunContext& run, QString hall) : run_(run), hall_(std::move(hall)) {}

    static QString title() { return QStringLiteral("Genera Tavoli per la sala"); }
    QString from;
    QString to;

    // Checks the two numbers, asks for confirmation and adds the tables that
    // the hall does not have yet; returns the number added (-1 when refused).
    int generate();

private:
    bool numberGiven(const QString& text);

    RunContext& run_;
    QString hall_;
};

} // namespace velmora
