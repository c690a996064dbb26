#pragma once

#include "hotel/planning_grid.h"

namespace velmora {

class Database;

namespace planning {

// The week as the grid shows it, a row per room, into the work table the
// planning's print reads (Tmp_Planning of the temporary database): each day's
// text, background and text colours ("#rrggbb") and bold mark.
void copyForPrint(Database& temp, const Grid& grid);

} // namespace planning
} // namespace velmora
