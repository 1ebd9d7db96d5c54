// The probe chain: each family's probe in the family table's order, until one
// claims the path.
#include "devices/probes/probe_chain.h"

#include <exception>

#include "devices/families/family_table.h"

namespace px::devices {

bool RunProbe(const FamilyDescriptor& family, const std::u16string& path) {
  try {
    return family.probe(path);
  } catch (const std::exception&) {
    return false;
  }
}

bool RunProbeChain(const std::u16string& path) {
  for (const FamilyDescriptor* family : Families()) {
    if (RunProbe(*family, path)) return true;
  }
  return false;
}

}  // namespace px::devices
