#include "devices/operations/family_operations.h"

#include "devices/firmware/loaders.h"

namespace px::devices {

void InstallOperations(PX_ITEM_DEF& record) {
  firmware::InstallUpgradeOperations(record);
  switch (record.type) {
    case PX_FAMILY_AIT:
      InstallAitOperations(record);
      break;
    case PX_FAMILY_PAR2801:
    case PX_FAMILY_PAR2801_B:
    case PX_FAMILY_PAR2801_C:
    case PX_FAMILY_PAR2801_D:
      InstallPar2801Operations(record);
      break;
    case PX_FAMILY_PAR2403_RX:
    case PX_FAMILY_PAR2403_RX_B:
    case PX_FAMILY_PAR2403_MOUSE:
      InstallPar2403Operations(record);
      break;
    default:
      InstallDirectReportOperations(record);
      break;
  }
}

}  // namespace px::devices
