#pragma once

#include <string>

namespace px::devices {

// Runs the probes on a lower-case interface path in chain order; true when one claimed it.
bool RunProbeChain(const std::u16string& path);

}  // namespace px::devices
