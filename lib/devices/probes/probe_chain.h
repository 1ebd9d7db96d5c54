#pragma once

#include <string>

namespace px::devices {

// Runs the family probes on a lower-case interface path in the family table's order;
// true when one claimed it.
bool RunProbeChain(const std::u16string& path);

}  // namespace px::devices
