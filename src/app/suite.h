#pragma once

namespace velmora {

// Every subsystem's part of the frame (tables, upgrade fields, guards,
// code tables of the lookup, fixed records, start-up notices), registered once before anything else
// runs: the programs, the tests and the benchmarks call it first.
void registerSuite();

} // namespace velmora
