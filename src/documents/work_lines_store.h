#pragma once

#include "documents/document_totals.h"

#include <QList>
#include <optional>

namespace velmora {

class Database;

// The lines of the document being composed, in the work table
// `risto_docrighe` of the workstation's temporary database.
namespace worklines {

// Empties the work table.
void clear(Database& temp);
// The work table holds these lines and nothing else, in this order; one
// transaction. The lines' ids are the new ones.
QList<documents::WorkLine> replace(Database& temp, const QList<documents::WorkLine>& lines);
// Every line, in order.
QList<documents::WorkLine> all(Database& temp);
// A new line at the end; its id.
int add(Database& temp, const documents::WorkLine& line);
// Writes the line over the one of its id; false when there is none.
bool update(Database& temp, const documents::WorkLine& line);
// False when there is no such line.
bool remove(Database& temp, int id);
std::optional<documents::WorkLine> line(Database& temp, int id);

// The bill's lines summed by category also go into `tabfat02_ragg`, where the
// layouts of grouped bills read them.
void replaceCategorySums(Database& temp, const QList<documents::WorkLine>& sums);

} // namespace worklines
} // namespace velmora
