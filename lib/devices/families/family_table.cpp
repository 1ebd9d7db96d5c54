/*
 * Finds a family by scanning each descriptor's codes in probe order, so the first matching
 * descriptor wins.
 */
#include "devices/families/family_table.h"

namespace px::devices {

const FamilyDescriptor* FamilyOf(int type) {
  for (const FamilyDescriptor* family : kFamilies) {
    for (int code : family->codes) {
      if (code == type) return family;
    }
  }
  return nullptr;
}

}  // namespace px::devices
