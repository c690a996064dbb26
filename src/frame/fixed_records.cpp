/*
 * Keeps a process-wide list of named writers and runs them all, in registration order, inside one
 * transaction. A name registered twice keeps its first place in the order but its latest writer.
 */
#include "frame/fixed_records.h"

#include "frame/database.h"

#include <QList>
#include <utility>

namespace velmora {

namespace {

// A function-local static is built on first use, so registering works whatever the start-up order.
QList<std::pair<QString, FixedRecords>>& registered() {
    static QList<std::pair<QString, FixedRecords>> all;
    return all;
}

} // namespace

void registerFixedRecords(const QString& name, FixedRecords records) {
    for (auto& [known, writer] : registered()) {
        if (known == name) {
            writer = std::move(records);
            return;
        }
    }
    registered().append({name, std::move(records)});
}

void ensureFixedRecords(Database& db, Dialogs& dialogs) {
    Transaction tx(db);
    for (const auto& [name, writer] : registered()) {
        writer(db, dialogs);
    }
    // The commit is reached only after every writer has returned.
    tx.commit();
}

} // namespace velmora
