#pragma once

namespace velmora {

// The program's revision number, shown in the titles; set by the build.
constexpr int kRevision = VELMORA_REVISION;

} // namespace velmora
