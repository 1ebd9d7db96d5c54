#pragma once

#include <string>

#include "devices/families/family.h"

namespace px::devices {

// Runs the family probes on a lower-case interface path in the family table's order;
// true when one claimed it.
bool RunProbeChain(const std::u16string& path);

// Runs one family's probe on a lower-case interface path; true when it claimed it. A
// probe that throws passes the interface on, like one that does not know it.
bool RunProbe(const FamilyDescriptor& family, const std::u16string& path);

}  // namespace px::devices
