#pragma once

#include "hotel/archive_transfer_store.h"

#include <QDate>
#include <QString>
#include <functional>

namespace velmora {

struct RunContext;

namespace archive {

// One transfer between the database in use and the other one named on the
// first line of the workstation's user.txt, as the assistance runs it.
struct TransferCommand {
    QDate upTo;
    // Moves the rows between the database in use and the other one.
    std::function<Counts(Database& other)> move;
    // "Esportazione completata" and what moved.
    std::function<QString(const Counts&)> doneText;
    // What stayed where when the source could not commit.
    QString undoneText;
};

enum class Outcome { NotRun, Moved, Incomplete, Failed };

// Asks the assistance's word (the answer, in any case, must be PELTRIX),
// opens the other database, runs the move and tells the outcome.
Outcome runTransfer(RunContext& run, const TransferCommand& command);

} // namespace archive
} // namespace velmora
