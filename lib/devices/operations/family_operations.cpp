/*
 * Fills a record's settings operations by handing it to the installer its family descriptor names.
 * An unknown family, or one without an installer, leaves the record untouched.
 */
#include "devices/operations/family_operations.h"

#include "devices/families/family_table.h"

namespace px::devices {

void InstallOperations(PX_ITEM_DEF& record) {
  const FamilyDescriptor* family = FamilyOf(record.type);
  if (family != nullptr && family->install_operations != nullptr) family->install_operations(record);
}

}  // namespace px::devices
