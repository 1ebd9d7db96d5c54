// The probe chain: each family's probe in the family table's order, until one
// claims the path.
#include "devices/probes/probe_chain.h"

#include <exception>

#include "devices/families/family_table.h"

namespace px::devices {

bool RunProbeChain(const std::u16string& path) {
  for (const FamilyDescriptor* family : Families()) {
    try {
      if (family->probe(path)) return true;
    } catch (const std::exception&) {
      // A probe that throws passes the interface on, like one that does not
      // know it.
    }
  }
  return false;
}

}  // namespace px::devices
